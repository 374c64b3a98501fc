#include "EditorTestSupport.h"

#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

const QByteArray kProgram("G01 X10\r\nY20\r\n\tZ5");
//                         0123456 78 9012 34 5 67

// Lines "N000 G01" … of ten bytes each, CR LF included.
QByteArray numberedLines(int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += "N" + QByteArray::number(i).rightJustified(3, '0') + " G01\r\n";
    return text;
}

void key(TextEditor* e, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QTest::keyClick(e, k, m);
}

TEST(EditorKeys, CaretMovement)
{
    EditorWindow w;
    w.load(kProgram);
    TextEditor* e = w.editor;
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        qint64 expected;
    };
    const Step steps[] = {
        {Qt::Key_End, Qt::NoModifier, 7},          // the row's CR
        {Qt::Key_Right, Qt::NoModifier, 9},        // over the CR LF to the next row
        {Qt::Key_Left, Qt::NoModifier, 7},
        {Qt::Key_Home, Qt::NoModifier, 0},
        {Qt::Key_Right, Qt::ControlModifier, 4},   // word jump: "G01" and the blank
        {Qt::Key_Down, Qt::NoModifier, 12},        // column 4 of "Y20": nearest filled cell, its CR
        {Qt::Key_Down, Qt::NoModifier, 14},        // column 3 lies in the tab's cells
        {Qt::Key_Up, Qt::NoModifier, 9},           // the tab's column is its first cell
        {Qt::Key_End, Qt::ControlModifier, 17},
        {Qt::Key_Left, Qt::ControlModifier, 14},   // back over "5", "Z" and the tab
        {Qt::Key_Home, Qt::ControlModifier, 0},
        {Qt::Key_Up, Qt::NoModifier, 0},
    };
    for (const Step& s : steps) {
        key(e, s.key, s.mods);
        EXPECT_EQ(w.caret(), s.expected) << s.key;
        EXPECT_FALSE(e->IsSomethingSelected());
    }
    EXPECT_EQ(e->caretRow(), 0);
    EXPECT_EQ(e->caretColumn(), 0);
}

