/*
 * Implements the editor widget around an EditorDocument: editing and file calls are forwarded to
 * the document, and a ScreenLayout cell map of the visible window is kept in step with the
 * document's top byte. The widget paints that map itself into an off-screen image. Most state
 * changes only set layoutDirty_, and ensureLayout rebuilds the map lazily before it is read.
 * UpdateCaretPos is the common tail after any caret move: it scrolls the caret into view,
 * refreshes the scroll bars and status text, repaints and emits caretMoved. The document reports
 * edits through its onEdited callback, which refreshes caption and caret unless a BeginUpdate
 * block is open.
 */
#include "ui/editor/TextEditor.h"

#include "common/Cp1252.h"
#include "ui/editor/EditorTexts.h"
#include "ui/editor/LongRun.h"
#include "ui/widgets/UserPrompts.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// The vertical bar works on a fixed 0…65535 scale mapped proportionally onto byte offsets, so bar
// value v stands for byte size*v/65535 whatever the document size.
constexpr int kScrollRange = 65535;

// Prefers Lucida Console when installed and falls back to Courier New, at 11 points and fixed
// pitch, since every character occupies one cell of width wid_.
QFont defaultEditorFont()
{
    const QString family = QFontDatabase::families().contains(QStringLiteral("Lucida Console"))
                               ? QStringLiteral("Lucida Console")
                               : QStringLiteral("Courier New");
    QFont font(family, 11);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

} // namespace

TextEditor::TextEditor(QWidget* parent, qint64 blockSize)
    : QAbstractScrollArea(parent), doc_(blockSize), font0_(defaultEditorFont()), blink_(new QTimer(this))
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    // Each paint covers the whole viewport with the buffered image, so Qt need not clear it first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Both bars stay visible, so the viewport does not resize when the content changes.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalScrollBar()->setRange(0, kScrollRange);
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, &TextEditor::onVerticalAction);
    // The horizontal bar drives posx_, the first column shown. Dragging it only repaints and
    // leaves the caret where it is.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (value != posx_) {
            posx_ = value;
            viewport()->update();
        }
    });
    // Every document edit comes back through documentEdited.
    doc_.onEdited = [this] { documentEdited(); };
    blink_->setInterval(500);
    // Caret blink: each 500 ms tick flips caretOn_ and repaints. UpdateCaretPos and focusInEvent
    // turn the caret back on.
    connect(blink_, &QTimer::timeout, this, [this] {
        caretOn_ = !caretOn_;
        viewport()->update();
    });
    updateMetrics();
}

TextEditor::~TextEditor()
{
    // A run still in progress refers to the document.
    doc_.onEdited = nullptr;
    // run_ is a QPointer, so it is null and the delete does nothing once the run has deleted
    // itself.
    delete run_;
}

// --- Properties

void TextEditor::setLeftBar(bool on)
{
    leftbar0_ = on;
    updateMetrics();
}

void TextEditor::setWordWarp(bool on)
{
    wordwarp0_ = on;
    // Wrapped text never scrolls sideways, so the horizontal offset restarts at column 0.
    posx_ = 0;
    updateMetrics();
}

void TextEditor::setBackgroundColor(const QColor& color)
{
    bkcolor0_ = color;
    viewport()->update();
}

void TextEditor::setFontColor(const QColor& color)
{
    fontcolor0_ = color;
    viewport()->update();
}

void TextEditor::setDoNotSetCaption(bool on)
{
    donotsetcaption0_ = on;
    // Gives the owner window back the caption it had before the control began adding the file
    // name. This is skipped when no caption was captured or the control is itself the top window.
    if (on && !maincap_.isNull() && window() != this)
        window()->setWindowTitle(maincap_);
}

void TextEditor::setDoCNCHilight(bool on)
{
    doCNCHilight_ = on;
    viewport()->update();
}

void TextEditor::setCommentDelimiters(char left, char right)
{
    commleft_ = left;
    commright_ = right;
    viewport()->update();
}

void TextEditor::setOverwriteMode(bool on)
{
    doc_.overwrite = on;
    viewport()->update();
}

