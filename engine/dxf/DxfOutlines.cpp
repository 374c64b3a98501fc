/*
 * Turns a record's read groups into points to draw. buildOutline switches on the entity kind, and
 * each builder appends to or rewrites the record's point list. Afterwards, non-finite points are
 * dropped and the list is finished. Drawn points and grips share that list: grips carry donotdraw,
 * a mode and the value lines of their groups, and centres also go to the snap list. Arc points are
 * either appended one by one or, when OutlineData::arcRuns is set, inserted as one computed run
 * through insertArc; bulges use runs always.
 */
#include "dxf/DxfOutlines.h"

#include "dxf/DxfEntityReader.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDeg = kPi / 180.0;

Tmypoi at(double x, double y, double z)
{
    Tmypoi p;
    p.x = x;
    p.y = y;
    p.z = z;
    return p;
}

// A grip is never drawn; mode and lx, ly, lz record its kind and the value lines of the groups it
// stands for, with the y and z lines defaulting to 0.
Tmypoi grip(double x, double y, double z, int mode, int lx, int ly = 0, int lz = 0)
{
    Tmypoi p = at(x, y, z);
    p.donotdraw = true;
    p.mode = mode;
    p.linex = lx;
    p.liney = ly;
    p.linez = lz;
    return p;
}

// The second point holds a direction, not an end point. It is replaced by base +
// kInfiniteLineLength × direction, and for an XLINE the first point moves the same length
// backwards. For example, base (0,0) and direction (1,0) give (L,0), plus (-L,0) for an xline.
// Fewer than two points change nothing.
void infiniteLine(tpoly& p)
{
    auto& pts = p.ps.explicitPoints();
    if (pts.size() < 2)
        return;
    const Tmypoi base = pts[0];
    const Tmypoi dir = pts[1];
    if (p.xline) {
        pts[0].x = base.x - kInfiniteLineLength * dir.x;
        pts[0].y = base.y - kInfiniteLineLength * dir.y;
        pts[0].z = base.z - kInfiniteLineLength * dir.z;
    }
    pts[1].x = base.x + kInfiniteLineLength * dir.x;
    pts[1].y = base.y + kInfiniteLineLength * dir.y;
    pts[1].z = base.z + kInfiniteLineLength * dir.z;
}

// Each clip vertex is placed from the insertion point along u, and against v for y, then shifted
// by half of u + v. For example, insert (0,0), u (1,0), v (0,1) and c (0,0) give (0.5, 0.5).
void wipeout(tpoly& p, const OutlineData& d)
{
    for (const DxfVec& c : d.clip) {
        const double x = d.insert.x + c.x * d.u.x - c.y * d.v.x + (d.u.x + d.v.x) / 2;
        const double y = d.insert.y + c.x * d.u.y - c.y * d.v.y + (d.u.y + d.v.y) / 2;
        p.ps.append(at(x, y, d.insert.z));
    }
}

// Control points, when present, are sampled with the record's knots and degree. Otherwise the fit
// points are turned into control points (through the cache when one is given) and sampled as
// degree 3 with no knots. With neither list, no points are added. The grips follow the samples as
// undrawn mode-0 points.
void spline(tpoly& p, const OutlineData& d, DxfSplineCache* cache)
{
    std::vector<Tmypoi> grips;
    std::vector<DxfVec> samples;
    if (!d.control.empty()) {
        std::vector<DxfVec> control;
        control.reserve(d.control.size());
        for (const Tmypoi& c : d.control)
            control.push_back({c.x, c.y, c.z});
        samples = sampleBSpline(control, d.knots, d.degree, kSplineSamples);
        grips = d.control;
    } else if (!d.fit.empty()) {
        std::vector<DxfVec> fit;
        fit.reserve(d.fit.size());
        for (const Tmypoi& f : d.fit)
            fit.push_back({f.x, f.y, f.z});
        const std::vector<DxfVec> control = cache ? cache->fitted(fit) : fitSplineControlPoints(fit);
        samples = sampleBSpline(control, {}, 3, kSplineSamples);
        // The control points grew out of the fit points; dragging one of
        // them moves the fit point it came from.
        grips = d.fit;
        // Grip i keeps fit point i's other fields and takes control point i's position.
        for (std::size_t i = 0; i < grips.size(); ++i) {
            grips[i].x = control[i].x;
            grips[i].y = control[i].y;
            grips[i].z = control[i].z;
        }
    }
    for (const DxfVec& s : samples)
        p.ps.append(at(s.x, s.y, s.z));
    for (Tmypoi g : grips) {
        g.donotdraw = true;
        g.mode = 0;
        p.ps.append(g);
    }
}

