/*
 * Runs short G-code programs through cnctest::ProgramRun and checks what the interpreter leaves
 * behind: the drawn segments from path(), variables from var(), and its call stack, error and
 * counters. Each test builds one run from program text and, where needed, InterpreterOptions for a
 * block limit, a subprogram folder, Haas patterns or another dialect. The programs cover
 * subprogram and macro calls, loops, drilling cycles, hole patterns, coordinate-system changes and
 * the Essi format, and most expected points are traced by hand.
 */
#include "CncTestSupport.h"
#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using cnctest::ProgramRun;

namespace {

void expectPoint(const BackplotSegment& s, double x, double y, double z = 0)
{
    EXPECT_NEAR(s.x, x, 1e-9);
    EXPECT_NEAR(s.y, y, 1e-9);
    EXPECT_NEAR(s.z, z, 1e-9);
}

TEST(Subprograms, M98RepeatsAndRestoresLocals)
{
    // P31000 runs O1000 three times. Each pass raises global #100 (from 1 to 4) and local #1, but
    // the local change is undone on return. So the move after the call goes to X1 Y4, and the call
    // stack is empty again.
    ProgramRun run("#1=1\n#100=1\nM98 P31000\nG1 X#1 Y#100\nM30\nO1000\n#1=#1+1\n#100=#100+1\nM99\n");
    ASSERT_EQ(run.path().size(), 1u);
    expectPoint(run.path()[0], 1, 4);
    EXPECT_TRUE(run.interpreter.callStack().empty());
}

TEST(Subprograms, RepeatsFromLAndK)
{
    for (const char* call : {"M98 P7 L2", "M98 P7 K2", "M97 P7 L2"}) {
        const QByteArray program = QByteArray("#100=0\n") + call + "\nM30\nO7\n#100=#100+1\nM99\n";
        ProgramRun run(program.constData());
        EXPECT_EQ(run.var(100), 2) << call;
    }
}

TEST(Subprograms, MissingProgramContinuesAfterTheCall)
{
    ProgramRun run("M98 P77\nG1 X1\n");
    ASSERT_EQ(run.path().size(), 1u);
    expectPoint(run.path()[0], 1, 0);
    EXPECT_TRUE(run.interpreter.callStack().empty());
}

TEST(Subprograms, NLabelAndLoopNumbersAreNotProgramNumbers)
{
    // "DO1" holds "O1" but is no program O1; the N label is the fallback, and
    // the run goes on after the labelled line.
    ProgramRun run("#1=0\nWHILE[#1LT1]DO1\n#1=#1+1\nEND1\nM98 P1\nM30\nN1 #105=4\n#105=3\nM99\n");
    EXPECT_EQ(run.var(105), 3);
}

TEST(Subprograms, G65PassesArgumentsAsLocals)
{
    // A, B and X arrive as locals #1, #2 and #24 of O100, so #120 = 2 + 3 + 4 = 9. The #20 set
    // inside stays local, and the caller's own #1 of 9 is back when #10 is assigned.
    ProgramRun run("#1=9\nG65 P100 A2 B3 X4\n#10=#1\nM30\nO100\n#120=#1+#2+#24\n#20=5\nM99\n");
    EXPECT_EQ(run.var(120), 9);
    EXPECT_EQ(run.var(20), 0);
    EXPECT_EQ(run.var(10), 9); // locals restored on return
    EXPECT_TRUE(run.path().empty()); // the call block does not move
}

TEST(Subprograms, G66CallsAfterEveryMove)
{
    // While the modal call is active, G0 X1 and G0 X2 are each followed by O200 adding A1 to #100,
    // which gives 2. After G67 the X3 move calls nothing, yet all three moves are drawn.
    ProgramRun run("#100=0\nG66 P200 A1\nG0 X1\nG0 X2\nG67\nG0 X3\nM30\nO200\n#100=#100+#1\nM99\n");
    EXPECT_EQ(run.var(100), 2);
    ASSERT_EQ(run.path().size(), 3u);
}

// A P word beyond the 64-bit range names no program: nothing is called and
// the run goes on, whichever call names it.
TEST(Subprograms, ProgramNumbersBeyondAnyRangeCallNothing)
{
    for (const char* call : {"G65 P99999999999999999999", "G65 P-99999999999999999999", "G66 P99999999999999999999",
                             "G66 P-99999999999999999999", "M98 P99999999999999999999",
                             "M98 P-99999999999999999999"}) {
        // G0 X1 follows the call so that a G66 call would be triggered by it. O9 sets #100 to 1 if
        // it ever runs, so 0 and a single segment to X1 show that nothing was called.
        const QByteArray program = QByteArray("#100=0\n") + call + "\nG0 X1\nG67\nM30\nO9\n#100=1\nM99\n";
        ProgramRun run(program.constData());
        EXPECT_EQ(run.interpreter.error(), RunError::None) << call;
        EXPECT_EQ(run.var(100), 0) << call;
        ASSERT_EQ(run.path().size(), 1u) << call;
        expectPoint(run.path()[0], 1, 0);
    }
}

TEST(Subprograms, EndlessRecursionIsStopped)
{
    ProgramRun run("O1\nM98 P1\n");
    EXPECT_EQ(run.interpreter.error(), RunError::CallDepth);
    EXPECT_FALSE(run.interpreter.inrender());
}

TEST(Subprograms, EndlessLoopMeetsTheBlockLimit)
{
    InterpreterOptions options;
    options.maxBlocks = 500;
    // GOTO1 jumps back to N1 forever, so only the limit of 500 ends the run, and exactly that many
    // blocks are counted.
    ProgramRun run("N1 G1 X1\nGOTO1\n", options);
    EXPECT_EQ(run.interpreter.error(), RunError::BlockLimit);
    EXPECT_EQ(run.interpreter.blocksExecuted(), 500);
}

TEST(Subprograms, FilesComeOnlyFromTheFolderItself)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    testsupport::writeFile(dir.filePath("O2000.nc"), "G1 X7\nM99\n");
    QDir(dir.path()).mkdir("sub");
    testsupport::writeFile(dir.filePath("sub/O3000.nc"), "G1 X9\nM99\n");
    InterpreterOptions options;
    options.subprogramFolder = dir.path();
    ProgramRun run("M98 P2000\nM98 P3000\nG1 Y1\n", options);
    const auto path = run.path();
    ASSERT_EQ(path.size(), 2u);
    expectPoint(path[0], 7, 0);
    // Segments of a loaded file point at the calling block.
    EXPECT_EQ(path[0].textStart, 0);
    // "M98 P2000" is nine characters long, so the range 0 to 9 covers exactly the first line of
    // the main program.
    EXPECT_EQ(path[0].textEnd, 9);
    expectPoint(path[1], 7, 1);
    EXPECT_EQ(run.interpreter.subprogramFilesLoaded(), 0);
}

