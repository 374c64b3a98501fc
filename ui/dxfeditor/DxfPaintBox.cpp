/*
 * Implements the editor's paint box and its zoom-drag and pan tools. The widget keeps the view,
 * paints the scene's cached picture and routes wheel and mouse events. Each tool records the view
 * on press and, on move, writes new zoom and scroll values through setView and emits viewChanged.
 * Mouse events go to the chosen tool or, when none is chosen, to the edit tool. Both tools turn
 * pixel distances into scroll units by multiplying by 100.
 */
#include "ui/dxfeditor/DxfPaintBox.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

void DxfZoomDragTool::press(DxfPaintBox& box, QMouseEvent* event)
{
    // Only the left button starts a drag; the press values are recorded for any button, but move
    // ignores them unless dragging_ is set.
    dragging_ = event->button() == Qt::LeftButton;
    zoom0_ = box.view().zoom;
    x0_ = event->position().x();
    y0_ = event->position().y();
    px_ = box.view().toDrawingX(x0_);
    py_ = box.view().toDrawingY(y0_);
}

void DxfZoomDragTool::move(DxfPaintBox& box, QMouseEvent* event)
{
    if (!dragging_)
        return;
    DxfView v = box.view();
    const double dy = event->position().y() - y0_;
    // Dragging up (negative dy) zooms in, in proportion to the widget height. With height 500 and
    // zoom0 100, moving up 250 pixels gives 150, and moving down 500 gives 0 before clamping.
    // std::max guards against a zero height.
    v.zoom = DxfView::clampZoom(zoom0_ - dy * zoom0_ / std::max(1, v.height));
    // The drawing point under the press stays where it was.
    v.h = DxfView::clampScroll((px_ * v.zoom / 100 - x0_) * 100);
    // The vertical position is measured from the bottom row (height - 1), so it mirrors the
    // horizontal formula with the y axis turned upward.
    v.v = DxfView::clampScroll((v.height - 1 - py_ * v.zoom / 100 - y0_) * 100);
    // setView clamps again and schedules the repaint.
    box.setView(v.zoom, v.h, v.v);
    emit box.viewChanged();
}

void DxfZoomDragTool::release(DxfPaintBox&, QMouseEvent*) { dragging_ = false; }

void DxfPanTool::press(DxfPaintBox& box, QMouseEvent* event)
{
    dragging_ = event->button() == Qt::LeftButton;
    start_ = event->position().toPoint();
    h0_ = box.view().h;
    v0_ = box.view().v;
}

void DxfPanTool::move(DxfPaintBox& box, QMouseEvent* event)
{
    if (!dragging_)
        return;
    const QPoint p = event->position().toPoint();
    // Moving the mouse right lowers h, so the drawing follows the hand: a 3-pixel move right from
    // h0 1000 gives 700.
    box.setView(box.view().zoom, DxfView::clampScroll(h0_ + (start_.x() - p.x()) * 100.0),
                DxfView::clampScroll(v0_ + (start_.y() - p.y()) * 100.0));
    emit box.viewChanged();
}

void DxfPanTool::release(DxfPaintBox&, QMouseEvent*) { dragging_ = false; }

DxfPaintBox::DxfPaintBox(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PaintBox1"));
    // Mouse tracking delivers moves without a pressed button, so mouseAt fires and tools see
    // hovering.
    setMouseTracking(true);
    setFocusPolicy(Qt::WheelFocus);
    // Every paint covers the whole widget with the picture or a white fill, so Qt need not clear
    // the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 150);
}

void DxfPaintBox::setScene(const DxfScene* scene)
{
    scene_ = scene;
    // A new scene makes every cached piece stale, so the cache is emptied rather than only marked
    // invalid.
    picture_.cache().clear();
    invalidate();
}

void DxfPaintBox::setView(double zoom, int h, int v)
{
    view_.zoom = DxfView::clampZoom(zoom);
    view_.h = DxfView::clampScroll(h);
    view_.v = DxfView::clampScroll(v);
    update();
}

void DxfPaintBox::invalidate()
{
    picture_.invalidate();
    update();
}

void DxfPaintBox::changed(const std::optional<std::vector<int>>& entities)
{
    // A partial redraw needs both an entity list and a scene; otherwise the whole picture is
    // rebuilt.
    if (entities && scene_)
        picture_.changed(*scene_, *entities);
    else
        picture_.invalidate();
    update();
}

void DxfPaintBox::setTool(DxfTool* tool)
{
    tool_ = tool;
    // The cursor follows whichever tool is now active, so clearing the chosen tool shows the edit
    // tool's cursor.
    setCursor(active() ? active()->cursor() : Qt::ArrowCursor);
}

void DxfPaintBox::setEditTool(DxfTool* tool)
{
    editTool_ = tool;
    setCursor(active() ? active()->cursor() : Qt::ArrowCursor);
}

void DxfPaintBox::paintEvent(QPaintEvent*)
{
    // The view size is refreshed before painting so the picture matches the widget even if no
    // resize event came first.
    view_.width = width();
    view_.height = height();
    QPainter painter(this);
    if (scene_)
        painter.drawImage(0, 0, picture_.paint(*scene_, view_, options_, devicePixelRatioF()));
    else
        painter.fillRect(rect(), Qt::white);
    if (active())
        active()->paintOverlay(painter);
}

void DxfPaintBox::resizeEvent(QResizeEvent*)
{
    view_.width = width();
    view_.height = height();
    invalidate();
}

void DxfPaintBox::wheelEvent(QWheelEvent* event)
{
    // Some systems turn Shift + wheel into a horizontal wheel.
    const int steps = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    if (steps == 0)
        return;
    const bool up = steps > 0;
    // Ctrl scrolls vertically and Shift horizontally, each by one small step per event whatever
    // the wheel delta. A plain wheel zooms about the pointer by kZoomStep.
    if (event->modifiers() & Qt::ControlModifier) {
        setView(view_.zoom, view_.h, view_.v + (up ? -DxfView::kSmallStep : DxfView::kSmallStep));
    } else if (event->modifiers() & Qt::ShiftModifier) {
        setView(view_.zoom, view_.h + (up ? -DxfView::kSmallStep : DxfView::kSmallStep), view_.v);
    } else {
        const QPointF at = event->position();
        view_.zoomAbout(up ? view_.zoom * DxfView::kZoomStep : view_.zoom / DxfView::kZoomStep, at.x(), at.y());
        // zoomAbout changes view_ directly, bypassing setView, so the repaint is requested here.
        update();
    }
    event->accept();
    emit viewChanged();
}

void DxfPaintBox::mousePressEvent(QMouseEvent* event)
{
    // With no chosen tool, every button, the right one included, goes to the edit tool.
    if (!tool_) {
        if (editTool_)
            editTool_->press(*this, event);
        return;
    }
    // The right button ends a chosen tool, and the tool never sees this press.
    if (event->button() == Qt::RightButton) {
        setTool(nullptr);
        emit toolEnded();
        return;
    }
    tool_->press(*this, event);
}

void DxfPaintBox::mouseMoveEvent(QMouseEvent* event)
{
    emit mouseAt(view_.toDrawingX(event->position().x()), view_.toDrawingY(event->position().y()));
    if (active())
        active()->move(*this, event);
}

void DxfPaintBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (active())
        active()->release(*this, event);
}

void DxfPaintBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (active())
        active()->doubleClick(*this, event);
}
