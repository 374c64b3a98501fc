/*
 * A widget that draws each engraving piece as one line between its projected start and end, in a
 * white off-screen image copied to the widget in one step. It holds the pieces only by pointer, so
 * whoever calls setPieces must keep that vector alive while the view can paint. A mouse drag pans
 * or rotates relative to a copy of the view state taken on press, so moves never accumulate
 * rounding. The wheel zooms, and fitToWindow zooms and centres on the projected ends of all
 * pieces.
 */
#include "ui/engraving/EngravingView.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {

constexpr double kPi = 3.14159265358979323846;

} // namespace

EngravingView::EngravingView(QWidget* parent) : QWidget(parent), view_(initialView())
{
    setObjectName(QStringLiteral("PaintBox1"));
    setMinimumSize(400, 300);
    setFocusPolicy(Qt::WheelFocus);
}

BackplotView EngravingView::initialView()
{
    BackplotView v;
    v.zoom = 1;
    v.skalz = 1;
    v.tx = -400;
    v.ty = 0;
    v.rotyv = 0;
    // The starting angles are in radians (7π/4 about z, 21π/8 about x), the same unit the drag
    // code adds to.
    v.rotzv = 7 * kPi / 4;
    v.rotxv = 21 * kPi / 8;
    return v;
}

void EngravingView::setPieces(const std::vector<engraving::Piece>* pieces)
{
    pieces_ = pieces;
    update();
}

PixelExtents EngravingView::extents() const
{
    PixelExtents e;
    if (!pieces_)
        return e;
    // The matrix depends on the widget's current size, so extents are only valid for the size at
    // the moment of the call.
    const Mat4 m = view_.matrix(width(), height());
    for (const engraving::Piece& p : *pieces_) {
        e.add(projectModel(m, p.x1, p.y, -double(p.z1)));
        e.add(projectModel(m, p.x2, p.y, -double(p.z2)));
    }
    return e;
}

void EngravingView::fitToWindow()
{
    // extents() is computed a second time because fitZoom has changed the view state that the
    // projection is built from. Centring only happens when fitZoom reports success.
    if (fitZoom(view_, extents(), width(), height()))
        centreOn(view_, extents(), width(), height());
    update();
}

void EngravingView::paintEvent(QPaintEvent*)
{
    // Pen width 0 is Qt's cosmetic pen, which stays one pixel wide at every zoom.
    QImage image(size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    if (pieces_) {
        QPainter painter(&image);
        painter.setPen(QPen(Qt::black, 0));
        const Mat4 m = view_.matrix(width(), height());
        for (const engraving::Piece& p : *pieces_) {
            const ScreenPoint a = projectModel(m, p.x1, p.y, -double(p.z1));
            const ScreenPoint b = projectModel(m, p.x2, p.y, -double(p.z2));
            painter.drawLine(a.x, a.y, b.x, b.y);
        }
    }
    QPainter(this).drawImage(0, 0, image);
}

void EngravingView::mousePressEvent(QMouseEvent* event)
{
    // A second button pressed during a drag is ignored, and the Pointer tool never starts a drag.
    if (dragging_ || tool_ == Tool::Pointer)
        return;
    const bool left = event->button() == Qt::LeftButton;
    // With the Hand tool the left button pans and any other button rotates. With the Rotate tool
    // the roles are swapped.
    panning_ = tool_ == Tool::Hand ? left : !left;
    dragging_ = true;
    start_ = event->position().toPoint();
    before_ = view_;
}

void EngravingView::dragTo(QPoint at)
{
    if (!dragging_)
        return;
    if (panning_) {
        view_.tx = before_.tx + (at.x() - start_.x());
        view_.ty = before_.ty + (at.y() - start_.y());
    } else {
        // 100 pixels of drag turn the view by one radian. For example, 50 px to the right adds 0.5
        // to rotzv, and dragging upwards raises rotxv.
        view_.rotzv = before_.rotzv + (at.x() - start_.x()) / 100.0;
        view_.rotxv = before_.rotxv + (start_.y() - at.y()) / 100.0;
    }
    update();
}

void EngravingView::mouseMoveEvent(QMouseEvent* event) { dragTo(event->position().toPoint()); }

void EngravingView::mouseReleaseEvent(QMouseEvent* event)
{
    // The release position is applied before the drag ends, so the last movement is not lost.
    dragTo(event->position().toPoint());
    dragging_ = false;
}

void EngravingView::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (delta > 0)
        view_.zoomIn();
    else if (delta < 0)
        view_.zoomOut();
    update();
    // The wheel event is accepted so it does not travel on to the parent widget.
    event->accept();
}
