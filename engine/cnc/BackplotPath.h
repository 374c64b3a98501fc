#pragma once

#include "common/SegmentedVector.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

enum class PenStyle : quint8 { Solid = 0, Dotted = 1, DashDotDot = 2 };

// One end point of the interpreted tool path. visible: drawn as a line from
// the previous record's point; otherwise the pen only moves here. Text
// positions are −1 for records that belong to no block (the axes).
struct BackplotSegment {
    qint64 textStart = -1;
    qint64 textEnd = -1;
    bool visible = false;
    double x = 0, y = 0, z = 0, a = 0, b = 0, c = 0, u = 0, v = 0, w = 0;
    quint32 penColor = 0; // 0xRRGGBB
    PenStyle penStyle = PenStyle::Solid;
};

// The model point of a record: X + U, Y + V, Z + W turned by A about X, B
// about Y and C about Z (angles as stored). The view projects it; the DXF
// export and the figures of a tool path use it as it is.
void modelPoint(const BackplotSegment& s, double& x, double& y, double& z);

// Rotation (G68), scaling (G51) and mirroring in force when a point was
// added; applied in that order.
struct LineTransform {
    bool rotate = false;
    double rotateX = 0, rotateY = 0, cosA = 1, sinA = 0;
    bool scale = false;
    double scaleCenter[3] = {0, 0, 0};
    double factor = 1;
    bool mirror[3] = {false, false, false};
    double mirrorAt[3] = {0, 0, 0};

    bool isIdentity() const { return !rotate && !scale && !mirror[0] && !mirror[1] && !mirror[2]; }
    void apply(double& x, double& y, double& z) const;
    bool operator==(const LineTransform& o) const;
};

// An arc as ArcTo draws it: intervals + 1 points at angle a0 + k·(a1 − a0) /
// intervals around (cp, cq) in the plane pair, the third axis moving from h0
// by hd·k / intervals. Plane 17: (X, Y, Z), 18: (X, Z, Y), 19: (Y, Z, X).
struct ArcSweep {
    int plane = 17;
    double cp = 0, cq = 0, radius = 0, a0 = 0, a1 = 0, h0 = 0, hd = 0;
    qint64 intervals = 99;
};
struct ArcShape : ArcSweep {
    double end[9] = {}; // A B C U V W of every point come from here
};

// The segment list of a run. Points are stored as they come; an arc is kept
// as its parameters and expanded into its points when read, so a program of
// many arcs costs a few dozen bytes per arc instead of a record per chord.
// Reading gives exactly the records a point-by-point list would hold.
class BackplotPath {
public:
    struct Attributes {
        qint64 textStart = -1;
        qint64 textEnd = -1;
        // The feed of the block's moves in units of the records per minute;
        // with inverseTime each move takes 1 / feed minutes. 0: not known.
        double feed = 0;
        quint32 penColor = 0;
        PenStyle penStyle = PenStyle::Solid;
        bool visible = true;
        bool inverseTime = false;
        bool operator==(const Attributes& o) const
        {
            return textStart == o.textStart && textEnd == o.textEnd && penColor == o.penColor
                   && penStyle == o.penStyle && visible == o.visible && feed == o.feed
                   && inverseTime == o.inverseTime;
        }
    };

    void clear();
    qint64 size() const { return total_; }
    bool empty() const { return total_ == 0; }

    // p: X Y Z A B C U V W, already through the transform.
    void addPoint(const double p[9], const Attributes& attributes);
    // Adds shape.intervals + 1 records.
    void addArc(const ArcShape& shape, const LineTransform& transform, const Attributes& attributes);

    BackplotSegment at(qint64 index) const;
    BackplotSegment last() const { return at(total_ - 1); }

    // Calls f(const BackplotSegment&) for every record from index on, in order.
    template <class F>
    void forEach(F&& f, qint64 from = 0) const;

    // Calls f(sx, sy) for every record from index on: its model point (see
    // modelPoint) through the affine map, sx = x·map[0][0] + y·map[1][0] +
    // z·map[2][0] + map[3][0], sy likewise with column 1. For the view,
    // which needs millions of them per redraw: inside an arc the cosines and
    // sines come from a rotation step renewed every few points, so such a
    // point may differ from the mapped modelPoint(at(i)) in the last bits;
    // an arc's first and last point and single points are exactly that.
    template <class F>
    void forEachMapped(const double (&map)[4][2], F&& f, qint64 from = 0) const;

