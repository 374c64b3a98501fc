/*
 * Picks a drawing position for a click. Ortho snapping to the reference point moves the screen
 * point itself, and the converted position becomes the fallback result. Any point of a visible
 * candidate within the snap square then replaces that result.
 */
#include "dxfedit/DxfSnap.h"

#include "dxf/DxfDrawing.h"
#include "dxfedit/DxfEditScope.h"
#include "dxfedit/DxfPickIndex.h"

#include <cmath>
#include <vector>

DxfSnapResult dxfSnap(const DxfDrawing& d, const DxfEditScope& scope, const DxfPickIndex& index, const DxfView& view,
                      double sx, double sy, std::optional<DxfScreenXY> reference, bool noSnap)
{
    DxfSnapResult r;
    if (noSnap) {
        r.x = view.toDrawingX(sx);
        r.y = view.toDrawingY(sy);
        return r;
    }
    if (reference) {
        const double xr = reference->x, yr = reference->y;
        if (std::abs(sx - xr) <= kSnapPixels)
            sx = xr;
        if (std::abs(sy - yr) <= kSnapPixels)
            sy = yr;
        // The diagonal snap keeps the click's side and sets the y distance to the x distance: with
        // reference (100,100), a click at (140,137) gives 40 and 37, three apart, so sy becomes
        // 140.
        if (std::abs(std::abs(sx - xr) - std::abs(sy - yr)) <= kSnapPixels)
            sy = yr + (sy >= yr ? 1 : -1) * std::abs(xr - sx);
    }
    r.x = view.toDrawingX(sx);
    r.y = view.toDrawingY(sy);

    DxfBox square;
    square.add(view.toDrawingX(sx - kSnapPixels - 1), view.toDrawingY(sy - kSnapPixels - 1));
    square.add(view.toDrawingX(sx + kSnapPixels + 1), view.toDrawingY(sy + kSnapPixels + 1));
    std::vector<int> near;
    index.candidates(square, near);
    double best = 0;
    DxfTabPoints t;
    auto consider = [&](const Tmypoi& q) {
        const double x = t.x(q), y = t.y(q);
        // The test uses rounded pixels and a square first; among the points inside, the nearest
        // wins and ties keep the first one found.
        const double px = std::round(view.toScreenX(x)), py = std::round(view.toScreenY(y));
        if (std::abs(px - sx) > kSnapPixels || std::abs(py - sy) > kSnapPixels)
            return;
        const double dist = std::hypot(px - sx, py - sy);
        if (r.onObject && dist >= best)
            return;
        best = dist;
        r.onObject = true;
        r.x = x;
        r.y = y;
        r.marker = {px, py};
    };
    for (int i : near) {
        if (!scope.visible(i))
            continue;
        t.read(d, i);
        t.poly.ps.forEach([&](int, const Tmypoi& q) { consider(q); });
        for (const Tmypoi& q : t.poly.snap)
            consider(q);
    }
    return r;
}
