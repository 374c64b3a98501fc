#pragma once

#include "../cnc/CncTestSupport.h"

#include <QByteArray>

#include <algorithm>
#include <gtest/gtest.h>

namespace dxfgcodetest {

struct Extents {
    bool valid = false;
    double minx = 0, miny = 0, maxx = 0, maxy = 0;
};

// Runs a program through the interpreter, which must reach its end with
// no message; the extents of what it cut (feed moves only).
inline Extents cutExtents(const QByteArray& program, bool absoluteCentres = false)
{
    InterpreterOptions io;
    io.absoluteArcCenters = absoluteCentres;
    io.maxBlocks = 50'000'000;
    cnctest::ProgramRun run(program.constData(), io);
    EXPECT_EQ(run.interpreter.error(), RunError::None);
    EXPECT_TRUE(run.messages.empty());
    Extents e;
    const std::vector<BackplotSegment> path = run.path();
    for (std::size_t i = 1; i < path.size(); ++i) {
        if (path[i].penStyle != PenStyle::Solid)
            continue;
        for (const BackplotSegment* s : {&path[i - 1], &path[i]}) {
            if (!e.valid) {
                e = {true, s->x, s->y, s->x, s->y};
                continue;
            }
            e.minx = std::min(e.minx, s->x);
            e.maxx = std::max(e.maxx, s->x);
            e.miny = std::min(e.miny, s->y);
            e.maxy = std::max(e.maxy, s->y);
        }
    }
    return e;
}

} // namespace dxfgcodetest
