// Keys, mouse, wheel, popup menu and clipboard of the editor control.
#include "ui/editor/TextEditor.h"

#include "common/Cp1252.h"
#include "ui/editor/EditorTexts.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStatusBar>
#include <QWheelEvent>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace {

// Only ASCII digits and letters count as word bytes, so underscore, punctuation and every byte of
// 128 or above end a word for Ctrl+Left/Right and for double-click selection.
bool isWordByte(int b)
{
    return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

// The binary clipboard block: a 32-bit little-endian length, then the bytes.
QByteArray packBlock(const QByteArray& bytes)
{
    // Four zero bytes are reserved and then overwritten with the size, so three bytes "abc" become
    // the 7-byte block 03 00 00 00 a b c.
    QByteArray block(4, '\0');
    qToLittleEndian<quint32>(quint32(bytes.size()), block.data());
    return block + bytes;
}

QByteArray unpackBlock(const QByteArray& block)
{
    // Fewer than four bytes cannot hold the length, so they give an empty result; a stated length
    // smaller than what follows drops the trailing bytes.
    if (block.size() < 4)
        return {};
    const quint32 length = qFromLittleEndian<quint32>(block.constData());
    // The length is believed only as far as the bytes go.
    return block.mid(4, qint64(std::min<quint64>(length, quint64(block.size() - 4))));
}

// Returns the bytes before the first zero byte, or all of them when there is none; both text
// copies pass through it, so a selection "ab\0cd" is copied as the text "ab".
QByteArray upToNul(const QByteArray& bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    return nul < 0 ? bytes : bytes.left(nul);
}

} // namespace

// --- Keys

bool TextEditor::focusNextPrevChild(bool)
{
    // Tab is a character here.
    return false;
}

bool TextEditor::event(QEvent* event)
{
    // The control's own keys win over shortcuts of the window's menus.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag is removed so keypad keys compare like the main keys.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        // Ctrl with or without Shift, but nothing else: Ctrl+Shift+Z counts, Ctrl+Alt+Z does not.
        const bool ctrlOnly = (mods & ~Qt::ShiftModifier) == Qt::ControlModifier;
        switch (key->key()) {
        case Qt::Key_A:
        case Qt::Key_C:
        case Qt::Key_K:
        case Qt::Key_V:
        case Qt::Key_X:
        case Qt::Key_Z:
        case Qt::Key_Y:
            if (ctrlOnly) {
                event->accept();
                return true;
            }
            break;
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Insert:
        case Qt::Key_Delete:
        case Qt::Key_Backspace:
            event->accept();
            return true;
        default:
            // Any key that produces text without Ctrl or Alt is claimed too, so typing never
            // triggers a single-key menu shortcut.
            if (!(mods & (Qt::ControlModifier | Qt::AltModifier)) && !key->text().isEmpty()) {
                event->accept();
                return true;
            }
        }
    }
    return QAbstractScrollArea::event(event);
}

void TextEditor::moveCaret(qint64 pos, bool extend)
{
    // Every caret move in this file goes through here so the document's caret and selection and
    // the caret shown on screen change together; extend keeps the selection anchor.
    doc_.setCaret(pos, extend);
    UpdateCaretPos();
}

qint64 TextEditor::stepRight(qint64 pos)
{
    // At or past the end the position comes back unchanged, which the word loop in keyPressEvent
    // takes as the edge.
    if (pos >= doc_.size())
        return pos;
    // A CR LF pair is one step, so the caret never stands between its two bytes.
    if (doc_.mem().byteAt(pos) == '\r' && doc_.mem().byteAt(pos + 1) == '\n')
        return pos + 2;
    return pos + 1;
}

qint64 TextEditor::stepLeft(qint64 pos)
{
    // Mirrors stepRight: 0 or below gives 0, and a CR LF just before pos is stepped over as one.
    if (pos <= 0)
        return 0;
    if (pos >= 2 && doc_.mem().byteAt(pos - 1) == '\n' && doc_.mem().byteAt(pos - 2) == '\r')
        return pos - 2;
    return pos - 1;
}

