// Golden cases: each folder under cases/ holds program.nc, optionally an
// options file (one option name per line, "dialect lathe-a" and the like)
// and expected.trace, the segment list as traceOf writes it. With
// LETTRAX_UPDATE_CASES=1 the traces are written instead of compared (review
// every change by hand before committing it).

#include "TestSupport.h"

#include "cnc/Interpreter.h"
#include "cnc/MacroNumber.h"
#include "cnc/ProgramBuffer.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cmath>

namespace {

std::string number(double v)
{
    // Six decimals: the trace shows geometry, not the last bits of a double.
    double r = std::nearbyint(v * 1e6) / 1e6;
    if (r == 0)
        r = 0;
    return formatMacroNumber(r);
}

InterpreterOptions readOptions(const QString& path)
{
    InterpreterOptions o;
    if (!QFile::exists(path))
        return o;
    const QList<QByteArray> lines = testsupport::readFile(path).split('\n');
    for (const QByteArray& raw : lines) {
        const QByteArray line = raw.trimmed();
        if (line == "dialect lathe-a")
            o.dialect = Dialect::LatheA;
        else if (line == "dialect lathe-b")
            o.dialect = Dialect::LatheB;
        else if (line == "dialect essi")
            o.dialect = Dialect::Essi;
        else if (line == "diameter")
            o.diameterMode = true;
        else if (line == "haas")
            o.haas = true;
        else if (line == "absolute-centers")
            o.absoluteArcCenters = true;
        else if (line == "ijk-modal")
            o.ijkModal = true;
        else if (line == "ijk-incremental")
            o.ijkIncremental = true;
        else if (line == "swap-g2-g3")
            o.swapG2G3 = true;
        else if (line == "square-comments")
            o.squareBracketComments = true;
        else if (line == "semicolon-comments")
            o.semicolonComments = true;
        else if (line == "skip-deleted")
            o.skipDeletedBlocks = true;
    }
    return o;
}

// One line per record: "A" for the axes, "L" drawn, "M" pen move; the point;
// the non-zero axes A…W; the pen style and colour; the block's text range.
std::string traceOf(const GcodeInterpreter& interpreter)
{
    std::string out;
    interpreter.lines().forEach([&](const BackplotSegment& s) {
        out += s.textStart < 0 ? "A" : s.visible ? "L" : "M";
        for (double v : {s.x, s.y, s.z})
            out += " " + number(v);
        const char* names[] = {"a", "b", "c", "u", "v", "w"};
        const double extra[] = {s.a, s.b, s.c, s.u, s.v, s.w};
        for (int i = 0; i < 6; ++i) {
            if (extra[i] != 0)
                out += std::string(" ") + names[i] + "=" + number(extra[i]);
        }
        static const char* const kStyles[] = {"solid", "dotted", "dashdotdot"};
        char colour[16];
        std::snprintf(colour, sizeof colour, "%06X", s.penColor);
        out += std::string(" ") + kStyles[int(s.penStyle)] + " " + colour;
        if (s.textStart >= 0)
            out += " @" + std::to_string(s.textStart) + "-" + std::to_string(s.textEnd);
        out += "\n";
    });
    const MacroVariables& vars = interpreter.variables();
    for (int n = 1; n <= 999; ++n) {
        if (vars.va(n) != 0)
            out += "#" + std::to_string(n) + " " + formatMacroNumber(vars.va(n)) + "\n";
    }
    return out;
}

TEST(GoldenCases, EveryCaseMatchesItsTrace)
{
    const QDir cases(testsupport::sourceDir() + "/tests/cnc/cases");
    const QStringList names = cases.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    ASSERT_FALSE(names.isEmpty());
    const bool update = qEnvironmentVariableIntValue("LETTRAX_UPDATE_CASES") == 1;
    for (const QString& name : names) {
        const QString folder = cases.filePath(name);
        InterpreterOptions options = readOptions(folder + "/options");
        options.maxBlocks = 100000;
        ProgramBuffer program(testsupport::readFile(folder + "/program.nc"));
        GcodeInterpreter interpreter;
        interpreter.start(options, program);
        interpreter.runToEnd();
        const std::string trace = traceOf(interpreter);
        if (update) {
            testsupport::writeFile(folder + "/expected.trace", QByteArray::fromStdString(trace));
            continue;
        }
        EXPECT_EQ(trace, testsupport::readFile(folder + "/expected.trace").toStdString()) << name.toStdString();
    }
}

} // namespace
