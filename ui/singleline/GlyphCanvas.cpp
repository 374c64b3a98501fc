/*
 * Passes Qt mouse events to the glyph editor and draws the editor's picture into an off-screen
 * image. Press and release end in afterMouse, which repaints and emits edited; a move only
 * repaints. Before each paint the editor's current code, view and tool are copied into the
 * picture, so the picture given by setPicture supplies only the rest.
 */
#include "ui/singleline/GlyphCanvas.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

singleline::EditKeys keysOf(Qt::KeyboardModifiers modifiers)
{
    // Only Ctrl and Shift are passed on; Alt and the other modifiers are dropped.
    return {modifiers.testFlag(Qt::ControlModifier), modifiers.testFlag(Qt::ShiftModifier)};
}

singleline::MouseButton buttonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton:
        return singleline::MouseButton::Right;
    case Qt::MiddleButton:
        return singleline::MouseButton::Middle;
    // Every other button, including side buttons, acts as the left button.
    default:
        return singleline::MouseButton::Left;
    }
}

singleline::PointD pixelOf(const QMouseEvent* event) { return {event->position().x(), event->position().y()}; }

} // namespace

GlyphCanvas::GlyphCanvas(singleline::GlyphEditor& editor, const singleline::FontStore& font, QWidget* parent)
    : QWidget(parent), editor_(editor), font_(font)
{
    setObjectName(QStringLiteral("PaintBox4"));
    setCursor(Qt::CrossCursor);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setMinimumSize(200, 200);
    // The image covers the whole widget on each paint, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void GlyphCanvas::setPicture(const singleline::EditorPicture& picture)
{
    picture_ = picture;
    update();
}

void GlyphCanvas::paintEvent(QPaintEvent*)
{
    // The image is made again only after a resize; otherwise the same buffer is painted over.
    if (image_.size() != size())
        image_ = QImage(size(), QImage::Format_RGB32);
    picture_.code = editor_.code();
    picture_.view = editor_.view;
    picture_.tool = editor_.tool();
    singleline::paintGlyphEditor(image_, font_, picture_, editor_.feedback());
    QPainter(this).drawImage(0, 0, image_);
}

void GlyphCanvas::afterMouse()
{
    update();
    emit edited();
}

void GlyphCanvas::mousePressEvent(QMouseEvent* event)
{
    editor_.press(buttonOf(event->button()), pixelOf(event), keysOf(event->modifiers()));
    afterMouse();
}

void GlyphCanvas::mouseMoveEvent(QMouseEvent* event)
{
    editor_.move(pixelOf(event), keysOf(event->modifiers()));
    // Mouse tracking is on, so moves reach the editor even with no button held; they repaint but
    // never emit edited.
    update();
}

void GlyphCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    editor_.release(buttonOf(event->button()), pixelOf(event), keysOf(event->modifiers()));
    afterMouse();
}