void TextEditor::setEditorFont(const QFont& font)
{
    font0_ = font;
    updateMetrics();
}

void TextEditor::setOnNeedTranslation(std::function<QString(const QString&)> translate)
{
    onNeedTranslation_ = std::move(translate);
    updateStatusBar();
}

QString TextEditor::translate(const QString& german) const
{
    // Without a translator, the German text is used as it is.
    return onNeedTranslation_ ? onNeedTranslation_(german) : german;
}

QString TextEditor::text(int n) const
{
    // Slot 0 of the table is null, so valid numbers run 1…19. For example, text(12) yields the
    // translated "cannot open" message, while text(0) or text(20) yields an empty string.
    if (n < 1 || n >= int(kEditorTexts.size()))
        return {};
    return translate(QString::fromUtf16(kEditorTexts[size_t(n)]));
}

UserPrompts& TextEditor::prompts()
{
    // An injected UserPrompts wins. Otherwise one is created on first use and owned by the
    // control.
    if (prompts_)
        return *prompts_;
    if (!ownPrompts_)
        ownPrompts_ = std::make_unique<UserPrompts>();
    return *ownPrompts_;
}

void TextEditor::showError(const QString& caption, const QString& message)
{
    prompts().error(this, caption, message);
}

// --- Document

void TextEditor::NewItNow()
{
    // Unlike FileNew, this resets without touching the caption or emitting OnChange.
    doc_.NewItNow();
    posx_ = 0;
    layoutDirty_ = true;
    // Clearing the flag lets a read error in the new document show its message again.
    readErrorShown_ = false;
    UpdateCaretPos();
}

void TextEditor::FileNew()
{
    doc_.FileNew();
    posx_ = 0;
    layoutDirty_ = true;
    readErrorShown_ = false;
    updateCaption();
    UpdateCaretPos();
    emit OnChange();
}

bool TextEditor::OpenFileWithName(const QString& name)
{
    QString error;
    if (!doc_.OpenFileWithName(name, &error)) {
        // The message names only the file's base name, followed by the document's error text.
        showError(QString(), text(kTextCannotOpen) + QStringLiteral("\n") + QFileInfo(name).fileName()
                                 + QStringLiteral("\n") + error);
        return false;
    }
    posx_ = 0;
    layoutDirty_ = true;
    readErrorShown_ = false;
    updateCaption();
    UpdateCaretPos();
    emit OnChange();
    return true;
}

bool TextEditor::SaveAsFile(const QString& name)
{
    QString error;
    // The wait cursor covers the whole write and is restored before any error box appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool saved = doc_.SaveAsFile(name, &error);
    QApplication::restoreOverrideCursor();
    if (!saved) {
        showError(QString(), text(kTextCannotCreate) + QStringLiteral("\n") + name + QStringLiteral("\n") + error);
        return false;
    }
    readErrorShown_ = false;
    layoutDirty_ = true;
    updateCaption();
    UpdateCaretPos();
    return true;
}

void TextEditor::SetChanged()
{
    doc_.SetChanged();
    updateCaption();
}

void TextEditor::SetUnChanged()
{
    doc_.SetUnChanged();
    updateCaption();
}

void TextEditor::updateCaption()
{
    if (donotsetcaption0_)
        return;
    // Nothing happens when the owner asked to keep its caption, or when the control has no
    // separate window.
    QWidget* owner = window();
    if (!owner || owner == this)
        return;
    // The owner's title is captured once as the base, and later calls rebuild from it so suffixes
    // do not pile up. For example, base "CNC" with a changed file /x/part.nc gives "CNC -
    // [part.nc*]".
    if (maincap_.isNull())
        maincap_ = owner->windowTitle();
    const QString name = doc_.fileName().isEmpty() ? text(kTextUntitled) : QFileInfo(doc_.fileName()).fileName();
    owner->setWindowTitle(maincap_ + QStringLiteral(" - [") + name
                          + (doc_.isChanged() ? QStringLiteral("*]") : QStringLiteral("]")));
}