TEST(Cycles, PlungeInEveryBlockWithAnAxisWord)
{
    ProgramRun run("G0 X0 Y0 Z2\nG81 X5 Y0 Z-5 R1\nX10\nM8\nX15 L0\nG80\nX20\n");
    const auto path = run.path();
    // The count is one rapid, three segments each for the G81 block and X10 (over the hole, down,
    // back up), one plain move for X15 L0 and one for X20. M8 and G80 draw nothing.
    ASSERT_EQ(path.size(), 1u + 3 + 3 + 1 + 1u);
    expectPoint(path[1], 5, 0, 2);
    expectPoint(path[2], 5, 0, -5);
    expectPoint(path[3], 5, 0, 2);
    expectPoint(path[5], 10, 0, -5);
    expectPoint(path[7], 15, 0, 2);
    expectPoint(path[8], 20, 0, 2);
}

TEST(Cycles, IncrementalDepth)
{
    ProgramRun run("G0 Z2\nG91 G81 X5 Z-3\n");
    // The incremental depth Z-3, counted from the start height Z2, puts the bottom at -1.
    expectPoint(run.path()[2], 5, 0, -1);
}

TEST(Patterns, BoltCircleWithCyclePlungesAtEveryHole)
{
    // The four holes lie 90 degrees apart on radius 10, starting at (10,0). Each takes three
    // segments, so the moves to the first two holes are path[3] and path[6].
    ProgramRun run("G0 X0 Y0 Z2\nG81 Z-5 R1\nG34 I10 J0 K4\nG80\n");
    const auto path = run.path();
    int plunges = 0;
    for (const auto& s : path)
        plunges += std::fabs(s.z + 5) < 1e-9;
    EXPECT_EQ(plunges, 1 + 4); // the cycle block itself, then each hole
    expectPoint(path[3], 10, 0, 2);
    expectPoint(path[6], 0, 10, 2);
    EXPECT_EQ(path[3].penStyle, PenStyle::Dotted);
}

