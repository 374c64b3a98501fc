/*
 * Drives a shown editor with synthetic mouse and wheel events and checks where the caret and
 * selection land, how a drag moves or copies text, how far the wheel scrolls, and which popup-menu
 * actions are enabled. Each test builds an EditorWindow, loads kProgram through a temporary file
 * and reads positions back as byte offsets through curx, selStart and selEnd. cellCenter(offset)
 * gives the viewport pixel at the centre of a byte's cell, so shifting a point two pixels left or
 * right picks the boundary before or after that byte.
 */
#include "EditorTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// Rows are 0..8 (CR at 7, LF at 8), 9..16 (CR at 15) and 17..21, so the document is 22 bytes long
// and ends with an empty row at 22.
const QByteArray kProgram("G01 X10\r\nY20 Z3\r\nM30\r\n");
// G01 X10 at 0, Y20 Z3 at 9, M30 at 17

void click(TextEditor* e, QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    // Events go to the viewport, whose coordinates cellCenter returns.
    QTest::mouseClick(e->viewport(), Qt::LeftButton, m, p);
}

TEST(EditorMouse, ClicksPlaceTheCaret)
{
    EditorWindow w;
    w.load(kProgram);
    TextEditor* e = w.editor;
    int lines = 0;
    QObject::connect(e, &TextEditor::OnLineChange, [&] { ++lines; });
    // The centre of offset 4, the "X" of "X10".
    const QPoint x = e->cellCenter(4);
    click(e, x - QPoint(2, 0));   // left half of "X"
    EXPECT_EQ(w.caret(), 4);
    // Right of the centre rounds to the boundary after the cell, so 4 becomes 5.
    click(e, x + QPoint(2, 0));   // right half: the next cell
    EXPECT_EQ(w.caret(), 5);
    // Far right on the second row lands on that row's CR at 15, after "Y20 Z3" at 9..14.
    click(e, QPoint(x.x() + 200, e->cellCenter(9).y())); // beyond the row end
    EXPECT_EQ(w.caret(), 15);
    // Shift keeps the anchor at the caret (15) and extends to the left half of "3" in "M30",
    // giving 15..18.
    click(e, e->cellCenter(18) - QPoint(2, 0), Qt::ShiftModifier);
    EXPECT_EQ(e->document().selStart(), 15);
    EXPECT_EQ(e->document().selEnd(), 18);
    // Below the last text row the caret goes to the empty row after the final CR LF, offset 22.
    click(e, QPoint(20, 250));    // below the text: the last row
    EXPECT_EQ(w.caret(), kProgram.size());
    // Five, one per click above, even for the clicks that leave the caret on its row.
    EXPECT_EQ(lines, 5);

    // Dragging selects.
    QTest::mousePress(e->viewport(), Qt::LeftButton, {}, e->cellCenter(0) - QPoint(2, 0));
    // Moving with the button held from the left half of offset 0 to the left half of offset 3
    // selects 0..3.
    QTest::mouseMove(e->viewport(), e->cellCenter(3) - QPoint(2, 0));
    QTest::mouseRelease(e->viewport(), Qt::LeftButton, {}, e->cellCenter(3) - QPoint(2, 0));
    EXPECT_EQ(e->document().selStart(), 0);
    EXPECT_EQ(e->document().selEnd(), 3);

    // Offset 11 is the "0" of "Y20"; the double-click selects the whole word 9..12.
    QTest::mouseDClick(e->viewport(), Qt::LeftButton, {}, e->cellCenter(11));
    EXPECT_EQ(e->document().selStart(), 9);
    EXPECT_EQ(e->document().selEnd(), 12);
}

