/*
 * Builds the group-code and value lines of one new DXF entity and passes them to the drawing's
 * InsertCode. Entity writes the common head on construction, collects the entity's groups, and
 * records whether every number was finite. insert either submits those lines or, on refusal, winds
 * the handle counter back to where Entity found it. Each Add method turns clicked points into an
 * entity's geometry and picks the old-release or new form by isOld. AddArrow and AddDimension set
 * joinGroup_ so that later pieces join the first piece's undo group without a re-read; they undo
 * back to the recorded depth on failure and call processdxf once at the end.
 */
#include "dxf/DxfWriter.h"

#include "dxf/DxfDrawing.h"
#include "dxf/DxfNumbers.h"
#include "dxf/DxfSpline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kRadToDeg = 180.0 / kPi;
// MTEXT content longer than this many characters is cut into group 3 chunks of this length, with
// the remainder written last as group 1.
constexpr int kTextChunk = 250;
// Arrowhead length along the line, and half the width of its base, in drawing units; both stay the
// same whatever the line's length.
constexpr double kArrowLength = 0.17;
constexpr double kArrowHalfWidth = 0.034;

// Planar distance: z takes no part in it.
double dist(DxfPoint a, DxfPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Raises both angles by whole turns until neither is negative.
void raiseAngles(double& a, double& b)
{
    const double lowest = std::min(a, b);
    if (lowest < 0) {
        // Both angles get the same number of turns, so the sweep between them is kept; e.g. a =
        // −30, b = 45 gives turns = 1, a = 330, b = 405, and b may end above 360.
        const double turns = std::ceil(-lowest / 360.0);
        a += turns * 360.0;
        b += turns * 360.0;
    }
}

} // namespace

ArcThroughPoints ArcDurch3Punkte(double x1, double y1, double x2, double y2, double x3, double y3)
{
    ArcThroughPoints a;
    // g is the determinant of the three points, twice the signed area of their triangle; it is
    // zero when they are collinear.
    const double g = x1 * y2 + x2 * y3 + x3 * y1 - x1 * y3 - x2 * y1 - x3 * y2;
    // The negated comparison also rejects a NaN g, and returns the all-zero result with ok false.
    if (!(std::abs(g) > 1e-8))
        return a;
    const double s1 = x1 * x1 + y1 * y1, s2 = x2 * x2 + y2 * y2, s3 = x3 * x3 + y3 * y3;
    const double d = 2 * g;
    // Circumcentre from the squared distances to the origin; e.g. (1,0), (0,1), (−1,0) give g = 2,
    // d = 4, all s = 1, so cx = (1 + 0 − 1)/4 = 0, cy = (−1 + 2 − 1)/4 = 0, and the radius is 1.
    a.cx = (s1 * (y2 - y3) + s2 * (y3 - y1) + s3 * (y1 - y2)) / d;
    a.cy = (s1 * (x3 - x2) + s2 * (x1 - x3) + s3 * (x2 - x1)) / d;
    a.radius = std::hypot(x1 - a.cx, y1 - a.cy);
    const double a1 = std::atan2(y1 - a.cy, x1 - a.cx);
    const double a3 = std::atan2(y3 - a.cy, x3 - a.cx);
    // With θ the direction from p1 to p2, the test below is cos θ·(y3 − y1) − sin θ·(x3 − x1), the
    // cross product of that direction with p3 − p1. It is positive when p3 lies to the left of
    // p1→p2. For the points in the example above it is 0.707·2 > 0, so that arc runs
    // counter-clockwise.
    const double h = -std::atan2(y2 - y1, x2 - x1);
    const bool clockwise = std::sin(h) * (x3 - x1) + std::cos(h) * (y3 - y1) <= 0;
    // For a clockwise pass the two end angles swap, so the stored arc still runs counter-clockwise
    // from startAngle to endAngle.
    if (clockwise) {
        a.startAngle = a3;
        a.endAngle = a1;
    } else {
        a.startAngle = a1;
        a.endAngle = a3;
    }
    // The bulge follows the arc actually swept, which may be more than a
    // half circle.
    double sweep = a.endAngle - a.startAngle;
    // Brings the sweep into (0, 2π]; equal end angles count as a full turn.
    while (sweep <= 0)
        sweep += 2 * kPi;
    // The bulge is tan(sweep/4). In the example the sweep is π, so b = tan(π/4) = 1, and the
    // clockwise case only flips its sign.
    const double b = std::tan(sweep / 4);
    a.bulge = clockwise ? -b : b;
    // A g just above the threshold can still push the centre or radius to infinity, so finiteness
    // decides ok.
    a.ok = std::isfinite(a.cx) && std::isfinite(a.cy) && std::isfinite(a.radius);
    if (!a.ok)
        a = ArcThroughPoints();
    return a;
}

