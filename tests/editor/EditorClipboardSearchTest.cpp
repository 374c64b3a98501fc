/*
 * Drives TextEditor through EditorWindow with key clicks and dialogs to check clipboard and search
 * behaviour. Copies carry NUL bytes only in the editor's private clipboard format, while plain
 * text stops at the first NUL. Searches and replacements run from EditorSearchSettings, either
 * directly or through the find, replace and goto dialogs, and their messages are recorded in the
 * window's prompt list.
 */
#include "EditorTestSupport.h"

#include "ui/editor/EditorDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(EditorClipboard, NulBytesTravelInThePrivateFormatOnly)
{
    EditorWindow w;
    const QByteArray bytes("A\0B\0C", 5);
    w.load(bytes);
    TextEditor* e = w.editor;
    // Ctrl+A selects all and Ctrl+K copies in the private format: a four-byte count ahead of the
    // five bytes, NULs included.
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(e, Qt::Key_K, Qt::ControlModifier);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(data->hasFormat(TextEditor::privateClipboardFormat()));
    EXPECT_EQ(data->data(TextEditor::privateClipboardFormat()), QByteArray("\5\0\0\0A\0B\0C", 9));
    // Ctrl+V at the end takes the private block, so all five bytes arrive.
    QTest::keyClick(e, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w.text(), bytes + bytes);

    // As text the copy stops at the first NUL.
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    // Ctrl+C copies plain text only, and the private block is no longer on the clipboard.
    QTest::keyClick(e, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("A"));
    EXPECT_FALSE(QApplication::clipboard()->mimeData()->hasFormat(TextEditor::privateClipboardFormat()));

    // Plain text pastes in the 8-bit code page; cut removes the selection.
    QApplication::clipboard()->setText(QStringLiteral("Ä€"));
    // Each of the two characters becomes one byte, and both replace the single selected A.
    e->document().setSelection(0, 1);
    QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(w.text().startsWith(QByteArray("\xC4\x80\0B", 4)));
    e->document().setSelection(0, 2);
    // Ctrl+X puts the two bytes back on the clipboard as the same text and removes them.
    QTest::keyClick(e, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Ä€"));
    EXPECT_TRUE(w.text().startsWith(QByteArray("\0B", 2)));

    // A block whose length claims more than it holds inserts what is there.
    auto* lying = new QMimeData;
    // Only XY follows the count, so the paste must stop at the bytes present.
    lying->setData(TextEditor::privateClipboardFormat(), QByteArray("\xff\xff\xff\x7fXY", 6));
    QApplication::clipboard()->setMimeData(lying);
    e->setCaretPosition(0);
    e->PasteFromClipBoard();
    EXPECT_TRUE(w.text().startsWith(QByteArray("XY\0B", 4)));
}

TEST(EditorSearch, HexSearchForCrLfAndMessages)
{
    EditorWindow w;
    w.load("G01 X1\r\nG01 X2\r\n");
    TextEditor* e = w.editor;
    EditorSearchSettings s;
    // Hex digits match in either case: 0D0a finds the CR LF at 6 and selects it from markx 6 to
    // the caret at 8.
    s.text = QStringLiteral("0D0a");
    s.hex = true;
    e->runSearch(s);
    EXPECT_EQ(e->document().markx(), 6);
    EXPECT_EQ(w.caret(), 8);
    EXPECT_TRUE(w.prompts.shown.isEmpty());

    // The next search starts at the caret and finds the pair at 14; a third finds none and records
    // one message.
    e->runSearch(s);
    EXPECT_EQ(w.caret(), 16);
    e->runSearch(s);
    EXPECT_EQ(w.prompts.shown, QStringList{QStringLiteral("Suchen|Die Zeichenkette konnte nicht gefunden werden.")});
    EXPECT_EQ(w.caret(), 16); // the display and selection stay

    // From the start, then the box is cleared; backward from the selection.
    s.fromStart = true;
    // fromStart restarts at 0 and is cleared by the search, so the next one goes on from the
    // caret.
    e->runSearch(s);
    EXPECT_FALSE(s.fromStart);
    EXPECT_EQ(w.caret(), 8);
    EditorSearchSettings back;
    back.text = QStringLiteral("g01");
    back.backward = true;
    e->setCaretPosition(16);
    // Backward from 16, lowercase g01 matches the G01 at 8, so case is ignored unless asked for;
    // the caret goes to the match start and markx to its end.
    e->runSearch(back);
    EXPECT_EQ(w.caret(), 8);
    EXPECT_EQ(e->document().markx(), 11);

    w.prompts.shown.clear();
    s.text = QStringLiteral("0X");
    // X is not a hex digit, so a message names it instead of searching.
    e->runSearch(s);
    EXPECT_EQ(w.prompts.shown.value(0),
              QStringLiteral("|Ungültiges Zeichen für den HEX-Modus: \"X\" (0-9; A-F sind erlaubt)"));
}

TEST(EditorSearch, ReplaceAllIsOneUndoAndDialogsDriveTheSame)
{
    EditorWindow w;
    const QByteArray original("G01 X1\r\ng01 X2\r\nG01 X3\r\n");
    w.load(original);
    TextEditor* e = w.editor;
    int changes = 0;
    // Counts OnChange signals, to show that replace-all emits one for all three replacements.
    QObject::connect(e, &TextEditor::OnChange, [&] { ++changes; });
    e->SuchenundErsetzen();
    EditorSearchDialog* d = e->replaceDialog();
    ASSERT_TRUE(d && d->isVisible());
    d->textEdit()->setText(QStringLiteral("g01"));
    d->replacementEdit()->setText(QStringLiteral("G1"));
    d->replaceAllBox()->setChecked(true);
    // Without the case box g01 matches all three lines; the caret ends at 0, and one Ctrl+Z takes
    // back every replacement.
    d->accept();
    EXPECT_EQ(w.text(), QByteArray("G1 X1\r\nG1 X2\r\nG1 X3\r\n"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(w.caret(), 0);
    QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w.text(), original);
    EXPECT_FALSE(e->CanUndo());

    // Single replacements go one at a time from the caret.
    d->replaceAllBox()->setChecked(false);
    // With case matching only the lowercase g01 at 8 is replaced and left selected from 8 to 10;
    // the repeat then finds no more.
    d->caseBox()->setChecked(true);
    d->accept();
    EXPECT_EQ(w.text(), QByteArray("G01 X1\r\nG1 X2\r\nG01 X3\r\n"));
    EXPECT_EQ(e->document().selStart(), 8);
    EXPECT_EQ(e->document().selEnd(), 10);
    e->WeiterSuchenundErsetzen();
    EXPECT_TRUE(w.prompts.shown.value(0).endsWith(QStringLiteral("nicht gefunden werden.")));

    // Hex replacement may insert NUL bytes.
    w.prompts.shown.clear();
    EditorSearchSettings hex;
    hex.text = QStringLiteral("0D0A");
    hex.replacement = QStringLiteral("000A");
    hex.hex = true;
    hex.replaceAll = true;
    hex.fromStart = true;
    // Replacement 000A turns each CR into a NUL byte and keeps the LF.
    e->runReplace(hex);
    EXPECT_EQ(w.text(), QByteArray("G01 X1\0\nG1 X2\0\nG01 X3\0\n", 23));
    // Nothing to replace: the message is shown.
    hex.fromStart = true;
    // No CR LF pair is left, so this run finds nothing.
    e->runReplace(hex);
    EXPECT_EQ(w.prompts.shown.size(), 1);
}

TEST(EditorSearch, RepeatAsksFirstThenGoesOnFromTheCaret)
{
    EditorWindow w;
    w.load("G01 X1\r\nG01 X2\r\n");
    TextEditor* e = w.editor;
    // The caret is at the end, so the first search can only succeed through the fromStart box.
    e->setCaretPosition(16);

    // No search text has been given yet, so the repeat opens the find dialog.
    e->Weitersuchen();
    EditorSearchDialog* find = e->searchDialog();
    ASSERT_TRUE(find && find->isVisible());
    find->textEdit()->setText(QStringLiteral("G01"));
    find->fromStartBox()->setChecked(true);
    find->accept();
    EXPECT_EQ(e->document().markx(), 0);
    EXPECT_EQ(w.caret(), 3);
    EXPECT_FALSE(find->fromStartBox()->isChecked());
    // The repeat does not go back to the start.
    e->Weitersuchen();
    EXPECT_EQ(e->document().markx(), 8);
    EXPECT_EQ(w.caret(), 11);
    e->Weitersuchen();
    EXPECT_EQ(w.prompts.shown, QStringList{QStringLiteral("Suchen|Die Zeichenkette konnte nicht gefunden werden.")});

    // As with find, the first repeat opens the replace dialog; accepting replaces the first X from
    // the start, and the repeat then replaces the next from the caret.
    e->WeiterSuchenundErsetzen();
    EditorSearchDialog* replace = e->replaceDialog();
    ASSERT_TRUE(replace && replace->isVisible());
    replace->textEdit()->setText(QStringLiteral("X"));
    replace->replacementEdit()->setText(QStringLiteral("Y"));
    replace->fromStartBox()->setChecked(true);
    replace->accept();
    EXPECT_EQ(w.text(), QByteArray("G01 Y1\r\nG01 X2\r\n"));
    EXPECT_FALSE(replace->fromStartBox()->isChecked());
    e->WeiterSuchenundErsetzen();
    EXPECT_EQ(w.text(), QByteArray("G01 Y1\r\nG01 Y2\r\n"));
    EXPECT_EQ(w.prompts.shown.size(), 1);
}

TEST(EditorSearch, GoToPosition)
{
    QByteArray text;
    // Each line is N, four digits and CR LF, seven bytes, so 1403 lies 3 bytes into the row
    // starting at 1400.
    for (int i = 0; i < 500; ++i)
        text += "N" + QByteArray::number(i).rightJustified(4, '0') + "\r\n";
    EditorWindow w;
    w.load(text);
    TextEditor* e = w.editor;
    EXPECT_TRUE(e->gotoPosition(QStringLiteral("1403"), false));
    EXPECT_EQ(w.caret(), 1403);
    EXPECT_EQ(e->document().posy(), 1400); // the whole row from its start
    // With hex true 1f4 is read as 500; a position past the end is clamped to the text size.
    EXPECT_TRUE(e->gotoPosition(QStringLiteral("1f4"), true));
    EXPECT_EQ(w.caret(), 500);
    EXPECT_TRUE(e->gotoPosition(QStringLiteral("99999999"), false));
    EXPECT_EQ(w.caret(), text.size());
    // 12a is not decimal, so the call fails, records a message and leaves the caret.
    EXPECT_FALSE(e->gotoPosition(QStringLiteral("12a"), false));
    EXPECT_EQ(w.prompts.shown.value(0), QStringLiteral("|Die Position ist kein gültige Zahl."));
    EXPECT_EQ(w.caret(), text.size());
    EXPECT_TRUE(e->gotoPosition(QStringLiteral("1g"), true));
    EXPECT_EQ(w.caret(), 16);
    EXPECT_EQ(w.prompts.shown.size(), 2);

    e->AnPositionspringen();
    e->gotoDialog()->positionEdit()->setText(QStringLiteral("7"));
    e->gotoDialog()->accept();
    EXPECT_EQ(w.caret(), 7);
}

TEST(EditorSearch, TextsPassThroughTheOwnersTranslation)
{
    EditorWindow w;
    w.load("abc");
    TextEditor* e = w.editor;
    // The callback gets each German text before it is shown; returning it unchanged keeps the
    // other texts as they are.
    e->setOnNeedTranslation([](const QString& german) {
        if (german == QStringLiteral("Spalte:"))
            return QStringLiteral("Column:");
        if (german == QStringLiteral("Suchtext:"))
            return QStringLiteral("Find:");
        return german;
    });
    e->setCaretPosition(2);
    // The caret at offset 2 shows as column 3, so columns count from 1.
    EXPECT_TRUE(e->statusText().startsWith(QStringLiteral("Column: 3;")));
    e->Suchen();
    EXPECT_EQ(e->searchDialog()->findChild<QLabel*>()->text(), QStringLiteral("Find:"));
    e->searchDialog()->reject();
}

} // namespace
