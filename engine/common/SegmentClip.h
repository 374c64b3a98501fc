#pragma once

// Liang–Barsky clipping: the part of the segment from (x, y) along (dx, dy)
// that lies within the box, as the parameters t0 <= t1 in 0…1 of its ends.
// False when no part of it is inside (or a coordinate is not a number).
inline bool clipSegment(double x, double y, double dx, double dy, double left, double top, double right,
                        double bottom, double& t0, double& t1)
{
    t0 = 0;
    t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x - left, right - x, y - top, bottom - y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            if (t > t1)
                return false;
            if (t > t0)
                t0 = t;
        } else {
            if (t < t0)
                return false;
            if (t < t1)
                t1 = t;
        }
    }
    return t0 <= t1;
}
