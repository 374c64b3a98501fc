#pragma once

#include "dxf/DxfView.h"

#include <optional>

class DxfDrawing;
class DxfEditScope;
class DxfPickIndex;

inline constexpr double kSnapPixels = 5;

struct DxfScreenXY {
    double x = 0, y = 0;
};

// A picked position after snapping.
struct DxfSnapResult {
    double x = 0, y = 0;  // drawing units
    bool onObject = false; // it is a point of an entity (the marker is drawn there)
    DxfScreenXY marker;    // screen position of that point
};

// SnapPoints for a pick at screen point (sx, sy): first the orthogonal snap
// to reference (the operation's previous point on the screen: same x, same
// y or 45°), then the nearest point of a visible entity within 5 pixels.
// Ctrl held (noSnap) takes the position as it is.
DxfSnapResult dxfSnap(const DxfDrawing& d, const DxfEditScope& scope, const DxfPickIndex& index, const DxfView& view,
                      double sx, double sy, std::optional<DxfScreenXY> reference, bool noSnap);
