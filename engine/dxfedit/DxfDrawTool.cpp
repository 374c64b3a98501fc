/*
 * Turns the clicks and strokes of one drawing tool into entities through DxfWriter, keeping the
 * tool's progress between calls. Point-based tools gather clicks in points_ and write once enough
 * are in. Polyline, spline and freehand tools gather vertices with bulges in poly_ and copy them
 * to the drawing's polyline0 before writing. Each event returns a DxfToolOutcome telling the
 * caller whether something was written, whether the tool ended, or that a text, dimension-text or
 * popup request must be answered through finishText, finishDimension, cancelDialog or menu.
 * preview draws the same geometry as rubber bands for the cursor without changing the drawing.
 */
#include "dxfedit/DxfDrawTool.h"

#include "dxf/DxfDrawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
// Steps per previewed arc, circle or ellipse; a full circle thus has 65 points, its last equal to
// its first.
constexpr int kPreviewArcPoints = 64;

double dist(DxfPoint a, DxfPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }

Tmypoi polyPoint(DxfPoint p)
{
    Tmypoi q;
    q.x = p.x;
    q.y = p.y;
    q.z = p.z;
    return q;
}

DxfPoint at(const Tmypoi& q) { return {q.x, q.y, q.z}; }

std::vector<DxfPoint> circle(double cx, double cy, double r)
{
    std::vector<DxfPoint> out;
    for (int k = 0; k <= kPreviewArcPoints; ++k) {
        const double a = 2 * kPi * k / kPreviewArcPoints;
        out.push_back({cx + r * std::cos(a), cy + r * std::sin(a), 0});
    }
    return out;
}

// end is raised by whole turns until it exceeds start, so the arc always runs counter-clockwise;
// equal angles give a full circle.
std::vector<DxfPoint> arc(double cx, double cy, double r, double start, double end)
{
    while (end <= start)
        end += 2 * kPi;
    std::vector<DxfPoint> out;
    for (int k = 0; k <= kPreviewArcPoints; ++k) {
        const double a = start + (end - start) * k / kPreviewArcPoints;
        out.push_back({cx + r * std::cos(a), cy + r * std::sin(a), 0});
    }
    return out;
}

// The segment from a to b with a DXF bulge.
void bulgeSegment(DxfPoint a, DxfPoint b, double bulge, std::vector<DxfPoint>& out)
{
    const double c = dist(a, b);
    if (bulge == 0 || c == 0) {
        out.push_back(b);
        return;
    }
    const double theta = 4 * std::atan(bulge);
    const double r = c / (2 * std::sin(theta / 2));
    const double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
    const double h = r * std::cos(theta / 2); // centre from the chord's middle
    const double nx = -(b.y - a.y) / c, ny = (b.x - a.x) / c;
    const double cx = mx + nx * h, cy = my + ny * h;
    const double start = std::atan2(a.y - cy, a.x - cx);
    for (int k = 1; k <= kPreviewArcPoints; ++k) {
        const double t = start + theta * k / kPreviewArcPoints;
        out.push_back({cx + std::abs(r) * std::cos(t), cy + std::abs(r) * std::sin(t), 0});
    }
}

std::vector<DxfPoint> ellipse(DxfPoint c, DxfPoint axisEnd, double ratio, double start, double end)
{
    const double mx = axisEnd.x - c.x, my = axisEnd.y - c.y;
    // The second axis is the first turned a quarter turn counter-clockwise and scaled by ratio.
    const double nx = -my * ratio, ny = mx * ratio;
    while (end <= start)
        end += 2 * kPi;
    std::vector<DxfPoint> out;
    for (int k = 0; k <= kPreviewArcPoints; ++k) {
        const double t = start + (end - start) * k / kPreviewArcPoints;
        out.push_back({c.x + mx * std::cos(t) + nx * std::sin(t), c.y + my * std::cos(t) + ny * std::sin(t), 0});
    }
    return out;
}