void TextEditor::lineUp(bool extend)
{
    // The caret is brought into view first so py_ and px_ refer to the layout in use.
    ensureCaretVisible();
    qint64 target;
    if (py_ > 0) {
        // The caret is not on the first screen row, so the position is taken from the row above at
        // the same px_.
        target = layout_.positionAt(py_ - 1, px_);
    } else {
        // With posy() already 0 there is nothing above the screen and the key does nothing.
        if (doc_.posy() == 0)
            return;
        // The top moves back one row, and the layout is rebuilt before positionAt is asked for the
        // new first row.
        setTop(ScreenLayout::rowsBack(doc_.mem(), doc_.posy(), 1, pw_));
        ensureLayout();
        target = layout_.positionAt(0, px_);
    }
    // positionAt can give a negative value, in which case the caret stays where it is.
    if (target >= 0)
        moveCaret(target, extend);
}

void TextEditor::lineDown(bool extend)
{
    ensureCaretVisible();
    qint64 target = -1;
    // Scrolling happens only on the screen's last row and only when the document's end is not in
    // view; otherwise target stays -1 and nothing moves.
    if (py_ + 1 < layout_.rows()) {
        target = layout_.positionAt(py_ + 1, px_);
    } else if (layout_.rows() > 1 && !layout_.showsDocumentEnd()) {
        const int row = py_;
        // The second row becomes the top, so the same screen row py_ now holds the next line.
        setTop(layout_.rowStart(1));
        ensureLayout();
        target = layout_.positionAt(row, px_);
    }
    if (target >= 0)
        moveCaret(target, extend);
}

void TextEditor::pageUp(bool extend)
{
    ensureCaretVisible();
    const int row = py_;
    const int col = px_;
    // Goes back max(1, rph_ - 1) rows from posy(): rph_ 30 goes back 29 rows, rph_ 1 still goes
    // back one.
    setTop(ScreenLayout::rowsBack(doc_.mem(), doc_.posy(), std::max(1, rph_ - 1), pw_));
    ensureLayout();
    // The saved row is clamped to the new layout, which can have fewer rows near the document's
    // start.
    const qint64 target = layout_.positionAt(std::min(row, layout_.rows() - 1), col);
    if (target >= 0)
        moveCaret(target, extend);
}

void TextEditor::pageDown(bool extend)
{
    ensureCaretVisible();
    const int row = py_;
    const int col = px_;
    if (layout_.showsDocumentEnd()) {
        // The last page is in view: scrolling on would leave the screen
        // empty, so the caret goes to the last row instead.
        const qint64 target = layout_.positionAt(layout_.rows() - 1, col);
        if (target >= 0)
            moveCaret(target, extend);
        return;
    }
    // With a single row the top is left as it is; the layout is still rebuilt and the caret
    // placed.
    if (layout_.rows() > 1) {
        // Never further than the top that shows the document's end on the
        // screen's last row.
        const qint64 endRow = ScreenLayout::rowStartOf(doc_.mem(), doc_.size(), pw_);
        setTop(std::min(layout_.rowStart(layout_.rows() - 1),
                        ScreenLayout::rowsBack(doc_.mem(), endRow, rph_ - 1, pw_)));
    }
    ensureLayout();
    const qint64 target = layout_.positionAt(std::min(row, layout_.rows() - 1), col);
    if (target >= 0)
        moveCaret(target, extend);
}

void TextEditor::typeText(const QString& text)
{
    // Text is converted to CP1252 and inserted byte by byte; control bytes below 32 other than
    // tab, and 127, are dropped, so "a\nb" inserts "ab".
    for (const char c : toCp1252(text)) {
        // The cast keeps bytes of 128 and above, which are negative as a signed char, from being
        // taken for control bytes.
        if (static_cast<unsigned char>(c) < 32 && c != '\t')
            continue;
        if (c == 127)
            continue;
        doc_.insertchar(c);
    }
}

bool TextEditor::handleControlKey(int key)
{
    // The same seven letters the ShortcutOverride branch claims; Ctrl+C copies as text, Ctrl+K
    // copies the binary block, and any other key returns false so keyPressEvent goes on.
    switch (key) {
    case Qt::Key_A:
        SelectAll();
        return true;
    case Qt::Key_C:
        copytoclipboardasText();
        return true;
    case Qt::Key_K:
        copytoclipboard();
        return true;
    case Qt::Key_V:
        PasteFromClipBoard();
        return true;
    case Qt::Key_X:
        CutToClipBoard();
        return true;
    case Qt::Key_Z:
        Undo();
        return true;
    case Qt::Key_Y:
        ReDo();
        return true;
    default:
        return false;
    }
}

