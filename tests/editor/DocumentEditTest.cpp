/*
 * Exercises EditorDocument's undo grouping, byte edits and file round trips directly, without a
 * widget. Typed and deleted runs merge into one step, BeginUpdate and EndUpdate group edits that
 * setOnlyOneStep can still undo one at a time, and any new edit drops redo. The file tests check
 * that a failed open or save leaves the document and the target untouched, and that saving over
 * the open file keeps undo working while the document is read back from that file.
 */
#include "editor/EditorDocument.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray text(EditorDocument& doc)
{
    return doc.mem().getdata(0, doc.size());
}

// One insertchar call per character, as typing would, so the merge rules for runs are exercised.
void type(EditorDocument& doc, const char* s)
{
    for (; *s; ++s)
        doc.insertchar(*s);
}

TEST(DocumentUndo, TypedRunIsOneStep)
{
    EditorDocument doc;
    type(doc, "G01");
    // Three adjacent insertchar calls merge into a single record.
    EXPECT_EQ(doc.undoList().records().size(), 1u);
    EXPECT_TRUE(doc.Undo());
    EXPECT_EQ(text(doc), QByteArray());
    // Undo puts the caret back where the run began; redo puts it after the run's last byte.
    EXPECT_EQ(doc.curx(), 0);
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_TRUE(doc.ReDo());
    EXPECT_EQ(text(doc), QByteArray("G01"));
    EXPECT_EQ(doc.curx(), 3);

    // Typing somewhere else starts a new step.
    doc.setCaret(0);
    // Undo then removes only these three bytes and keeps G01 from the earlier step.
    type(doc, "N1 ");
    EXPECT_EQ(text(doc), QByteArray("N1 G01"));
    doc.Undo();
    EXPECT_EQ(text(doc), QByteArray("G01"));
}

TEST(DocumentUndo, BackspaceRunRestoresCaretAfterTheLastByte)
{
    EditorDocument doc;
    doc.insertText("X10 Y20");
    doc.setCaret(7);
    // Three backspaces from offset 7 remove Y20 back to front and merge into one record, whose
    // undo puts the caret back at 7.
    for (int i = 0; i < 3; ++i)
        doc.deletechar(true);
    EXPECT_EQ(text(doc), QByteArray("X10 "));
    EXPECT_TRUE(doc.Undo());
    EXPECT_EQ(text(doc), QByteArray("X10 Y20"));
    EXPECT_EQ(doc.curx(), 7);

    // Forward deletes merge too; the caret stays where they started.
    doc.setCaret(1);
    // Both forward deletes at offset 1 take bytes of X10, first the 1 and then the 0, leaving X
    // Y20 in one merged step.
    doc.deletechar(false);
    doc.deletechar(false);
    EXPECT_EQ(text(doc), QByteArray("X Y20"));
    doc.Undo();
    EXPECT_EQ(text(doc), QByteArray("X10 Y20"));
    EXPECT_EQ(doc.curx(), 1);
}

TEST(DocumentUndo, CrLfGoesAsOnePair)
{
    EditorDocument doc;
    doc.insertText("A\r\nB");
    doc.setCaret(3);
    doc.deletechar(true); // backspace at a row start
    EXPECT_EQ(text(doc), QByteArray("AB"));
    // Backspace at 3, just after the LF, removes both CR and LF, so the caret lands at 1, not 2.
    EXPECT_EQ(doc.curx(), 1);
    doc.Undo();
    EXPECT_EQ(text(doc), QByteArray("A\r\nB"));
    EXPECT_EQ(doc.curx(), 3);
    // A forward delete at the CR removes the pair as well.
    doc.setCaret(1);
    doc.deletechar(false);
    EXPECT_EQ(text(doc), QByteArray("AB"));
}