    // An arc's records summed up for the figures of a tool path without
    // computing every point: the figures are those of walking its records
    // with at() and modelPoint(), up to rounding in the last bits of the
    // length.
    struct ArcSummary {
        qint64 count = 0;         // records
        BackplotSegment first;    // its first record, as at() gives it
        BackplotSegment last;     // its last record
        double length = 0;        // from the first record's model point through all others
        double pathLength = 0;    // of the arc itself, which the drawn chords cut short
        double min[3] = {0, 0, 0}; // extents of the model points of all its records
        double max[3] = {0, 0, 0}; // (only with withExtents)
    };
    // Calls point(const BackplotSegment&) for every single record and
    // arc(const ArcSummary&) for every arc, in order. withExtents(const
    // Attributes&) says whether an arc's extents are wanted.
    template <class P, class A, class E>
    void forEachPiece(P&& point, A&& arc, E&& withExtents) const;

    // The list as runs of records that share their attributes: run i holds
    // the records runStart(i) up to runStart(i + 1) − 1. Every arc and every
    // single point is a run of its own; neighbouring runs may be alike.
    std::size_t runCount() const { return items_.size(); }
    qint64 runStart(std::size_t i) const { return i < starts_.size() ? starts_[i] : total_; }
    const Attributes& runAttributes(std::size_t i) const { return attrs_[runAttrs_[i]]; }
    // The run holding record index (0 ≤ index < size()).
    std::size_t runAt(qint64 index) const;

    // Changes whenever records already in the list change (clear, scaling,
    // shifting); adding records leaves it as it is.
    quint64 revision() const { return revision_; }

    // Every record so far: x, y, z, u, v, w multiplied (or divided) by factor,
    // and the feeds with them.
    void scaleLinear(double factor, bool divide);
    // Every record so far moved by delta (X Y Z A B C U V W).
    void shift(const double delta[9]);

    // Bytes held, for the figures of the benchmarks.
    std::size_t memoryBytes() const;

private:
    struct Item {
        double p[9];
        std::uint32_t attr;
        std::int32_t arc; // −1: a point
    };
    // The end point of an arc is its item's point, which scaling and
    // shifting keep up to date.
    struct ArcItem {
        ArcSweep shape;
        std::uint32_t transform;
        double mul = 1, div = 1, dx = 0, dy = 0, dz = 0;
    };

    void fill(BackplotSegment& s, const Item& item) const;
    void arcPoint(const ArcItem& arc, qint64 k, BackplotSegment& s) const;
    // A point of an arc given in its plane pair (p, q) and height h: in X, Y
    // and Z, transformed and scaled as the arc was stored.
    static void arcXYZ(const ArcItem& arc, const LineTransform& t, double p, double q, double h, double& x, double& y,
                       double& z)
    {
        if (arc.shape.plane == 18) {
            x = p;
            z = q;
            y = h;
        } else if (arc.shape.plane == 19) {
            y = p;
            z = q;
            x = h;
        } else {
            x = p;
            y = q;
            z = h;
        }
        t.apply(x, y, z);
        x = x * arc.mul / arc.div + arc.dx;
        y = y * arc.mul / arc.div + arc.dy;
        z = z * arc.mul / arc.div + arc.dz;
    }
    // The model points of an arc item as an affine function of the cosine
    // and sine of the angle and the height in its plane.
    class ArcModel {
    public:
        ArcModel(const BackplotPath& path, const Item& item);
        // The same steps as arcPoint() and modelPoint().
        void point(double co, double si, double h, double m[3]) const;

    private:
        const ArcItem& arc_;
        const LineTransform& t_;
        double u_, v_, w_, ra_, rb_, rc_;
        double ca_ = 1, sa_ = 0, cb_ = 1, sb_ = 0, cc_ = 1, sc_ = 0;
    };
    void summarizeArc(const Item& item, bool withExtents, ArcSummary& out) const;

    std::uint32_t attributeIndex(const Attributes& a);
    qint64 itemLength(const Item& item) const;
    std::size_t itemAt(qint64 index) const;
    template <class F>
    void arcMapped(const Item& item, const double (&map)[4][2], qint64 k, F& f) const;

    // Segmented: a path of millions of records grows without copying them.
    SegmentedVector<Item> items_;
    SegmentedVector<qint64> starts_;
    // The attribute index of every item once more, packed: a redraw walks
    // it for every record and should not pull the items' points through
    // the cache to get there.
    SegmentedVector<std::uint32_t> runAttrs_;
    SegmentedVector<Attributes> attrs_;
    SegmentedVector<ArcItem> arcs_;
    std::vector<LineTransform> transforms_;
    qint64 total_ = 0;
    quint64 revision_ = 0;
};

template <class F>
void BackplotPath::forEach(F&& f, qint64 from) const
{
    if (from >= total_)
        return;
    if (from < 0)
        from = 0;
    // First item that holds index from.
    std::size_t i = 0;
    {
        std::size_t lo = 0, hi = starts_.size();
        while (hi - lo > 1) {
            const std::size_t mid = (lo + hi) / 2;
            if (starts_[mid] <= from)
                lo = mid;
            else
                hi = mid;
        }
        i = lo;
    }
    BackplotSegment s;
    for (; i < items_.size(); ++i) {
        const Item& item = items_[i];
        fill(s, item);
        if (item.arc < 0) {
            f(static_cast<const BackplotSegment&>(s));
            continue;
        }
        const ArcItem& arc = arcs_[std::size_t(item.arc)];
        qint64 k = from > starts_[i] ? from - starts_[i] : 0;
        for (; k <= arc.shape.intervals; ++k) {
            arcPoint(arc, k, s);
            f(static_cast<const BackplotSegment&>(s));
        }
    }
}

