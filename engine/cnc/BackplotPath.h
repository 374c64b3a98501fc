#pragma once

#include <QtGlobal>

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
struct ArcSpec {
    int plane = 17;
    double cp = 0, cq = 0, radius = 0, a0 = 0, a1 = 0, h0 = 0, hd = 0;
    qint64 intervals = 99;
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
        quint32 penColor = 0;
        PenStyle penStyle = PenStyle::Solid;
        bool visible = true;
        bool operator==(const Attributes& o) const
        {
            return textStart == o.textStart && textEnd == o.textEnd && penColor == o.penColor
                   && penStyle == o.penStyle && visible == o.visible;
        }
    };

    void clear();
    qint64 size() const { return total_; }
    bool empty() const { return total_ == 0; }

    // p: X Y Z A B C U V W, already through the transform.
    void addPoint(const double p[9], const Attributes& attributes);
    // Adds spec.intervals + 1 records.
    void addArc(const ArcSpec& spec, const LineTransform& transform, const Attributes& attributes);

    BackplotSegment at(qint64 index) const;
    BackplotSegment last() const { return at(total_ - 1); }

    // Calls f(const BackplotSegment&) for every record from index on, in order.
    template <class F>
    void forEach(F&& f, qint64 from = 0) const;

    // Every record so far: x, y, z, u, v, w multiplied (or divided) by factor.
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
    struct ArcItem {
        ArcSpec spec;
        std::uint32_t transform;
        double mul = 1, div = 1, dx = 0, dy = 0, dz = 0;
    };

    void fill(BackplotSegment& s, const Item& item) const;
    void arcPoint(const ArcItem& arc, qint64 k, BackplotSegment& s) const;
    std::uint32_t attributeIndex(const Attributes& a);
    qint64 itemLength(const Item& item) const;

    std::vector<Item> items_;
    std::vector<qint64> starts_;
    std::vector<Attributes> attrs_;
    std::vector<ArcItem> arcs_;
    std::vector<LineTransform> transforms_;
    qint64 total_ = 0;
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
        for (; k <= arc.spec.intervals; ++k) {
            arcPoint(arc, k, s);
            f(static_cast<const BackplotSegment&>(s));
        }
    }
}

// The model point of a record: X + U, Y + V, Z + W turned by A about X, B
// about Y and C about Z (angles as stored). The view projects it; the DXF
// export and the figures of a tool path use it as it is.
void modelPoint(const BackplotSegment& s, double& x, double& y, double& z);
