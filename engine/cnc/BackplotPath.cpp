/*
 * Stores a tool path compactly and reads it back as single records. Each added point or arc
 * becomes one Item holding its nine end coordinates and an index into attrs_, where a row of equal
 * attributes shares one entry. starts_ holds each item's first record number, so itemAt() can
 * binary-search a record to its item. Arcs keep only their sweep, a transform index and a running
 * scale and offset; arcPoint() and arcXYZ() rebuild their X, Y, Z per step, and summarizeArc()
 * gets their length and extents from closed formulas. Scaling and shifting rewrite the stored data
 * in place and bump revision_.
 */
#include "cnc/BackplotPath.h"

#include <algorithm>
#include <cmath>

// Rotation about (rotateX, rotateY) in the XY plane comes first, then scaling about scaleCenter,
// then mirroring, where x becomes 2·mirrorAt − x, so mirroring at 5 sends 3 to 7.
void LineTransform::apply(double& x, double& y, double& z) const
{
    if (rotate) {
        const double dx = x - rotateX;
        const double dy = y - rotateY;
        x = rotateX + dx * cosA - dy * sinA;
        y = rotateY + dx * sinA + dy * cosA;
    }
    if (scale) {
        x = scaleCenter[0] + (x - scaleCenter[0]) * factor;
        y = scaleCenter[1] + (y - scaleCenter[1]) * factor;
        z = scaleCenter[2] + (z - scaleCenter[2]) * factor;
    }
    if (mirror[0])
        x = 2 * mirrorAt[0] - x;
    if (mirror[1])
        y = 2 * mirrorAt[1] - y;
    if (mirror[2])
        z = 2 * mirrorAt[2] - z;
}

bool LineTransform::operator==(const LineTransform& o) const
{
    return rotate == o.rotate && rotateX == o.rotateX && rotateY == o.rotateY && cosA == o.cosA
           && sinA == o.sinA && scale == o.scale && std::equal(scaleCenter, scaleCenter + 3, o.scaleCenter)
           && factor == o.factor && std::equal(mirror, mirror + 3, o.mirror)
           && std::equal(mirrorAt, mirrorAt + 3, o.mirrorAt);
}

void BackplotPath::clear()
{
    items_.clear();
    starts_.clear();
    runAttrs_.clear();
    attrs_.clear();
    arcs_.clear();
    transforms_.clear();
    total_ = 0;
    ++revision_;
}

// Compares only against the last entry: attributes A, B, A store three entries, while A, A, B
// store two.
std::uint32_t BackplotPath::attributeIndex(const Attributes& a)
{
    if (attrs_.empty() || !(attrs_.back() == a))
        attrs_.push_back(a);
    return std::uint32_t(attrs_.size() - 1);
}

void BackplotPath::addPoint(const double p[9], const Attributes& attributes)
{
    Item item;
    std::copy(p, p + 9, item.p);
    item.attr = attributeIndex(attributes);
    item.arc = -1;
    items_.push_back(item);
    runAttrs_.push_back(item.attr);
    starts_.push_back(total_);
    total_ += 1;
}

void BackplotPath::addArc(const ArcShape& shape, const LineTransform& transform, const Attributes& attributes)
{
    // Like attributes, a transform is stored once for a row of equal ones, and the arc keeps its
    // index.
    if (transforms_.empty() || !(transforms_.back() == transform))
        transforms_.push_back(transform);
    ArcItem arc;
    arc.shape = shape;
    arc.transform = std::uint32_t(transforms_.size() - 1);
    arcs_.push_back(arc);

    Item item;
    std::copy(shape.end, shape.end + 9, item.p);
    item.attr = attributeIndex(attributes);
    item.arc = std::int32_t(arcs_.size() - 1);
    items_.push_back(item);
    runAttrs_.push_back(item.attr);
    starts_.push_back(total_);
    // An arc with intervals 4 takes the record numbers total_ up to total_ + 4.
    total_ += shape.intervals + 1;
}

qint64 BackplotPath::itemLength(const Item& item) const
{
    return item.arc < 0 ? 1 : arcs_[std::size_t(item.arc)].shape.intervals + 1;
}

