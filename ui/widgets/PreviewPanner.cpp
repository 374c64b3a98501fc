/*
 * Uses the two bars' values as the preview's scroll position and repaints the paint box whenever a
 * bar moves. With drag panning on, it filters the paint box's mouse events to drag. All pointers
 * are QPointer, so scrollX and scrollY read 0 once a bar is gone.
 */
#include "ui/widgets/PreviewPanner.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QWidget>

PreviewPanner::PreviewPanner(QWidget* paintBox, QScrollBar* horizontal, QScrollBar* vertical,
                             const PanSettings& settings, QObject* parent)
    : QObject(parent), paintBox_(paintBox), horizontal_(horizontal), vertical_(vertical),
      dragPans_(settings.dragPans)
{
    // Qt's page step is both the large change and the handle size; against
    // a range of 20000 the handle stays as small as a page size of 0 makes it.
    for (QScrollBar* bar : {horizontal, vertical}) {
        bar->setRange(-kRange, kRange);
        bar->setSingleStep(settings.smallChange);
        bar->setPageStep(settings.largeChange);
    }
    horizontal->setValue(settings.initialX);
    vertical->setValue(settings.initialY);
    connect(horizontal, &QScrollBar::valueChanged, this, &PreviewPanner::barMoved);
    connect(vertical, &QScrollBar::valueChanged, this, &PreviewPanner::barMoved);
    // Without the filter, the paint box's own mouse tools get every mouse event.
    if (dragPans_)
        paintBox->installEventFilter(this);
}

int PreviewPanner::scrollX() const { return horizontal_ ? horizontal_->value() : 0; }
int PreviewPanner::scrollY() const { return vertical_ ? vertical_->value() : 0; }

void PreviewPanner::setScroll(int x, int y)
{
    // Each setValue would emit valueChanged and so repaint. The flag mutes barMoved, and a single
    // update follows.
    donotpaint_ = true;
    horizontal_->setValue(x);
    vertical_->setValue(y);
    donotpaint_ = false;
    if (paintBox_)
        paintBox_->update();
}

void PreviewPanner::barMoved()
{
    if (!donotpaint_ && paintBox_)
        paintBox_->update();
}

bool PreviewPanner::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != paintBox_)
        return false;
    switch (event->type()) {
    // Any button starts the drag. The bars' positions are recorded as the base that later moves
    // are measured from, and the press is consumed.
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        dragging_ = true;
        dragStart_ = mouse->position().toPoint();
        oldX_ = scrollX();
        oldY_ = scrollY();
        return true;
    }
    case QEvent::MouseMove: {
        if (!dragging_)
            return false;
        const QPoint now = static_cast<QMouseEvent*>(event)->position().toPoint();
        // Example: a press at (100,50) with scroll (0,0), then a move to (70,60), gives scroll
        // (30,-10). The bars clamp the result to their range.
        setScroll(oldX_ + (dragStart_.x() - now.x()), oldY_ + (dragStart_.y() - now.y()));
        return true;
    }
    case QEvent::MouseButtonRelease:
        // A release with no drag running passes through to the paint box.
        if (!dragging_)
            return false;
        dragging_ = false;
        return true;
    default:
        return false;
    }
}
