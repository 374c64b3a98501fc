#include "ui/cnc/BackplotWidget.h"

#include <cmath>

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cstring>

namespace {

// Into the picture already there: a run repaints many times a second, and a
// fresh picture each time would cost an allocation and its page faults.
void copyPicture(QImage& to, const QImage& from)
{
    if (to.size() != from.size() || to.format() != from.format())
        to = QImage(from.size(), from.format());
    std::memcpy(to.bits(), from.constBits(), std::size_t(from.sizeInBytes()));
}

} // namespace

BackplotWidget::BackplotWidget(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);
    style_.labelFont = QFont(QStringLiteral("Arial"));
    style_.labelFont.setPixelSize(13);
    style_.labelFont.setBold(true);
    style_.labelColor = 0xFFFFFF;
}

void BackplotWidget::setPath(const BackplotPath* path)
{
    path_ = path;
    pathRestarted();
}

void BackplotWidget::pathRestarted()
{
    scene_.invalidate();
    dirty_ = true;
    update();
}

void BackplotWidget::pathGrew()
{
    if (dirty_ || !path_ || canvas_.size() != size()) {
        dirty_ = true;
        update();
        return;
    }
    // Records that moved (a new zero point), a new list or a new view: all
    // again; otherwise only what the run added goes onto the canvas.
    if (scene_.update(*path_, lastmat_)) {
        scene_.drawMore(canvas_, style_, extents_);
        composed_ = false;
    } else {
        dirty_ = true;
    }
    update();
}

void BackplotWidget::viewChanged()
{
    dirty_ = true;
    update();
}

void BackplotWidget::setStyle(const BackplotStyle& style)
{
    style_ = style;
    viewChanged();
}

void BackplotWidget::setCaret(qint64 position)
{
    if (position == caret_)
        return;
    caret_ = position;
    update();
}

void BackplotWidget::setDiameterMode(bool on)
{
    diameterMode_ = on;
    update();
}

void BackplotWidget::render()
{
    const int w = std::max(1, width()), h = std::max(1, height());
    if (canvas_.size() != QSize(w, h))
        canvas_ = QImage(w, h, QImage::Format_RGB32);
    canvas_.fill(QColor(QRgb(0xFF000000u | style_.colors.background)));
    lastmat_ = view_.matrix(w, h);
    hasinverted_ = lastmat_.inverted(lastinvert_);
    extents_ = PixelExtents{};
    if (path_) {
        scene_.update(*path_, lastmat_);
        extents_ = scene_.draw(canvas_, style_);
    }
    dirty_ = false;
    composed_ = false;
}

void BackplotWidget::ensureRendered()
{
    if (dirty_ || canvas_.size() != QSize(std::max(1, width()), std::max(1, height())))
        render();
    compose();
}

void BackplotWidget::compose()
{
    if (composed_)
        return;
    copyPicture(bit_, canvas_);
    drawAxisSymbol(bit_, view_.orientation(), style_);
    composed_ = true;
}

const QImage& BackplotWidget::picture()
{
    ensureRendered();
    return bit_;
}

const PixelExtents& BackplotWidget::extents()
{
    ensureRendered();
    return extents_;
}

qint64 BackplotWidget::segmentAt(int x, int y)
{
    ensureRendered();
    return scene_.pick(x, y);
}

void BackplotWidget::fitFreshDrawing()
{
    // At the zoom of the last program a new drawing may come out as a single
    // pixel, which has no size to fit: it is enlarged until it has one.
    const double start = view_.zoom;
    ensureRendered();
    for (int grow = 0; grow < 4 && extents_.valid && extents_.maxx - extents_.minx < 4
                       && extents_.maxy - extents_.miny < 4;
         ++grow) {
        view_.zoom *= 1000;
        render();
    }
    if (extents_.valid && extents_.maxx - extents_.minx < 4 && extents_.maxy - extents_.miny < 4) {
        view_.zoom = start; // a drawing that is one point at any zoom
        dirty_ = true;
        return;
    }
    // One step scales by the extents seen at the old zoom, margin included;
    // from far off it lands short of the fit a second press gives.
    for (int step = 0; step < 4; ++step) {
        const double before = view_.zoom;
        if (!zoomToFit() || std::abs(view_.zoom - before) <= 1e-3 * std::abs(before))
            break;
    }
}

void BackplotWidget::zoomToFitWhenShown()
{
    fitPending_ = true;
    update();
}

void BackplotWidget::paintEvent(QPaintEvent*)
{
    if (fitPending_) {
        fitPending_ = false;
        fitFreshDrawing();
    }
    ensureRendered();
    QPainter painter(this);
    const qint64 k = path_ && caret_ >= 0 ? scene_.caretSegment(caret_) : -1;
    if (k < 0) {
        painter.drawImage(0, 0, bit_);
        return;
    }
    copyPicture(frame_, bit_);
    const BackplotSegment s = path_->at(k);
    drawCaretMarker(frame_, scene_.point(k), caretCoordinates(s.x, s.y, s.z, diameterMode_), style_);
    painter.drawImage(0, 0, frame_);
}

bool BackplotWidget::zoomToFit()
{
    ensureRendered();
    if (!fitZoom(view_, extents_, bit_.width(), bit_.height()))
        return false;
    render();
    centreOn(view_, extents_, bit_.width(), bit_.height());
    render();
    update();
    return true;
}

void BackplotWidget::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    const QPoint at = event->position().toPoint();
    if (tool_ == Tool::Pointer || tool_ == Tool::Rotate) {
        const qint64 k = segmentAt(at.x(), at.y());
        if (k >= 0 && scene_.textStart(k) >= 0) {
            emit segmentPicked(scene_.textStart(k), scene_.textEnd(k));
            update();
            return;
        }
    }
    if (tool_ == Tool::Pointer)
        return;
    const bool left = event->button() == Qt::LeftButton;
    mmode_ = tool_ == Tool::Rotate ? (left ? 0 : 1) : (left ? 1 : 0);
    moveit_ = true;
    start_ = at;
    orotzv_ = view_.rotzv;
    orotxv_ = view_.rotxv;
    otx_ = view_.tx;
    oty_ = view_.ty;
}

void BackplotWidget::dragTo(QPoint at)
{
    if (!moveit_)
        return;
    if (mmode_ == 1) {
        view_.tx = otx_ + (at.x() - start_.x());
        view_.ty = oty_ + (at.y() - start_.y());
    } else {
        view_.rotzv = orotzv_ + (at.x() - start_.x()) / 100.0;
        view_.rotxv = orotxv_ + (start_.y() - at.y()) / 100.0;
    }
    viewChanged();
}

void BackplotWidget::showCoordinates(QPoint at)
{
    if (!hasinverted_)
        return;
    double x, y, z;
    unprojectPixel(lastinvert_, at.x(), at.y(), x, y, z);
    emit coordinatesChanged(statusCoordinates(x, y, z, diameterMode_));
}

void BackplotWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    dragTo(at);
    showCoordinates(at);
}

void BackplotWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    dragTo(at);
    showCoordinates(at);
    moveit_ = false;
}

void BackplotWidget::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (delta == 0)
        return;
    if (delta > 0)
        view_.zoomIn();
    else
        view_.zoomOut();
    viewChanged();
    event->accept();
}

void BackplotWidget::resizeEvent(QResizeEvent*)
{
    dirty_ = true;
}
