/*
 * Checks computeToolpathStats against walkedStats, a slow reference that converts every stored
 * record through modelPoint() and adds up the distances between neighbours. It also checks
 * runStats times on programs whose times are worked out by hand. Paths are built with addPoint and
 * addArc, mostly from a seeded generator so that each failure carries its seed in the trace. They
 * are then rescaled and shifted and compared again. expectSameFigures demands equal counts and
 * extents and lengths equal up to rounding; arcs whose walked length is not finite only need a
 * non-finite fast length.
 */
#include "CncTestSupport.h"
#include "cnc/BackplotDxf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// The figures the way they were first taken: every record through at() and
// modelPoint(), one after the other.
ToolpathStats walkedStats(const BackplotPath& path)
{
    ToolpathStats st;
    double last[3] = {0, 0, 0};
    // Grows the bounding box by one point. While hasExtents is still false, the point sets both
    // min and max on every axis.
    auto extend = [&st](const double p[3]) {
        for (int i = 0; i < 3; ++i) {
            if (!st.hasExtents || p[i] < st.min[i])
                st.min[i] = p[i];
            if (!st.hasExtents || p[i] > st.max[i])
                st.max[i] = p[i];
        }
        st.hasExtents = true;
    };
    path.forEach([&](const BackplotSegment& s) {
        // Records with a negative textStart are the axes. They are neither counted nor kept as the
        // previous point.
        if (s.textStart < 0)
            return;
        double p[3];
        modelPoint(s, p[0], p[1], p[2]);
        ++st.segments;
        // Every other record counts as a segment, but only visible ones add length and extents.
        // The distance runs from the previous record, visible or not, and the first one runs from
        // the origin.
        if (s.visible) {
            const double len = std::sqrt((p[0] - last[0]) * (p[0] - last[0]) + (p[1] - last[1]) * (p[1] - last[1])
                                         + (p[2] - last[2]) * (p[2] - last[2]));
            st.drawnLength += len;
            (s.penStyle == PenStyle::Dotted ? st.rapidLength : st.feedLength) += len;
            extend(last);
            extend(p);
        }
        std::copy(p, p + 3, last);
    });
    return st;
}

void expectSameFigures(const ToolpathStats& fast, const ToolpathStats& walked, const std::string& what)
{
    SCOPED_TRACE(what);
    EXPECT_EQ(fast.segments, walked.segments);
    EXPECT_EQ(fast.hasExtents, walked.hasExtents);
    double size = 1;
    for (int i = 0; i < 3; ++i) {
        // Extents come from the very points the walk takes.
        EXPECT_EQ(fast.min[i], walked.min[i]) << "min " << i;
        EXPECT_EQ(fast.max[i], walked.max[i]) << "max " << i;
        size = std::max({size, std::fabs(walked.min[i]), std::fabs(walked.max[i])});
    }
    // Lengths differ by rounding only: the walk subtracts neighbouring
    // points, whose coordinates may be far larger than a chord.
    const double tolerance = 1e-9 * (walked.drawnLength + size);
    EXPECT_NEAR(fast.drawnLength, walked.drawnLength, tolerance);
    EXPECT_NEAR(fast.rapidLength, walked.rapidLength, tolerance);
    EXPECT_NEAR(fast.feedLength, walked.feedLength, tolerance);
}

BackplotPath::Attributes attributes(qint64 start, bool visible, PenStyle style)
{
    BackplotPath::Attributes a;
    a.textStart = start;
    a.textEnd = start + 5;
    a.visible = visible;
    a.penStyle = style;
    return a;
}

LineTransform randomTransform(std::mt19937_64& random)
{
    std::uniform_real_distribution<double> unit(-1, 1);
    LineTransform t;
    // The three low bits of kind choose rotation, scaling and mirroring independently, so all
    // eight combinations occur, including none of them.
    const unsigned kind = unsigned(random() % 8);
    if (kind & 1) {
        const double angle = 3 * unit(random);
        t.rotate = true;
        t.rotateX = 20 * unit(random);
        t.rotateY = 20 * unit(random);
        t.cosA = std::cos(angle);
        t.sinA = std::sin(angle);
    }
    if (kind & 2) {
        t.scale = true;
        // One scale in four is -1.5. The rest lie between 0.25 and 2.25.
        t.factor = random() % 4 == 0 ? -1.5 : 0.25 + 2 * std::fabs(unit(random));
        for (double& c : t.scaleCenter)
            c = 10 * unit(random);
    }
    if (kind & 4) {
        for (int a = 0; a < 3; ++a) {
            t.mirror[a] = random() % 2 == 0;
            t.mirrorAt[a] = 5 * unit(random);
        }
    }
    return t;
}

