/*
 * Checks GcodeInterpreter through ProgramRun, which runs a program to its end; path() gives the
 * block records without the axis records. The tests cover the axis records at the head of every
 * path, byte-order marks, GOTO, IF and WHILE, and arcs by R and by I/J/K in all three planes. They
 * also cover helices, unit changes, macro assignments, lathe diameters, expressions in words,
 * comment styles and the arc-centre options. Points are compared to within kEps.
 */
#include "CncTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using cnctest::ProgramRun;

namespace {

constexpr double kEps = 1e-9;

void expectPoint(const BackplotSegment& s, double x, double y, double z = 0)
{
    EXPECT_NEAR(s.x, x, kEps);
    EXPECT_NEAR(s.y, y, kEps);
    EXPECT_NEAR(s.z, z, kEps);
}

// An empty program still leaves seven records: the axis lines first, which carry no text range,
// and last an invisible record at the origin.
TEST(Interpreter, AxesComeFirstAndBelongToNoBlock)
{
    ProgramRun run("");
    const BackplotPath& lines = run.interpreter.lines();
    ASSERT_EQ(lines.size(), 7);
    expectPoint(lines.at(0), 1000, 0);
    expectPoint(lines.at(1), -1000, 0);
    EXPECT_FALSE(lines.at(0).visible);
    EXPECT_TRUE(lines.at(1).visible);
    EXPECT_EQ(lines.at(1).penStyle, PenStyle::DashDotDot);
    EXPECT_EQ(lines.at(5).textStart, -1);
    expectPoint(lines.at(6), 0, 0);
    EXPECT_FALSE(lines.at(6).visible);
}

// A UTF-8 byte-order mark before the first line is no part of the program.
TEST(Interpreter, ByteOrderMarkBeforeTheFirstLineIsSkipped)
{
    struct Case {
        Dialect dialect;
        const char* program;
        double x, y;
    };
    // Each program begins with the three bytes of the UTF-8 mark. The Essi lines are signed pairs
    // added to the position: (100, 20), then +1 in x gives (101, 20).
    const Case cases[] = {
        {Dialect::Mill, "\xEF\xBB\xBFG1 X5 Y2\nG1 X6\n", 6, 2},
        {Dialect::Essi, "\xEF\xBB\xBF+100+20\n+1+0\n", 101, 20},
    };
    for (const Case& c : cases) {
        InterpreterOptions options;
        options.dialect = c.dialect;
        ProgramRun run(c.program, options);
        ASSERT_FALSE(run.path().empty()) << c.program;
        EXPECT_DOUBLE_EQ(run.path().back().x, c.x) << c.program;
        EXPECT_DOUBLE_EQ(run.path().back().y, c.y) << c.program;
    }
}

TEST(Interpreter, GotoSkipsTheLabelledLine)
{
    // Neither X1 nor the N10 block runs, so the only record is the move from the origin to (0, 7).
    ProgramRun run("GOTO10\nG1 X1\nN10 G1 X5\nG1 Y7\n");
    const auto path = run.path();
    ASSERT_EQ(path.size(), 1u);
    expectPoint(path[0], 0, 7);
}

TEST(Interpreter, IfGotoJumpsOnlyWhenTrue)
{
    const char* program = "#1=%1\nIF[#1 EQ 1]GOTO20\nG1 X3\nN20 G1 Y4\nG1 Y5\n";
    // With #1 = 1 the jump passes over X3 and the N20 block, leaving one move to (0, 5).
    ProgramRun taken(QByteArray(program).replace("%1", "1").constData());
    ASSERT_EQ(taken.path().size(), 1u);
    expectPoint(taken.path()[0], 0, 5);

    // With #1 = 0 all three moves run: (3, 0), (3, 4), (3, 5).
    ProgramRun dropped(QByteArray(program).replace("%1", "0").constData());
    const auto path = dropped.path();
    ASSERT_EQ(path.size(), 3u);
    expectPoint(path[0], 3, 0);
    expectPoint(path[1], 3, 4);
    expectPoint(path[2], 3, 5);
}

TEST(Interpreter, IfThenExecutesTheRest)
{
    // Only the first condition holds, so #3 keeps its starting zero.
    ProgramRun run("#1=2\nIF[#1GT1]THEN#2=7\nIF[#1GT5]THEN#3=7\n");
    EXPECT_EQ(run.var(2), 7);
    EXPECT_EQ(run.var(3), 0);
}

TEST(Interpreter, NotEqualIsNotABlockNumber)
{
    // NE3 inside the brackets must be read as the operator; the jump then skips G1X1 and the N5
    // line, leaving only Y1.
    ProgramRun run("#1=2\nIF[#1NE3]GOTO5\nG1X1\nN5\nG1Y1\n");
    ASSERT_EQ(run.path().size(), 1u);
    expectPoint(run.path()[0], 0, 1);
}

TEST(Interpreter, WhileLoopCountsThreeTimes)
{
    // The loop body runs for #1 = 1, 2 and 3, each time moving to that X; the move to Y9 after the
    // loop gives the fourth record.
    ProgramRun run("#1=0\nWHILE[#1LT3]DO1\n#1=#1+1\nG1 X#1\nEND1\nG1 Y9\n");
    const auto path = run.path();
    ASSERT_EQ(path.size(), 4u);
    expectPoint(path[0], 1, 0);
    expectPoint(path[1], 2, 0);
    expectPoint(path[2], 3, 0);
    expectPoint(path[3], 3, 9);
}

TEST(Interpreter, NestedWhileLoops)
{
    ProgramRun run("#1=0\n#3=0\nWHILE[#1LT3]DO1\n#2=0\nWHILE[#2LT4]DO2\n#2=#2+1\n#3=#3+1\nEND2\n#1=#1+1\nEND1\n");
    // The inner loop counts 4 for each of the 3 outer passes: 12.
    EXPECT_EQ(run.var(3), 12);
}

TEST(Interpreter, RArcIsTheShorterHalfCircle)
{
    // R3 is shorter than half the chord and R-5 is negative, yet all three give the half circle of
    // radius 5 centred at (5, 0).
    for (const char* r : {"R5", "R3", "R-5"}) {
        ProgramRun run((QByteArray("G2 X10 Y0 ") + r).constData());
        const auto path = run.path();
        // Each arc is 100 records, the start point included.
        ASSERT_EQ(path.size(), 100u) << r;
        for (const auto& s : path) {
            EXPECT_NEAR(std::hypot(s.x - 5, s.y), 5, 1e-9) << r;
            EXPECT_GE(s.y, -1e-9) << r; // clockwise from (0,0) to (10,0) goes over the top
        }
        expectPoint(path.back(), 10, 0);
        // Arc records carry the G2 colour from the default options.
        EXPECT_EQ(path[1].penColor, InterpreterOptions{}.colors.g2);
    }
}

TEST(Interpreter, IjArcFullCircle)
{
    // The same start and end with I5 gives a whole circle around (5, 0).
    ProgramRun run("G3 X0 Y0 I5");
    const auto path = run.path();
    ASSERT_EQ(path.size(), 100u);
    expectPoint(path.front(), 0, 0);
    expectPoint(path.back(), 0, 0);
    // Counterclockwise from the left end of the circle: first below the centre.
    EXPECT_LT(path[10].y, 0);
    for (const auto& s : path)
        EXPECT_NEAR(std::hypot(s.x - 5, s.y), 5, 1e-9);
}

TEST(Interpreter, HelixWithLTurns)
{
    // L3 repeats the incremental helix three times, each turn lowering Z by 1. The later turns
    // start where the turn before ended, so the helix has 100 + 99 + 99 = 298 records, and the G1
    // move adds one.
    ProgramRun run("G91 G2 X0 Y0 Z-1 I5 L3\nG1 X1");
    const auto path = run.path();
    ASSERT_EQ(path.size(), 298u + 1u);
    EXPECT_NEAR(path[297].z, -3, 1e-9);
    EXPECT_NEAR(path[99].z, -1, 1e-9);
    expectPoint(path[297], 0, 0, -3);
    expectPoint(path[298], 1, 0, -3);
}

TEST(Interpreter, XOnlyBeforeAnyMotionWordDrawsNothing)
{
    // Without a motion word, axis words only move the pen, so the record is dotted.
    ProgramRun run("X5\nY3\n");
    const auto path = run.path();
    ASSERT_EQ(path.size(), 1u);
    expectPoint(path[0], 5, 3);
    EXPECT_EQ(path[0].penStyle, PenStyle::Dotted);
}

TEST(Interpreter, MetricScalesEverythingDrawnSoFar)
{
    ProgramRun run("G21\nG1 X1\nG20\n");
    const BackplotPath& lines = run.interpreter.lines();
    // G21 multiplies the axes, G20 divides everything again.
    EXPECT_NEAR(lines.at(0).x, 1000, 1e-9);
    EXPECT_NEAR(lines.at(7).x, 1 / 25.39995, 1e-12);

    // With G21 alone, the first axis record's 1000 grows by the factor once.
    ProgramRun first("G21\n");
    EXPECT_DOUBLE_EQ(first.interpreter.lines().at(0).x, 1000 * 25.39995);
}

TEST(Interpreter, TwoAssignmentsInOneBlockSeeTheOldValue)
{
    // ova keeps the value from before the block, 3, and the second assignment reads that value.
    ProgramRun run("#1=3\n#1=5 #2=#1\n");
    EXPECT_EQ(run.var(1), 5);
    EXPECT_EQ(run.var(2), 3);
    EXPECT_EQ(run.interpreter.variables().ova(1), 3);
}

TEST(Interpreter, DiameterModeHalvesX)
{
    InterpreterOptions options;
    options.dialect = Dialect::LatheA;
    options.diameterMode = true;
    ProgramRun run("G1 X40 Z-2", options);
    ASSERT_EQ(run.path().size(), 1u);
    expectPoint(run.path()[0], 20, 0, -2);

    options.dialect = Dialect::Mill; // only a lathe reads diameters
    ProgramRun mill("G1 X40", options);
    expectPoint(mill.path()[0], 40, 0);
}

TEST(Interpreter, WordValuesFromExpressionsAndBrackets)
{
    // Y#5-1 is read as an expression without brackets, 2 - 1 = 1, and ZSQRT[16] gives 4.
    ProgramRun run("#5=2\nG1 X[#5*3] Y#5-1 ZSQRT[16]\nG1 X[SQRT[-1]] Y7\n");
    const auto path = run.path();
    ASSERT_EQ(path.size(), 2u);
    expectPoint(path[0], 6, 1, 4);
    expectPoint(path[1], 6, 7, 4); // the X word with the bad root is dropped
}

TEST(Interpreter, CommentsBlockNumbersAndOptions)
{
    // (Y5) is a comment; without skipDeletedBlocks the slash block still runs.
    ProgramRun run("N10 G1 X1 (Y5) Y2\n/G1 X9\n");
    auto path = run.path();
    ASSERT_EQ(path.size(), 2u);
    expectPoint(path[0], 1, 2);
    expectPoint(path[1], 9, 2);

    InterpreterOptions options;
    options.skipDeletedBlocks = true;
    options.semicolonComments = true;
    // The text after ; is dropped, the slash block is skipped and a tab separates words.
    ProgramRun fagor("G1 X1 ; Y5\n/G1 X9\nG1\tY3\n", options);
    path = fagor.path();
    ASSERT_EQ(path.size(), 2u);
    expectPoint(path[0], 1, 0);
    expectPoint(path[1], 1, 3);

    options = {};
    options.squareBracketComments = true;
    // With square comments, parentheses hold the expression 1+1 and [Y5] is the comment.
    ProgramRun square("G1 X(1+1) [Y5]\n", options);
    ASSERT_EQ(square.path().size(), 1u);
    expectPoint(square.path()[0], 2, 0);
}

TEST(Interpreter, ArcsInTheOtherPlanes)
{
    // (Y, Z): clockwise seen from +X is the quarter from (0, 20) to (20, 0).
    ProgramRun yz("G19\nG1 Y0 Z20\nG2 Y20 Z0 J0 K-20\n");
    auto path = yz.path();
    // 101 records: the G1 move plus the 100 arc records.
    ASSERT_EQ(path.size(), 101u);
    for (std::size_t i = 1; i < path.size(); ++i) {
        EXPECT_NEAR(std::hypot(path[i].y, path[i].z), 20, 1e-9);
        EXPECT_GE(path[i].y, -1e-9);
        EXPECT_GE(path[i].z, -1e-9);
    }
    // (X, Z): an arc by I/K and the same arc by R draw the same points; seen
    // from +Y, clockwise from (X0, Z10) to (X10, Z0) bends around (10, 10).
    ProgramRun ik("G18\nG1 X0 Z10\nG2 X10 Z0 I10 K0\n");
    ProgramRun r("G18\nG1 X0 Z10\nG2 X10 Z0 R10\n");
    ASSERT_EQ(ik.path().size(), 101u);
    ASSERT_EQ(r.path().size(), 101u);
    for (std::size_t i = 1; i < 101; ++i) {
        EXPECT_NEAR(ik.path()[i].x, r.path()[i].x, 1e-9);
        EXPECT_NEAR(ik.path()[i].z, r.path()[i].z, 1e-9);
        EXPECT_LE(ik.path()[i].x, 10 + 1e-9);
        EXPECT_LE(ik.path()[i].z, 10 + 1e-9);
    }
    // The centre given by I/K decides the side: the long way round here.
    ProgramRun longWay("G18\nG1 X0 Z10\nG2 X10 Z0 I0 K-10\n");
    // Halfway along, the long arc has swung to negative X.
    EXPECT_LT(longWay.path()[50].x, 0);
}

TEST(Interpreter, SwapG2G3AndAbsoluteCentres)
{
    InterpreterOptions options;
    options.swapG2G3 = true;
    ProgramRun swapped("G3 X10 Y0 R5", options);
    // G3 is drawn as G2, so the midpoint lies above the chord.
    EXPECT_GT(swapped.path()[50].y, 0); // drawn clockwise
    options = {};
    options.absoluteArcCenters = true;
    // With absolute centres, I15 J0 is the centre (15, 0) itself, not an offset from X10.
    ProgramRun absolute("G1 X10\nG2 X20 Y0 I15 J0", options);
    for (std::size_t i = 1; i < absolute.path().size(); ++i)
        EXPECT_NEAR(std::hypot(absolute.path()[i].x - 15, absolute.path()[i].y), 5, 1e-9);
}

TEST(Interpreter, ModalIjkDoesNotRedrawOnEmptyBlocks)
{
    InterpreterOptions options;
    options.ijkModal = true;
    ProgramRun run("G2 X10 Y0 I5\nM8\nG2 X0 Y0\n", options);
    // The second arc reuses I5 from the first one: centre (15, 0).
    const auto path = run.path();
    // The M8 block has no motion and adds no records, leaving two arcs of 100.
    ASSERT_EQ(path.size(), 200u);
    EXPECT_NEAR(std::hypot(path[150].x - 15, path[150].y), 5, 1e-9);
}

TEST(Interpreter, IjkIncrementalAddsUp)
{
    InterpreterOptions options;
    options.ijkModal = true;
    options.ijkIncremental = true;
    ProgramRun run("G2 X4 Y0 I1 J0\nG2 X0 Y0 I1\n", options);
    // I = 1 + 1 = 2 in the second block: centre (6, 0) from (4, 0).
    EXPECT_NEAR(std::hypot(run.path()[150].x - 6, run.path()[150].y), 2, 1e-9);
}

} // namespace
