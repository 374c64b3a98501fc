#include "project/ProjectFile.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    project::ProjectState state;
    QString error;
    if (!project::decodeProject(bytes, state, &error)) {
        // A refused file leaves the state as it was and always says why.
        if (error.isEmpty() || project::encodeProject(state) != project::encodeProject(project::ProjectState{}))
            __builtin_trap();
        return 0;
    }
    // What we write of an accepted file reads back and writes the same bytes
    // again (the reserved flag is written as 0, so the first write may differ).
    const QByteArray written = project::encodeProject(state);
    project::ProjectState again;
    if (!project::decodeProject(written, again, &error) || project::encodeProject(again) != written)
        __builtin_trap();
    return 0;
}