void TextEditor::documentEdited()
{
    // The layout is marked dirty even inside BeginUpdate. Caption, caret and OnChange are skipped
    // while updating.
    layoutDirty_ = true;
    if (doc_.isUpdating())
        return;
    updateCaption();
    UpdateCaretPos();
    emit OnChange();
}

// --- Editing

void TextEditor::insertchar(char c)
{
    doc_.insertchar(c);
}

void TextEditor::insertText(QByteArrayView bytes)
{
    doc_.insertText(bytes);
}

void TextEditor::deletechar(bool backspace)
{
    doc_.deletechar(backspace);
}

void TextEditor::deleteRange(qint64 pos, qint64 len)
{
    doc_.deleteRange(pos, len);
}

void TextEditor::DeleteSelected()
{
    doc_.DeleteSelected();
}

void TextEditor::SelectAll()
{
    doc_.SelectAll();
    UpdateCaretPos();
}

bool TextEditor::Undo()
{
    return doc_.Undo();
}

bool TextEditor::ReDo()
{
    return doc_.ReDo();
}

void TextEditor::setCaretPosition(qint64 pos, bool extend)
{
    doc_.setCaret(pos, extend);
    UpdateCaretPos();
}

void TextEditor::MarkLine()
{
    doc_.MarkLine();
    // Hands the current line's bounds, olpos to lpos, to showMatch.
    showMatch(doc_.olpos(), doc_.lpos());
}

// --- Layout and caret

void TextEditor::updateMetrics()
{
    const QFontMetrics fm(font0_);
    // The cell width is the advance of 'W'. Both sizes are kept at 1 or more because ensureLayout
    // divides by them.
    wid_ = std::max(1, fm.horizontalAdvance(QLatin1Char('W')));
    hei_ = std::max(1, fm.height());
    ascent_ = fm.ascent();
    // The left margin grows from 5 to 35 pixels when the left bar is on.
    sx_ = leftbar0_ ? 35 : 5;
    sy_ = 5;
    const QRawFont raw = QRawFont::fromFont(font0_);
    glyphsValid_ = raw.isValid();
    if (glyphsValid_) {
        QString all;
        // Builds a 256-character string with one character per byte value, decoded as Windows-1252
        // and with control bytes below 32 as spaces, so that glyphs_[b] is the glyph for byte b.
        for (int b = 0; b < 256; ++b) {
            const char c = char(b);
            all += b < 32 ? QChar(u' ') : fromCp1252(QByteArrayView(&c, 1)).at(0);
        }
        const QList<quint32> indexes = raw.glyphIndexesForString(all);
        // If the font does not return exactly one glyph per character, glyph runs are dropped and
        // drawText draws characters one by one.
        glyphsValid_ = indexes.size() == 256;
        for (int b = 0; glyphsValid_ && b < 256; ++b)
            glyphs_[size_t(b)] = indexes[b];
    }
    layoutDirty_ = true;
    viewport()->update();
}

void TextEditor::ensureLayout()
{
    const QSize area = viewport()->size();
    // Counts the columns that fit, minus one. For example, a 645-pixel viewport with sx_ 5 and
    // 8-pixel cells gives 640/8-1 = 79.
    pwreal_ = std::max(1, (area.width() - sx_) / wid_ - 1);
    // Without word wrap, rows are cut at 1024 columns, matching the horizontal bar's 0…1023 range.
    const int pw = wordwarp0_ ? pwreal_ : 1024;
    rph_ = std::max(1, (area.height() - sy_) / hei_);
    // Rebuilding is skipped only when nothing is dirty and the width, row count and top byte all
    // match the last build.
    if (!layoutDirty_ && layout_.pw() == pw && layout_.maxRows() == rph_ && layout_.top() == doc_.posy())
        return;
    layout_.build(doc_.mem(), doc_.posy(), pw, rph_);
    pw_ = pw;
    layoutDirty_ = false;
    // A failed read of the file is reported, and the message is deferred.
    if (doc_.mem().hasReadError())
        reportReadError();
}

const ScreenLayout& TextEditor::screen()
{
    ensureLayout();
    return layout_;
}

void TextEditor::setTop(qint64 top)
{
    doc_.setPosy(top);
    layoutDirty_ = true;
}