// The lines of one new entity: the common head on construction, then its
// groups; remembers whether every number was finite.
class DxfWriter::Entity {
public:
    // Writes group 0, then 66 when vertices follow, then the AcDbEntity marker for new releases,
    // then the layout owner, the paper-space flag and the layer, and last the entity's own
    // subclass marker. The handle counter is remembered first so that restoreHandles can give back
    // every handle this entity takes.
    Entity(DxfDrawing& d, const char* type, const char* subclass, bool afterType66 = false) : d_(d)
    {
        const DxfIndex& ix = d.index();
        const bool old = d.isOld();
        maxhandleBefore_ = d.maxhandle();
        add("  0", type);
        if (afterType66)
            add(" 66", "1");
        if (!old)
            add("100", "AcDbEntity");
        const int tab = d.tab;
        // The owner handle (330) is written only when the current tab indexes an existing layout.
        if (!ix.layouts.empty() && tab >= 0 && tab < int(ix.layouts.size())) {
            const qint64 layhan = ix.layouts[std::size_t(tab)].layhan;
            add("330", dxfHandle(layhan));
            // On a tab other than the first, a block owned by that layout, other than *Paper_Space
            // and with a known line, is where the entity is inserted. Without such a block,
            // position stays −1.
            if (tab > 0) {
                for (const tblock& b : ix.blocks) {
                    if (b.hand == layhan) {
                        if (b.blockname.compare(QLatin1String("*Paper_Space"), Qt::CaseInsensitive) != 0 &&
                            b.linetoinsert >= 0)
                            position = b.linetoinsert;
                        break;
                    }
                }
            }
        }
        // Group 67 is set for every tab but 0, negative ones included.
        if (tab != 0)
            add(" 67", "1");
        // The first layer of the index is used, or "0" when there are no layers or that name is
        // empty; polyline reuses this value for its VERTEX and SEQEND lines.
        layer = ix.layers.empty() || ix.layers.front().rawname.isEmpty() ? QByteArray("0") : ix.layers.front().rawname;
        add("  8", layer);
        // TEXT and the old POLYLINE pass no subclass, so they get no second marker.
        if (!old && subclass)
            add("100", subclass);
    }

    // Each group takes two consecutive entries in lines, the code first; the code strings carry
    // their own padding.
    void add(const char* code, const QByteArray& value)
    {
        lines.append(QByteArray(code));
        lines.append(value);
    }
    // A non-finite value is still written, but it clears finite, and insert then refuses the whole
    // entity.
    void real(const char* code, double v)
    {
        if (!std::isfinite(v))
            finite = false;
        add(code, dxfReal(v));
    }
    void integer(const char* code, int v) { add(code, QByteArray::number(v)); }
    // Each call takes a fresh handle from the drawing and so raises its maxhandle; an entity may
    // take several, as old polylines do.
    void handle() { add("  5", dxfHandle(d_.allocateHandle())); }
    void point(const char* cx, const char* cy, const char* cz, const DxfPoint& p)
    {
        real(cx, p.x);
        real(cy, p.y);
        real(cz, p.z);
    }
    // Winds maxhandle back to its value at construction, returning every handle this entity
    // allocated.
    void restoreHandles() { d_.setMaxhandle(maxhandleBefore_); }

    // Alternating code and value lines, in the order written.
    QList<QByteArray> lines;
    QByteArray layer;
    // Line to insert at, passed on to InsertCode; −1 unless the constructor found a block of the
    // current layout.
    int position = -1;
    bool finite = true;

private:
    DxfDrawing& d_;
    qint64 maxhandleBefore_ = 0;
};