// Arcs of every kind the interpreter makes, and some it cannot, between
// single points.
BackplotPath randomPath(std::uint64_t seed)
{
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> unit(-1, 1);
    BackplotPath path;
    const double axis[9] = {};
    path.addPoint(axis, attributes(-1, true, PenStyle::DashDotDot)); // the axes are left out
    for (int i = 0; i < 60; ++i) {
        const bool visible = random() % 6 != 0;
        const PenStyle style = random() % 3 == 0 ? PenStyle::Dotted : PenStyle::Solid;
        if (random() % 3 == 0) {
            double p[9] = {};
            for (int a = 0; a < 9; ++a)
                p[a] = a < 3 ? 50 * unit(random) : a < 6 ? (random() % 3 == 0 ? unit(random) : 0.0) : 0.0;
            path.addPoint(p, attributes(i * 10, visible, style));
            continue;
        }
        ArcShape arc;
        arc.plane = 17 + int(random() % 3);
        const unsigned size = unsigned(random() % 10);
        // Size values 0, 1 and 2 scale the arc by 1e-3, 1e9 or 1e14, and the other seven keep 30.
        // Size 3 also pushes the centre's second coordinate out to about 1e12.
        const double magnitude = size == 0 ? 1e-3 : size == 1 ? 1e9 : size == 2 ? 1e14 : 30.0;
        arc.radius = magnitude * (0.05 + std::fabs(unit(random)));
        arc.cp = magnitude * unit(random);
        arc.cq = (size == 3 ? 1e12 : magnitude) * unit(random); // far from the origin: a small arc
        arc.a0 = 4 * unit(random);
        // When turns is above 1, the sweep is turns - 1 full circles plus up to 6 radians.
        // Otherwise it stays within 6.2 radians in either direction. intervals keeps 99 steps per
        // turn in both cases.
        const qint64 turns = random() % 5 == 0 ? 1 + qint64(random() % 12) : 1;
        const double sweep = turns > 1 ? 6.283185307179586 * double(turns - 1) + 6 * std::fabs(unit(random))
                                       : 6.2 * unit(random);
        arc.a1 = arc.a0 + sweep;
        arc.h0 = 10 * unit(random);
        arc.hd = random() % 2 == 0 ? 0.0 : (random() % 4 == 0 ? 1e4 : 20.0) * unit(random);
        arc.intervals = 99 * turns;
        for (int a = 3; a < 9; ++a)
            arc.end[a] = random() % 4 == 0 ? unit(random) : 0.0;
        path.addArc(arc, randomTransform(random), attributes(i * 10, visible, style));
    }
    return path;
}

} // namespace

TEST(ToolpathStats, ArcFiguresMatchTheWalkOverEveryPoint)
{
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        BackplotPath path = randomPath(seed);
        expectSameFigures(computeToolpathStats(path), walkedStats(path), "seed " + std::to_string(seed));
        // Inch and metric switches and zero-point shifts scale and move
        // what is stored.
        path.scaleLinear(25.4, seed % 2 == 0);
        const double delta[9] = {3, -1, 0.5, 0, 0, 0, 0, 0, 0};
        path.shift(delta);
        expectSameFigures(computeToolpathStats(path), walkedStats(path), "scaled, seed " + std::to_string(seed));
    }
}

TEST(ToolpathStats, SpecialArcs)
{
    struct Case {
        const char* what;
        double radius, a0, a1, hd;
        qint64 intervals;
        double a, b;
    };
    // The half circle of 100 steps has its extreme at π/2, exactly step 50. The helices run ten
    // and about six turns. Every arc lies in plane 18 around centre (2,-3).
    const Case cases[] = {
        {"quarter", 10, 0, 1.5707963267948966, 0, 99, 0, 0},
        {"full circle, clockwise", 10, 6.283185307179586, 0, 0, 99, 0, 0},
        {"extreme exactly on a step", 10, 0, 3.141592653589793, 0, 100, 0, 0},
        {"steep helix", 1, 0, 62.83185307179586, 500, 990, 0, 0},
        {"flat helix, tilted by A and B", 5, 0.3, 40, 0.01, 693, 0.7, -0.4},
        {"tilted arc", 8, -1, 2, 0, 99, 1.2, 0},
        {"few steps a turn", 3, 0, 25, 1, 9, 0, 0},
        {"beyond the range", 1e306, 0.1, 3, 0, 99, 0, 0},
    };
    for (const Case& c : cases) {
        BackplotPath path;
        ArcShape arc;
        arc.plane = 18;
        arc.cp = 2;
        arc.cq = -3;
        arc.radius = c.radius;
        arc.a0 = c.a0;
        arc.a1 = c.a1;
        arc.hd = c.hd;
        arc.intervals = c.intervals;
        arc.end[3] = c.a;
        arc.end[4] = c.b;
        path.addArc(arc, LineTransform{}, attributes(0, true, PenStyle::Solid));
        const ToolpathStats fast = computeToolpathStats(path);
        const ToolpathStats walked = walkedStats(path);
        // A radius of 1e306 can make the walked length overflow. Then the fast length must not be
        // finite either, since no comparison is possible.
        if (std::isfinite(walked.drawnLength))
            expectSameFigures(fast, walked, c.what);
        else
            EXPECT_FALSE(std::isfinite(fast.drawnLength)) << c.what;
    }
}