void TextEditor::ensureCaretVisible()
{
    ensureLayout();
    const qint64 cur = doc_.curx();
    int row = 0;
    int col = 0;
    bool visible = layout_.cellOf(cur, &row, &col);
    // Caret above the screen: its row becomes the top row.
    if (!visible && cur < doc_.posy()) {
        setTop(ScreenLayout::rowStartOf(doc_.mem(), cur, pw_));
        ensureLayout();
        visible = layout_.cellOf(cur, &row, &col);
    }
    if (!visible && cur >= doc_.posy()) {
        // Just below the screen: scroll row by row; far away: jump so the
        // caret's row is the last one shown.
        if (cur - layout_.end() < ScreenLayout::kWindowBytes) {
            // Each pass moves the top down by one row. It stops after rph_ passes, when the caret
            // shows, or when only one row is left.
            for (int i = 0; i < rph_ && !visible && layout_.rows() > 1; ++i) {
                setTop(layout_.rowStart(1));
                ensureLayout();
                visible = layout_.cellOf(cur, &row, &col);
            }
        }
        if (!visible) {
            const qint64 rowStart = ScreenLayout::rowStartOf(doc_.mem(), cur, pw_);
            // rowsBack walks rph_-1 rows up from the caret's row, so with 25 rows the caret lands
            // on the last row, row 24.
            setTop(ScreenLayout::rowsBack(doc_.mem(), rowStart, rph_ - 1, pw_));
            ensureLayout();
            visible = layout_.cellOf(cur, &row, &col);
        }
    }
    // If even that fails, px_ and py_ keep their old values and the caret is not drawn.
    caretVisible_ = visible;
    if (visible) {
        px_ = col;
        py_ = row;
    }
}

void TextEditor::showRowOf(qint64 pos)
{
    // Makes the row holding pos the top row.
    setTop(ScreenLayout::rowStartOf(doc_.mem(), pos, pw_));
}

void TextEditor::UpdateCaretPos()
{
    // A byte-order mark is kept but is no text: nothing goes before it and
    // it is never selected.
    if (const qint64 start = ScreenLayout::textStart(doc_.mem());
        start > 0 && (doc_.curx() < start || doc_.markx() < start))
        doc_.setSelection(std::max(doc_.markx(), start), std::max(doc_.curx(), start));
    // The clamp above raises both selection ends to textStart. For example, with a 3-byte mark,
    // ends 0 and 5 become 3 and 5.
    ensureCaretVisible();
    // Without wrap, posx_ shifts just enough to keep the caret column within the pwreal_ visible
    // columns. With 79 columns, posx_ 0 and caret column 100, posx_ becomes 100-79+1 = 22.
    if (!wordwarp0_ && caretVisible_) {
        if (px_ < posx_)
            posx_ = px_;
        else if (px_ > posx_ + pwreal_ - 1)
            posx_ = px_ - pwreal_ + 1;
    } else if (wordwarp0_) {
        posx_ = 0;
    }
    // After a move the caret is shown solid and the blink restarts, but only while the widget has
    // focus.
    caretOn_ = true;
    if (hasFocus())
        blink_->start();
    updateScrollBars();
    updateStatusBar();
    viewport()->update();
    emit caretMoved();
}

void TextEditor::RepaintAll()
{
    // Forces a layout rebuild on the next use.
    layoutDirty_ = true;
    updateScrollBars();
    viewport()->update();
}

void TextEditor::updateScrollBars()
{
    QScrollBar* v = verticalScrollBar();
    const qint64 size = doc_.size();
    // Signals are blocked so that setting positions from the document does not feed back into
    // scroll handling, such as the horizontal valueChanged handler.
    const QSignalBlocker blockV(v);
    // Maps the top byte onto the 0…65535 scale. For example, top 500,000 in a 1,000,000-byte
    // document gives 32767. The product is qint64, and an empty document gives 0.
    v->setValue(size > 0 ? int(doc_.posy() * kScrollRange / size) : 0);
    QScrollBar* h = horizontalScrollBar();
    const QSignalBlocker blockH(h);
    // With wrap there is nothing to scroll sideways, so the range collapses to 0.
    h->setRange(0, wordwarp0_ ? 0 : 1023);
    h->setSingleStep(1);
    h->setPageStep(8);
    h->setValue(posx_);
}