// The aligned dimension's lines for p1, p2 and the line's position p3.
std::vector<std::vector<DxfPoint>> dimensionLines(DxfPoint p1, DxfPoint p2, DxfPoint p3)
{
    const double len = dist(p1, p2);
    if (!(len > 0))
        return {{p1, p3}};
    const double nx = -(p2.y - p1.y) / len, ny = (p2.x - p1.x) / len;
    const double off = (p3.x - p1.x) * nx + (p3.y - p1.y) * ny;
    const DxfPoint d1{p1.x + nx * off, p1.y + ny * off, 0}, d2{p2.x + nx * off, p2.y + ny * off, 0};
    return {{p1, d1}, {p2, d2}, {d1, d2}};
}

} // namespace

DxfDrawTool::DxfDrawTool(DxfToolKind kind, int arcmode, int corners) : kind_(kind), arcmode_(arcmode), corners_(corners)
{
}

// Kind, arc mode, corner count and the two ellipse parameters survive a reset.
void DxfDrawTool::reset()
{
    points_.clear();
    poly_.clear();
    addmode_ = 0;
    splinemode_ = 0;
    splineshouldclose_ = false;
    stroking_ = false;
    headDrawn_ = false;
}

// A started polyline anchors at its last vertex; otherwise the anchor is the last click, or no
// value before any click.
std::optional<DxfPoint> DxfDrawTool::reference() const
{
    if (!poly_.empty())
        return at(poly_.back());
    if (points_.empty())
        return std::nullopt;
    // Construction lines and rays turn about their base point.
    if (kind_ == DxfToolKind::Line && arcmode_ != 0)
        return points_.front();
    return points_.back();
}

DxfToolOutcome DxfDrawTool::end()
{
    reset();
    DxfToolOutcome o;
    o.ended = true;
    return o;
}

// The drawing is not used; wrote mirrors status.ok.
DxfToolOutcome DxfDrawTool::write(DxfDrawing&, const DxfStatus& status, bool keepGoing)
{
    DxfToolOutcome o;
    o.status = status;
    o.wrote = status.ok;
    if (!keepGoing) {
        reset();
        o.ended = true;
    }
    return o;
}

// Direction of the last polyline segment's chord, or 0 (the +x direction) with fewer than two
// vertices.
double DxfDrawTool::previousDirection() const
{
    if (poly_.size() < 2)
        return 0;
    const Tmypoi& a = poly_[poly_.size() - 2];
    const Tmypoi& b = poly_.back();
    return std::atan2(b.y - a.y, b.x - a.x);
}

// alpha is the turn from the previous direction to the new chord, wrapped into [−π, π]; below
// 0.001 rad the segment is straight. E.g. previous 0 and a chord straight down give alpha π/2 and
// bulge 1, which is stored unflipped and negated when written or previewed.
double DxfDrawTool::arcBulge(double previous, DxfPoint last, DxfPoint p)
{
    double alpha = previous - std::atan2(p.y - last.y, p.x - last.x);
    if (alpha > kPi)
        alpha -= 2 * kPi;
    else if (alpha < -kPi)
        alpha += 2 * kPi;
    return std::abs(alpha) < 0.001 ? 0 : alpha / (kPi / 2);
}

void DxfDrawTool::appendPolylinePoint(DxfPoint p)
{
    // In arc mode the new point sets the bulge of the vertex before it, the one starting the
    // segment that leads to p.
    if (addmode_ == 1 && !poly_.empty())
        poly_.back().bulge = arcBulge(previousDirection(), at(poly_.back()), p);
    poly_.push_back(polyPoint(p));
}

