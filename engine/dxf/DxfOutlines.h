#pragma once

#include "dxf/DxfModel.h"
#include "dxf/DxfSpline.h"

class DxfSplineCache;

// Groups an entity reader collects for the points it derives at the end.
struct OutlineData {
    DxfVec insert;             // WIPEOUT insertion point
    DxfVec u, v;               // WIPEOUT U and V vectors; ELLIPSE major axis (u); MTEXT direction (u)
    std::vector<DxfVec> clip;  // WIPEOUT clip vertices
    int degree = 0;            // SPLINE
    std::vector<double> knots;
    std::vector<Tmypoi> control;
    std::vector<Tmypoi> fit;
    int l10 = 0, l20 = 0, l30 = 0, l11 = 0, l21 = 0, l31 = 0; // value lines of the centre and axis
    double start = 0, end = 0; // ARC angles (degrees), ELLIPSE parameters (radians)
    // ARC and CIRCLE points as one computed run, without the radius grips
    // among them: what drawing needs, at a fraction of the cost.
    bool arcRuns = false;
};

// Derives the points of p's kind from the collected groups.
void buildOutline(tpoly& p, const OutlineData& d, DxfSplineCache* cache);

// Points of arcs: 101 for ARC, CIRCLE and ELLIPSE, 50 per bulge.
inline constexpr int kArcPoints = 101;
inline constexpr int kBulgePoints = 50;
inline constexpr int kSplineSamples = 100;
// RAY and XLINE are drawn this many direction vectors long.
inline constexpr double kInfiniteLineLength = 10000;