void TextEditor::updateStatusBar()
{
    const qint64 cur = doc_.curx();
    // Column and row are shown 1-based, and the offset in decimal and as upper-case hex padded to
    // 4 digits. For example, offset 255 shows as "255" and "00FF".
    statusText_ = text(kTextColumn) + QStringLiteral(" ") + QString::number(px_ + 1) + QStringLiteral("; ")
                  + text(kTextRow) + QStringLiteral(" ") + QString::number(py_ + 1) + QStringLiteral("; ")
                  + text(kTextOffset) + QStringLiteral(" ") + QString::number(cur) + QStringLiteral("; ")
                  + text(kTextHex) + QStringLiteral(" ")
                  + QStringLiteral("%1").arg(cur, 4, 16, QLatin1Char('0')).toUpper();
    // The text is kept in statusText_ even without a bar. infostatusbar_ is a QPointer, so a
    // deleted bar is skipped.
    if (infostatusbar_)
        infostatusbar_->showMessage(statusText_);
}

void TextEditor::scrollRows(int rows)
{
    ensureLayout();
    if (rows > 0) {
        for (int done = 0; done < rows;) {
            // The top can only move to a row the current layout contains, so each step covers at
            // most rows()-1 rows. For example, 60 rows on a 25-row screen go 24, 24, 12.
            const int n = std::min(rows - done, layout_.rows() - 1);
            // A single remaining row means no further row can be reached, so scrolling stops.
            if (n <= 0)
                break;
            setTop(layout_.rowStart(n));
            ensureLayout();
            done += n;
        }
    } else if (rows < 0) {
        // Upward scrolling is one walk back from the current top.
        setTop(ScreenLayout::rowsBack(doc_.mem(), doc_.posy(), -rows, pw_));
    }
    int row = 0;
    int col = 0;
    ensureLayout();
    // Scrolling leaves the caret's byte alone. It is only located again, and it is hidden when off
    // screen.
    caretVisible_ = layout_.cellOf(doc_.curx(), &row, &col);
    if (caretVisible_) {
        px_ = col;
        py_ = row;
    }
    updateScrollBars();
    viewport()->update();
}

void TextEditor::onVerticalAction(int action)
{
    QScrollBar* v = verticalScrollBar();
    switch (action) {
    // Arrow clicks and page clicks both scroll by a single row.
    case QAbstractSlider::SliderSingleStepAdd:
    case QAbstractSlider::SliderPageStepAdd:
        scrollRows(1);
        break;
    case QAbstractSlider::SliderSingleStepSub:
    case QAbstractSlider::SliderPageStepSub:
        scrollRows(-1);
        break;
    case QAbstractSlider::SliderToMinimum:
        // setTop followed by scrollRows(0) rebuilds and refreshes without moving any further.
        setTop(0);
        scrollRows(0);
        break;
    case QAbstractSlider::SliderToMaximum:
        // Bottom: the row holding the last byte becomes the top row.
        setTop(ScreenLayout::rowStartOf(doc_.mem(), doc_.size(), pw_));
        scrollRows(0);
        break;
    case QAbstractSlider::SliderMove: {
        // This is the inverse of the bar mapping. Thumb 32767 in a 1,000,000-byte document points
        // at byte 499,992, and the screen starts at that byte's row.
        const qint64 pos = doc_.size() * v->sliderPosition() / kScrollRange;
        setTop(ScreenLayout::rowStartOf(doc_.mem(), pos, pw_));
        scrollRows(0);
        // Leave the thumb where the user holds it.
        return;
    }
    default:
        return;
    }
    const qint64 size = doc_.size();
    // After a step, the thumb is set from where the top actually landed.
    v->setSliderPosition(size > 0 ? int(doc_.posy() * kScrollRange / size) : 0);
}

void TextEditor::scrollContentsBy(int, int)
{
    // Scrolling moves the display window, not pixels.
}