TEST(DocumentUndo, OverwriteRunAndOverwriteAtCrLf)
{
    EditorDocument doc;
    doc.insertText("AB\r\nC");
    doc.overwrite = true;
    doc.setCaret(1);
    type(doc, "xy"); // the second byte replaces the CR
    EXPECT_EQ(text(doc), QByteArray("Axy\nC"));
    // The record keeps only the two replaced bytes, B and the CR; the LF stays in the text.
    EXPECT_EQ(doc.undoList().records().back().oldbytes, QByteArray("B\r"));
    doc.Undo();
    EXPECT_EQ(text(doc), QByteArray("AB\r\nC"));
    // At the end there is nothing to replace: the byte is appended.
    doc.setCaret(doc.size());
    type(doc, "D");
    EXPECT_EQ(text(doc), QByteArray("AB\r\nCD"));
}

TEST(DocumentUndo, GroupsAndSingleSteps)
{
    EditorDocument doc;
    // Both inserts between BeginUpdate and EndUpdate form one group.
    doc.BeginUpdate();
    doc.setCaret(0);
    doc.insertText("one ");
    doc.setCaret(doc.size());
    doc.insertText("two");
    doc.EndUpdate();
    EXPECT_EQ(text(doc), QByteArray("one two"));
    EXPECT_EQ(doc.curx(), 0);
    EXPECT_TRUE(doc.isChanged());
    // A single Undo takes back the whole group.
    doc.Undo();
    EXPECT_EQ(text(doc), QByteArray());

    doc.ReDo();
    EXPECT_EQ(text(doc), QByteArray("one two"));
    // With setOnlyOneStep on, Undo takes back only the last insert of the group; Redo with it off
    // restores it.
    doc.setOnlyOneStep(true);
    doc.Undo();
    EXPECT_EQ(text(doc), QByteArray("one "));
    doc.setOnlyOneStep(false);
    doc.ReDo();
    EXPECT_EQ(text(doc), QByteArray("one two"));
}

TEST(DocumentUndo, NewEditDropsRedo)
{
    EditorDocument doc;
    // abc and the x typed at 0 are separate records; the d typed right after abc merges into its
    // record, so after redo is dropped one Undo empties the document.
    type(doc, "abc");
    doc.setCaret(0);
    type(doc, "x");
    doc.Undo();
    EXPECT_TRUE(doc.CanRedo());
    doc.setCaret(3);
    type(doc, "d");
    EXPECT_FALSE(doc.CanRedo());
    EXPECT_EQ(text(doc), QByteArray("abcd"));
    doc.Undo();
    EXPECT_EQ(text(doc), QByteArray());
}

TEST(DocumentUndo, UndoRestoresDisplayStart)
{
    EditorDocument doc;
    doc.insertText(QByteArray(100, 'a'));
    // The record keeps posy as it was at the edit, so Undo scrolls back to 40 even though posy was
    // set to 0 afterwards.
    doc.setPosy(40);
    doc.setCaret(50);
    type(doc, "b");
    doc.setPosy(0);
    doc.Undo();
    EXPECT_EQ(doc.posy(), 40);
}

TEST(DocumentEdit, PasteReplacesSelectionAsOneStepAndMoveBytes)
{
    EditorDocument doc;
    doc.insertText("G00 X1 Y2");
    // Bytes 4 to 6, X1, are selected, so the insert replaces them as one step.
    doc.setSelection(4, 6);
    doc.insertText("X99");
    EXPECT_EQ(text(doc), QByteArray("G00 X99 Y2"));
    doc.Undo();
    EXPECT_EQ(text(doc), QByteArray("G00 X1 Y2"));

    // With false the four bytes leave offset 0 and end at the document end, selected 5 to 9; with
    // true, as below, they are copied and the source stays.
    doc.moveBytes(0, 4, doc.size(), false);
    EXPECT_EQ(text(doc), QByteArray("X1 Y2G00 "));
    EXPECT_EQ(doc.selStart(), 5);
    EXPECT_EQ(doc.selEnd(), 9);
    doc.Undo();
    EXPECT_EQ(text(doc), QByteArray("G00 X1 Y2"));
    // Copies Y2 from offset 7 to the front.
    doc.moveBytes(7, 2, 0, true);
    EXPECT_EQ(text(doc), QByteArray("Y2G00 X1 Y2"));
    // Dropping a move inside itself changes nothing.
    doc.moveBytes(2, 3, 4, false);
    EXPECT_EQ(text(doc), QByteArray("Y2G00 X1 Y2"));
}