// A drag that starts inside the selection moves it, with Ctrl copies it.
TEST(EditorMouse, DragAndDrop)
{
    EditorWindow w;
    w.load(kProgram);
    TextEditor* e = w.editor;
    // Presses at a cell centre inside the selection and drops on the left half of `to`, the
    // boundary before that offset. The second move is built by hand because QTest::mouseMove
    // carries no modifiers, and Ctrl must reach the move event; Qt::NoButton with Qt::LeftButton
    // in the buttons mask is a move with the button held.
    auto drag = [&](qint64 from, qint64 to, Qt::KeyboardModifiers m) {
        const QPoint start = e->cellCenter(from);
        const QPoint end = e->cellCenter(to) - QPoint(2, 0);
        QTest::mousePress(e->viewport(), Qt::LeftButton, {}, start);
        QTest::mouseMove(e->viewport(), start + QPoint(10, 0));
        QMouseEvent move(QEvent::MouseMove, end, e->viewport()->mapToGlobal(end), Qt::NoButton, Qt::LeftButton, m);
        QApplication::sendEvent(e->viewport(), &move);
        QTest::mouseRelease(e->viewport(), Qt::LeftButton, m, end);
    };
    e->document().setSelection(0, 4); // "G01 "
    drag(1, 17, Qt::NoModifier);      // to the start of "M30"
    // "G01 " (4 bytes) leaves its place, so the target 17 becomes 13; the moved text stays
    // selected at 13..17.
    EXPECT_EQ(w.text(), QByteArray("X10\r\nY20 Z3\r\nG01 M30\r\n"));
    EXPECT_EQ(e->document().selStart(), 13);
    EXPECT_EQ(e->document().selEnd(), 17);
    // A single Undo restores the original, so the move is one undo step.
    e->Undo();
    EXPECT_EQ(w.text(), kProgram);

    e->document().setSelection(9, 12); // "Y20"
    // With Ctrl "Y20" is inserted at 0 and the original at 9 stays.
    drag(10, 0, Qt::ControlModifier);
    EXPECT_EQ(w.text(), QByteArray("Y20G01 X10\r\nY20 Z3\r\nM30\r\n"));

    // Released inside the selection: a plain click.
    e->document().setSelection(0, 3);
    // The release at offset 2 lies within 0..3, so the text is unchanged and the selection is
    // dropped.
    drag(1, 2, Qt::NoModifier);
    EXPECT_EQ(w.text(), QByteArray("Y20G01 X10\r\nY20 Z3\r\nM30\r\n"));
    EXPECT_FALSE(e->IsSomethingSelected());
}

TEST(EditorMouse, WheelScrollsARowPer30Units)
{
    QByteArray text;
    // 100 rows of "Nnnn\r\n", 6 bytes each, so posy, a byte offset, moves by 6 per row.
    for (int i = 0; i < 100; ++i)
        text += "N" + QByteArray::number(i).rightJustified(3, '0') + "\r\n";
    EditorWindow w;
    w.load(text);
    TextEditor* e = w.editor;
    const QPoint at(50, 50);
    QWheelEvent down(at, e->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    // A delta of -120 is four steps of 30, so four rows down: 4 * 6 = 24.
    QApplication::sendEvent(e->viewport(), &down);
    EXPECT_EQ(e->document().posy(), 4 * 6);
    QWheelEvent up(at, e->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 60), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    // +60 is two rows back: 24 - 12 = 12.
    QApplication::sendEvent(e->viewport(), &up);
    EXPECT_EQ(e->document().posy(), 2 * 6);
    EXPECT_EQ(w.caret(), 0); // the caret stays where it was
}

TEST(EditorMouse, PopupMenuItemsFollowSelectionAndClipboard)
{
    EditorWindow w;
    w.load(kProgram);
    TextEditor* e = w.editor;
    // An empty clipboard keeps "Einfügen" disabled in the first check.
    QApplication::clipboard()->clear();
    // Lists each action's text with "+" if enabled and "-" if not; the menu is deleted again after
    // each call.
    auto states = [&] {
        std::unique_ptr<QMenu> menu(e->createPopupMenu(nullptr));
        QStringList out;
        for (QAction* a : menu->actions())
            out << a->text() + (a->isEnabled() ? QStringLiteral("+") : QStringLiteral("-"));
        return out.join(QLatin1Char(' '));
    };
    // No selection and an empty clipboard: all five actions are disabled.
    EXPECT_EQ(states(), QStringLiteral("Ausschneiden- Kopieren- Kopieren mit Binärdaten- Einfügen- Löschen-"));
    e->document().setSelection(0, 3);
    // The copy fills the clipboard while 0..3 stays selected, so all five become enabled.
    e->copytoclipboardasText();
    EXPECT_EQ(states(), QStringLiteral("Ausschneiden+ Kopieren+ Kopieren mit Binärdaten+ Einfügen+ Löschen+"));

    // The right button sets the caret only when nothing is selected.
    QTest::mouseClick(e->viewport(), Qt::RightButton, {}, e->cellCenter(10));
    EXPECT_EQ(e->document().selEnd(), 3);
    // The right click below moves the caret, so this call leaves nothing selected.
    e->setCaretPosition(5);
    QTest::mouseClick(e->viewport(), Qt::RightButton, {}, e->cellCenter(10));
    EXPECT_EQ(w.caret(), 10);
}

} // namespace
