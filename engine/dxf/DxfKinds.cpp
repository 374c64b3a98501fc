/*
 * Converts entity kinds to and from their type names, and empties a tpoly while keeping its point
 * buffers.
 */
#include "dxf/DxfModel.h"

#include <array>
#include <string_view>

namespace {

using namespace std::string_view_literals;

// Ordered like the DxfKind enumerators, so a kind's value indexes its name; a new kind needs its
// name at the same position.
constexpr std::array<std::string_view, kDxfKindCount> kNames = {
    "LINE"sv,    "RAY"sv,   "XLINE"sv, "LWPOLYLINE"sv, "LEADER"sv,  "POLYLINE"sv, "HATCH"sv,
    "WIPEOUT"sv, "SOLID"sv, "POINT"sv, "SPLINE"sv,     "ARC"sv,     "CIRCLE"sv,   "ELLIPSE"sv,
    "TEXT"sv,    "MTEXT"sv, "INSERT"sv, "DIMENSION"sv, "VIEWPORT"sv, "TRACE"sv,
};

} // namespace

const char* dxfKindName(DxfKind kind) { return kNames[std::size_t(kind)].data(); }

bool dxfKindFromName(QByteArrayView name, DxfKind& kind)
{
    // A linear search with exact, case-sensitive comparison, so "line" gives false.
    const std::string_view wanted(name.data(), std::size_t(name.size()));
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == wanted) {
            kind = DxfKind(i);
            return true;
        }
    }
    return false;
}

void tpoly::reset()
{
    // The lists are moved out, cleared, and moved back around the default assignment. Every field
    // is reset, but the allocated capacity survives for the next record.
    DxfPointList points = std::move(ps);
    std::vector<Tmypoi> snaps = std::move(snap);
    points.clear();
    snaps.clear();
    *this = tpoly();
    ps = std::move(points);
    snap = std::move(snaps);
}
