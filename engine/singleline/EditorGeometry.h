#pragma once

#include "outline/Fixed.h"
#include "singleline/FontStore.h"

#include <array>
#include <optional>

namespace singleline {

using outline::PointD;

// The centre-line editor's drawing area: r pixels per font unit, panned by
// hx, hy pixels. A point (x, y) shows at pixel (round(r·x − hx),
// round(r·y − hy)); a mouse pixel (X, Y) is the point ((hx + X) / r, (hy + Y) / r).
struct EditorView {
    double r = 300;
    double hx = -100;
    double hy = -250;

    PointD toPixel(const PointD& p) const;
    PointD toFont(const PointD& pixel) const;
};

// The snapping tolerances, in pixels.
inline constexpr double kEndPointSnap = 5;
inline constexpr double kSegmentSnapDistance = 6;
inline constexpr double kAxisSnap = 3;
inline constexpr double kBandMargin = 3;

// Which points of a segment an operation looks at.
enum class SegPoint { Start, End, Third };

// Whether a segment has a meaningful third point (Bezier and arc).
inline bool hasThirdPoint(const TSeg& s) { return s.kind == kBezierSeg || s.kind == kArcSeg; }

// End-point snap: the start, or else the end, of the first segment in list
// order whose pixel lies within ±5 pixels of the mouse in x and y.
std::optional<PointD> endPointSnap(const FontStore::Glyph& glyph, const EditorView& view, const PointD& mouse);

// The construction line through the mouse that meets the hovered segment.
enum class Construction { Perpendicular, Vertical, Horizontal };

// The hovered straight segment: of the lines closer to the mouse than 6
// pixels whose both ends are no farther from the mouse than the line is
// long, the closest. −1 when there is none.
int hoveredLine(const FontStore::Glyph& glyph, const EditorView& view, const PointD& mouse);

// Where the construction line through point p (font units) meets the line
// segment; none when it meets it outside the segment or not at all.
std::optional<PointD> constructionPoint(const TSeg& line, const PointD& p, Construction construction);

// Axis snap: x becomes the x of the first start or end point (start before
// end, in list order) whose pixel x is within 3 pixels of the mouse's;
// independently for y. Points whose x or y was taken are returned for the
// guide lines.
struct AxisSnap {
    PointD point;
    std::optional<PointD> xFrom;
    std::optional<PointD> yFrom;
};
AxisSnap axisSnap(const FontStore::Glyph& glyph, const EditorView& view, const PointD& mouse);

// Foot of the perpendicular from p onto the line through a with direction d
// (p itself when d has no length).
PointD perpendicularFoot(const PointD& p, const PointD& a, const PointD& d);
// The third point of a symmetric curve from s to t: the foot of the
// perpendicular from p onto the perpendicular bisector of s–t.
PointD onBisector(const PointD& s, const PointD& t, const PointD& p);
// Where the perpendicular bisector of a–b meets the line through d and j.
std::optional<PointD> bisectorMeetsLine(const PointD& a, const PointD& b, const PointD& d, const PointD& j);

// The ellipse tool's curve through clicks s, t and q: centre the middle of
// s–t, a = |M − s|, b = |M − q|, θ the direction from s to M; the point of
// parameter φ (radians) and the 16 Bezier segments of 22.5° each.
struct EllipseClicks {
    PointD s;
    PointD t;
    PointD q;
};
PointD ellipsePoint(const EllipseClicks& clicks, double phi, double radiusScale = 1);
PointD ellipseCentre(const EllipseClicks& clicks);
std::array<TSeg, 16> ellipseSegments(const EllipseClicks& clicks);

// The rubber band in pixels, normalised and widened by 3 pixels.
struct PixelRect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    static PixelRect band(const PointD& corner, const PointD& other);
    bool contains(const PointD& p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
};

} // namespace singleline
