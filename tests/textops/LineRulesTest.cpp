#include "common/LineSource.h"
#include "textops/FormatRun.h"
#include "textops/LineRules.h"

#include <gtest/gtest.h>

namespace {

const CommentStyle kRound{};
const CommentStyle kSquare{'[', ']', false};

// Runs a command over text (lines joined by CR LF) and returns the lines.
QByteArray run(const QByteArray& text, FormatCommand command, const RenumberSettings& settings = {},
               const CommentStyle& comments = kRound, qint64* changed = nullptr)
{
    TextLineSource source(text);
    FormatRun r(source, command, comments, settings, text.size());
    while (!r.step(1))
        ;
    if (changed)
        *changed = r.changedLines();
    return source.text();
}

RenumberSettings renumbering(RenumberSettings::Mode mode, qint64 start, qint64 step, bool space = false)
{
    RenumberSettings s;
    s.mode = mode;
    s.start = start;
    s.increment = step;
    s.addSpace = space;
    return s;
}

struct Case {
    const char* in;
    const char* out;
};

} // namespace

TEST(Renumber, FourLineExampleAllBlocks)
{
    EXPECT_EQ(run("N5 G0 X0\r\n(Kommentar)\r\nG1 X5\r\nGOTO5\r\n", FormatCommand::Renumber,
                  renumbering(RenumberSettings::All, 10, 10)),
              "N10 G0 X0\r\nN20(Kommentar)\r\nN30G1 X5\r\nN40GOTO10\r\n");
}

TEST(Renumber, Modes)
{
    struct ModeCase {
        RenumberSettings settings;
        const char* in;
        const char* out;
    };
    const ModeCase cases[] = {
        // Empty and comment-only lines neither get a number nor advance the counter.
        {renumbering(RenumberSettings::SkipEmptyAndComments, 1, 2), "G0 X0\r\n\r\n(nur Kommentar)\r\nG1 X5\r\n",
         "N1G0 X0\r\n\r\n(nur Kommentar)\r\nN3G1 X5\r\n"},
        // A bare label that is jumped to keeps a number there; one that is not loses it.
        {renumbering(RenumberSettings::SkipEmptyAndComments, 10, 10, true), "N7\r\nN8\r\nG1\r\nGOTO8\r\n",
         "\r\nN10 \r\nN20 G1\r\nN30 GOTO10\r\n"},
        // Only jump targets are numbered, the other numbers go.
        {renumbering(RenumberSettings::OnlyJumpTargets, 100, 5), "N1 G0\r\nN2 G1 X1\r\nG1 X2\r\nIF[#1 EQ 1]GOTO2\r\n",
         " G0\r\nN100 G1 X1\r\nG1 X2\r\nIF[#1 EQ 1]GOTO100\r\n"},
        // A "%" line is numbered at its end; a "/" stays first; the separator.
        {renumbering(RenumberSettings::All, 1, 1, true), "%\r\n/N9 G1\r\n#1=5\r\n7\r\n",
         "% N1\r\n/N2  G1\r\nN3 #1=5\r\n7 N4\r\n"},
        // Lower-case words, leading zeros and a jump spelt with spaces.
        {renumbering(RenumberSettings::All, 1, 1), "n010 g1\r\ngoto 0010\r\n", "N1 g1\r\nN2goto 1\r\n"},
        // Two jumps in a line are each rewritten once, from the number they had.
        {renumbering(RenumberSettings::All, 20, 20), "N10\r\nN20\r\nGOTO10 GOTO20\r\n",
         "N20\r\nN40\r\nN60GOTO20 GOTO40\r\n"},
        // Targets beyond 2^31 are exact.
        {renumbering(RenumberSettings::OnlyJumpTargets, 1, 1), "N3000000000 G1\r\nGOTO3000000000\r\n",
         "N1 G1\r\nGOTO1\r\n"},
        // A number that does not convert ends the scan of its line; it stays.
        {renumbering(RenumberSettings::All, 1, 1), "N1.2.3 G1\r\nNX5\r\nN99999999999999999999 G0\r\n",
         "N1N1.2.3 G1\r\nN2NX5\r\nN3N99999999999999999999 G0\r\n"},
        // A comment that never closes hides the rest of the line.
        {renumbering(RenumberSettings::All, 1, 1), "G1 (N5 GOTO5\r\nGOTO5\r\n", "N1G1 (N5 GOTO5\r\nN2GOTO5\r\n"},
        // "N" after a letter is part of another word ("SIN", "EN").
        {renumbering(RenumberSettings::All, 1, 1), "#1=SIN[30]\r\n", "N1#1=SIN[30]\r\n"},
    };
    for (const ModeCase& c : cases)
        EXPECT_EQ(run(c.in, FormatCommand::Renumber, c.settings), QByteArray(c.out)) << c.in;
}

TEST(Renumber, SquareBracketComments)
{
    EXPECT_EQ(run("N5 [N6 GOTO5] G1\r\nGOTO5\r\n", FormatCommand::Renumber, renumbering(RenumberSettings::All, 1, 1),
                  kSquare),
              "N1 [N6 GOTO5] G1\r\nN2GOTO1\r\n");
}