void circleOrArc(tpoly& p, const OutlineData& d)
{
    const bool arc = p.kind == DxfKind::Arc;
    Tmypoi centre = at(p.cx, p.cy, p.cz);
    // The centre becomes both a snap point and a mode-0 grip on the centre's value lines.
    p.snap.push_back(centre);
    p.ps.append(grip(p.cx, p.cy, p.cz, 0, d.l10, d.l20, d.l30));
    double start = arc ? d.start : 0;
    double end = arc ? d.end : 360;
    // A circle runs from 0 to 360 degrees. When end <= start, a turn is added: an arc from 350 to
    // 10 becomes 350 to 370, so it passes counterclockwise through zero.
    if (end <= start)
        end += 360;
    const double r = p.radius;
    // Only arcs get end grips, with mode 3 on the start and end angle lines.
    if (arc) {
        p.ps.append(grip(p.cx + r * std::cos(start * kDeg), p.cy + r * std::sin(start * kDeg), p.cz, 3,
                         p.winkel1linenr));
        p.ps.append(grip(p.cx + r * std::cos(end * kDeg), p.cy + r * std::sin(end * kDeg), p.cz, 3,
                         p.winkel2linenr));
    }
    // In the outline form, a single run is inserted after the last explicit point, which comes
    // after the grips. Its angles are in radians, and no per-point radius grips are made.
    if (d.arcRuns) {
        Tmypoi proto = at(p.cx, p.cy, p.cz);
        proto.createarcs = true;
        proto.anzpunkte0 = kArcPoints;
        proto.centerx = p.cx;
        proto.centery = p.cy;
        proto.winkel1 = start * kDeg;
        proto.winkel2 = end * kDeg;
        p.ps.insertArc(p.ps.explicitCount() - 1, proto, r, kArcPoints);
        return;
    }
    // Explicit form: kArcPoints angles evenly spaced from start to end, both included.
    for (int k = 0; k < kArcPoints; ++k) {
        const double a = (start + k * (end - start) / (kArcPoints - 1)) * kDeg;
        Tmypoi q = at(p.cx + r * std::cos(a), p.cy + r * std::sin(a), p.cz);
        q.createarcs = true;
        q.anzpunkte0 = kArcPoints;
        q.centerx = p.cx;
        q.centery = p.cy;
        if (arc) {
            q.winkel1 = start;
            q.winkel2 = end;
        }
        // Radius grips (mode 1, on the radius line) are point 50 of an arc and points 0, 25, 50
        // and 75 of a circle.
        const bool radiusGrip = arc ? k == 50 : k % 25 == 0 && k < 100;
        if (radiusGrip) {
            q.mode = 1;
            q.linex = p.radiuslinenr;
        }
        p.ps.append(q);
    }
}

void ellipse(tpoly& p, const OutlineData& d)
{
    // Here radius holds the minor-to-major axis ratio and u the major axis relative to the centre.
    // radius1, radius2 and radius3 become the major length, the minor length and the major axis
    // angle in radians. For example, u (3,4) with ratio 0.5 gives 5, 2.5 and atan2(4,3), and a
    // minor axis of (-2, 1.5).
    const double mx = d.u.x, my = d.u.y;
    const double ratio = p.radius;
    p.radius1 = std::hypot(mx, my);
    p.radius2 = p.radius1 * ratio;
    p.radius3 = std::atan2(my, mx);
    // The minor axis is extrusion × major axis: a negative extrusion turns
    // the ellipse over.
    const double side = p.ext230 < 0 ? -1.0 : 1.0;
    const double nx = -my * ratio * side;
    const double ny = mx * ratio * side;
    p.snap.push_back(at(p.cx, p.cy, p.cz));
    p.ps.append(grip(p.cx, p.cy, p.cz, 0, d.l10, d.l20, d.l30));
    p.ps.append(grip(p.cx + mx, p.cy + my, p.cz, 0, d.l11, d.l21, d.l31));
    p.ps.append(grip(p.cx + nx, p.cy + ny, p.cz, 2, p.radiuslinenr));
    // Parameters are in radians; end <= start adds 2π, so both full and wrapped ranges run
    // forward, and each point is centre + u·cos t + n·sin t.
    double start = d.start;
    double end = d.end;
    if (end <= start)
        end += 2 * kPi;
    for (int k = 0; k < kArcPoints; ++k) {
        const double t = start + k * (end - start) / (kArcPoints - 1);
        Tmypoi q = at(p.cx + mx * std::cos(t) + nx * std::sin(t), p.cy + my * std::cos(t) + ny * std::sin(t), p.cz);
        q.anzpunkte0 = kArcPoints;
        q.centerx = p.cx;
        q.centery = p.cy;
        q.winkel1 = start;
        q.winkel2 = end;
        p.ps.append(q);
    }
}