double DxfDrawTool::ellipseParameter(DxfPoint centre, DxfPoint axisEnd, DxfPoint p, const DxfView& view)
{
    // Works in screen coordinates of the given view, so the result depends on the view at click
    // time.
    const double cx = view.toScreenX(centre.x), cy = view.toScreenY(centre.y);
    const double phi = std::atan2(view.toScreenY(axisEnd.y) - cy, view.toScreenX(axisEnd.x) - cx);
    const double dx = view.toScreenX(p.x) - cx, dy = view.toScreenY(p.y) - cy;
    // The offset is turned into the axis frame and rounded to whole pixels; the atan2 angle is
    // negated and wrapped into [0, 2π).
    const double rx = std::round(dx * std::cos(phi) + dy * std::sin(phi));
    const double ry = std::round(-dx * std::sin(phi) + dy * std::cos(phi));
    double t = -double(std::atan2(float(ry), float(rx)));
    if (t < 0)
        t += 2 * kPi;
    return t;
}

DxfPoint DxfDrawTool::centreOfEllipse() const
{
    // Modes 0/1 need two clicks, since the centre is the midpoint of the first two; its z is 0.
    if (arcmode_ == 2 || arcmode_ == 3)
        return points_[0];
    return {(points_[0].x + points_[1].x) / 2, (points_[0].y + points_[1].y) / 2, 0};
}

DxfToolOutcome DxfDrawTool::click(DxfDrawing& d, DxfPoint p, const DxfView& view)
{
    DxfWriter w(d);
    switch (kind_) {
    case DxfToolKind::Polyline:
        // Polyline clicks add vertices only while splinemode_ is 0.
        if (splinemode_ == 0)
            appendPolylinePoint(p);
        return {};
    case DxfToolKind::Spline:
        // Every click adds a fit point, the two after Done or Close included. The first of those
        // moves splinemode_ to 2 and the second writes the spline.
        poly_.push_back(polyPoint(p));
        if (splinemode_ == 1) {
            splinemode_ = 2;
            return {};
        }
        if (splinemode_ == 2)
            return writeSpline(d);
        return {};
    case DxfToolKind::Freehand:
        return {};
    case DxfToolKind::Point:
        // Each click writes one point and the tool stays active.
        return write(d, w.AddPoint(p), true);
    case DxfToolKind::Text:
        // The point waits for finishText; cancelDialog drops it.
        points_ = {p};
        return {{}, false, false, DxfToolOutcome::Ask::Text};
    default:
        break;
    }
    points_.push_back(p);
    const std::size_t n = points_.size();
    const DxfPoint p1 = points_[0];
    switch (kind_) {
    case DxfToolKind::Line:
    case DxfToolKind::Arrow: {
        if (n < 2)
            return {};
        const DxfPoint from = points_[n - 2];
        DxfStatus status;
        // Only the first segment of an arrow chain gets a head, and only if that write succeeds;
        // later segments are plain lines.
        if (kind_ == DxfToolKind::Arrow && !headDrawn_) {
            status = w.AddArrow(from, p);
            headDrawn_ = status.ok;
        } else {
            // Construction lines and rays run from the first click, which stays in points_ after
            // each write.
            status = w.AddLine(arcmode_ == 0 || kind_ == DxfToolKind::Arrow ? from : p1, p,
                               kind_ == DxfToolKind::Arrow ? 0 : arcmode_);
        }
        // A line chain goes on from its last point; construction lines and
        // rays keep their base.
        if (kind_ == DxfToolKind::Line && arcmode_ != 0)
            points_.resize(1);
        else
            points_ = {p};
        return write(d, status, true);
    }
    case DxfToolKind::Rectangle: {
        if (n < 2)
            return {};
        // p1 and p are opposite corners; the two corners built from them get z 0.
        d.polyline0 = {polyPoint(p1), polyPoint({p.x, p1.y, 0}), polyPoint(p), polyPoint({p1.x, p.y, 0})};
        return write(d, w.AddPolyLine(true));
    }
    case DxfToolKind::Circle:
        if (arcmode_ == 1) {
            if (n < 3)
                return {};
            // In three-point mode a collinear pick fails without a message, and the tool ends.
            return write(d, w.AddCircleDurch3Punkte(points_[0], points_[1], points_[2]));
        }
        if (n < 2)
            return {};
        return write(d, w.AddCircle(p1, p, arcmode_));
    case DxfToolKind::Polygon:
        if (n < 2)
            return {};
        return write(d, w.AddPolyGon(p1, p, corners_));
    case DxfToolKind::Arc:
        if (n < 3)
            return {};
        return write(d, w.AddArc(points_[0], points_[1], points_[2], arcmode_));
    case DxfToolKind::Ellipse: {
        const bool partial = arcmode_ == 1 || arcmode_ == 3;
        // The fourth and fifth clicks set the start and end parameters. A full ellipse is written
        // after three clicks, a partial one after five.
        if (n == 4)
            ellipsewinkel1_ = ellipseParameter(centreOfEllipse(), points_[1], p, view);
        if (n == 5)
            ellipsewinkel2_ = ellipseParameter(centreOfEllipse(), points_[1], p, view);
        if (n < (partial ? 5u : 3u))
            return {};
        return write(d, w.AddEllipse(points_[0], points_[1], points_[2], arcmode_, ellipsewinkel1_, ellipsewinkel2_));
    }
    case DxfToolKind::Solid:
        if (n < 4)
            return {};
        return write(d, w.AddSolid(points_[0], points_[1], points_[2], points_[3]));
    case DxfToolKind::Dimension:
        if (n < 3)
            return {};
        // The three points stay for finishDimension; dimensionProposal offers the text.
        return {{}, false, false, DxfToolOutcome::Ask::DimensionText};
    default:
        return {};
    }
}