TEST(RemoveNumbers, KeepsJumpTargets)
{
    const Case cases[] = {
        {"N10 G1\r\nN20 G0\r\nGOTO20\r\n", " G1\r\nN20 G0\r\nGOTO20\r\n"},
        {"N1 N2 X5 (N3)\r\n", "  X5 (N3)\r\n"},
        {"IF[#1GT2]GOTO0020\r\nN20\r\nN21\r\n", "IF[#1GT2]GOTO0020\r\nN20\r\n\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(c.in, FormatCommand::RemoveNumbers), QByteArray(c.out)) << c.in;
}

TEST(LineRules, SpacesCommentsAndCase)
{
    struct RuleCase {
        FormatCommand command;
        const char* in;
        const char* out;
    };
    const RuleCase cases[] = {
        {FormatCommand::AddSpaces, "G1X10Y5(G1X5)\r\n", "G1 X10 Y5(G1X5)\r\n"},
        {FormatCommand::AddSpaces, "G1X10(open G1X5\r\n", "G1 X10(open G1X5\r\n"},
        {FormatCommand::AddSpaces, "X1.Y2 #1=2A\r\n", "X1.Y2 #1=2 A\r\n"},
        {FormatCommand::RemoveSpaces, " G1 X 5 ( a b ) Y 2 \r\n", "G1X5( a b )Y2\r\n"},
        {FormatCommand::RemoveSpaces, "G1 X5 (a b\r\n", "G1X5(a b\r\n"},
        {FormatCommand::RemoveLeadingSpaces, "   G1 X5  \r\n", "G1 X5  \r\n"},
        {FormatCommand::RemoveTrailingSpaces, "   G1 X5  \r\n", "   G1 X5\r\n"},
        {FormatCommand::RemoveComments, "G1 (a) X5 (b\r\n", "G1  X5 \r\n"},
        {FormatCommand::RemoveEmptyLines, "G1\r\n\r\n  \r\n\nG2\r\n", "G1\r\n  \r\nG2\r\n"},
        {FormatCommand::UpperCase, "g1 x5 (ä straße)\r\n", "G1 X5 (ä STRAßE)\r\n"},
    };
    for (const RuleCase& c : cases)
        EXPECT_EQ(run(c.in, c.command), QByteArray(c.out)) << c.in;
}

TEST(LineRules, UpperCaseKeepsEightBitLetters)
{
    // "ä" and "ß" in the editor's Windows-1252 bytes.
    EXPECT_EQ(lineRules::upperCase("x\xe4\xdf"), QByteArray("X\xe4\xdf"));
}

TEST(FormatRun, UnchangedLinesAreNotReplaced)
{
    qint64 changed = -1;
    // An LF line end stays where nothing changes; a changed line is written with CR LF.
    EXPECT_EQ(run("G1 X5\ng1\nG2\n", FormatCommand::UpperCase, {}, kRound, &changed), "G1 X5\nG1\r\nG2\n");
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(run("", FormatCommand::Renumber, {}, kRound, &changed), "");
    EXPECT_EQ(changed, 0);
}

TEST(FormatRun, NulBytesAndLongLines)
{
    const QByteArray longLine = QByteArray(1 << 20, 'x') + "N5";
    EXPECT_EQ(run(longLine, FormatCommand::UpperCase), QByteArray(1 << 20, 'X') + "N5\r\n");
    // NUL bytes are not part of a line's text.
    EXPECT_EQ(run(QByteArray("g1\0x\r\n", 6), FormatCommand::UpperCase), "G1X\r\n");
}

TEST(BlockLineSearch, FindsBlockNumberOrNothing)
{
    TextLineSource source("G0\r\n(N7)\r\nN0007 G1\r\nN70\r\n");
    struct SearchCase {
        qint64 number;
        qint64 line;
    };
    for (const SearchCase c : {SearchCase{7, 2}, SearchCase{70, 3}, SearchCase{8, -1}}) {
        BlockLineSearch search(source, c.number, kRound);
        while (!search.step(1))
            ;
        EXPECT_EQ(search.result(), c.line) << c.number;
    }
}

TEST(FormatRun, OtherWalkersBetweenStepsDoNotMoveIt)
{
    // The interpreter walks the same lines between two pieces of a command.
    const QByteArray program = "N5 G0\r\n\r\ng1 x1\r\nGOTO5\r\n(c)\r\nm30\r\n";
    for (const FormatCommand command : {FormatCommand::Renumber, FormatCommand::UpperCase,
                                        FormatCommand::RemoveEmptyLines}) {
        const QByteArray expected = run(program, command, renumbering(RenumberSettings::All, 10, 10));
        TextLineSource source(program);
        FormatRun r(source, command, kRound, renumbering(RenumberSettings::All, 10, 10), program.size());
        while (!r.step(1)) {
            source.FirstLine();
            source.NextLine();
            source.NextLine();
        }
        EXPECT_EQ(source.text(), expected) << int(command);
    }
}