TEST(Patterns, ArcLineGridAndHaas)
{
    ProgramRun arc("G36 I10 J0 P90 K3\nG1 Y0\n");
    auto path = arc.path();
    ASSERT_EQ(path.size(), 4u);
    expectPoint(path[2], -10, 0);
    expectPoint(path[3], -10, 0); // the position ends at the last hole

    ProgramRun line("G35 I2 J0 K3\nG1 Y1\n");
    path = line.path();
    ASSERT_EQ(path.size(), 5u);
    expectPoint(path[3], 4, 0);
    expectPoint(path[4], 6, 1); // one spacing past the last hole

    // Six holes are drilled in a zigzag: three columns 1 apart along X at Y0, then back along Y2.
    // So hole 3 is (2,0), hole 4 is (2,2) and hole 6 is (0,2).
    ProgramRun grid("G37.1 I1 J2 K2 P3\n");
    path = grid.path();
    ASSERT_EQ(path.size(), 6u);
    expectPoint(path[2], 2, 0);
    expectPoint(path[3], 2, 2);
    expectPoint(path[5], 0, 2);

    InterpreterOptions options;
    options.haas = true;
    ProgramRun haas("G0 X5 Y5\nG70 I1 J0 L2\n", options);
    path = haas.path();
    ASSERT_EQ(path.size(), 4u);
    expectPoint(path[1], 5, 5); // to the centre first
    expectPoint(path[2], 6, 5);
}

TEST(Patterns, G12DrawsTenCirclesAndStays)
{
    ProgramRun run("G12 I10\nG1 Y1\n");
    const auto path = run.path();
    // Each of the ten circles takes 101 segments: one out to (-i,0) and 100 around radius i. The
    // return to the centre and the G1 add two more, 1012 in all.
    ASSERT_EQ(path.size(), 10u * 101 + 1 + 1);
    for (int i = 1; i <= 10; ++i) {
        const std::size_t first = std::size_t(i - 1) * 101;
        expectPoint(path[first], -i, 0);
        for (std::size_t k = first + 1; k < first + 101; ++k)
            EXPECT_NEAR(std::hypot(path[k].x, path[k].y), i, 1e-9);
    }
    // Clockwise: from the left end, up first.
    EXPECT_GT(path[10].y, 0);
    expectPoint(path[1010], 0, 0);
    expectPoint(path[1011], 0, 1);
}

TEST(CoordinateSystems, WorkOffsetsShiftWhatIsDrawn)
{
    // Setting the G54 X offset to 10 and then selecting G54 redraws the earlier X1 at 1 - 10 = -9.
    // X2, after the selection, is drawn at 2.
    ProgramRun run("G10 L2 P1 X10\nG1 X1\nG54\nG1 X2\n");
    const auto path = run.path();
    ASSERT_EQ(path.size(), 2u);
    expectPoint(path[0], -9, 0);
    expectPoint(path[1], 2, 0);
    EXPECT_NEAR(run.interpreter.lines().at(0).x, 990, 1e-9); // the axes move too
}