void viewport(tpoly& p)
{
    // Viewport id 1 gets no outline.
    if (p.viewid == 1)
        return;
    const auto& vl = p.viewportlines;
    const double hw = p.widx / 2, hh = p.widy / 2;
    auto corner = [&](double x, double y) {
        Tmypoi c = at(x, y, p.cz);
        c.linex = vl.centerx;
        c.liney = vl.centery;
        return c;
    };
    // A closed five-point rectangle of width widx and height widy around the centre. Every corner
    // carries the centre's value lines.
    p.ps.append(corner(p.cx - hw, p.cy - hh));
    p.ps.append(corner(p.cx + hw, p.cy - hh));
    p.ps.append(corner(p.cx + hw, p.cy + hh));
    p.ps.append(corner(p.cx - hw, p.cy + hh));
    p.ps.append(corner(p.cx - hw, p.cy - hh));
    // Three grips follow: one a quarter height above the centre on the view point's lines, one a
    // quarter below on the view height line, and one at the centre.
    p.ps.append(grip(p.cx, p.cy + p.widy / 4, p.cz, 0, vl.viewx, vl.viewy));
    p.ps.append(grip(p.cx, p.cy - p.widy / 4, p.cz, 0, vl.viewheight));
    p.ps.append(grip(p.cx, p.cy, p.cz, 0, vl.centerx, vl.centery));
    p.isclosed = true;
}

} // namespace

void closeHatchLoops(tpoly& p)
{
    // Each boundary path ends where it began, so the last edge (and its
    // bulge) is drawn and no edge joins two paths.
    auto& pts = p.ps.explicitPoints();
    // A moveonly point after a path's first point starts a new path, and before it a copy of the
    // path's first point is added. The copy has no bulge and no value lines, so it edits nothing.
    // For example, A B C | D E becomes A B C A D E D.
    std::vector<Tmypoi> closed;
    closed.reserve(pts.size() + 8);
    std::size_t first = 0;
    for (std::size_t i = 0; i <= pts.size(); ++i) {
        if (i == pts.size() || (i > first && pts[i].moveonly)) {
            if (i > first) {
                Tmypoi back = pts[first];
                back.moveonly = false;
                back.bulge = 0;
                back.linex = back.liney = back.linez = 0;
                closed.push_back(back);
            }
            first = i;
        }
        if (i < pts.size())
            closed.push_back(pts[i]);
    }
    pts.swap(closed);
}

void expandBulges(tpoly& p, bool closeAtEnd)
{
    auto& pts = p.ps.explicitPoints();
    // A closed polyline gets its first point appended, so the closing segment's bulge is expanded
    // too; hatch loops pass false because they are already closed.
    if (closeAtEnd && p.isclosed && !pts.empty())
        pts.push_back(pts.front());
    // Segments are walked from last to first, so an arc inserted after point i never lies before a
    // segment still to be visited.
    for (int i = int(pts.size()) - 2; i >= 0; --i) {
        const Tmypoi& a = pts[std::size_t(i)];
        const Tmypoi& b = pts[std::size_t(i) + 1];
        const double bulge = a.bulge;
        if (bulge == 0)
            continue;
        // The bulge is the tangent of a quarter of the included angle, so theta is the signed
        // sweep, h the sagitta, and r the signed radius. For example, bulge 1 on a chord of 2
        // gives h = 1, r = 1 and off = 0: a half circle about the chord's midpoint.
        const double theta = 4 * std::atan(bulge);
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double c = std::hypot(dx, dy);
        const double h = (c / 2) * bulge;
        if (h == 0)
            continue;
        const double r = ((c / 2) * (c / 2) + h * h) / (2 * h);
        const double radius = std::abs(r);
        // The two centres at distance radius from both end points.
        const double off = std::sqrt(std::max(0.0, radius * radius - (c / 2) * (c / 2)));
        const double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
        const double nx = -dy / c, ny = dx / c;
        const double centres[2][2] = {{mx + off * nx, my + off * ny}, {mx - off * nx, my - off * ny}};

        double bestStart = 0, bestEnd = 0, bestCx = 0, bestCy = 0;
        double bestError = 0;
        bool any = false;
        // Both centres and both ways round are tried, and the one whose signed sweep lies nearest
        // theta wins; of equal errors, the first is kept. For the wrapped variant, 2π is added to
        // end or start so that end − start has the bulge's sign.
        for (const auto& cc : centres) {
            const double start = std::atan2(a.y - cc[1], a.x - cc[0]);
            const double end = std::atan2(b.y - cc[1], b.x - cc[0]);
            const double s = end - start;
            const double corrected = s > 0 ? s - 2 * kPi : s + 2 * kPi;
            for (int variant = 0; variant < 2; ++variant) {
                const double span = variant == 0 ? s : corrected;
                const double error = std::abs(span - theta);
                if (any && !(error < bestError))
                    continue;
                any = true;
                bestError = error;
                bestCx = cc[0];
                bestCy = cc[1];
                bestStart = start;
                bestEnd = end;
                if (variant == 1) {
                    if (bulge > 0)
                        bestEnd += 2 * kPi;
                    else
                        bestStart += 2 * kPi;
                }
            }
        }
        if (!std::isfinite(radius) || !std::isfinite(bestCx) || !std::isfinite(bestCy)
            || !std::isfinite(bestStart) || !std::isfinite(bestEnd)) {
            // Too large a bulge for numbers: the arc's points would be
            // infinite. The segment stays the chord between its finite ends.
            p.nonFinitePoints = true;
            continue;
        }
        Tmypoi proto;
        proto.z = a.z;
        proto.wid = a.wid;
        proto.setwid = a.setwid;
        proto.createarcs = true;
        proto.anzpunkte0 = kBulgePoints;
        proto.centerx = bestCx;
        proto.centery = bestCy;
        proto.winkel1 = bestStart;
        proto.winkel2 = bestEnd;
        // isg2 marks a run whose end angle lies below its start, as a negative bulge gives.
        proto.isg2 = bestEnd < bestStart;
        // The run goes after point i with kBulgePoints points, carrying a's z and width.
        p.ps.insertArc(i, proto, radius, kBulgePoints);
    }
}