// A non-finite entity is refused before InsertCode, so the drawing is untouched. In both refusal
// paths the handles go back, and nothing else needs restoring.
DxfStatus DxfWriter::insert(Entity& e, bool reread, bool join)
{
    if (!e.finite) {
        e.restoreHandles();
        return DxfStatus::failure(dxftexts::kInvalidCoordinates);
    }
    // The entity joins the previous undo group when the caller asks for it or when a compound
    // writer has set joinGroup_.
    const DxfStatus status = d_.InsertCode(e.lines, e.position, reread, join || joinGroup_);
    if (!status.ok)
        e.restoreHandles();
    return status;
}

// Old releases are refused before the Entity is built, so no handle is taken.
DxfStatus DxfWriter::AddLine(DxfPoint p1, DxfPoint p2, int arcmode)
{
    if (arcmode == 1 && d_.isOld())
        return DxfStatus::failure(dxftexts::kNoXlines);
    if (arcmode == 2 && d_.isOld())
        return DxfStatus::failure(dxftexts::kNoRays);
    const char* type = arcmode == 1 ? "XLINE" : arcmode == 2 ? "RAY" : "LINE";
    const char* subclass = arcmode == 1 ? "AcDbXline" : arcmode == 2 ? "AcDbRay" : "AcDbLine";
    Entity e(d_, type, subclass);
    e.handle();
    e.point("  10", "  20", "  30", p1);
    // XLINE and RAY store the direction in group 11, not a second point; e.g. p1 (1,1,0) and p2
    // (4,5,0) give (3,4,0).
    if (arcmode == 1 || arcmode == 2)
        e.point("  11", "  21", "  31", {p2.x - p1.x, p2.y - p1.y, p2.z - p1.z});
    else
        e.point("  11", "  21", "  31", p2);
    // Inside a compound writer the re-read is skipped; the compound writer re-reads once when all
    // its pieces are in.
    return insert(e, !joinGroup_);
}

DxfStatus DxfWriter::AddSolid(DxfPoint p1, DxfPoint p2, DxfPoint p3, DxfPoint p4)
{
    // The corners are written in the order given; AddArrowToLine repeats its last corner to make a
    // triangle.
    Entity e(d_, "SOLID", "AcDbTrace");
    e.handle();
    e.point("  10", "  20", "  30", p1);
    e.point("  11", "  21", "  31", p2);
    e.point("  12", "  22", "  32", p3);
    e.point("  13", "  23", "  33", p4);
    return insert(e, !joinGroup_);
}

DxfStatus DxfWriter::AddPoint(DxfPoint p)
{
    Entity e(d_, "POINT", "AcDbPoint");
    e.handle();
    e.point("  10", "  20", "  30", p);
    // Unlike lines, solids and text, the point re-reads even while joinGroup_ is set.
    return insert(e, true);
}

DxfStatus DxfWriter::AddCircle(DxfPoint p1, DxfPoint p2, int arcmode)
{
    Entity e(d_, "CIRCLE", "AcDbCircle");
    e.handle();
    // For p1 (0,0) and p2 (4,0): mode 0 gives radius 4 about (0,0), mode 2 radius 2 about (0,0),
    // and mode 3 radius 2 about (2,0).
    const double r = dist(p1, p2);
    if (arcmode == 3) {
        e.point("  10", "  20", "  30", {(p1.x + p2.x) / 2, (p1.y + p2.y) / 2, (p1.z + p2.z) / 2});
        e.real("  40", r / 2);
    } else {
        e.point("  10", "  20", "  30", p1);
        e.real("  40", arcmode == 2 ? r / 2 : r);
    }
    return insert(e, true);
}

DxfStatus DxfWriter::AddCircleDurch3Punkte(DxfPoint p1, DxfPoint p2, DxfPoint p3)
{
    const ArcThroughPoints a = ArcDurch3Punkte(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y);
    // Collinear points fail with no message, and no handle is taken.
    if (!a.ok)
        return DxfStatus::failure();
    Entity e(d_, "CIRCLE", "AcDbCircle");
    e.handle();
    e.real("  10", a.cx);
    e.real("  20", a.cy);
    // z is written as 0; the clicked points' z values are dropped.
    e.add("  30", "0");
    e.real("  40", a.radius);
    return insert(e, true);
}