void TextEditor::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Column and row counts depend on the viewport size, so the layout is rebuilt on next use.
    layoutDirty_ = true;
    updateScrollBars();
}

// --- Painting

QRect TextEditor::cellRect(int row, int col) const
{
    // posx_ shifts cells left when the view is scrolled sideways, so columns before posx_ get x
    // positions at or left of the margin.
    return QRect(sx_ + wid_ * (col - posx_), sy_ + hei_ * row, wid_, hei_);
}

QPoint TextEditor::cellCenter(qint64 pos)
{
    ensureLayout();
    int row = 0;
    int col = 0;
    // (-1,-1) marks a byte that is not on screen.
    if (!layout_.cellOf(pos, &row, &col))
        return QPoint(-1, -1);
    return cellRect(row, col).center();
}

void TextEditor::paintEvent(QPaintEvent*)
{
    // Inside BeginUpdate / EndUpdate the last picture stays.
    if (doc_.isUpdating() && !image_.isNull()) {
        QPainter out(viewport());
        out.drawImage(0, 0, image_);
        return;
    }
    ensureLayout();
    const qreal dpr = viewport()->devicePixelRatioF();
    const QSize pixels = viewport()->size() * dpr;
    // The image is sized in device pixels and tagged with the ratio, so drawing stays in logical
    // coordinates on high-DPI screens. It is reallocated only when the size changes.
    if (image_.size() != pixels) {
        image_ = QImage(pixels, QImage::Format_RGB32);
        image_.setDevicePixelRatio(dpr);
    }
    image_.fill(bkcolor0_);
    {
        QPainter p(&image_);
        p.setFont(font0_);
        // Order matters: selection and caret are XOR-ed over the text and background already
        // drawn.
        drawText(p);
        drawSelection(p);
        // The caret is drawn only when on screen, in the on phase of the blink, and while the
        // widget has focus.
        if (caretVisible_ && caretOn_ && hasFocus())
            drawCaret(p);
        drawDropMark(p);
    }
    QPainter out(viewport());
    out.drawImage(0, 0, image_);
}

void TextEditor::drawText(QPainter& p)
{
    // Fixed colours for highlighting, indexed by Colour. The kPlain slot is unused, since plain
    // text takes fontcolor0_.
    static const std::array<QColor, kColourCount> kFixed = {
        QColor(), QColor(128, 128, 128), QColor(0, 128, 0), QColor(0, 0, 255), QColor(221, 0, 0)};
    // Glyphs and positions are collected per colour, so each colour is drawn with a single glyph
    // run.
    std::array<QList<quint32>, kColourCount> glyphs;
    std::array<QList<QPointF>, kColourCount> positions;
    const QByteArray& bytes = layout_.bytes();
    const qint64 top = layout_.top();
    const int width = viewport()->width();
    for (int row = 0; row < layout_.rows(); ++row) {
        // Comment state starts fresh on each screen row.
        bool comment = false;
        qint64 previous = -1;
        for (int col = 0; col < layout_.pw(); ++col) {
            const qint64 pos = layout_.cell(row, col);
            // Negative cells hold no byte, and a byte repeated in consecutive cells is drawn once.
            if (pos < 0 || pos == previous)
                continue;
            previous = pos;
            if (pos - top >= bytes.size())
                continue;
            const auto b = static_cast<unsigned char>(bytes[pos - top]);
            if (b == 0)
                continue;
            Colour colour = kPlain;
            // Highlighting runs before the visibility checks, so a comment opened left of the
            // scrolled view still colours what follows. With ( and ), in "G1 (x) X" everything
            // from ( through ) takes the comment colour, G and X the letter colour and 1 the digit
            // colour.
            if (doCNCHilight_) {
                if (!comment && b == static_cast<unsigned char>(commleft_))
                    comment = true;
                if (comment) {
                    colour = kComment;
                    if (b == static_cast<unsigned char>(commright_))
                        comment = false;
                } else if (b == '#' || b == '=') {
                    colour = kSign;
                } else if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) {
                    colour = kLetter;
                } else if ((b >= '0' && b <= '9') || b == '.') {
                    colour = kDigit;
                }
            }
            // Spaces and control bytes draw nothing, and neither do columns scrolled off to the
            // left or cells past the right edge.
            if (b < 33 || col < posx_)
                continue;
            const int x = sx_ + wid_ * (col - posx_);
            if (x >= width)
                continue;
            glyphs[colour].append(glyphs_[b]);
            positions[colour].append(QPointF(x, sy_ + hei_ * row + ascent_));
            // When glyph indexes are unavailable, each character is drawn on its own in
            // Windows-1252 decoding.
            if (!glyphsValid_) {
                const char c = char(b);
                p.setPen(colour == kPlain ? fontcolor0_ : kFixed[colour]);
                p.drawText(QPointF(x, sy_ + hei_ * row + ascent_), fromCp1252(QByteArrayView(&c, 1)));
            }
        }
    }
    if (!glyphsValid_)
        return;
    const QRawFont raw = QRawFont::fromFont(font0_);
    for (int c = 0; c < kColourCount; ++c) {
        if (glyphs[c].isEmpty())
            continue;
        QGlyphRun run;
        run.setRawFont(raw);
        run.setGlyphIndexes(glyphs[c]);
        run.setPositions(positions[c]);
        p.setPen(c == kPlain ? fontcolor0_ : kFixed[c]);
        // Positions are absolute, so the run is drawn from origin 0,0.
        p.drawGlyphRun(QPointF(0, 0), run);
    }
}