void dimensionOutline(tpoly& p)
{
    auto move = [&](double x, double y, double z) {
        Tmypoi q = at(x, y, z);
        q.moveonly = true;
        p.ps.append(q);
    };
    auto line = [&](double x, double y, double z) { p.ps.append(at(x, y, z)); };
    auto textAt11 = [&] {
        Tmypoi q = at(p.cx1, p.cy1, p.cz1);
        q.moveonly = true;
        q.doadddimtexthere = true;
        p.ps.append(q);
    };
    auto& pts = p.ps.explicitPoints();
    // The low three bits of dimtyp choose the shape. moveonly points start a new stroke, and
    // textAt11 ends with a move to (cx1, cy1) flagged for the dimension text.
    switch (p.dimtyp & 7) {
    case 0:
    case 1: {
        // n is the unit normal of the segment from point 3 to point 4. d1 and d2 are the offsets
        // of (cx, cy) from each end along n, which give the feet on the dimension line. For
        // example, 3 = (0,0), 4 = (10,0) and (0,5) give n (0,1) with feet (0,5) and (10,5). If 3
        // and 4 coincide, n stays zero and the feet are the points themselves.
        double dx = p.cx4 - p.cx3, dy = p.cy4 - p.cy3;
        const double len = std::hypot(dx, dy);
        double nx = 0, ny = 0;
        if (len > 0) {
            nx = -dy / len;
            ny = dx / len;
        }
        const double d1 = (p.cx - p.cx3) * nx + (p.cy - p.cy3) * ny;
        const double d2 = (p.cx - p.cx4) * nx + (p.cy - p.cy4) * ny;
        const double f1x = p.cx3 + nx * d1, f1y = p.cy3 + ny * d1;
        const double f2x = p.cx4 + nx * d2, f2y = p.cy4 + ny * d2;
        move(p.cx3, p.cy3, p.cz3);
        line(f1x, f1y, p.cz);
        move(p.cx4, p.cy4, p.cz4);
        line(f2x, f2y, p.cz);
        move(f1x, f1y, p.cz);
        line(f2x, f2y, p.cz);
        pts.back().botharrows = 3;
        textAt11();
        break;
    }
    case 2:
    case 5: {
        // The arc is centred on point 5 and passes through (cx, cy). It spans the smaller range
        // from a13 to a14, unless a10 falls outside it; then the other side is taken. For example,
        // a13 = 0, a14 = π/2 and a10 = π give π/2 to 2π.
        const double r = std::hypot(p.cx - p.cx5, p.cy - p.cy5);
        const double a13 = std::atan2(p.cy3 - p.cy5, p.cx3 - p.cx5);
        const double a14 = std::atan2(p.cy4 - p.cy5, p.cx4 - p.cx5);
        const double a10 = std::atan2(p.cy - p.cy5, p.cx - p.cx5);
        double start = std::min(a13, a14), end = std::max(a13, a14);
        if (a10 < start || a10 > end) {
            std::swap(start, end);
            end += 2 * kPi;
        }
        move(p.cx3, p.cy3, p.cz3);
        line(p.cx5 + r * std::cos(a13), p.cy5 + r * std::sin(a13), p.cz);
        move(p.cx4, p.cy4, p.cz4);
        line(p.cx5 + r * std::cos(a14), p.cy5 + r * std::sin(a14), p.cz);
        for (int k = 0; k < kArcPoints; ++k) {
            const double a = start + k * (end - start) / (kArcPoints - 1);
            Tmypoi q = at(p.cx5 + r * std::cos(a), p.cy5 + r * std::sin(a), p.cz);
            q.moveonly = k == 0;
            // The arc starts with a move; point 1 and the last point carry the arrow flags 1 and
            // 2.
            q.botharrows = k == 1 ? 1 : k == kArcPoints - 1 ? 2 : 0;
            q.anzpunkte0 = kArcPoints;
            q.centerx = p.cx5;
            q.centery = p.cy5;
            p.ps.append(q);
        }
        p.addtextmode = 3;
        textAt11();
        break;
    }
    case 3:
        line(p.cx5, p.cy5, p.cz5);
        line(p.cx, p.cy, p.cz);
        pts.back().botharrows = 3;
        p.addtextmode = 1;
        textAt11();
        break;
    case 4:
        line(p.cx5, p.cy5, p.cz5);
        line(p.cx, p.cy, p.cz);
        // This type marks its arrow on the record rather than on a point.
        p.arrowhead = true;
        p.addtextmode = 2;
        textAt11();
        break;
    case 6: {
        line(p.cx3, p.cy3, p.cz3);
        // From point 3, a bend is laid along the larger of the two offsets, ending 0.4 short of
        // point 4's coordinate on that axis, and the text goes at the last point. A mostly
        // vertical offset turns the text by 90 degrees.
        if (std::abs(p.cy4 - p.cy3) >= std::abs(p.cx4 - p.cx3)) {
            const double s = p.cy4 >= p.cy3 ? 1 : -1;
            line(p.cx3, p.cy4 - s * 0.8, p.cz);
            line(p.cx4, p.cy4 - s * 0.4, p.cz);
            p.dimtextrotate = 90;
        } else {
            const double s = p.cx4 >= p.cx3 ? 1 : -1;
            line(p.cx4 - s * 0.8, p.cy3, p.cz);
            line(p.cx4 - s * 0.4, p.cy4, p.cz);
        }
        pts.back().doadddimtexthere = true;
        break;
    }
    default:
        // Other types only get the text point.
        textAt11();
        break;
    }
}

