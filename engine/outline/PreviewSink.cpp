/*
 * Turns screen output into painter lines. drawSegment and drawArc both end in line, which clips
 * each line to the area widened by two pixels, rounds the kept ends to whole pixels and queues
 * them. The queue goes to the painter in one drawLines call per 1024 lines, and the rest goes on
 * flush or destruction.
 */
#include "outline/PreviewSink.h"

#include "common/SegmentClip.h"
#include "outline/ArcFit.h"

#include <QPainter>

namespace outline {

namespace {

constexpr std::size_t kBatch = 1024;

int pixel(double v) { return int(roundToInt(v)); }

} // namespace

// For QRect(0,0,100,50), right() is 99, so the bounds run from -2 to 101 across and from -2 to 51
// down.
PreviewSink::PreviewSink(QPainter& painter, const QRect& area)
    : painter_(painter), left_(area.left() - 2.0), top_(area.top() - 2.0), right_(area.right() + 2.0),
      bottom_(area.bottom() + 2.0)
{
    pending_.reserve(kBatch);
}

// Flushes the last partial batch, so the painter must outlive the sink.
PreviewSink::~PreviewSink() { flush(); }

void PreviewSink::flush()
{
    if (!pending_.empty())
        painter_.drawLines(pending_.data(), int(pending_.size()));
    pending_.clear();
}

void PreviewSink::drawSegment(const ScreenPoint& from, const ScreenPoint& to)
{
    line({double(from.x), double(from.y)}, {double(to.x), double(to.y)});
}

void PreviewSink::drawArc(const ArcGeometry& arc)
{
    // The loop joins the 100 points that screenArcPoints writes into 99 chords.
    PointD points[100];
    screenArcPoints(arc, points);
    for (int k = 0; k < 99; ++k)
        line(points[k], points[k + 1]);
}

bool PreviewSink::outside(double left, double top, double right, double bottom) const
{
    // A pixel of margin keeps the answer clear of the clipping's rounding.
    return right < left_ - 1 || left > right_ + 1 || bottom < top_ - 1 || top > bottom_ + 1;
}

bool PreviewSink::inside(double left, double top, double right, double bottom) const
{
    return left >= left_ && right <= right_ && top >= top_ && bottom <= bottom_;
}

void PreviewSink::lineInside(PointD a, PointD b)
{
    pending_.emplace_back(pixel(a.x), pixel(a.y), pixel(b.x), pixel(b.y));
    if (pending_.size() >= kBatch)
        flush();
}

void PreviewSink::line(PointD a, PointD b)
{
    // Clipped to the area widened by two pixels.
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    double t0, t1;
    // A false result means nothing of the line is kept. Otherwise t0 to t1 is the kept part along
    // a→b.
    if (!clipSegment(a.x, a.y, dx, dy, left_, top_, right_, bottom_, t0, t1))
        return;
    // An end that was not cut stays exactly as given, so it rounds the same way lineInside would
    // round it.
    const PointD from = t0 > 0 ? PointD{a.x + t0 * dx, a.y + t0 * dy} : a;
    const PointD to = t1 < 1 ? PointD{a.x + t1 * dx, a.y + t1 * dy} : b;
    pending_.emplace_back(pixel(from.x), pixel(from.y), pixel(to.x), pixel(to.y));
    if (pending_.size() >= kBatch)
        flush();
}

} // namespace outline
