// A run over any program with a small block limit: it must end without a
// crash, a hang or unbounded memory. The first byte picks dialect and options.

#include "cnc/BackplotDxf.h"
#include "cnc/Interpreter.h"
#include "cnc/ProgramBuffer.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > 8192)
        return 0;
    const std::uint8_t flags = data[0];
    InterpreterOptions options;
    options.dialect = static_cast<Dialect>(flags & 3);
    options.diameterMode = flags & 4;
    options.haas = flags & 8;
    options.absoluteArcCenters = flags & 16;
    options.ijkModal = flags & 32;
    options.ijkIncremental = flags & 64;
    options.squareBracketComments = flags & 128;
    options.semicolonComments = (size % 3) == 0;
    options.maxBlocks = 2000;
    options.maxSegments = 200000;
    options.maxCallDepth = 16;
    ProgramBuffer source(QByteArray(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1)));
    GcodeInterpreter interpreter;
    interpreter.start(options, source);
    interpreter.runToEnd();
    // Reading the tool path back walks every arc.
    const ToolpathStats stats = computeToolpathStats(interpreter.lines());
    (void)stats;
    return 0;
}