void TextEditor::keyPressEvent(QKeyEvent* event)
{
    // While a long run is going, isBusy is true and every key is dropped.
    if (isBusy())
        return;
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool shift = mods & Qt::ShiftModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    const bool alt = mods & Qt::AltModifier;
    const qint64 cur = doc_.curx();
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const bool right = event->key() == Qt::Key_Right;
        qint64 pos = cur;
        // passed holds the byte just stepped over, -1 before the first step; with Ctrl the loop
        // goes on while it is a word byte, so from the start of "abc def" Ctrl+Right steps over a,
        // b, c and the space and stops at "def".
        int passed = -1;
        do {
            const qint64 before = pos;
            pos = right ? stepRight(pos) : stepLeft(pos);
            // An unchanged position means a document edge, where the loop must stop.
            if (pos == before)
                break;
            passed = doc_.mem().byteAt(right ? before : pos);
        } while (ctrl && isWordByte(passed));
        moveCaret(pos, shift);
        return;
    }
    case Qt::Key_Up:
        lineUp(shift);
        return;
    case Qt::Key_Down:
        lineDown(shift);
        return;
    case Qt::Key_PageUp:
        pageUp(shift);
        return;
    case Qt::Key_PageDown:
        pageDown(shift);
        return;
    case Qt::Key_Home:
    case Qt::Key_End: {
        const bool home = event->key() == Qt::Key_Home;
        // Ctrl+Home and Ctrl+End go to the document's ends; plain Home and End stay on the caret's
        // screen row.
        if (ctrl) {
            moveCaret(home ? 0 : doc_.size(), shift);
        } else {
            ensureCaretVisible();
            const qint64 target = home ? layout_.positionAt(py_, 0) : layout_.rowEndPosition(py_);
            if (target >= 0)
                moveCaret(target, shift);
        }
        return;
    }
    case Qt::Key_Insert:
        // Insert with any modifier is swallowed without toggling the mode.
        if (mods == Qt::NoModifier) {
            setOverwriteMode(!doc_.overwrite);
            statusText_ = text(doc_.overwrite ? kTextOverwriteMode : kTextInsertMode);
            if (infostatusbar_)
                infostatusbar_->showMessage(statusText_);
        }
        return;
    case Qt::Key_Delete:
        deletechar(false);
        return;
    case Qt::Key_Backspace:
        // At the text's start only a byte-order mark would go.
        if (doc_.IsSomethingSelected() || doc_.curx() > ScreenLayout::textStart(doc_.mem()))
            deletechar(true);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        doc_.insertNewline();
        return;
    case Qt::Key_Tab:
        doc_.insertchar('\t');
        return;
    default:
        break;
    }
    // Ctrl shortcuts are tried before text so Ctrl+letter is not typed as a character.
    if (ctrl && !alt && handleControlKey(event->key()))
        return;
    // A typed character: without Ctrl, or with AltGr (Ctrl+Alt).
    if (!event->text().isEmpty() && (!ctrl || alt)) {
        typeText(event->text());
        return;
    }
    // Keys nobody handled go to the base class.
    QAbstractScrollArea::keyPressEvent(event);
}

void TextEditor::inputMethodEvent(QInputMethodEvent* event)
{
    // Only the committed string is inserted; the event is accepted even when busy or when nothing
    // was committed.
    if (!isBusy() && !event->commitString().isEmpty())
        typeText(event->commitString());
    event->accept();
}

// --- Mouse

qint64 TextEditor::hitPosition(const QPoint& point)
{
    // The layout is rebuilt first so rows and positions match the current top; with no rows the
    // top position posy() is returned.
    ensureLayout();
    if (layout_.rows() == 0)
        return doc_.posy();
    // The column is rounded to the nearest character boundary: with wid_ 8 and x - sx_ 11, fx is
    // 1.375 and gives column 1, while 12 gives 1.5 and column 2, so a click on a character's right
    // half lands after it.
    const double fx = double(point.x() - sx_) / wid_;
    int col = int(std::floor(fx));
    if (fx - col >= 0.5)
        ++col;
    // posx_ is added to the column, and a negative result becomes 0.
    col = std::max(0, col + posx_);
    // Clicks above or below the rows map to the first or last row.
    const int row = std::clamp((point.y() - sy_) / hei_, 0, layout_.rows() - 1);
    const qint64 pos = layout_.positionAt(row, col);
    // Where positionAt has no position for the cell, such as past a row's end, the row's start is
    // used.
    return pos >= 0 ? pos : layout_.rowStart(row);
}

