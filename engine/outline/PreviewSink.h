#pragma once

#include "outline/OutlineSink.h"

#include <QLine>
#include <QRect>
#include <vector>

class QPainter;

namespace outline {

// Draws the screen output with the painter's pen: segments as lines, arcs
// as 99 chords, in whole pixels. Lines are clipped to the area first, so coordinates far off
// the picture (huge spacing, long lines) cost nothing and cannot overflow.
class PreviewSink : public OutlineSink {
public:
    PreviewSink(QPainter& painter, const QRect& area);
    ~PreviewSink() override;
    PreviewSink(const PreviewSink&) = delete;
    PreviewSink& operator=(const PreviewSink&) = delete;

    // Draws the lines still waiting (also done on destruction).
    void flush();

    void drawSegment(const ScreenPoint& from, const ScreenPoint& to) override;
    void drawArc(const ArcGeometry& arc) override;
    // A line in pixels, clipped and then rounded as the segments are.
    void line(PointD a, PointD b);
    // The same for a line known to lie inside: clipping would not change it.
    void lineInside(PointD a, PointD b);
    // Whether everything within the box would be clipped away, or nothing.
    bool outside(double left, double top, double right, double bottom) const;
    bool inside(double left, double top, double right, double bottom) const;

private:

    QPainter& painter_;
    // Lines are drawn in batches: one painter call per thousand lines.
    std::vector<QLine> pending_;
    double left_;
    double top_;
    double right_;
    double bottom_;
};

} // namespace outline