TEST(DocumentFile, OpenFailureKeepsTheDocument)
{
    EditorDocument doc;
    doc.insertText("unsaved work");
    QString error;
    // A path in a missing folder cannot be opened; the error is filled in and the unsaved text and
    // its undo stay.
    EXPECT_FALSE(doc.OpenFileWithName(QStringLiteral("/nonexistent/x.nc"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(text(doc), QByteArray("unsaved work"));
    EXPECT_TRUE(doc.CanUndo());
}

TEST(DocumentFile, SaveOverTheOpenFileKeepsUndo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prog.nc"));
    QByteArray content;
    // 3000 numbered lines span many 64-byte blocks, so offset 20000 lies well inside the file.
    for (int i = 0; i < 3000; ++i)
        content += "N" + QByteArray::number(i) + " G01 X" + QByteArray::number(i) + "\r\n";
    testsupport::writeFile(path, content);
    // A mode with owner execute and group read, to see the save keep the permissions.
    const QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup;
    QFile::setPermissions(path, mode);

    EditorDocument doc(64);
    QString error;
    ASSERT_TRUE(doc.OpenFileWithName(path, &error));
    doc.setCaret(20000);
    type(doc, "ZZ");
    doc.setCaret(5);
    doc.deletechar(false);
    // Saving over the file the document reads from; afterwards the content comes from the new file
    // with no blocks held in memory, and both edits still undo.
    ASSERT_TRUE(doc.SaveAsFile(path, &error)) << error.toStdString();
    EXPECT_FALSE(doc.isChanged());
    EXPECT_EQ(QFileInfo(path).permissions() & 0x7077, mode); // kept through the replacement
    QByteArray expected = content;
    expected.insert(20000, "ZZ");
    expected.remove(5, 1);
    EXPECT_EQ(testsupport::readFile(path), expected);
    EXPECT_EQ(text(doc), expected);
    EXPECT_EQ(doc.mem().allocatedBlockBytes(), 0); // backed by the saved file again

    EXPECT_TRUE(doc.Undo());
    EXPECT_TRUE(doc.Undo());
    EXPECT_EQ(text(doc), content);
    // No temporary or backup file is left beside the saved one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("prog.nc")});
}

TEST(DocumentFile, FailedSaveLeavesTheTargetIntact)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source.nc"));
    const QString target = dir.filePath(QStringLiteral("target.nc"));
    testsupport::writeFile(source, QByteArray(50000, 'S'));
    testsupport::writeFile(target, "old target");

    EditorDocument doc;
    QString error;
    ASSERT_TRUE(doc.OpenFileWithName(source, &error));

    // Cancelled half way.
    bool cancelled = false;
    // 3 MiB of inserted bytes make the save long enough for the callback to see a done count past
    // 1 MiB and return false, which cancels it.
    doc.insertText(QByteArray(3 << 20, 'x'));
    EXPECT_FALSE(doc.SaveAsFile(target, &error, [](qint64 done, qint64) { return done < (1 << 20); }, &cancelled));
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(testsupport::readFile(target), QByteArray("old target"));

    // The file behind the document shrank: the read fails, the save too.
    testsupport::writeFile(source, QByteArray(100, 'S'));
    // The document still reads from the source, now cut to 100 bytes, so the read fails, cancelled
    // stays false and the target keeps its content.
    EXPECT_FALSE(doc.SaveAsFile(target, &error, {}, &cancelled));
    EXPECT_FALSE(cancelled);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(testsupport::readFile(target), QByteArray("old target"));
    EXPECT_TRUE(doc.isChanged());
    EXPECT_EQ(doc.fileName(), source);

    // No folder to write into.
    EXPECT_FALSE(doc.SaveAsFile(dir.filePath(QStringLiteral("missing/x.nc")), &error));
    // Only source and target remain: no failed save left a stray file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

} // namespace
