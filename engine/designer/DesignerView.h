#pragma once

#include "designer/DesignerObject.h"

#include <cmath>

namespace designer {

// Zoom Z in percent and the scroll positions: a drawing unit is Z pixels,
// and a position (x, y) in hundredths of a unit is shown at
// (Z · x / 100 − hx, Z · y / 100 − hy).
struct DesignerView {
    int zoom = 100;         // "Zoom in %:", 1…10000
    int scrollX = -100;     // hx
    int scrollY = -500;     // hy

    double screenX(double x) const { return zoom * x / 100.0 - scrollX; }
    double screenY(double y) const { return zoom * y / 100.0 - scrollY; }
    // The sheet position of a mouse pixel (where a click places an object).
    double sheetX(int pixelX) const { return (double(pixelX) + scrollX) * 100.0 / zoom; }
    double sheetY(int pixelY) const { return (double(pixelY) + scrollY) * 100.0 / zoom; }
    // A mouse travel in pixels as a change of position.
    double sheetDelta(int pixels) const { return double(pixels) * 100.0 / zoom; }
    // Character height in pixels of an object at this zoom.
    double pixelHeight(const DesignerObject& object) const { return zoom * object.fontheight; }
};

// Whether a mouse pixel lies in the object's box as the last painting left
// it: from (ox, oy − res) to (ox + width, oy), values truncated to whole
// pixels.
inline bool hits(const DesignerObject& object, const DesignerView& view, int pixelX, int pixelY)
{
    auto whole = [](double v) { return std::isfinite(v) ? std::trunc(v) : 0.0; };
    const double ox = whole(view.screenX(object.x));
    const double oy = whole(view.screenY(object.y));
    return ox <= pixelX && pixelX <= whole(ox + object.width) && whole(oy - object.res) <= pixelY && pixelY <= oy;
}

} // namespace designer
