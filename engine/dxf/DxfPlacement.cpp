#include "dxf/DxfPlacement.h"

#include "dxf/DxfModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

// Beyond this a column or row count is not drawn: nobody arrays a block
// that often, and a damaged count must not stall the window.
constexpr int kMaxArrayCount = 4096;

struct Vec {
    double x, y, z;
};

Vec cross(const Vec& a, const Vec& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

Vec unit(const Vec& v)
{
    const double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (!(l > 0) || !std::isfinite(l))
        return {0, 0, 0};
    return {v.x / l, v.y / l, v.z / l};
}

} // namespace

DxfTransform DxfTransform::translation(double x, double y, double z)
{
    DxfTransform t;
    t.m[3] = x;
    t.m[7] = y;
    t.m[11] = z;
    return t;
}

DxfTransform DxfTransform::scaling(double sx, double sy, double sz)
{
    DxfTransform t;
    t.m[0] = sx;
    t.m[5] = sy;
    t.m[10] = sz;
    return t;
}

DxfTransform DxfTransform::rotationZ(double degrees)
{
    DxfTransform t;
    const double c = std::cos(degrees * kDeg), s = std::sin(degrees * kDeg);
    t.m[0] = c;
    t.m[1] = -s;
    t.m[4] = s;
    t.m[5] = c;
    return t;
}

DxfTransform DxfTransform::fromExtrusion(double nx, double ny, double nz)
{
    const Vec n = unit({nx, ny, nz});
    if (n.x == 0 && n.y == 0 && n.z == 0)
        return {};
    constexpr double kLimit = 1.0 / 64.0;
    const Vec ax = unit(std::abs(n.x) < kLimit && std::abs(n.y) < kLimit ? cross({0, 1, 0}, n) : cross({0, 0, 1}, n));
    const Vec ay = unit(cross(n, ax));
    DxfTransform t;
    t.m[0] = ax.x;
    t.m[1] = ay.x;
    t.m[2] = n.x;
    t.m[4] = ax.y;
    t.m[5] = ay.y;
    t.m[6] = n.y;
    t.m[8] = ax.z;
    t.m[9] = ay.z;
    t.m[10] = n.z;
    return t;
}

DxfTransform DxfTransform::after(const DxfTransform& in) const
{
    DxfTransform r;
    for (int row = 0; row < 3; ++row) {
        const double* a = m + 4 * row;
        for (int col = 0; col < 4; ++col) {
            double v = a[0] * in.m[col] + a[1] * in.m[4 + col] + a[2] * in.m[8 + col];
            if (col == 3)
                v += a[3];
            r.m[4 * row + col] = v;
        }
    }
    return r;
}

bool DxfTransform::isIdentity() const
{
    static const DxfTransform kIdentity;
    return std::equal(std::begin(m), std::end(m), std::begin(kIdentity.m));
}

double DxfTransform::planeScale() const { return std::sqrt(std::abs(m[0] * m[5] - m[1] * m[4])); }

double DxfTransform::planeAngle() const { return std::atan2(m[4], m[0]) / kDeg; }

bool DxfTransform::mirrors() const { return m[0] * m[5] - m[1] * m[4] < 0; }

bool dxfPlainExtrusion(double nx, double ny, double nz) { return nx == 0 && ny == 0 && (nz == 1 || nz == -1); }

bool dxfHasObjectCoordinates(const tpoly& p)
{
    switch (p.kind) {
    case DxfKind::LwPolyline:
    case DxfKind::Circle:
    case DxfKind::Arc:
    case DxfKind::Text:
    case DxfKind::Solid:
    case DxfKind::Trace:
    case DxfKind::Insert:
    case DxfKind::Hatch:
        return true;
    case DxfKind::Polyline:
        // 3D polylines and meshes carry world coordinates.
        return (p.polyflags & (8 | 16 | 64)) == 0;
    default:
        return false;
    }
}

void dxfPlaceObjectCoordinates(tpoly& p)
{
    if (dxfPlainExtrusion(p.extx, p.exty, p.extz) || !dxfHasObjectCoordinates(p))
        return;
    const DxfTransform t = DxfTransform::fromExtrusion(p.extx, p.exty, p.extz);
    if (t.isIdentity())
        return;
    std::vector<Tmypoi> placed;
    placed.reserve(std::size_t(p.ps.size()));
    p.ps.forEach([&](int, Tmypoi q) {
        t.apply(q.x, q.y, q.z);
        q.createarcs = false;
        placed.push_back(q);
    });
    p.ps.clear();
    for (const Tmypoi& q : placed)
        p.ps.append(q);
    p.ps.finish();
    for (Tmypoi& q : p.snap)
        t.apply(q.x, q.y, q.z);
    t.apply(p.cx, p.cy, p.cz);
    if (p.kind == DxfKind::Text) {
        double dx = std::cos(p.rotation * kDeg), dy = std::sin(p.rotation * kDeg), dz = 0;
        DxfTransform turn = t;
        turn.m[3] = turn.m[7] = turn.m[11] = 0;
        turn.apply(dx, dy, dz);
        if (dx != 0 || dy != 0)
            p.rotation = std::atan2(dy, dx) / kDeg;
    }
}

int dxfInsertColumns(const tpoly& insert) { return std::clamp(insert.inscolumns, 1, kMaxArrayCount); }
int dxfInsertRows(const tpoly& insert) { return std::clamp(insert.insrows, 1, kMaxArrayCount); }

DxfTransform dxfInsertTransform(const tpoly& insert, int column, int row)
{
    DxfTransform t = DxfTransform::scaling(insert.insscalex, insert.insscaley, insert.insscalez);
    t = DxfTransform::translation(column * insert.inscolumnspacing, row * insert.insrowspacing, 0).after(t);
    t = DxfTransform::rotationZ(insert.insrotation).after(t);
    t = DxfTransform::translation(insert.insx, insert.insy, insert.insz).after(t);
    if (!dxfPlainExtrusion(insert.extx, insert.exty, insert.extz))
        t = DxfTransform::fromExtrusion(insert.extx, insert.exty, insert.extz).after(t);
    return t;
}