QString DxfDrawTool::dimensionProposal() const
{
    // Empty until two points exist.
    return points_.size() >= 2 ? DxfWriter::dimensionText(points_[0], points_[1]) : QString();
}

DxfToolOutcome DxfDrawTool::finishText(DxfDrawing& d, const QStringList& lines, double height, const QString& angle)
{
    if (points_.empty())
        return end();
    const DxfPoint p = points_[0];
    // The point is cleared before writing, so a failed write does not leave it for a later
    // finishText.
    points_.clear();
    DxfToolOutcome o = write(d, DxfWriter(d).AddText(p, lines, height, angle));
    return o;
}

DxfToolOutcome DxfDrawTool::finishDimension(DxfDrawing& d, const QStringList& lines, double height, QSizeF textSize)
{
    // Without all three points nothing is written and the tool ends.
    if (points_.size() < 3)
        return end();
    return write(d, DxfWriter(d).AddDimension(points_[0], points_[1], points_[2], lines, height, textSize));
}

DxfToolOutcome DxfDrawTool::cancelDialog()
{
    // The text tool waits for its next click; a dimension is dropped.
    if (kind_ == DxfToolKind::Text) {
        points_.clear();
        return {};
    }
    return end();
}

DxfToolOutcome DxfDrawTool::writePolyline(DxfDrawing& d, bool closed)
{
    if (poly_.size() < 2)
        return end();
    // The writer reads from the drawing's polyline0, so the vertices are copied there first.
    d.polyline0 = poly_;
    return write(d, DxfWriter(d).AddPolyLine(closed));
}

DxfToolOutcome DxfDrawTool::writeSpline(DxfDrawing& d)
{
    if (poly_.size() < 2)
        return end();
    d.polyline0 = poly_;
    return write(d, DxfWriter(d).AddSPLINE(splineshouldclose_));
}

DxfToolOutcome DxfDrawTool::rightClick(DxfDrawing& d)
{
    switch (kind_) {
    case DxfToolKind::Polyline:
    case DxfToolKind::Spline:
        // A running polyline or spline, before its end handles, asks for the popup.
        if (running() && splinemode_ == 0)
            return {{}, false, false, DxfToolOutcome::Ask::Popup};
        return end();
    case DxfToolKind::Solid:
        // Three corners give a triangle, the last corner repeated.
        if (points_.size() == 3)
            return write(d, DxfWriter(d).AddSolid(points_[0], points_[1], points_[2], points_[2]));
        return end();
    default:
        return end();
    }
}

