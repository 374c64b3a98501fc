#include "cnc/BackplotPath.h"

#include <algorithm>
#include <cmath>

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

void BackplotPath::arcPoint(const ArcItem& arc, qint64 k, BackplotSegment& s) const
{
    const ArcShape& a = arc.shape;
    const double n = double(a.intervals);
    const double angle = a.a0 + double(k) * (a.a1 - a.a0) / n;
    const double p = a.cp + a.radius * std::cos(angle);
    const double q = a.cq + a.radius * std::sin(angle);
    const double h = a.h0 + a.hd * double(k) / n;
    arcXYZ(arc, transforms_[arc.transform], p, q, h, s.x, s.y, s.z);
}

std::size_t BackplotPath::itemAt(qint64 index) const
{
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
    static constexpr int kLinear[] = {0, 1, 2, 6, 7, 8};
    for (Item& item : items_) {
        for (int axis : kLinear) {
            if (divide)
                item.p[axis] /= factor;
            else
                item.p[axis] *= factor;
        }
    }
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
    for (ArcItem& arc : arcs_) {
        arc.dx += delta[0];
        arc.dy += delta[1];
        arc.dz += delta[2];
    }
}

std::size_t BackplotPath::memoryBytes() const
{
    return items_.capacity() * sizeof(Item) + starts_.capacity() * sizeof(qint64)
           + runAttrs_.capacity() * sizeof(std::uint32_t)
           + attrs_.capacity() * sizeof(Attributes) + arcs_.capacity() * sizeof(ArcItem)
           + transforms_.capacity() * sizeof(LineTransform);
}

void modelPoint(const BackplotSegment& s, double& x, double& y, double& z)
{
    double p = s.x + s.u;
    double q = s.y + s.v;
    double r = s.z + s.w;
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