void TextEditor::mousePressEvent(QMouseEvent* event)
{
    if (isBusy())
        return;
    setFocus(Qt::MouseFocusReason);
    const QPoint point = event->position().toPoint();
    const qint64 pos = hitPosition(point);
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // A right click moves the caret only when nothing is selected, so the popup menu opened over a
    // selection still acts on it.
    if (event->button() == Qt::RightButton) {
        if (!doc_.IsSomethingSelected())
            moveCaret(pos, false);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // A plain press inside the selection does not move the caret yet: it may start a drag, and
    // mouseReleaseEvent places the caret if none follows; selEnd() is exclusive.
    if (!shift && doc_.IsSomethingSelected() && pos >= doc_.selStart() && pos < doc_.selEnd()) {
        dragPending_ = true;
        pressPoint_ = point;
        return;
    }
    // insetpos_ makes later mouse moves extend the selection until the button is released.
    insetpos_ = true;
    moveCaret(pos, shift);
    emit OnLineChange();
}

void TextEditor::mouseMoveEvent(QMouseEvent* event)
{
    if (isBusy())
        return;
    const QPoint point = event->position().toPoint();
    if (dragPending_) {
        // The drag starts only after the platform's drag distance, so a small jitter during a
        // click stays a click.
        if (!dragging_ && (point - pressPoint_).manhattanLength() >= QApplication::startDragDistance()) {
            dragging_ = true;
            viewport()->setCursor(Qt::DragMoveCursor);
        }
        if (dragging_) {
            // Ctrl is read on each move for the cursor, and again on release to choose between
            // copy and move.
            const bool copy = event->modifiers() & Qt::ControlModifier;
            viewport()->setCursor(copy ? Qt::DragCopyCursor : Qt::DragMoveCursor);
            // dropPos_ follows the mouse and the viewport is repainted for each move while
            // dragging.
            dropPos_ = hitPosition(point);
            viewport()->update();
        }
        return;
    }
    if (!insetpos_)
        return;
    // Dragging past the top or bottom scrolls.
    if (point.y() < 0)
        scrollRows(-1);
    else if (point.y() > viewport()->height())
        scrollRows(1);
    moveCaret(hitPosition(point), true);
}

void TextEditor::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    if (dragPending_) {
        const qint64 pos = hitPosition(point);
        // A drop inside the selection, or a release without a drag, only places the caret; because
        // selEnd() is exclusive, dropping just after the selection's end still moves it.
        const bool inside = pos >= doc_.selStart() && pos < doc_.selEnd();
        if (dragging_ && !inside) {
            const bool copy = event->modifiers() & Qt::ControlModifier;
            // With copy the selected bytes are copied to pos, otherwise they are moved there.
            doc_.moveBytes(doc_.selStart(), doc_.selEnd() - doc_.selStart(), pos, copy);
        } else {
            moveCaret(pos, false);
            emit OnLineChange();
        }
        // The drag state is cleared whichever way the release went, and dropPos_ -1 marks that no
        // drop is pending.
        dragPending_ = dragging_ = false;
        dropPos_ = -1;
        viewport()->setCursor(Qt::IBeamCursor);
        return;
    }
    // Mouse moves no longer select once the button is up.
    insetpos_ = false;
}

void TextEditor::selectWordAt(qint64 pos)
{
    // At most 4096 bytes on each side of pos are read, so a longer word is cut at those limits.
    constexpr qint64 kReach = 4096;
    const qint64 from = std::max<qint64>(0, pos - kReach);
    const QByteArray around = doc_.mem().getdata(from, pos - from + kReach);
    qint64 start = pos - from;
    qint64 end = pos - from;
    // Both ends grow over word bytes: in "ab cd" with pos 3 start stays 3 (byte 2 is a space) and
    // end reaches 5, selecting "cd"; a pos with no word byte on either side gives an empty
    // selection at pos.
    while (start > 0 && isWordByte(static_cast<unsigned char>(around[start - 1])))
        --start;
    while (end < around.size() && isWordByte(static_cast<unsigned char>(around[end])))
        ++end;
    doc_.setSelection(from + start, from + end);
    UpdateCaretPos();
}

