#pragma once

#include <cstdint>

namespace singleline {

// Segment kinds of a centre-line glyph. A point is a line whose start and
// end are equal. Any other value is kept as read but never drawn or written.
enum SegKind : std::int32_t { kLineSeg = 0, kBezierSeg = 1, kArcSeg = 2 };

// One stroke piece of a single-line glyph, in font units (1.0 = em height,
// y down, baseline 0). The third point is the Bezier control point or a
// point near the arc between start and end; the b* fields are the editor's
// backups taken when an edit starts.
struct TSeg {
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    double cx = 0;
    double cy = 0;
    std::int32_t kind = kLineSeg;
    bool sel1 = false;
    bool sel2 = false;
    bool selc = false;
    double bx1 = 0;
    double by1 = 0;
    double bx2 = 0;
    double by2 = 0;
    double bcx = 0;
    double bcy = 0;

    bool isPoint() const { return kind == kLineSeg && x1 == x2 && y1 == y2; }
    bool drawable() const { return kind == kLineSeg || kind == kBezierSeg || kind == kArcSeg; }
};

static_assert(sizeof(TSeg) == 104, "a segment is one 104-byte record, as in the font file");

inline TSeg lineSeg(double x1, double y1, double x2, double y2)
{
    TSeg s;
    s.x1 = x1;
    s.y1 = y1;
    s.x2 = x2;
    s.y2 = y2;
    return s;
}

inline TSeg curveSeg(std::int32_t kind, double x1, double y1, double x2, double y2, double cx, double cy)
{
    TSeg s = lineSeg(x1, y1, x2, y2);
    s.kind = kind;
    s.cx = cx;
    s.cy = cy;
    return s;
}

} // namespace singleline