void buildOutline(tpoly& p, const OutlineData& d, DxfSplineCache* cache)
{
    switch (p.kind) {
    case DxfKind::Ray:
    case DxfKind::Xline:
        infiniteLine(p);
        break;
    case DxfKind::LwPolyline:
    case DxfKind::Leader:
    case DxfKind::Polyline:
        expandBulges(p);
        break;
    case DxfKind::Hatch:
        closeHatchLoops(p);
        // closeHatchLoops has already closed each path, so expandBulges must not append the first
        // point again.
        expandBulges(p, false);
        p.issolid = true;
        p.patternfill = true;
        break;
    case DxfKind::Wipeout:
        wipeout(p, d);
        break;
    case DxfKind::Solid:
    case DxfKind::Trace: {
        auto& pts = p.ps.explicitPoints();
        // The third and fourth points are swapped: stored corners (0,0), (1,0), (0,1), (1,1)
        // become the perimeter (0,0), (1,0), (1,1), (0,1). Fewer than four points stay as they
        // are.
        if (pts.size() >= 4)
            std::swap(pts[2], pts[3]);
        break;
    }
    case DxfKind::Spline:
        spline(p, d, cache);
        break;
    case DxfKind::Arc:
    case DxfKind::Circle:
        circleOrArc(p, d);
        break;
    case DxfKind::Ellipse:
        ellipse(p, d);
        break;
    case DxfKind::Dimension:
        dimensionOutline(p);
        break;
    case DxfKind::Viewport:
        viewport(p);
        break;
    default:
        break;
    }
    // This runs after every builder, so an infinite or NaN point from any kind is dropped and
    // flagged. finish is called last, once all points are in.
    if (p.ps.dropNonFinite())
        p.nonFinitePoints = true;
    p.ps.finish();
}
