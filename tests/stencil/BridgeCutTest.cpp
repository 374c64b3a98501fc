// The bridge cut on plain contours: every part must come out closed, the
// strip empty, and contours that only touch an edge must not throw the
// pairs of crossings out of step.

#include "PolygonFonts.h"
#include "stencil/BridgeCut.h"

#include <gtest/gtest.h>
#include <tuple>

using stencil::StencilSegment;

namespace {

struct CutCase {
    const char* name;
    std::vector<Contour> contours;
    double left;
    double right;
    int loops;          // closed parts after the cut (-1: not counted)
    bool unchanged;     // the cut leaves the outline as it was
};

bool strictlyInside(double v, double a, double b) { return v > a && v < b; }

std::vector<StencilSegment> sorted(std::vector<StencilSegment> pieces)
{
    std::sort(pieces.begin(), pieces.end(), [](const StencilSegment& a, const StencilSegment& b) {
        return std::tie(a.x1, a.y1, a.x2, a.y2) < std::tie(b.x1, b.y1, b.x2, b.y2);
    });
    return pieces;
}

} // namespace

TEST(BridgeCut, PartsStayClosedAndTheStripIsEmpty)
{
    const CutCase cases[] = {
        {"ring", {rectangle(0, 0, 10, 10), rectangle(3, 3, 7, 7, false)}, 4.5, 5.5, 2, false},
        {"bar", {rectangle(0, 0, 10, 2)}, 4, 6, 2, false},
        {"bridge beyond the outline", {rectangle(0, 0, 10, 10), rectangle(3, 3, 7, 7, false)}, 12, 13, 2, true},
        {"bridge wider than the letter", {rectangle(0, 0, 10, 10)}, -1, 11, 0, false},
        // A diamond whose corner touches the left edge from the left only.
        {"corner touching from the left", {{{2, 5}, {5, 8}, {8, 5}, {5, 2}}}, 8, 9, 1, true},
        // ... and from the right.
        {"corner touching from the right", {{{12, 5}, {15, 8}, {18, 5}, {15, 2}}}, 11, 12, 1, true},
        // A counter whose corner touches the left edge inside a crossed ring.
        {"touching counter inside a ring",
         {rectangle(0, 0, 20, 20), {{2, 10}, {5, 7}, {8, 10}, {5, 13}}},
         8,
         9,
         -1,
         false},
        // A contour passing straight through a corner that lies on an edge.
        {"corner on the edge, crossing", {{{2, 5}, {5, 8}, {8, 5}, {5, 2}}}, 5, 6, 2, false},
        // An edge lying on the cut line.
        {"side on the edge", {rectangle(0, 0, 10, 10)}, 10, 11, 1, true},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<StencilSegment> before = segmentsOf(c.contours);
        std::vector<StencilSegment> pieces = before;
        stencil::cutBridge(pieces, c.left, c.right);
        if (c.unchanged) {
            EXPECT_EQ(sorted(pieces), sorted(before));
        }
        for (const StencilSegment& s : pieces) {
            EXPECT_FALSE(strictlyInside(s.x1, c.left, c.right) || strictlyInside(s.x2, c.left, c.right))
                << s.x1 << "," << s.y1 << " - " << s.x2 << "," << s.y2;
            EXPECT_FALSE(s.x1 == s.x2 && s.y1 == s.y2) << "a closing line without length";
        }
        EXPECT_TRUE(balanced(pieces)) << "a part was left open";
        if (c.loops >= 0) {
            EXPECT_EQ(closedLoops(pieces).size(), std::size_t(c.loops));
        }
    }
}

TEST(BridgeCut, RingGetsTwoClosingLinesOnEachEdge)
{
    std::vector<StencilSegment> pieces = segmentsOf({rectangle(0, 0, 10, 10), rectangle(3, 3, 7, 7, false)});
    stencil::cutBridge(pieces, 4.5, 5.5);
    int left = 0;
    int right = 0;
    for (const StencilSegment& s : pieces) {
        if (s.x1 == s.x2 && s.x1 == 4.5)
            ++left;
        if (s.x1 == s.x2 && s.x1 == 5.5)
            ++right;
    }
    EXPECT_EQ(left, 2);
    EXPECT_EQ(right, 2);
}
