/*
 * Checks that whole-document format commands and replace-all each leave one compact undo record
 * that undoes and redoes exactly, that a cancelled command can be taken back without leaving redo,
 * and that plain line edits outside a command still get one record each. Each test loads bytes
 * into an EditorDocument, compares its full text with the expected bytes, then walks the undo
 * list.
 */
#include "editor/EditorDocument.h"
#include "textops/FormatRun.h"

#include <gtest/gtest.h>

namespace {

// Reads every byte from offset 0, so comparisons include the CR and LF bytes exactly as stored.
QByteArray text(EditorDocument& doc)
{
    return doc.mem().getdata(0, doc.size());
}

// Puts the caret back at offset 0 after the insert, so commands and line walks start at the top.
void load(EditorDocument& doc, const QByteArray& bytes)
{
    doc.insertText(bytes);
    doc.setCaret(0);
}

// A program with line ends of every kind, comments, numbers and jumps.
QByteArray program(int lines)
{
    QByteArray out;
    for (int i = 0; i < lines; ++i) {
        // With i % 5 choosing the kind, 400 lines give 80 of each: numbered G1 lines with a
        // comment, padded lines ending in a bare LF, empty CR LF lines, jumps ending in a bare CR,
        // and comment-only lines.
        switch (i % 5) {
        case 0: out += "N" + QByteArray::number(i) + " G1 X" + QByteArray::number(i) + " y 2 (a b)\r\n"; break;
        case 1: out += "  G0X1Y2  \n"; break;
        case 2: out += "\r\n"; break;
        case 3: out += "IF[#1 EQ 1]GOTO" + QByteArray::number((i - 3) * 2) + "\r"; break;
        default: out += "(only a comment)\r\n"; break;
        }
    }
    // The last line has no line end, so every command must also cope with an unterminated final
    // line.
    return out + "M30";
}

} // namespace

TEST(CompactUndo, EachCommandIsOneSmallRecordThatUndoesAndRedoes)
{
    const QByteArray original = program(400);
    const FormatCommand commands[] = {
        FormatCommand::Renumber,       FormatCommand::RemoveNumbers,        FormatCommand::AddSpaces,
        FormatCommand::RemoveSpaces,   FormatCommand::RemoveLeadingSpaces,  FormatCommand::RemoveTrailingSpaces,
        FormatCommand::RemoveEmptyLines, FormatCommand::RemoveComments,     FormatCommand::UpperCase,
    };
    for (const FormatCommand command : commands) {
        // Tiny blocks, so replacements cross block boundaries.
        EditorDocument doc(16);
        load(doc, original);
        // Counted after loading, so the record made by the load is not taken for the command's
        // record.
        const size_t before = doc.undoList().records().size();
        const qint64 memoryBefore = doc.undoList().memoryBytes();

        // The same command on a plain text source gives the expected text; the document run below
        // uses steps of 7, so it spans many step calls yet must still leave one record.
        TextLineSource reference(original);
        FormatRun expected(reference, command, {}, {}, original.size());
        while (!expected.step(1000))
            ;
        FormatRun run(doc, command, {}, {}, doc.size());
        while (!run.step(7))
            ;
        ASSERT_EQ(text(doc), reference.text()) << int(command);
        // Guards against a command that changes nothing, which would make the undo checks prove
        // nothing.
        ASSERT_NE(text(doc), original) << int(command);
        EXPECT_EQ(doc.undoList().records().size(), before + 1) << int(command);
        // The record holds what changed: less than the text itself, even on
        // lines this short (a record per line cost twice the text and more).
        EXPECT_LT(doc.undoList().memoryBytes() - memoryBefore, original.size()) << int(command);

        // Undo, redo and undo again must each restore the full text from the single record.
        ASSERT_TRUE(doc.Undo());
        EXPECT_EQ(text(doc), original) << int(command);
        ASSERT_TRUE(doc.ReDo());
        EXPECT_EQ(text(doc), reference.text()) << int(command);
        ASSERT_TRUE(doc.Undo());
        EXPECT_EQ(text(doc), original) << int(command);
    }
}

TEST(CompactUndo, ReplaceAllKeepsOneRecordForManyMatches)
{
    QByteArray original;
    // 20000 lines give 20000 matches of G01, each shortened by one byte.
    for (int i = 0; i < 20000; ++i)
        original += "G01 X" + QByteArray::number(i) + "\r\n";
    EditorDocument doc(64);
    load(doc, original);
    const size_t before = doc.undoList().records().size();
    EXPECT_EQ(doc.replaceAll("G01", "G1", true), 20000);
    QByteArray replaced = original;
    replaced.replace("G01", "G1");
    EXPECT_EQ(text(doc), replaced);
    // The memory bound below covers the whole list, load record included, at about eight bytes per
    // match on top of the text size.
    EXPECT_EQ(doc.undoList().records().size(), before + 1);
    // A few bytes per match.
    EXPECT_LT(doc.undoList().memoryBytes(), 20000 * 8 + original.size());
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(text(doc), original);
    ASSERT_TRUE(doc.ReDo());
    EXPECT_EQ(text(doc), replaced);
}

TEST(CompactUndo, CancelledCommandIsTakenBackWithoutRedo)
{
    const QByteArray original = program(200);
    EditorDocument doc(32);
    load(doc, original);
    {
        // Fifty units of work leave the run unfinished with some lines changed; finish ends it
        // early, and the block lets the run go before Undo.
        FormatRun run(doc, FormatCommand::UpperCase, {}, {}, doc.size());
        run.step(50);
        ASSERT_FALSE(run.isDone());
        ASSERT_GT(run.changedLines(), 0);
        run.finish();
    }
    // Undo takes back the part that was done, and discardRedo drops its redo record.
    ASSERT_TRUE(doc.Undo());
    doc.discardRedo();
    EXPECT_EQ(text(doc), original);
    EXPECT_FALSE(doc.CanRedo());
}

TEST(CompactUndo, EditsOutsideACommandKeepTheirOwnRecords)
{
    EditorDocument doc;
    load(doc, "G1 X5\r\nG2\r\n");
    // FirstLine then NextLine lands on the first line, which ReplaceLine changes; the second
    // NextLine lands on G2, which DeleteLine removes.
    doc.FirstLine();
    ASSERT_TRUE(doc.NextLine());
    doc.ReplaceLine("G1 X6");
    ASSERT_TRUE(doc.NextLine());
    doc.DeleteLine();
    EXPECT_EQ(text(doc), QByteArray("G1 X6\r\n"));
    // Each line edit undoes on its own, newest first.
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(text(doc), QByteArray("G1 X6\r\nG2\r\n"));
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(text(doc), QByteArray("G1 X5\r\nG2\r\n"));
}
