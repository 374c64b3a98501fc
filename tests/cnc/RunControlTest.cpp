/*
 * Steps a GcodeInterpreter through short programs held in a TextLineSource and checks the status
 * each step returns and the path records it leaves. The tests cover start refusing a second run,
 * pause and single lines, break, animation delays, and plotting to or from a text offset. They
 * also cover macro output messages that wait for an answer, the words that end a program, and the
 * segment limit.
 */
#include "CncTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Counts the path records after the first seven; the plot-from test shows the first tool move at
// index 7.
qint64 toolRecords(const GcodeInterpreter& interpreter) { return interpreter.lines().size() - 7; }

TEST(RunControl, PauseAndSingleSteps)
{
    TextLineSource source("G1X1\nG1X2\nG1X3\n");
    GcodeInterpreter interpreter;
    // Pause is set before start, yet the first step still runs one block before reporting Paused.
    interpreter.setPause(true);
    ASSERT_TRUE(interpreter.start(InterpreterOptions{}, source));
    EXPECT_FALSE(interpreter.start(InterpreterOptions{}, source)); // one run at a time
    EXPECT_EQ(interpreter.step().status, StepStatus::Paused);
    EXPECT_EQ(toolRecords(interpreter), 1);
    EXPECT_EQ(interpreter.step().status, StepStatus::Paused);
    EXPECT_EQ(toolRecords(interpreter), 1);
    // Lets exactly one more block run while the run stays paused.
    interpreter.requestOneLine();
    EXPECT_EQ(interpreter.step().status, StepStatus::Paused);
    EXPECT_EQ(toolRecords(interpreter), 2);
    interpreter.setPause(false);
    // Once unpaused, the third block runs and the next step reports the end; after that, inrender
    // is false.
    EXPECT_EQ(interpreter.step().status, StepStatus::Continue);
    EXPECT_EQ(interpreter.step().status, StepStatus::Finished);
    EXPECT_FALSE(interpreter.inrender());
}

TEST(RunControl, BreakEndsAfterTheCurrentBlock)
{
    TextLineSource source("G1X1\nG1X2\nG1X3\n");
    GcodeInterpreter interpreter;
    interpreter.start(InterpreterOptions{}, source);
    interpreter.step();
    // The break takes effect at the next step without running another block.
    interpreter.requestBreak();
    EXPECT_EQ(interpreter.step().status, StepStatus::Finished);
    EXPECT_EQ(toolRecords(interpreter), 1);
}

TEST(RunControl, AnimationWaitsTheDelay)
{
    TextLineSource source("G1X1\nG1X2\n");
    GcodeInterpreter interpreter;
    InterpreterOptions options;
    options.animationDelayMs = 75.9;
    interpreter.setAnimateSleep(100);
    interpreter.start(options, source);
    const StepResult r = interpreter.step();
    EXPECT_EQ(r.status, StepStatus::Delay);
    // The delay is truncated to whole milliseconds, so 75.9 becomes 75.
    EXPECT_EQ(r.delayMs, 75);
}

TEST(RunControl, PlotToTheCursorPausesThere)
{
    const QByteArray text = "G1X1\nG1X2\nG1X3\n";
    TextLineSource source(text);
    GcodeInterpreter interpreter;
    // The cursor is a byte offset into the text, here the start of "X2" in the second line.
    interpreter.setPlotTo(text.indexOf("X2"));
    interpreter.start(InterpreterOptions{}, source);
    EXPECT_EQ(interpreter.step().status, StepStatus::Continue);
    // The first block runs, the block at the cursor runs with a delay, and then the run pauses
    // with both moves recorded.
    EXPECT_EQ(interpreter.step().status, StepStatus::Delay);
    EXPECT_EQ(interpreter.step().status, StepStatus::Paused);
    EXPECT_EQ(toolRecords(interpreter), 2);
}

TEST(RunControl, PlotFromTheCursorHidesWhatComesBefore)
{
    const QByteArray text = "G1X1\nG1X2\nG1X3\n";
    TextLineSource source(text);
    GcodeInterpreter interpreter;
    interpreter.setPlotFrom(text.indexOf("X2"));
    interpreter.start(InterpreterOptions{}, source);
    interpreter.runToEnd();
    const BackplotPath& lines = interpreter.lines();
    // Index 7 is the X1 move before the cursor and is hidden; 8 and 9 are the moves from the
    // cursor on.
    EXPECT_TRUE(lines.at(1).visible); // the axes are always drawn
    EXPECT_FALSE(lines.at(7).visible);
    EXPECT_TRUE(lines.at(8).visible);
    EXPECT_TRUE(lines.at(9).visible);
}

TEST(RunControl, MacroOutputWaitsForTheAnswer)
{
    TextLineSource source("#3000=5 (hello)\nG1X1\n");
    GcodeInterpreter interpreter;
    interpreter.start(InterpreterOptions{}, source);
    // The #3000 assignment stops the run with a message whose caption carries the value and whose
    // text is the whole line.
    EXPECT_EQ(interpreter.step().status, StepStatus::Message);
    EXPECT_EQ(interpreter.message().caption, QStringLiteral("Makro Ausgabe 5"));
    EXPECT_EQ(interpreter.message().text, QStringLiteral("#3000=5 (hello)"));
    // Stepping again repeats the message and runs nothing until answerMessage is called.
    EXPECT_EQ(interpreter.step().status, StepStatus::Message);
    EXPECT_EQ(toolRecords(interpreter), 0);
    interpreter.answerMessage();
    EXPECT_EQ(interpreter.step().status, StepStatus::Continue);
    EXPECT_EQ(toolRecords(interpreter), 1);
    EXPECT_EQ(interpreter.variables().va(3000), 5);
}

TEST(RunControl, EndsAtM30AndM99WithoutCaller)
{
    for (const char* end : {"M30", "M2", "M99", "M5 M30"}) {
        TextLineSource source(QByteArray(end) + "\nG1X1\n");
        GcodeInterpreter interpreter;
        interpreter.start(InterpreterOptions{}, source);
        interpreter.runToEnd();
        // Each end word stops the run before the G1X1 on the next line. This holds for M30 after
        // M5 on the same line and for M99 with no caller to return to.
        EXPECT_EQ(toolRecords(interpreter), 0) << end;
    }
}

TEST(RunControl, SegmentBudgetEndsHugePatterns)
{
    // The segment counts requested here far exceed maxSegments, so the run must end with
    // SegmentLimit rather than go on.
    TextLineSource source("G34 I10 J0 K1E9\nG2 X0 Y0 I1 L1000000000000\n");
    GcodeInterpreter interpreter;
    InterpreterOptions options;
    options.maxSegments = 1000000;
    interpreter.start(options, source);
    interpreter.runToEnd();
    EXPECT_EQ(interpreter.error(), RunError::SegmentLimit);
}

} // namespace
