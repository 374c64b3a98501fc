/*
 * Maps between font units and editor pixels and answers the editor's geometric questions: which
 * end point or straight segment lies under the mouse, where a construction line meets a segment,
 * which coordinates snap to existing points, and where symmetric curves and ellipses put their
 * points. Snapping is judged on pixels from EditorView, but the points returned stay in font
 * units, so a snapped point is the stored coordinate itself and not one recovered from a rounded
 * pixel. Each function only calculates from its arguments; none changes a glyph.
 */
#include "singleline/EditorGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace singleline {

namespace {

// The unrounded form of toPixel, so distances to a line are measured to the segment itself rather
// than to its pixel-rounded ends.
PointD exactPixel(const EditorView& view, const PointD& p) { return {view.r * p.x - view.hx, view.r * p.y - view.hy}; }

double lengthOf(const PointD& v) { return std::hypot(v.x, v.y); }

} // namespace

// Example with the defaults r 300, hx −100, hy −250: the point (0.5, 0) lands at pixel (250, 250).
PointD EditorView::toPixel(const PointD& p) const
{
    return {double(outline::roundToInt(r * p.x - hx)), double(outline::roundToInt(r * p.y - hy))};
}

// Keeps fractions: a whole mouse pixel maps to a point that toPixel returns to the same pixel,
// while a stored point comes back from its rounded pixel only to within half a pixel over r.
PointD EditorView::toFont(const PointD& pixel) const { return {(hx + pixel.x) / r, (hy + pixel.y) / r}; }

std::optional<PointD> endPointSnap(const FontStore::Glyph& glyph, const EditorView& view, const PointD& mouse)
{
    // A square test: both axes within the tolerance, so a point near the square's corner counts as
    // near as one beside its edge.
    auto near = [&](double x, double y) {
        const PointD p = view.toPixel({x, y});
        return std::abs(p.x - mouse.x) <= kEndPointSnap && std::abs(p.y - mouse.y) <= kEndPointSnap;
    };
    // The first hit in list order wins, start before end; there is no search for the closest
    // point.
    for (const TSeg& s : glyph) {
        if (!s.drawable())
            continue;
        if (near(s.x1, s.y1))
            return PointD{s.x1, s.y1};
        if (near(s.x2, s.y2))
            return PointD{s.x2, s.y2};
    }
    return std::nullopt;
}

int hoveredLine(const FontStore::Glyph& glyph, const EditorView& view, const PointD& mouse)
{
    int best = -1;
    double bestDistance = kSegmentSnapDistance;
    for (std::size_t i = 0; i < glyph.size(); ++i) {
        const TSeg& s = glyph[i];
        if (s.kind != kLineSeg)
            continue;
        const PointD a = exactPixel(view, {s.x1, s.y1});
        const PointD b = exactPixel(view, {s.x2, s.y2});
        const PointD d{b.x - a.x, b.y - a.y};
        const double length = lengthOf(d);
        if (!(length > 0))
            continue;
        // The cross product of the direction and the mouse offset, divided by the length, is the
        // distance to the infinite line through a and b.
        const double distance = std::abs(d.x * (mouse.y - a.y) - d.y * (mouse.x - a.x)) / length;
        // Strict comparison: of equally close lines the earlier in the list stays.
        if (!(distance < bestDistance))
            continue;
        // Both ends within one segment length of the mouse, which rules out points far beyond an
        // end that lie close to the line's extension.
        if (lengthOf({mouse.x - a.x, mouse.y - a.y}) > length || lengthOf({mouse.x - b.x, mouse.y - b.y}) > length)
            continue;
        best = int(i);
        bestDistance = distance;
    }
    return best;
}

std::optional<PointD> constructionPoint(const TSeg& line, const PointD& p, Construction construction)
{
    const double dx = line.x2 - line.x1;
    const double dy = line.y2 - line.y1;
    double t = 0;
    switch (construction) {
    case Construction::Perpendicular: {
        const double len2 = dx * dx + dy * dy;
        if (!(len2 > 0))
            return std::nullopt;
        // t is the projection of p on the line in units of its length: for the line (0,0)–(2,0)
        // and p = (1, 5), t is 0.5 and the point (1, 0).
        t = ((p.x - line.x1) * dx + (p.y - line.y1) * dy) / len2;
        break;
    }
    case Construction::Vertical:
        if (dx == 0)
            return std::nullopt;
        // Line (0,0)–(2,1) and p.x 1: t = 0.5, the point (1, 0.5).
        t = (p.x - line.x1) / dx;
        break;
    case Construction::Horizontal:
        if (dy == 0)
            return std::nullopt;
        t = (p.y - line.y1) / dy;
        break;
    }
    // Also rejects a NaN t, which fails both comparisons.
    if (!(t >= 0 && t <= 1))
        return std::nullopt;
    PointD out{line.x1 + t * dx, line.y1 + t * dy};
    // The coordinate the construction line fixes is kept exactly.
    if (construction == Construction::Vertical)
        out.x = p.x;
    else if (construction == Construction::Horizontal)
        out.y = p.y;
    return out;
}