void TextEditor::drawSelection(QPainter& p)
{
    if (!doc_.IsSomethingSelected())
        return;
    const qint64 from = doc_.selStart();
    const qint64 to = doc_.selEnd();
    // XOR with white inverts the cells, so the selection shows over any colours without knowing
    // them.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    for (int row = 0; row < layout_.rows(); ++row) {
        int runStart = -1;
        // col runs one past the last column, where pos is -1, so a selected run reaching the row's
        // end is still closed and filled.
        for (int col = 0; col <= layout_.pw(); ++col) {
            const qint64 pos = col < layout_.pw() ? layout_.cell(row, col) : -1;
            // The selection covers from up to but not including to.
            const bool selected = pos >= from && pos < to;
            if (selected && runStart < 0)
                runStart = col;
            if (!selected && runStart >= 0) {
                const QRect r = cellRect(row, runStart).united(cellRect(row, col - 1));
                p.fillRect(r, Qt::white);
                runStart = -1;
            }
        }
    }
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TextEditor::drawCaret(QPainter& p)
{
    QRect r = cellRect(py_, px_);
    // Nothing is drawn when the caret's column is scrolled off to the left of the margin.
    if (r.left() < sx_ - 1)
        return;
    // Insert mode shows a 2-pixel bar, while overwrite mode inverts the whole cell.
    if (!doc_.overwrite)
        r.setWidth(2);
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.fillRect(r, Qt::white);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TextEditor::drawDropMark(QPainter& p)
{
    int row = 0;
    int col = 0;
    // The mark shows only during a drag, for a drop position that has a cell on screen.
    if (!dragging_ || dropPos_ < 0 || !layout_.cellOf(dropPos_, &row, &col))
        return;
    QRect r = cellRect(row, col);
    r.setWidth(2);
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.fillRect(r, Qt::white);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TextEditor::reportReadError()
{
    // The error is taken from the document every time, even after a message was shown, so repeated
    // failures bring no second box until a new, opened or saved document clears readErrorShown_.
    const QString error = doc_.mem().takeReadError();
    if (readErrorShown_)
        return;
    readErrorShown_ = true;
    // Not from inside a paint: the message box comes next.
    QTimer::singleShot(0, this, [this, error] {
        showError(QString(), translate(QStringLiteral("Die Datei konnte nicht gelesen werden!")) + QStringLiteral("\n")
                                 + error);
    });
}

void TextEditor::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // Gaining focus shows the caret at once and starts blinking. Losing focus stops the timer, and
    // paintEvent then leaves the caret out.
    caretOn_ = true;
    blink_->start();
    viewport()->update();
}

void TextEditor::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    blink_->stop();
    viewport()->update();
}
