#pragma once

#include <QByteArray>

#include <unordered_map>
#include <string>
#include <vector>

struct DxfVec {
    double x = 0, y = 0, z = 0;
};

// B-spline curves as the reader draws them and the spline writer fits them.

// degree + 1 zeros, then 1, 2, …, then degree + 1 copies of the last value.
std::vector<double> clampedUniformKnots(int controlCount, int degree);

// The degree a curve of controlCount points can have: degree reduced to
// controlCount − 1, at least 1.
int usableDegree(int degree, int controlCount);

// count samples (count ≥ 2) of the curve, evenly spaced in the parameter over
// the curve's domain; the last sample is the curve's end (for a clamped knot
// vector, the last control point). Knots that do not fit the control points
// (wrong number, decreasing, empty domain) are replaced by a clamped uniform
// vector.
std::vector<DxfVec> sampleBSpline(const std::vector<DxfVec>& control, const std::vector<double>& knots, int degree,
                                  int count);

// Control points of a cubic (or lower, for few points) clamped spline that
// passes near the fit points: a seeded random search followed by correction
// passes, so the same points always give the same curve. The control points
// start as start (the fit points when empty); those with fixed set keep
// their position (tangent points of a closed spline).
std::vector<DxfVec> fitSplineControlPoints(const std::vector<DxfVec>& fit, const std::vector<DxfVec>& start = {},
                                           const std::vector<bool>& fixed = {});

// Remembers fitted control points by their fit points, so that a drawing
// that is re-read or redrawn does not repeat the search.
class DxfSplineCache {
public:
    const std::vector<DxfVec>& fitted(const std::vector<DxfVec>& fit);
    void clear() { map_.clear(); }

private:
    std::unordered_map<std::string, std::vector<DxfVec>> map_;
};