TEST(EditorKeys, ShiftSelectsAndTypingReplacesTheSelection)
{
    EditorWindow w;
    w.load(kProgram);
    TextEditor* e = w.editor;
    key(e, Qt::Key_Right, Qt::ShiftModifier);
    key(e, Qt::Key_Right, Qt::ShiftModifier);
    key(e, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(e->document().selStart(), 0);
    EXPECT_EQ(e->document().selEnd(), 3);
    QTest::keyClicks(e, "g2");
    EXPECT_TRUE(w.text().startsWith("g2 X10\r\n"));
    e->setInsertUppercase(true);
    QTest::keyClicks(e, "x");
    EXPECT_TRUE(w.text().startsWith("g2X X10\r\n"));
    key(e, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(e->document().selEnd() - e->document().selStart(), e->document().size());
    key(e, Qt::Key_Delete);
    EXPECT_EQ(w.text(), QByteArray());
    key(e, Qt::Key_Z, Qt::ControlModifier);
    key(e, Qt::Key_Z, Qt::ControlModifier);
    key(e, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w.text(), kProgram);
    // Typing over a selection: its deletion and the typed run are two steps.
    key(e, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(w.text().startsWith(" X10\r\n"));
    key(e, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(w.text().startsWith("g2X X10\r\n"));
}

TEST(EditorKeys, OverwriteAtCrLfAndBackspaceAtRowStart)
{
    EditorWindow w;
    w.load(kProgram);
    TextEditor* e = w.editor;
    key(e, Qt::Key_Insert);
    ASSERT_TRUE(e->overwriteMode());
    EXPECT_EQ(e->statusText(), QStringLiteral("Überschreibmodus"));
    key(e, Qt::Key_End);
    QTest::keyClicks(e, "Q");
    EXPECT_EQ(w.text(), QByteArray("G01 X10Q\nY20\r\n\tZ5"));
    key(e, Qt::Key_Insert);
    EXPECT_FALSE(e->overwriteMode());
    EXPECT_EQ(e->statusText(), QStringLiteral("Einfügemodus"));

    // Down to the row of "\tZ5", to its start.
    key(e, Qt::Key_Down);
    key(e, Qt::Key_Down);
    key(e, Qt::Key_Home);
    EXPECT_EQ(w.caret(), 14);
    key(e, Qt::Key_Backspace); // the CR LF pair before "\tZ5"
    EXPECT_EQ(w.text(), QByteArray("G01 X10Q\nY20\tZ5"));
    EXPECT_EQ(w.caret(), 12);
    key(e, Qt::Key_Return);
    EXPECT_EQ(w.text(), QByteArray("G01 X10Q\nY20\r\n\tZ5"));
    key(e, Qt::Key_Tab);
    EXPECT_EQ(w.text(), QByteArray("G01 X10Q\nY20\r\n\t\tZ5"));
}

// Page Down as often as one likes: the last page stays in view, full, and
// the caret ends on the last row.
TEST(EditorKeys, PageDownStopsAtTheLastPage)
{
    for (const int lines : {3, 40, 41, 200}) {
        const QByteArray text = numberedLines(lines);
        EditorWindow w(BlockStore::kBlockSize, QSize(400, 200));
        w.load(text);
        TextEditor* e = w.editor;
        const int rows = e->screen().maxRows();
        ASSERT_GT(rows, 3);
        key(e, Qt::Key_Right);
        for (int i = 0; i < lines / std::max(1, rows - 1) + 5; ++i)
            key(e, Qt::Key_PageDown);
        // The empty row after the last line end is the document's last row.
        const int shown = std::min(rows, lines + 1);
        EXPECT_TRUE(e->screen().showsDocumentEnd()) << lines;
        EXPECT_EQ(e->screen().rows(), shown) << lines << ": no blank screen";
        EXPECT_EQ(e->document().posy(), 10 * (lines + 1 - shown)) << lines;
        EXPECT_EQ(w.caret(), text.size()) << lines << ": the caret on the last row";
        key(e, Qt::Key_PageUp);
        EXPECT_LT(e->document().posy(), std::max<qint64>(1, 10 * (lines + 1 - shown))) << lines;
    }
}

// A UTF-8 byte-order mark stays in the file but shows as nothing, and
// nothing can be typed or deleted in front of it.
TEST(EditorKeys, ByteOrderMarkIsKeptButNotShown)
{
    const QByteArray text("\xEF\xBB\xBFG1 X5\r\nY2\r\n");
    EditorWindow w;
    const QString path = w.load(text);
    TextEditor* e = w.editor;
    EXPECT_EQ(w.caret(), 3) << "the caret starts where the text does";
    EXPECT_EQ(e->screen().cell(0, 0), 3) << "the first cell holds the G";
    EXPECT_EQ(e->screen().cell(0, 4), 7);
    key(e, Qt::Key_Home, Qt::ControlModifier);
    key(e, Qt::Key_Left);
    EXPECT_EQ(w.caret(), 3);
    key(e, Qt::Key_Backspace);
    key(e, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(e->document().selStart(), 3) << "select all leaves the mark out";
    key(e, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClicks(e, "N1 ");
    EXPECT_EQ(w.text(), QByteArray("\xEF\xBB\xBFN1 G1 X5\r\nY2\r\n"));
    ASSERT_TRUE(e->SaveAsFile(path));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("\xEF\xBB\xBFN1 G1 X5\r\nY2\r\n")) << "the mark is saved as it was";
}

TEST(EditorKeys, PagesAndScrollingKeepTheCaretCell)
{
    const QByteArray text = numberedLines(200);
    EditorWindow w(BlockStore::kBlockSize, QSize(400, 200));
    w.load(text);
    TextEditor* e = w.editor;
    const int rows = e->screen().maxRows();
    ASSERT_GT(rows, 3);
    key(e, Qt::Key_Right);
    key(e, Qt::Key_Right);
    key(e, Qt::Key_PageDown);
    // The last visible row became the top; the caret kept its cell.
    EXPECT_EQ(e->document().posy(), 10 * (rows - 1));
    EXPECT_EQ(w.caret(), 10 * (rows - 1) + 2);
    key(e, Qt::Key_PageUp);
    EXPECT_EQ(e->document().posy(), 0);
    EXPECT_EQ(w.caret(), 2);
    // Down past the last row scrolls one row.
    for (int i = 0; i < rows; ++i)
        key(e, Qt::Key_Down);
    EXPECT_EQ(e->document().posy(), 10);
    EXPECT_EQ(e->caretRow(), rows - 1);
    key(e, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(w.caret(), text.size());
    EXPECT_EQ(e->screen().rowStart(e->caretRow()), text.size());
    key(e, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(e->document().posy(), 0);
    EXPECT_TRUE(e->statusText().startsWith(QStringLiteral("Spalte: 1; Zeile (ab Anzeigestart): 1; Offset: 0; HEX: 0000")))
        << e->statusText().toStdString();
}

TEST(EditorKeys, LongRowsScrollSideways)
{
    EditorWindow w(BlockStore::kBlockSize, QSize(300, 200));
    w.load(QByteArray(300, 'A') + "\r\nB");
    TextEditor* e = w.editor;
    key(e, Qt::Key_End);
    EXPECT_EQ(w.caret(), 300);
    EXPECT_GT(e->firstColumn(), 0);
    EXPECT_EQ(e->caretColumn(), 300);
    key(e, Qt::Key_Home);
    EXPECT_EQ(e->firstColumn(), 0);

    e->setWordWarp(true);
    key(e, Qt::Key_End);
    EXPECT_LT(w.caret(), 300); // the end of the first wrapped row
    EXPECT_EQ(e->firstColumn(), 0);
}

} // namespace