void BackplotPath::fill(BackplotSegment& s, const Item& item) const
{
    const Attributes& a = attrs_[item.attr];
    s.textStart = a.textStart;
    s.textEnd = a.textEnd;
    s.visible = a.visible;
    s.penColor = a.penColor;
    s.penStyle = a.penStyle;
    s.x = item.p[0];
    s.y = item.p[1];
    s.z = item.p[2];
    s.a = item.p[3];
    s.b = item.p[4];
    s.c = item.p[5];
    s.u = item.p[6];
    s.v = item.p[7];
    s.w = item.p[8];
}

// Only X, Y and Z change along an arc; the rest of s stays as fill() set it. With intervals 4, k =
// 2 lies at the middle angle and at height h0 + hd / 2.
void BackplotPath::arcPoint(const ArcItem& arc, qint64 k, BackplotSegment& s) const
{
    const ArcSweep& a = arc.shape;
    const double n = double(a.intervals);
    const double angle = a.a0 + double(k) * (a.a1 - a.a0) / n;
    const double p = a.cp + a.radius * std::cos(angle);
    const double q = a.cq + a.radius * std::sin(angle);
    const double h = a.h0 + a.hd * double(k) / n;
    arcXYZ(arc, transforms_[arc.transform], p, q, h, s.x, s.y, s.z);
}

// Takes A, B and C once per arc and caches their cosines and sines, since every record of the arc
// has the same ones; a zero angle keeps the identity values 1 and 0 and is skipped in point().
BackplotPath::ArcModel::ArcModel(const BackplotPath& path, const Item& item)
    : arc_(path.arcs_[std::size_t(item.arc)]), t_(path.transforms_[arc_.transform]), u_(item.p[6]), v_(item.p[7]),
      w_(item.p[8]), ra_(item.p[3]), rb_(item.p[4]), rc_(item.p[5])
{
    // Rotary and U V W values are the item's, which scaling and shifting
    // keep up to date.
    if (ra_ != 0) {
        ca_ = std::cos(ra_);
        sa_ = std::sin(ra_);
    }
    if (rb_ != 0) {
        cb_ = std::cos(rb_);
        sb_ = std::sin(rb_);
    }
    if (rc_ != 0) {
        cc_ = std::cos(rc_);
        sc_ = std::sin(rc_);
    }
}

// Takes a cosine and a sine rather than an angle, so callers can pass (1, 0) and (0, 1) to pull
// the affine parts apart.
void BackplotPath::ArcModel::point(double co, double si, double h, double m[3]) const
{
    const ArcSweep& a = arc_.shape;
    const double p = a.cp + a.radius * co;
    const double q = a.cq + a.radius * si;
    double x, y, z;
    arcXYZ(arc_, t_, p, q, h, x, y, z);
    double mp = x + u_, mq = y + v_, mr = z + w_;
    if (ra_ != 0) {
        const double cr = mr * ca_ - mq * sa_;
        mq = mr * sa_ + mq * ca_;
        mr = cr;
    }
    if (rb_ != 0) {
        const double cr = mr * cb_ - mp * sb_;
        mp = mr * sb_ + mp * cb_;
        mr = cr;
    }
    if (rc_ != 0) {
        const double cq = mq * cc_ - mp * sc_;
        mp = mq * sc_ + mp * cc_;
        mq = cq;
    }
    m[0] = mp;
    m[1] = mq;
    m[2] = mr;
}