void TextEditor::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (isBusy() || event->button() != Qt::LeftButton)
        return;
    // The press before the double click set insetpos_ or a pending drag; both are cleared so a
    // move does not reshape the word selection.
    insetpos_ = false;
    dragPending_ = dragging_ = false;
    selectWordAt(hitPosition(event->position().toPoint()));
}

void TextEditor::wheelEvent(QWheelEvent* event)
{
    // A standard notch of angleDelta is 120, so it scrolls 4 rows; the remainder stays in
    // wheelRest_ so small high-resolution deltas add up, and integer division toward zero turns
    // -45 into -1 row with -15 kept.
    wheelRest_ += event->angleDelta().y();
    const int rows = wheelRest_ / 30;
    wheelRest_ -= rows * 30;
    // A positive delta, wheel turned away, scrolls up.
    if (rows != 0)
        scrollRows(-rows);
    event->accept();
}

// --- Popup menu

QMenu* TextEditor::createPopupMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    // Enabled states are taken once, from the selection and clipboard at the moment the menu is
    // built; the menu belongs to parent.
    const bool selected = doc_.IsSomethingSelected();
    menu->addAction(text(kTextCut), this, &TextEditor::CutToClipBoard)->setEnabled(selected);
    menu->addAction(text(kTextCopy), this, &TextEditor::copytoclipboardasText)->setEnabled(selected);
    menu->addAction(text(kTextCopyBinary), this, &TextEditor::copytoclipboard)->setEnabled(selected);
    menu->addAction(text(kTextPaste), this, &TextEditor::PasteFromClipBoard)->setEnabled(CanPaste());
    menu->addAction(text(kTextDelete), this, &TextEditor::DeleteSelected)->setEnabled(selected);
    return menu;
}

void TextEditor::contextMenuEvent(QContextMenuEvent* event)
{
    if (isBusy())
        return;
    QMenu* menu = createPopupMenu(this);
    // popup returns at once, so the menu deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// --- Clipboard

QString TextEditor::privateClipboardFormat()
{
#ifdef Q_OS_WIN
    // The registered format programs on Windows exchange the block under.
    return QStringLiteral("application/x-qt-windows-mime;value=\"VELTROPTELF\"");
#else
    // copytoclipboard writes under this same name, and PasteFromClipBoard and CanPaste look for
    // it.
    return QStringLiteral("application/x-veltroptelf");
#endif
}

void TextEditor::copytoclipboardasText()
{
    if (!doc_.IsSomethingSelected())
        return;
    // Only the bytes before the first zero byte are decoded from CP1252 and put on the clipboard.
    QApplication::clipboard()->setText(fromCp1252(upToNul(doc_.selectedBytes())));
}

void TextEditor::copytoclipboard()
{
    if (!doc_.IsSomethingSelected())
        return;
    // The whole selection, zero bytes included, goes into the length-prefixed block, alongside a
    // text form cut at the first zero byte for programs that only read text; the clipboard takes
    // ownership of data.
    const QByteArray bytes = doc_.selectedBytes();
    auto* data = new QMimeData;
    data->setData(privateClipboardFormat(), packBlock(bytes));
    data->setText(fromCp1252(upToNul(bytes)));
    QApplication::clipboard()->setMimeData(data);
}

void TextEditor::PasteFromClipBoard()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data)
        return;
    // The binary block is preferred since it keeps every byte value; otherwise plain text is
    // converted to CP1252.
    if (data->hasFormat(privateClipboardFormat()))
        insertText(unpackBlock(data->data(privateClipboardFormat())));
    else if (data->hasText())
        insertText(toCp1252(data->text()));
}

void TextEditor::CutToClipBoard()
{
    if (!doc_.IsSomethingSelected())
        return;
    // Cut puts the text form on the clipboard, as Ctrl+C does, and then deletes the selection.
    copytoclipboardasText();
    DeleteSelected();
}

bool TextEditor::CanPaste() const
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // Checks the same two formats PasteFromClipBoard reads.
    return data && (data->hasFormat(privateClipboardFormat()) || data->hasText());
}
