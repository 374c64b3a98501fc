#pragma once

#include "dxf/DxfModel.h"

// What a group of an entity means to the geometric operations.
enum class DxfGroupRole {
    None,
    PointX,  // x of a point: moved, rotated, mirrored, scaled about the pivot
    PointY,
    VectorX, // x of a direction or axis: turned and scaled, never moved
    VectorY,
    Angle,   // degrees: turned with the entity
    Length,  // scaled with the entity
    Bulge,   // arc direction of a polyline segment: reversed by mirroring
    ExtrusionZ,
};

DxfGroupRole dxfGroupRole(DxfKind kind, int code);

// The y group of an x group (10 → 20).
inline int dxfYCode(int xcode) { return xcode + 10; }

// Mirroring exchanges the start and end angle of arcs.
bool dxfMirrorSwapsAngles(DxfKind kind);
// Kinds whose mirror image is drawn through the extrusion: mirroring turns
// 230 over and gives the kind its extrusion when it has none.
bool dxfMirrorsByExtrusion(DxfKind kind);