DxfToolOutcome DxfDrawTool::escape(DxfDrawing& d)
{
    // Escape keeps an open polyline or spline of at least two points; a spline keeps the close
    // flag set by the menu.
    if (kind_ == DxfToolKind::Polyline && poly_.size() >= 2)
        return writePolyline(d, false);
    if (kind_ == DxfToolKind::Spline && poly_.size() >= 2)
        return writeSpline(d);
    return end();
}

DxfToolOutcome DxfDrawTool::menu(DxfDrawing& d, DxfPolylineMenu entry)
{
    const bool spline = kind_ == DxfToolKind::Spline;
    switch (entry) {
    case DxfPolylineMenu::Done:
    case DxfPolylineMenu::Close:
        if (!spline)
            return writePolyline(d, entry == DxfPolylineMenu::Close);
        if (poly_.size() < 2)
            return end();
        if (entry == DxfPolylineMenu::Close) {
            // Close repeats the first point, and AddSPLINE then skips its own appending, since the
            // last point now equals the first.
            poly_.push_back(poly_.front());
            splineshouldclose_ = true;
        }
        // Two more clicks give the end handles.
        splinemode_ = 1;
        return {};
    case DxfPolylineMenu::ArcSegments:
    case DxfPolylineMenu::LineSegments:
        // Switching modes clears the last vertex's bulge, so the next click sets it afresh.
        addmode_ = entry == DxfPolylineMenu::ArcSegments ? 1 : 0;
        if (!poly_.empty())
            poly_.back().bulge = 0;
        return {};
    }
    return {};
}

void DxfDrawTool::strokeStart(DxfPoint p)
{
    poly_ = {polyPoint(p)};
    stroking_ = true;
}

void DxfDrawTool::strokeMove(DxfPoint p)
{
    // Moves before strokeStart, or after strokeEnd, are ignored.
    if (stroking_)
        poly_.push_back(polyPoint(p));
}

DxfToolOutcome DxfDrawTool::strokeEnd(DxfDrawing& d)
{
    stroking_ = false;
    DxfToolOutcome o;
    // A stroke of a single point writes nothing and returns an empty outcome; the tool stays
    // active either way.
    if (poly_.size() >= 2) {
        d.polyline0 = poly_;
        o = write(d, DxfWriter(d).AddPolyLine(false), true);
    }
    poly_.clear();
    return o;
}

