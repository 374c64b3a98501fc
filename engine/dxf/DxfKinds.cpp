#include "dxf/DxfModel.h"

#include <array>
#include <cstring>

namespace {

constexpr std::array<const char*, kDxfKindCount> kNames = {
    "LINE",  "RAY",    "XLINE", "LWPOLYLINE", "LEADER",  "POLYLINE", "HATCH",
    "WIPEOUT", "SOLID", "POINT", "SPLINE", "ARC", "CIRCLE", "ELLIPSE",
    "TEXT",  "MTEXT",  "INSERT", "DIMENSION", "VIEWPORT", "TRACE",
};

} // namespace

const char* dxfKindName(DxfKind kind) { return kNames[std::size_t(kind)]; }

bool dxfKindFromName(QByteArrayView name, DxfKind& kind)
{
    if (name.size() < 3 || name.size() > 10)
        return false;
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        const char* n = kNames[i];
        if (std::strlen(n) == std::size_t(name.size()) && std::memcmp(n, name.data(), std::size_t(name.size())) == 0) {
            kind = DxfKind(i);
            return true;
        }
    }
    return false;
}

void tpoly::reset()
{
    DxfPointList points = std::move(ps);
    std::vector<Tmypoi> snaps = std::move(snap);
    points.clear();
    snaps.clear();
    *this = tpoly();
    ps = std::move(points);
    snap = std::move(snaps);
}
