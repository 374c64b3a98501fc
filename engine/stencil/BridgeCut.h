#pragma once

#include <vector>

namespace stencil {

// One straight piece of a stencil glyph in font units (1.0 = letter height,
// y down, baseline 0).
struct StencilSegment {
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;

    friend bool operator==(const StencilSegment&, const StencilSegment&) = default;
};

// Cuts the vertical strip xLeft..xRight out of closed contours: segments
// crossing an edge are split there, everything inside the strip is removed,
// and each edge gets vertical closing lines between pairs of crossings, so
// every part left and right of the strip is closed again.
//
// A crossing is counted by the half-open rule: a segment crosses x when one
// end lies left of x and the other does not. A contour passing through a
// vertex on x thus counts once, one that only touches x at a vertex counts
// twice or not at all, and a piece lying on x counts never; every closed
// contour contributes an even number of crossings, so the sorted crossings
// always pair into the contour's inside intervals. Touching pairs (zero
// length) get no closing line.
void cutBridge(std::vector<StencilSegment>& segments, double xLeft, double xRight);

} // namespace stencil