std::vector<std::vector<DxfPoint>> DxfDrawTool::preview(DxfPoint c, const DxfView& view) const
{
    std::vector<std::vector<DxfPoint>> out;
    if (kind_ == DxfToolKind::Polyline || kind_ == DxfToolKind::Spline || kind_ == DxfToolKind::Freehand) {
        if (poly_.empty())
            return out;
        std::vector<DxfPoint> line{at(poly_.front())};
        for (std::size_t k = 1; k < poly_.size(); ++k)
            bulgeSegment(at(poly_[k - 1]), at(poly_[k]), -poly_[k - 1].bulge, line);
        if (kind_ != DxfToolKind::Freehand) {
            // In arc mode the rubber segment takes the bulge a click at c would get.
            const double b = addmode_ == 1 && kind_ == DxfToolKind::Polyline
                                 ? arcBulge(previousDirection(), at(poly_.back()), c)
                                 : 0;
            bulgeSegment(at(poly_.back()), c, -b, line);
        }
        out.push_back(std::move(line));
        return out;
    }
    if (points_.empty())
        return out;
    const DxfPoint p1 = points_[0];
    const std::size_t n = points_.size();
    switch (kind_) {
    case DxfToolKind::Rectangle:
        out.push_back({p1, {c.x, p1.y, 0}, c, {p1.x, c.y, 0}, p1});
        break;
    case DxfToolKind::Circle:
        if (arcmode_ == 1) {
            if (n == 1) {
                out.push_back({p1, c});
            } else {
                const ArcThroughPoints a = ArcDurch3Punkte(p1.x, p1.y, points_[1].x, points_[1].y, c.x, c.y);
                if (a.ok)
                    out.push_back(circle(a.cx, a.cy, a.radius));
            }
        } else if (arcmode_ == 3) {
            out.push_back(circle((p1.x + c.x) / 2, (p1.y + c.y) / 2, dist(p1, c) / 2));
        } else {
            out.push_back(circle(p1.x, p1.y, arcmode_ == 2 ? dist(p1, c) / 2 : dist(p1, c)));
        }
        break;
    case DxfToolKind::Polygon: {
        // The same clamping and vertex order as DxfWriter::AddPolyGon.
        const int k = std::clamp(corners_, 3, 1000);
        const double r = dist(p1, c), theta = std::atan2(c.y - p1.y, c.x - p1.x);
        std::vector<DxfPoint> poly;
        for (int i = 0; i <= k; ++i) {
            const double a = -theta + 2 * kPi * i / k;
            poly.push_back({p1.x + r * std::sin(a), p1.y + r * std::cos(a), 0});
        }
        out.push_back(std::move(poly));
        break;
    }
    case DxfToolKind::Arc:
        if (n == 1) {
            out.push_back({p1, c});
        } else if (arcmode_ == 1) {
            const double r = dist(p1, points_[1]);
            out.push_back(arc(p1.x, p1.y, r, std::atan2(points_[1].y - p1.y, points_[1].x - p1.x),
                              std::atan2(c.y - p1.y, c.x - p1.x)));
        } else {
            const DxfPoint p2 = points_[1];
            const ArcThroughPoints a = arcmode_ == 3 ? ArcDurch3Punkte(p1.x, p1.y, c.x, c.y, p2.x, p2.y)
                                                     : ArcDurch3Punkte(p1.x, p1.y, p2.x, p2.y, c.x, c.y);
            if (a.ok)
                out.push_back(arc(a.cx, a.cy, a.radius, a.startAngle, a.endAngle));
        }
        break;
    case DxfToolKind::Ellipse: {
        if (n == 1) {
            out.push_back({p1, c});
            break;
        }
        const DxfPoint centre = centreOfEllipse();
        const double major = dist(centre, points_[1]);
        // With two clicks the cursor sets the ratio; after that the third click does.
        const double ratio = n == 2 ? (major > 0 ? dist(centre, c) / major : 1) : (major > 0 ? dist(centre, points_[2]) / major : 1);
        double start = 0, stop = 2 * kPi;
        // With three clicks the cursor sets the start; after the fourth the cursor sets the end.
        if (n >= 3)
            start = ellipseParameter(centre, points_[1], n == 3 ? c : points_[3], view);
        if (n == 4)
            stop = ellipseParameter(centre, points_[1], c, view);
        // Just under a full turn from start, so arc-style wrapping in ellipse() keeps the whole
        // ellipse.
        if (n == 3)
            stop = start + 2 * kPi - 1e-9;
        out.push_back(ellipse(centre, points_[1], ratio, n >= 3 ? start : 0, n >= 3 ? stop : 2 * kPi));
        break;
    }
    case DxfToolKind::Solid: {
        // The corners so far plus the cursor, closed back to the first corner.
        std::vector<DxfPoint> poly(points_.begin(), points_.end());
        poly.push_back(c);
        poly.push_back(p1);
        out.push_back(std::move(poly));
        break;
    }
    case DxfToolKind::Dimension:
        if (n == 1)
            out.push_back({p1, c});
        else
            out = dimensionLines(p1, points_[1], c);
        break;
    default: { // lines and arrows: the rubber line from the last point
        const std::optional<DxfPoint> from = reference();
        if (from)
            out.push_back({*from, c});
        break;
    }
    }
    return out;
}