DxfStatus DxfWriter::arcEntity(double cx, double cy, double r, double startDeg, double endDeg, bool reread)
{
    Entity e(d_, "ARC", "AcDbCircle");
    // Angles are raised only when both are finite; a NaN or infinity reaches real() unchanged and
    // makes insert refuse the arc.
    if (std::isfinite(startDeg) && std::isfinite(endDeg))
        raiseAngles(startDeg, endDeg);
    e.handle();
    e.real("  10", cx);
    e.real("  20", cy);
    e.add("  30", "0");
    e.real("  40", r);
    // New releases get a second subclass marker between the radius and the angles.
    if (!d_.isOld())
        e.add("100", "AcDbArc");
    e.real("  50", startDeg);
    e.real("  51", endDeg);
    return insert(e, reread);
}

DxfStatus DxfWriter::AddArc(DxfPoint p1, DxfPoint p2, DxfPoint p3, int arcmode)
{
    if (arcmode == 1) {
        const double r = dist(p1, p2);
        // Angles from atan2 lie in (−180, 180] and are raised by arcEntity; e.g. −90 and 90 become
        // 270 and 450.
        const double start = std::atan2(p2.y - p1.y, p2.x - p1.x) * kRadToDeg;
        const double end = std::atan2(p3.y - p1.y, p3.x - p1.x) * kRadToDeg;
        return arcEntity(p1.x, p1.y, r, start, end, true);
    }
    // Mode 3 swaps p2 and p3, so p3 becomes the middle point and p2 the end.
    const ArcThroughPoints a = arcmode == 3 ? ArcDurch3Punkte(p1.x, p1.y, p3.x, p3.y, p2.x, p2.y)
                                            : ArcDurch3Punkte(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y);
    if (!a.ok)
        return DxfStatus::failure();
    // The angles of ArcThroughPoints already run counter-clockwise, so a clockwise pick comes out
    // as the same arc traced from the other end.
    return arcEntity(a.cx, a.cy, a.radius, a.startAngle * kRadToDeg, a.endAngle * kRadToDeg, true);
}

DxfStatus DxfWriter::AddArcLettrax(double cx, double cy, double radius, double startAngle, double endAngle)
{
    // Takes radians and converts them; unlike AddArc it does not re-read.
    return arcEntity(cx, cy, radius, startAngle * kRadToDeg, endAngle * kRadToDeg, false);
}

DxfStatus DxfWriter::AddEllipse(DxfPoint p1, DxfPoint p2, DxfPoint p3, int arcmode, double ellipsewinkel1,
                                double ellipsewinkel2)
{
    if (d_.isOld())
        return DxfStatus::failure(dxftexts::kNoEllipses);
    const bool centreMode = arcmode == 2 || arcmode == 3;
    // In modes 0/1, p1 and p2 are axis ends, so the centre is their midpoint and p2 − c is half
    // that axis.
    const DxfPoint c = centreMode ? p1 : DxfPoint{(p1.x + p2.x) / 2, (p1.y + p2.y) / 2, (p1.z + p2.z) / 2};
    double mx = p2.x - c.x, my = p2.y - c.y;
    const double mz = p2.z - c.z;
    const double major = std::hypot(mx, my);
    // A zero-length axis gives ratio 1 rather than a division by zero.
    double ratio = major > 0 ? dist(c, p3) / major : 1;
    if (!std::isfinite(ratio))
        ratio = 1;
    double w1 = ellipsewinkel1, w2 = ellipsewinkel2;
    // E.g. c (0,0), p2 (2,0), p3 (0,4): major 2 and ratio 2, so the axis turns 90°
    // counter-clockwise to (0,4) and the ratio becomes 0.5; mz keeps the original axis's z.
    if (ratio > 1) {
        // The ratio of a DXF ellipse is at most 1: the other axis becomes
        // the major one, and the parameters turn with it.
        const double longer = major * ratio;
        const double nx = -my / major * longer, ny = mx / major * longer;
        mx = nx;
        my = ny;
        ratio = 1 / ratio;
        // Moves a parameter back by a quarter turn into [0, 2π); e.g. 0 becomes 3π/2.
        auto turn = [](double a) {
            a = std::fmod(a - kPi / 2, 2 * kPi);
            return a < 0 ? a + 2 * kPi : a;
        };
        w1 = turn(w1);
        w2 = turn(w2);
    }
    Entity e(d_, "ELLIPSE", "AcDbEllipse");
    e.handle();
    e.point("  10", "  20", "  30", c);
    e.point("  11", "  21", "  31", {mx, my, mz});
    e.real("  40", ratio);
    // A full ellipse omits groups 41 and 42.
    if (arcmode == 1 || arcmode == 3) {
        e.real("  41", w1);
        e.real("  42", w2);
    }
    return insert(e, true);
}

