#pragma once

#include "outline/OutlineSink.h"

#include <QRect>

class QPainter;

namespace outline {

// Draws the screen output with the painter's pen: segments as lines, arcs
// as 99 chords. Lines are clipped to the area first, so coordinates far off
// the picture (huge spacing, long lines) cost nothing and cannot overflow.
class PreviewSink : public OutlineSink {
public:
    PreviewSink(QPainter& painter, const QRect& area);

    void drawSegment(const ScreenPoint& from, const ScreenPoint& to) override;
    void drawArc(const ArcGeometry& arc) override;

private:
    void line(PointD a, PointD b);

    QPainter& painter_;
    double left_;
    double top_;
    double right_;
    double bottom_;
};

} // namespace outline