template <class F>
void BackplotPath::arcMapped(const Item& item, const double (&map)[4][2], qint64 k, F& f) const
{
    const ArcItem& arc = arcs_[std::size_t(item.arc)];
    const ArcSweep& a = arc.shape;
    const double n = double(a.intervals);
    const ArcModel model(*this, item);
    // The point of the arc for a cosine, a sine and a height, in the same
    // steps as arcPoint() and modelPoint(), then mapped.
    auto mapped = [&](double co, double si, double h, double& sx, double& sy) {
        double m[3];
        model.point(co, si, h, m);
        sx = m[0] * map[0][0] + m[1] * map[1][0] + m[2] * map[2][0] + map[3][0];
        sy = m[0] * map[0][1] + m[1] * map[1][1] + m[2] * map[2][1] + map[3][1];
    };
    // Everything from cosine, sine and step number to the plane is affine:
    // between the exact points the map is taken apart into its parts.
    double ox, oy, cx, cy, sx1, sy1, kx, ky;
    mapped(0, 0, a.h0, ox, oy);
    mapped(1, 0, a.h0, cx, cy);
    mapped(0, 1, a.h0, sx1, sy1);
    mapped(0, 0, a.h0 + a.hd / n, kx, ky);
    cx -= ox;
    cy -= oy;
    sx1 -= ox;
    sy1 -= oy;
    kx -= ox;
    ky -= oy;
    // Out at the limits of the floating-point range the parts are no
    // longer finite: every point is then taken the exact way.
    const bool affine = std::isfinite(ox) && std::isfinite(oy) && std::isfinite(cx) && std::isfinite(cy)
                        && std::isfinite(sx1) && std::isfinite(sy1) && std::isfinite(kx) && std::isfinite(ky);
    // One step of the angle as a rotation; every kRenew points the cosine
    // and sine are computed anew so rounding cannot pile up.
    constexpr qint64 kRenew = 64;
    const double step = (a.a1 - a.a0) / n;
    const double cs = std::cos(step), ss = std::sin(step);
    while (k <= a.intervals) {
        // Exact: the first point asked for, every kRenew-th and the last,
        // which is the block's own end point.
        const double angle = a.a0 + double(k) * (a.a1 - a.a0) / n;
        double co = std::cos(angle), si = std::sin(angle);
        double px, py;
        mapped(co, si, a.h0 + a.hd * double(k) / n, px, py);
        f(px, py);
        if (k == a.intervals)
            break;
        const qint64 exact = affine ? std::min(a.intervals, (k / kRenew + 1) * kRenew) : k + 1;
        for (++k; k < exact; ++k) {
            const double c1 = co * cs - si * ss;
            si = si * cs + co * ss;
            co = c1;
            const double kk = double(k);
            f(ox + cx * co + sx1 * si + kx * kk, oy + cy * co + sy1 * si + ky * kk);
        }
    }
}

template <class P, class A, class E>
void BackplotPath::forEachPiece(P&& point, A&& arc, E&& withExtents) const
{
    BackplotSegment s;
    ArcSummary summary;
    items_.forEach([&](const Item& item) {
        if (item.arc < 0) {
            fill(s, item);
            point(static_cast<const BackplotSegment&>(s));
            return;
        }
        summarizeArc(item, withExtents(attrs_[item.attr]), summary);
        arc(static_cast<const ArcSummary&>(summary));
    });
}

template <class F>
void BackplotPath::forEachMapped(const double (&map)[4][2], F&& f, qint64 from) const
{
    if (from >= total_)
        return;
    if (from < 0)
        from = 0;
    BackplotSegment s;
    for (std::size_t i = itemAt(from); i < items_.size(); ++i) {
        const Item& item = items_[i];
        if (item.arc < 0) {
            // modelPoint() without its call and copy when A, B and C are 0.
            double x = item.p[0] + item.p[6], y = item.p[1] + item.p[7], z = item.p[2] + item.p[8];
            if (item.p[3] != 0 || item.p[4] != 0 || item.p[5] != 0) {
                fill(s, item);
                modelPoint(s, x, y, z);
            }
            f(x * map[0][0] + y * map[1][0] + z * map[2][0] + map[3][0],
              x * map[0][1] + y * map[1][1] + z * map[2][1] + map[3][1]);
            continue;
        }
        arcMapped(item, map, from > starts_[i] ? from - starts_[i] : 0, f);
    }
}