DxfStatus DxfWriter::AddText(DxfPoint p, const QStringList& lines, double height, const QString& angle)
{
    double rotation = 0;
    const QByteArray angleText = angle.trimmed().toUtf8();
    // Text that does not parse as a number gives rotation 0.
    if (!dxfParseReal(angleText, rotation))
        rotation = 0;
    const bool old = d_.isOld();
    Entity e(d_, old ? "TEXT" : "MTEXT", old ? nullptr : "AcDbMText");
    e.handle();
    e.point("  10", "  20", "  30", p);
    e.real("  40", height);
    e.real("  50", rotation);
    DxfStatus warning;
    if (old) {
        // lines.value(0) yields an empty string for an empty list, so TEXT then has empty content.
        e.add("  1", d_.codec().encode(lines.value(0)));
        if (lines.size() > 1)
            warning = DxfStatus::warning(dxftexts::kNoMultilineText);
    } else {
        // The lines are joined with \P, the MTEXT paragraph break.
        QString text = lines.join(QStringLiteral("\\P"));
        // E.g. 600 characters become two group 3 lines of 250 and a group 1 line of 100.
        while (text.size() > kTextChunk) {
            qsizetype n = kTextChunk;
            // If the chunk would end on a high surrogate, it stops one unit earlier, so a
            // surrogate pair is never split across two groups.
            if (text[n - 1].isHighSurrogate())
                --n;
            e.add("  3", d_.codec().encode(QStringView(text).left(n)));
            text.remove(0, n);
        }
        e.add("  1", d_.codec().encode(text));
    }
    const DxfStatus status = insert(e, !joinGroup_);
    // The multi-line warning is reported only when the insert succeeds; otherwise the insert's
    // failure is.
    return status.ok ? warning : status;
}

DxfStatus DxfWriter::polyline(bool closed, bool reread)
{
    // The points come from the drawing's polyline0, which callers fill first.
    const std::vector<Tmypoi>& pts = d_.polyline0;
    if (pts.size() < 2)
        return DxfStatus::failure();
    if (!d_.isOld()) {
        Entity e(d_, "LWPOLYLINE", "AcDbPolyline");
        // The vertex count (90) and the closed flag (70) come before the handle, in the order
        // written here.
        e.integer(" 90", int(pts.size()));
        if (closed)
            e.add(" 70", "1");
        e.handle();
        for (const Tmypoi& q : pts) {
            e.point("  10", "  20", "  30", {q.x, q.y, q.z});
            // Stored bulges are written with their sign flipped; zero bulges are left out.
            if (q.bulge != 0)
                e.real("  42", -q.bulge);
        }
        return insert(e, reread);
    }
    // Old releases get a POLYLINE carrying the 66 flag, then one VERTEX entity per point, each
    // with the layer and its own handle, and a closing SEQEND. All of these sit in one Entity, so
    // they are inserted, or refused, together.
    Entity e(d_, "POLYLINE", nullptr, true);
    if (closed)
        e.add(" 70", "1");
    e.handle();
    for (const Tmypoi& q : pts) {
        e.add("  0", "VERTEX");
        e.add("  8", e.layer);
        e.handle();
        e.point("  10", "  20", "  30", {q.x, q.y, q.z});
        if (q.bulge != 0)
            e.real("  42", -q.bulge);
    }
    e.add("  0", "SEQEND");
    e.add("  8", e.layer);
    e.handle();
    return insert(e, reread);
}

DxfStatus DxfWriter::AddPolyLine(bool closed) { return polyline(closed, true); }