TEST(CoordinateSystems, G92AndG52)
{
    ProgramRun g92("G1 X5\nG92 X0\nG1 X1\n");
    ASSERT_EQ(g92.path().size(), 2u);
    expectPoint(g92.path()[0], 0, 0);
    expectPoint(g92.path()[1], 1, 0);

    ProgramRun g52("G1 X5\nG52 X2\nG1 X1\nG53 G1 X0\n");
    ASSERT_EQ(g52.path().size(), 3u);
    expectPoint(g52.path()[0], 3, 0);
    expectPoint(g52.path()[1], 1, 0);
    expectPoint(g52.path()[2], -2, 0); // machine 0 is work −2

    InterpreterOptions options;
    options.dialect = Dialect::LatheA;
    ProgramRun lathe("G1 X5 Z1\nG50 X0\n", options);
    expectPoint(lathe.path()[0], 0, 0, 1);
}

TEST(CoordinateSystems, RotationScalingMirror)
{
    ProgramRun rot("G68 X0 Y0 R90\nG1 X1\nG69\nG1 X2\n");
    ASSERT_EQ(rot.path().size(), 2u);
    expectPoint(rot.path()[0], 0, 1);
    expectPoint(rot.path()[1], 2, 0);

    // Factor 2 about (1,1) sends X2 Y1 to (1 + 2·1, 1 + 2·0) = (3,1). After G50, X3 reaches the
    // same point unscaled.
    ProgramRun scale("G51 X1 Y1 P2\nG1 X2 Y1\nG50\nG1 X3\n");
    ASSERT_EQ(scale.path().size(), 3u);
    expectPoint(scale.path()[0], 1, 1);
    expectPoint(scale.path()[1], 3, 1);
    expectPoint(scale.path()[2], 3, 1);

    // Mirroring about X1 draws X3 at 2·1 - 3 = -1. Between M88 and M89 Y is drawn negated, so Y2
    // shows at -2, while the later Y3 is drawn as programmed.
    ProgramRun mirror("G51.1 X1\nG1 X3 Y1\nG50.1\nM88\nG1 Y2\nM89\nG1 Y3\n");
    ASSERT_EQ(mirror.path().size(), 3u);
    expectPoint(mirror.path()[0], -1, 1);
    expectPoint(mirror.path()[1], 3, -2);
    expectPoint(mirror.path()[2], 3, 3);
}

TEST(CoordinateSystems, PolarCoordinates)
{
    ProgramRun run("G16\nG1 X10 Y90\nG15\nG1 Y0\n");
    ASSERT_EQ(run.path().size(), 2u);
    expectPoint(run.path()[0], 0, 10);
    expectPoint(run.path()[1], 0, 0);
}

TEST(Essi, MovesArcsAndRapidMode)
{
    InterpreterOptions options;
    options.dialect = Dialect::Essi;
    // Moves are relative. After the "5" line the first move is drawn dotted, and +0+100 then goes
    // from (100,0) to (100,100). The last line is an arc ending 100 further along X with its
    // centre 50 along, drawn in 100 steps to (200,100).
    ProgramRun run("5\n+100+0\n6\n+0+100\n+100+0+50+0+\n%\n", options);
    const auto path = run.path();
    ASSERT_EQ(path.size(), 2u + 100);
    expectPoint(path[0], 100, 0);
    EXPECT_EQ(path[0].penStyle, PenStyle::Dotted);
    EXPECT_EQ(path[0].penColor, 0x00ACFFu);
    expectPoint(path[1], 100, 100);
    EXPECT_EQ(path[1].penColor, 0xFFFFFFu);
    EXPECT_EQ(path[2].penColor, 0xFF0000u);
    EXPECT_LT(path[52].y, 100); // counterclockwise from the left: below
    expectPoint(path.back(), 200, 100);
}

} // namespace
