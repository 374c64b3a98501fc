/*
 * Cuts a vertical bridge strip out of closed contours made of straight segments. cutAt splits
 * every segment that crosses one edge and collects the sorted crossing heights. cutBridge runs
 * cutAt for both edges, then erases every piece lying wholly within the strip, and closes each
 * side with vertical lines between consecutive pairs of crossings. Both cuts must happen before
 * the erase, so that every remaining piece lies wholly on one side of each edge.
 */
#include "stencil/BridgeCut.h"

#include <algorithm>

namespace stencil {

namespace {

// Splits the segments that cross x and returns the crossings' y values.
std::vector<double> cutAt(std::vector<StencilSegment>& segments, double x)
{
    std::vector<double> crossings;
    const std::size_t count = segments.size();
    // Walks backwards from the original count, so pieces appended by splits are not visited again;
    // indexing keeps push_back from breaking the loop.
    for (std::size_t i = count; i-- > 0;) {
        StencilSegment& s = segments[i];
        // A segment is skipped when both ends are on the same side. An end exactly on x counts
        // only when the other end lies left of x.
        if ((s.x1 < x) == (s.x2 < x))
            continue;
        double y = 0;
        if (s.x1 == x) {
            y = s.y1;
        } else if (s.x2 == x) {
            y = s.y2;
        } else {
            // Linear interpolation. Segment (0,0)-(10,20) cut at x = 4 gives y = 8: it is
            // shortened to (0,0)-(4,8), and (4,8)-(10,20) is appended.
            y = s.y1 + (s.y2 - s.y1) * (x - s.x1) / (s.x2 - s.x1);
            const StencilSegment rest{x, y, s.x2, s.y2};
            s.x2 = x;
            s.y2 = y;
            segments.push_back(rest); // invalidates s
        }
        crossings.push_back(y);
    }
    std::sort(crossings.begin(), crossings.end());
    return crossings;
}

} // namespace

void cutBridge(std::vector<StencilSegment>& segments, double xLeft, double xRight)
{
    if (!(xLeft <= xRight))
        return;
    const std::vector<double> left = cutAt(segments, xLeft);
    const std::vector<double> right = cutAt(segments, xRight);
    std::erase_if(segments, [&](const StencilSegment& s) {
        return s.x1 >= xLeft && s.x1 <= xRight && s.x2 >= xLeft && s.x2 <= xRight;
    });
    // Sorted crossings (0,1), (2,3) and so on are the inside intervals on this edge; the loop
    // stops before an unpaired last value.
    for (std::size_t i = 0; i + 1 < left.size(); i += 2) {
        if (left[i] != left[i + 1])
            segments.push_back({xLeft, left[i], xLeft, left[i + 1]});
    }
    for (std::size_t i = 0; i + 1 < right.size(); i += 2) {
        if (right[i] != right[i + 1])
            segments.push_back({xRight, right[i + 1], xRight, right[i]});
    }
}

} // namespace stencil