DxfStatus DxfWriter::AddPolyLineLettrax(bool closed) { return polyline(closed, false); }

DxfStatus DxfWriter::AddSPLINE(bool closed)
{
    if (d_.isOld())
        return DxfStatus::failure(dxftexts::kNoSplines);
    std::vector<DxfVec> fit;
    for (const Tmypoi& q : d_.polyline0)
        fit.push_back({q.x, q.y, q.z});
    if (fit.size() < 2)
        return DxfStatus::failure();
    std::vector<bool> fixed(fit.size(), false);
    std::vector<DxfVec> control;
    if (closed) {
        const DxfVec first = fit.front();
        // The comparison is exact; a closing point that is only nearly equal to the first still
        // gets the first point appended.
        if (fit.back().x != first.x || fit.back().y != first.y || fit.back().z != first.z)
            fit.push_back(first);
    }
    const std::size_t n = fit.size();
    // n counts the appended closing point, so fit[n − 2] is the last point before it.
    if (closed && n >= 4) {
        // Tangent points on both sides of the closing point, along the
        // closing chord, so the curve closes smoothly.
        const DxfVec last = fit[n - 2];
        const DxfVec first = fit[0];
        const double len = std::hypot(first.x - last.x, first.y - last.y);
        const double ux = len > 0 ? (first.x - last.x) / len : 0;
        const double uy = len > 0 ? (first.y - last.y) / len : 0;
        std::vector<DxfVec> start = fit;
        // Both points lie half the closing chord away from the first point, along that chord. E.g.
        // first (0,0) and last (−2,0) give (1,0) and (−1,0), which are marked fixed for
        // fitSplineControlPoints.
        start[1] = {first.x + ux * len / 2, first.y + uy * len / 2, first.z};
        start[n - 2] = {first.x - ux * len / 2, first.y - uy * len / 2, first.z};
        fixed[1] = fixed[n - 2] = true;
        control = fitSplineControlPoints(fit, start, fixed);
    } else {
        control = fitSplineControlPoints(fit);
    }
    const int degree = usableDegree(3, int(n));
    const std::vector<double> knots = clampedUniformKnots(int(n), degree);
    Entity e(d_, "SPLINE", "AcDbSpline");
    // Group 72 gets the knot count and 73 the fit-point count n.
    e.integer(" 72", int(knots.size()));
    e.integer(" 73", int(n));
    if (closed)
        e.add(" 70", "1");
    e.integer(" 71", degree);
    e.handle();
    for (double k : knots)
        e.real("  40", k);
    for (const DxfVec& c : control)
        e.point("  10", "  20", "  30", {c.x, c.y, c.z});
    return insert(e, true);
}

DxfStatus DxfWriter::AddBezierCurve(bool closed)
{
    if (d_.isOld())
        return DxfStatus::failure(dxftexts::kNoSplines);
    const std::vector<Tmypoi>& pts = d_.polyline0;
    if (pts.size() < 4)
        return DxfStatus::failure();
    Entity e(d_, "SPLINE", "AcDbSpline");
    // One cubic segment: 8 knots clamped at 0 and 1, and 4 control points of degree 3. Points of
    // polyline0 beyond the fourth are ignored.
    e.add(" 72", "8");
    e.add(" 73", "4");
    if (closed)
        e.add(" 70", "1");
    e.add(" 71", "3");
    e.handle();
    for (int i = 0; i < 4; ++i)
        e.add("  40", "0");
    for (int i = 0; i < 4; ++i)
        e.add("  40", "1");
    for (int i = 0; i < 4; ++i)
        e.point("  10", "  20", "  30", {pts[std::size_t(i)].x, pts[std::size_t(i)].y, pts[std::size_t(i)].z});
    // No re-read follows this insert.
    return insert(e, false);
}

DxfStatus DxfWriter::AddArrowToLine(DxfPoint tip, DxfPoint target)
{
    const double len = dist(tip, target);
    if (!(len > 0))
        return DxfStatus::failure();
    // E.g. tip (0,0) and target (10,0) give u (1,0), base (0.17,0), left (0.17,0.034) and right
    // (0.17,−0.034); every corner takes the tip's z.
    const double ux = (target.x - tip.x) / len, uy = (target.y - tip.y) / len;
    const DxfPoint base{tip.x + ux * kArrowLength, tip.y + uy * kArrowLength, tip.z};
    const DxfPoint left{base.x - uy * kArrowHalfWidth, base.y + ux * kArrowHalfWidth, tip.z};
    const DxfPoint right{base.x + uy * kArrowHalfWidth, base.y - ux * kArrowHalfWidth, tip.z};
    return AddSolid(tip, left, right, right);
}

