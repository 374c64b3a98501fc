#pragma once

#include "outline/OutlineSink.h"

namespace writers {

// Twice the signed area of start, end and centre of an arc: positive when
// the centre lies left of the chord, that is when the counter-clockwise
// sweep from start to end round the centre is below π; zero for a half
// circle. The sign the sweep angle gives, without the angles.
inline double arcTurn(const outline::ArcGeometry& arc)
{
    return (arc.e.x - arc.s.x) * (arc.c.y - arc.s.y) - (arc.e.y - arc.s.y) * (arc.c.x - arc.s.x);
}

// The counter-clockwise sweep from start to end is below π.
inline bool shortArcCounterClockwise(const outline::ArcGeometry& arc) { return arcTurn(arc) > 0; }
// The counter-clockwise sweep from start to end is above π.
inline bool longArcCounterClockwise(const outline::ArcGeometry& arc) { return arcTurn(arc) < 0; }

} // namespace writers