void BackplotPath::summarizeArc(const Item& item, bool withExtents, ArcSummary& out) const
{
    constexpr double kPi = 3.14159265358979323846;
    const ArcItem& arc = arcs_[std::size_t(item.arc)];
    const ArcSweep& a = arc.shape;
    const qint64 n = a.intervals;
    const double dn = double(n);
    // first and last get the item's attributes and A to W, then their own X, Y, Z for steps 0 and
    // n.
    out.count = n + 1;
    fill(out.first, item);
    out.last = out.first;
    arcPoint(arc, 0, out.first);
    arcPoint(arc, n, out.last);

    BackplotSegment s = out.first;
    auto modelAt = [&](qint64 k, double m[3]) {
        arcPoint(arc, k, s);
        modelPoint(s, m[0], m[1], m[2]);
    };
    auto extend = [&out](const double m[3]) {
        for (int j = 0; j < 3; ++j) {
            out.min[j] = std::min(out.min[j], m[j]);
            out.max[j] = std::max(out.max[j], m[j]);
        }
    };
    // The first and last records are already at hand.
    double m[3];
    modelPoint(out.first, m[0], m[1], m[2]);
    std::copy(m, m + 3, out.min);
    std::copy(m, m + 3, out.max);

    // Every step turns by the same angle and climbs by the same height, and
    // what follows (rotation, scaling, mirroring, the rotary axes) keeps
    // shapes: all chords are equally long.
    const LineTransform& t = transforms_[arc.transform];
    // Only the uniform factors change lengths, the scaling factor and mul / div; fabs keeps the
    // length positive when the factor is negative.
    const double scale = std::fabs((t.scale ? t.factor : 1.0) * arc.mul / arc.div);
    const double step = (a.a1 - a.a0) / dn;
    // Each chord spans 2·r·sin(step / 2) in the plane and hd / n in height. For example, with r
    // 10, a quarter turn in 2 intervals and hd 0, each chord is 7.654 and length is 15.307, while
    // pathLength is 15.708.
    out.length = dn * scale * std::hypot(2 * a.radius * std::sin(step / 2), a.hd / dn);
    out.pathLength = scale * std::hypot(a.radius * (a.a1 - a.a0), a.hd);

    // Each model coordinate is o + c·cos θ + s·sin θ + d·k at step k, θ the
    // step's angle: its greatest and least values over the steps lie next
    // to where the derivative vanishes, once a turn, or at the ends.
    const ArcModel model(*this, item);
    // o is the value at cosine 0, sine 0 and step 0; after the subtraction below, c, sn and d are
    // the coefficients of cos θ, sin θ and the step number k.
    double o[3], c[3], sn[3], d[3];
    model.point(0, 0, a.h0, o);
    model.point(1, 0, a.h0, c);
    model.point(0, 1, a.h0, sn);
    model.point(0, 0, a.h0 + a.hd / dn, d);
    bool finite = std::isfinite(out.length) && std::isfinite(step) && step != 0;
    for (int j = 0; j < 3; ++j) {
        c[j] -= o[j];
        sn[j] -= o[j];
        d[j] -= o[j];
        finite = finite && std::isfinite(o[j]) && std::isfinite(c[j]) && std::isfinite(sn[j]) && std::isfinite(d[j]);
    }
    const double period = 2 * kPi / std::fabs(step); // steps per turn
    // In this fallback, length is rebuilt as the sum of the actual chords, and pathLength falls to
    // 0 when it is not finite.
    if (!finite || !(period > 8)) {
        // Out at the limits of the floating-point range, or with so few
        // steps a turn that the search would not save anything: every point.
        if (!std::isfinite(out.pathLength))
            out.pathLength = 0;
        double prev[3];
        std::copy(m, m + 3, prev);
        out.length = 0;
        for (qint64 k = 1; k <= n; ++k) {
            modelAt(k, m);
            out.length += std::sqrt((m[0] - prev[0]) * (m[0] - prev[0]) + (m[1] - prev[1]) * (m[1] - prev[1])
                                    + (m[2] - prev[2]) * (m[2] - prev[2]));
            if (withExtents)
                extend(m);
            std::copy(m, m + 3, prev);
        }
        return;
    }
    // Without extents the closed-form length is enough, and min and max keep only the first point.
    if (!withExtents)
        return;
    modelPoint(out.last, m[0], m[1], m[2]);
    extend(m);
    for (int j = 0; j < 3; ++j) {
        const double amplitude = std::hypot(c[j], sn[j]);
        if (amplitude == 0)
            continue;
        // With A the amplitude, the derivative in k, d − A·step·sin(θ − phase), vanishes where
        // sin(θ − phase) = r; |r| ≥ 1 leaves no turning point.
        const double r = d[j] / (amplitude * step);
        if (!(std::fabs(r) < 1))
            continue; // monotone along the arc
        const double phase = std::atan2(sn[j], c[j]);
        const double turn = std::asin(r);
        // These are the two solutions of sin(θ − phase) = r within a turn, and each recurs every
        // period steps.
        for (const double angle : {phase + turn, phase + kPi - turn}) {
            // Steps t with a0 + t·step ≡ angle, first the one in [0, period).
            double first = (angle - a.a0) / step;
            first -= std::floor(first / period) * period;
            // A turning point lies at a fractional step, so both neighbouring whole steps are
            // tried; steps 0 and n are skipped because the ends are already included.
            for (double at = first; at < dn + 1; at += period) {
                const double below = std::floor(at);
                for (const double k : {below, below + 1}) {
                    if (k > 0 && k < dn) {
                        modelAt(qint64(k), m);
                        extend(m);
                    }
                }
            }
        }
    }
}