DxfStatus DxfWriter::AddArrow(DxfPoint tip, DxfPoint target)
{
    // Undo depth is recorded before the line, so that on failure everything after it can be
    // undone.
    const std::size_t undoDepth = d_.undos().size();
    DxfStatus status = AddLine(tip, target);
    if (!status.ok)
        return status;
    // While this flag is set, the head's insert joins the line's undo group and skips its re-read.
    joinGroup_ = true;
    status = AddArrowToLine(tip, target);
    joinGroup_ = false;
    if (!status.ok) {
        // No line is left without the head it was drawn for.
        while (d_.undos().size() > undoDepth)
            d_.Undo();
        return status;
    }
    d_.processdxf(); // the head was joined without a re-read
    return status;
}

DxfStatus DxfWriter::AddPolyGon(DxfPoint centre, DxfPoint p, int corners)
{
    // Corner counts outside 3…1000 are clamped; the previous contents of polyline0 are replaced.
    const int n = std::clamp(corners, 3, 1000);
    const double r = dist(centre, p);
    const double theta = std::atan2(p.y - centre.y, p.x - centre.x);
    d_.polyline0.clear();
    // Writes n + 1 vertices, the last back at the start. x uses sin and y uses cos, so the first
    // vertex lies a quarter turn counter-clockwise from p and the rest follow clockwise. E.g.
    // centre (0,0), p (1,0), 4 corners: (0,1), (1,0), (0,−1), (−1,0), (0,1).
    for (int k = 0; k <= n; ++k) {
        const double a = -theta + 2 * kPi * k / n;
        Tmypoi q;
        q.x = centre.x + r * std::sin(a);
        q.y = centre.y + r * std::cos(a);
        d_.polyline0.push_back(q);
    }
    return AddPolyLine(true);
}

QString DxfWriter::dimensionText(DxfPoint p1, DxfPoint p2)
{
    // E.g. (0,0) and (3,4) propose the distance 5, given with two decimals.
    return QString::fromLatin1(dxfFixed(dist(p1, p2), 2));
}

DxfStatus DxfWriter::AddDimension(DxfPoint p1, DxfPoint p2, DxfPoint textPoint, const QStringList& text,
                                  double height, QSizeF textSize)
{
    const double len = dist(p1, p2);
    if (!(len > 0))
        return DxfStatus::failure();
    // n is the unit normal, a quarter turn counter-clockwise from p1→p2, and off is textPoint's
    // signed distance along it. E.g. p1 (0,0), p2 (4,0), textPoint (2,3) give off 3, d1 (0,3) and
    // d2 (4,3).
    const double nx = -(p2.y - p1.y) / len, ny = (p2.x - p1.x) / len;
    const double off = (textPoint.x - p1.x) * nx + (textPoint.y - p1.y) * ny;
    const DxfPoint d1{p1.x + nx * off, p1.y + ny * off, 0};
    const DxfPoint d2{p2.x + nx * off, p2.y + ny * off, 0};
    // MTEXT hangs from its insertion point, TEXT stands on it.
    const double w = textSize.width(), h = textSize.height();
    const DxfPoint at{textPoint.x - w / 2, d_.isOld() ? textPoint.y - h / 2 : textPoint.y + h / 2, 0};

    const std::size_t undoDepth = d_.undos().size();
    DxfStatus status = AddLine(p1, d1);
    // Later pieces join the first line's undo group only once that line is in.
    joinGroup_ = status.ok;
    DxfStatus textStatus;
    if (status.ok)
        status = AddLine(p2, d2);
    if (status.ok)
        status = AddLine(d1, d2);
    if (status.ok)
        status = AddArrowToLine(d1, d2);
    if (status.ok)
        status = AddArrowToLine(d2, d1);
    // textStatus keeps the text's own result, which may be a warning, and is returned on success.
    if (status.ok)
        textStatus = status = AddText(at, text, height, QStringLiteral("0"));
    joinGroup_ = false;
    if (!status.ok) {
        // Nothing of a half-written dimension stays.
        while (d_.undos().size() > undoDepth)
            d_.Undo();
        return status;
    }
    // Joined pieces skipped their re-reads, so a single re-read covers them all.
    d_.processdxf();
    return textStatus;
}