AxisSnap axisSnap(const FontStore::Glyph& glyph, const EditorView& view, const PointD& mouse)
{
    // Coordinates that snap to nothing stay the mouse's, in font units.
    AxisSnap out{view.toFont(mouse), std::nullopt, std::nullopt};
    for (const TSeg& s : glyph) {
        if (!s.drawable())
            continue;
        for (const PointD& p : {PointD{s.x1, s.y1}, PointD{s.x2, s.y2}}) {
            const PointD px = view.toPixel(p);
            // Each axis takes only the first matching point; later points never override it.
            if (!out.xFrom && std::abs(px.x - mouse.x) <= kAxisSnap) {
                out.xFrom = p;
                out.point.x = p.x;
            }
            if (!out.yFrom && std::abs(px.y - mouse.y) <= kAxisSnap) {
                out.yFrom = p;
                out.point.y = p.y;
            }
        }
        if (out.xFrom && out.yFrom)
            break;
    }
    return out;
}

PointD perpendicularFoot(const PointD& p, const PointD& a, const PointD& d)
{
    const double len2 = d.x * d.x + d.y * d.y;
    // Also catches a NaN length.
    if (!(len2 > 0))
        return p;
    const double t = ((p.x - a.x) * d.x + (p.y - a.y) * d.y) / len2;
    return {a.x + t * d.x, a.y + t * d.y};
}

PointD onBisector(const PointD& s, const PointD& t, const PointD& p)
{
    const PointD middle{(s.x + t.x) / 2, (s.y + t.y) / 2};
    // The bisector passes through the middle of s–t with the direction of s–t turned by a quarter
    // turn.
    return perpendicularFoot(p, middle, {-(t.y - s.y), t.x - s.x});
}

std::optional<PointD> bisectorMeetsLine(const PointD& a, const PointD& b, const PointD& d, const PointD& j)
{
    const PointD m{(a.x + b.x) / 2, (a.y + b.y) / 2};
    const PointD u{-(b.y - a.y), b.x - a.x}; // along the bisector
    const PointD w{j.x - d.x, j.y - d.y};    // along the line D–J
    // Zero: the bisector and the line D–J are parallel, or one of them has no direction.
    const double det = u.x * w.y - u.y * w.x;
    if (det == 0 || !std::isfinite(det))
        return std::nullopt;
    // m + k·u = d + l·w
    const double k = ((d.x - m.x) * w.y - (d.y - m.y) * w.x) / det;
    return PointD{m.x + k * u.x, m.y + k * u.y};
}

PointD ellipseCentre(const EllipseClicks& c) { return {(c.s.x + c.t.x) / 2, (c.s.y + c.t.y) / 2}; }

PointD ellipsePoint(const EllipseClicks& c, double phi, double radiusScale)
{
    const PointD m = ellipseCentre(c);
    const double a = std::hypot(m.x - c.s.x, m.y - c.s.y) * radiusScale;
    const double b = std::hypot(m.x - c.q.x, m.y - c.q.y) * radiusScale;
    const double theta = std::atan2(m.y - c.s.y, m.x - c.s.x);
    const double st = std::sin(theta);
    const double ct = std::cos(theta);
    // Worked with s (0,0), t (2,0), q (1,1): M (1,0), a = b = 1, θ = 0, so φ = 0 gives s and φ =
    // π/2 gives q.
    return {m.x + st * a * std::sin(phi) - ct * b * std::cos(phi), m.y + ct * a * std::sin(phi) + st * b * std::cos(phi)};
}

std::array<TSeg, 16> ellipseSegments(const EllipseClicks& clicks)
{
    constexpr double step = std::numbers::pi / 8; // 22.5°
    // Each curve starts exactly where the one before ends, the last where
    // the first starts: the ellipse is one closed chain.
    std::array<PointD, 17> ends;
    for (int i = 0; i < 16; ++i)
        ends[std::size_t(i)] = ellipsePoint(clicks, step * i);
    // Copied rather than computed at 2π, so rounding cannot leave a gap where the chain closes.
    ends[16] = ends[0];
    std::array<TSeg, 16> out;
    for (std::size_t i = 0; i < 16; ++i) {
        // The control point lies on the same curve at mid-step, pushed 2% outward from the centre.
        const PointD control = ellipsePoint(clicks, step * (double(i) + 0.5), 1.02);
        out[i] = curveSeg(kBezierSeg, ends[i].x, ends[i].y, ends[i + 1].x, ends[i + 1].y, control.x, control.y);
    }
    return out;
}

PixelRect PixelRect::band(const PointD& corner, const PointD& other)
{
    // Widened on every side, so a node whose pixel lies just outside the dragged rectangle still
    // counts as inside.
    return {std::min(corner.x, other.x) - kBandMargin, std::min(corner.y, other.y) - kBandMargin,
            std::max(corner.x, other.x) + kBandMargin, std::max(corner.y, other.y) + kBandMargin};
}

} // namespace singleline