std::size_t BackplotPath::itemAt(qint64 index) const
{
    // upper_bound finds the first item starting after index, and the one before it holds index:
    // with starts 0, 1, 101, index 50 lands in item 1.
    const auto it = std::upper_bound(starts_.begin(), starts_.end(), index);
    return it == starts_.begin() ? 0 : std::size_t(it - starts_.begin()) - 1;
}

std::size_t BackplotPath::runAt(qint64 index) const
{
    return itemAt(index);
}

BackplotSegment BackplotPath::at(qint64 index) const
{
    BackplotSegment s;
    // Out of range gives a default record: textStart −1, not visible, every coordinate 0.
    if (index < 0 || index >= total_)
        return s;
    const std::size_t i = itemAt(index);
    fill(s, items_[i]);
    if (items_[i].arc >= 0)
        arcPoint(arcs_[std::size_t(items_[i].arc)], index - starts_[i], s);
    return s;
}

void BackplotPath::scaleLinear(double factor, bool divide)
{
    ++revision_;
    // These are X, Y, Z and U, V, W; the rotary axes A, B, C are angles and stay as they are.
    static constexpr int kLinear[] = {0, 1, 2, 6, 7, 8};
    for (Item& item : items_) {
        for (int axis : kLinear) {
            if (divide)
                item.p[axis] /= factor;
            else
                item.p[axis] *= factor;
        }
    }
    for (Attributes& a : attrs_) {
        // Inverse-time feeds count moves per minute, not length, so they are not scaled.
        if (!a.inverseTime)
            a.feed = divide ? a.feed / factor : a.feed * factor;
    }
    // Arc sweeps stay as stored; arcXYZ computes x·mul / div + dx, so scaling mul or div together
    // with the offsets scales every generated point.
    for (ArcItem& arc : arcs_) {
        if (divide) {
            arc.div *= factor;
            arc.dx /= factor;
            arc.dy /= factor;
            arc.dz /= factor;
        } else {
            arc.mul *= factor;
            arc.dx *= factor;
            arc.dy *= factor;
            arc.dz *= factor;
        }
    }
}

void BackplotPath::shift(const double delta[9])
{
    ++revision_;
    for (Item& item : items_) {
        for (int axis = 0; axis < 9; ++axis)
            item.p[axis] += delta[axis];
    }
    // Arc records take A to W from their item's point, which the loop above has already moved, so
    // only the X, Y, Z offsets go into the arc.
    for (ArcItem& arc : arcs_) {
        arc.dx += delta[0];
        arc.dy += delta[1];
        arc.dz += delta[2];
    }
}

std::size_t BackplotPath::memoryBytes() const
{
    return items_.capacityBytes() + starts_.capacityBytes() + runAttrs_.capacityBytes() + attrs_.capacityBytes()
           + arcs_.capacityBytes() + transforms_.capacity() * sizeof(LineTransform);
}

void modelPoint(const BackplotSegment& s, double& x, double& y, double& z)
{
    double p = s.x + s.u;
    double q = s.y + s.v;
    double r = s.z + s.w;
    // The rotations follow in the order A, B, C, each skipped at 0. For example, a = π/2 turns (0,
    // 1, 0) into (0, 0, −1), up to rounding.
    if (s.a != 0) {
        const double cr = r * std::cos(s.a) - q * std::sin(s.a);
        const double cq = r * std::sin(s.a) + q * std::cos(s.a);
        r = cr;
        q = cq;
    }
    if (s.b != 0) {
        const double cr = r * std::cos(s.b) - p * std::sin(s.b);
        const double cp = r * std::sin(s.b) + p * std::cos(s.b);
        r = cr;
        p = cp;
    }
    if (s.c != 0) {
        const double cq = q * std::cos(s.c) - p * std::sin(s.c);
        const double cp = q * std::sin(s.c) + p * std::cos(s.c);
        q = cq;
        p = cp;
    }
    x = p;
    y = q;
    z = r;
}