namespace {

// Holds one program with its expected feed, rapid and total times. The total may exceed feed plus
// rapid by dwells, as in the dwell case: 1 + 0 against 4.5.
struct TimeCase {
    const char* what;
    const char* program;
    double feed, rapid, time; // seconds
    Dialect dialect = Dialect::Mill;
};

} // namespace

TEST(ToolpathStats, MachiningTimeOfProgramsKnownByHand)
{
    constexpr double kPi = 3.14159265358979323846;
    // Rapid moves at 6000 mm/min: 100 mm a second.
    const TimeCase cases[] = {
        {"100 mm at F100", "G21 G1 X100 F100\n", 60, 0, 60},
        {"full circle of radius 10 at F600", "G21 G0 X20\nG2 X20 Y0 I-10 J0 F600\n", kPi * 20 / 600 * 60, 0.2,
         kPi * 20 / 600 * 60 + 0.2},
        {"rapid moves", "G21 G0 X300\nG0 Y-400\n", 0, 7, 7},
        {"dwells: P in ms, X in s, without a move", "G21 G4 P1500\nG4 X2\nG1 X10 F600\n", 1, 0, 4.5},
        {"feed per revolution", "G21 G95 S1000 G1 X10 F0.1\nG94 G1 X20 F300\n", 6 + 2, 0, 8},
        {"inverse time", "G21 G93 G1 X50 F2\nG1 X0 Y10 F4\nG94 G1 X0 Y0 F60\n", 30 + 15 + 10, 0, 55},
        {"feed in inches", "G20 G1 X10 F10\n", 60, 0, 60},
        {"rapid in inches", "G20 G0 X10\n", 0, 10 * 25.4 / 100, 10 * 25.4 / 100},
        // (The interpreter scales by its own inch of 25.39995 mm.)
        {"units switched after a move", "G20 G1 X1 F10\nG21 G1 X50.7999 F253.9995\n", 12, 0, 12},
        {"helix: the climb takes time too", "G21 G17 G2 X0 Y0 Z-30 I10 J0 F60\n",
         std::hypot(20 * kPi, 30), 0, std::hypot(20 * kPi, 30)},
        {"no feed known: no time", "G21 G1 X10\nG95 G1 X20 F0.2\n", 0, 0, 0},
        {"lathe A: per revolution unless G98", "G21 S500 G1 Z-10 F0.2\nG98 G1 Z-20 F100\n", 6 + 6, 0, 12,
         Dialect::LatheA},
        {"lathe: constant cutting speed has no known turns", "G21 G96 S200 G1 Z-10 F0.2\n", 0, 0, 0,
         Dialect::LatheB},
        {"macro call words are arguments", "G21 G1 X10 F600\nG65 P9 F1 S5\nG1 X20\nM30\nO9\nM99\n", 2, 0, 2},
    };
    // Some worked cases: F0.1 per revolution at S1000 is 100 mm/min, so 10 mm takes 6 s, and 10 mm
    // at F300 takes 2 s. In inverse time, F2 makes a move last half a minute and F4 a quarter. The
    // helix is 20π around and 30 down at F60, which is one mm a second.
    for (const TimeCase& c : cases) {
        InterpreterOptions options;
        options.dialect = c.dialect;
        const cnctest::ProgramRun run(c.program, options);
        const ToolpathStats st = runStats(run.interpreter, 6000);
        EXPECT_NEAR(st.feedTime, c.feed, 1e-9) << c.what;
        EXPECT_NEAR(st.rapidTime, c.rapid, 1e-9) << c.what;
        EXPECT_NEAR(st.time(), c.time, 1e-9) << c.what;
    }
}

TEST(ToolpathStats, DwellDoesNotMoveTheTool)
{
    const cnctest::ProgramRun run("G21 G1 X5 F100\nG4 X3\nG4 P250\n");
    const ToolpathStats st = runStats(run.interpreter, 6000);
    // G4 X3 is a dwell of 3 s, not a move to X3, so the largest X stays 5. With P250 counted as
    // 0.25 s, the dwell totals 3.25 s.
    EXPECT_EQ(st.max[0], 5);
    EXPECT_DOUBLE_EQ(st.dwellTime, 3.25);
    EXPECT_EQ(run.interpreter.lines().last().x, 5);
}
