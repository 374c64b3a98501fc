/*
 * Maps a group code of an entity kind to the role the geometric operations give it, with
 * kind-specific exceptions for directions, frames, arcs and mirroring. Codes 10–16 pair with 20–26
 * as x and y.
 */
#include "dxfedit/DxfGroupRoles.h"

namespace {

// 11/21 of these kinds is a direction, not a place.
bool axisIsVector(DxfKind k)
{
    return k == DxfKind::Ellipse || k == DxfKind::Ray || k == DxfKind::Xline || k == DxfKind::MText;
}

bool isPolylineKind(DxfKind k)
{
    return k == DxfKind::LwPolyline || k == DxfKind::Polyline || k == DxfKind::Hatch;
}

} // namespace

DxfGroupRole dxfGroupRole(DxfKind kind, int code)
{
    // VIEWPORT and WIPEOUT keep only 10/20 as a moving point. Their other coordinate pairs become
    // vectors or are left unchanged.
    const bool frameOnly = kind == DxfKind::Viewport || kind == DxfKind::Wipeout;
    switch (code) {
    case 10: return DxfGroupRole::PointX;
    case 20: return DxfGroupRole::PointY;
    case 11:
    case 21:
        if (kind == DxfKind::Wipeout || axisIsVector(kind))
            return code == 11 ? DxfGroupRole::VectorX : DxfGroupRole::VectorY;
        if (frameOnly)
            return DxfGroupRole::None;
        return code == 11 ? DxfGroupRole::PointX : DxfGroupRole::PointY;
    case 12:
    case 22:
    case 13:
    case 23:
        // The WIPEOUT's V vector, a SPLINE's end tangents.
        if ((kind == DxfKind::Wipeout && (code == 12 || code == 22)) || kind == DxfKind::Spline)
            return code < 20 ? DxfGroupRole::VectorX : DxfGroupRole::VectorY;
        // A WIPEOUT's 13/23, and 12/22 or 13/23 of kinds other than SPLINE, continue as ordinary
        // points.
        [[fallthrough]];
    case 14:
    case 24:
    case 15:
    case 25:
    case 16:
    case 26:
        if (frameOnly)
            return DxfGroupRole::None;
        return code < 20 ? DxfGroupRole::PointX : DxfGroupRole::PointY;
    case 40:
        // An ellipse's axis ratio and a spline's knots keep their values.
        return kind == DxfKind::Ellipse || kind == DxfKind::Spline ? DxfGroupRole::None : DxfGroupRole::Length;
    case 42: return isPolylineKind(kind) ? DxfGroupRole::Bulge : DxfGroupRole::None;
    case 50: return DxfGroupRole::Angle;
    // Group 51 counts as an angle only for ARC and HATCH; every other kind keeps its value.
    case 51: return kind == DxfKind::Arc || kind == DxfKind::Hatch ? DxfGroupRole::Angle : DxfGroupRole::None;
    case 230: return DxfGroupRole::ExtrusionZ;
    default: return DxfGroupRole::None;
    }
}

bool dxfMirrorSwapsAngles(DxfKind kind) { return kind == DxfKind::Arc || kind == DxfKind::Hatch; }

bool dxfMirrorsByExtrusion(DxfKind kind)
{
    return kind == DxfKind::Ellipse || kind == DxfKind::Text || kind == DxfKind::MText;
}
