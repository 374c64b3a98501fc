/*
 * Checks whether an arrangement can be applied, and bends a point so its x runs along the circle
 * and its y becomes distance from the centre.
 */
#include "outline/CircleArrangement.h"

#include <cmath>

namespace outline {

bool CircleArrangement::usable() const
{
    const double r = radiusPixels();
    return enabled && r != 0 && std::isfinite(r) && std::isfinite(xScale) && std::isfinite(xShift);
}

PointD MapToCircle(const CircleArrangement& circle, const PointD& point)
{
    const double r = circle.radiusPixels();
    const double u = circle.inside ? -point.x : point.x;
    // Angle 0 gives (0, rho), the top of the circle; inside text negates x and measures y inward
    // from the radius.
    const double rho = circle.inside ? r - point.y : r + point.y;
    const double phi = circle.xScale * (u + circle.xShift) / r;
    const double x = rho * std::sin(phi);
    return {circle.mirrorX ? -x : x, rho * std::cos(phi)};
}

} // namespace outline