DxfStatus DxfWriter::AddViewport(bool sheet, double cx, double cy, double widx, double widy, double panx, double pany,
                                 double viewheight)
{
    const bool old = d_.isOld();
    // A non-sheet viewport takes the id one above the highest in the index.
    const QByteArray id = QByteArray::number(d_.index().maxviewportid + 1);
    Entity e(d_, "VIEWPORT", "AcDbViewport");
    e.handle();
    e.real("  10", cx);
    e.real("  20", cy);
    e.add("  30", "0");
    e.real("  40", widx);
    e.real("  41", widy);
    if (sheet) {
        e.add("68", "1");
        e.add("69", "1");
    } else {
        e.add("68", id);
        e.add(old ? "69" : "  69", id);
    }
    // New releases get the pan centre in 12/22 and the view height in 45; the surrounding values
    // come verbatim from the two tables.
    if (!old) {
        e.real("  12", panx);
        e.real("  22", pany);
        static const char* const kView[][2] = {
            {"  13", "0.0"}, {"  23", "0.0"}, {"  14", "10.0"}, {"  24", "10.0"}, {"  15", "10.0"},
            {"  25", "10.0"}, {"  16", "0.0"}, {"  26", "0.0"}, {"  36", "1.0"}, {"  17", "0.0"},
            {"  27", "0.0"}, {"  37", "0.0"}, {"  42", "50.0"}, {"  43", "0.0"}, {"  44", "0.0"}};
        for (const auto& pair : kView)
            e.add(pair[0], pair[1]);
        e.real("  45", viewheight);
        static const char* const kRest[][2] = {
            {"  50", "0.0"},  {"  51", "0.0"},  {"  72", "1000"}, {"  90", "33056"}, {"  1", ""},
            {"  281", "0"},   {"  71", "1"},    {"  74", "0"},    {"  110", "0.0"},  {"  120", "0.0"},
            {"  130", "0.0"}, {"  111", "1.0"}, {"  121", "0.0"}, {"  131", "0.0"},  {"  112", "0.0"},
            {"  122", "1.0"}, {"  132", "0.0"}, {"  79", "0"},    {"  146", "0.0"},  {"  170", "0"}};
        for (const auto& pair : kRest)
            e.add(pair[0], pair[1]);
    } else {
        // Old releases carry the view data as extended data: the tables' fixed values, with the
        // view height and the pan centre written in between.
        static const char* const kHead[][2] = {{"1001", "ACAD"}, {"1000", "MVIEW"}, {"1002", "{"}, {"1070", "    16"},
                                               {"1010", "0.0"},  {"1020", "0.0"},   {"1030", "0.0"}, {"1010", "0.0"},
                                               {"1020", "0.0"},  {"1030", "1.0"},   {"1040", "0.0"}};
        for (const auto& pair : kHead)
            e.add(pair[0], pair[1]);
        e.real("1040", viewheight);
        e.real("1040", panx);
        e.real("1040", pany);
        static const char* const kTail[][2] = {
            {"1040", "50.0"},   {"1040", "0.0"},    {"1040", "0.0"},    {"1070", "     0"}, {"1070", "  1000"},
            {"1070", "     1"}, {"1070", "     3"}, {"1070", "     0"}, {"1070", "     0"}, {"1070", "     0"},
            {"1070", "     0"}, {"1040", "0.0"},    {"1040", "0.0"},    {"1040", "0.0"},    {"1040", "10.0"},
            {"1040", "10.0"},   {"1040", "10.0"},   {"1040", "10.0"},   {"1070", "     0"}, {"1002", "{"},
            {"1002", "}"},      {"1002", "}"}};
        for (const auto& pair : kTail)
            e.add(pair[0], pair[1]);
    }
    return insert(e, true);
}
