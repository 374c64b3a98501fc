/*
 * Tests the scanline crossing store that fill lines are built from. A segment adds one crossing
 * per scanline from its lower end up to, but not including, its upper end. Piece marks allow one
 * crossing per scanline for each piece until ResetPieceMarks starts a new one. Only scanlines that
 * are multiples of the fill step count. SortCrossings followed by EmitFillLines turns the sorted
 * crossings on each scanline into spans with rounded ends and empties the store. The last test
 * runs the same path through OutlineOutput, from traced segments to fill lines written to the
 * sink.
 */
#include "outline/FillLines.h"
#include "outline/OutlineOutput.h"
#include "outline/RecordingSink.h"

#include <gtest/gtest.h>

using namespace outline;

namespace {

std::vector<double> crossingsAt(const FillLineStore& store, double y)
{
    std::vector<double> xs;
    for (const auto& line : store.coords()) {
        // Exact comparison holds because scanline y values are whole multiples of the step.
        if (line.y == y) {
            for (const auto& c : line.crossings)
                xs.push_back(c.x);
        }
    }
    return xs;
}

// Walks a polyline as the contour walker does: every segment its own piece.
void walk(FillLineStore& store, const std::vector<PointD>& points, int step = 1)
{
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        // Resetting before each segment makes every segment a piece of its own, so the
        // one-per-piece rule never merges crossings of neighbouring segments.
        store.ResetPieceMarks();
        store.CollectCrossings(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, step);
    }
}

} // namespace

TEST(FillLines, HorizontalSegmentAddsNothing)
{
    FillLineStore store;
    store.CollectCrossings(0, 5, 10, 5, 1);
    EXPECT_TRUE(store.coords().empty());
}

TEST(FillLines, VertexRules)
{
    struct Case {
        const char* name;
        std::vector<PointD> path;
        std::vector<double> atVertex; // crossings on scanline 10
    };
    // With half-open segments, a continuing vertex is counted once by the upper segment. A local
    // top is counted by neither segment, since both end there. A local bottom is counted by both,
    // since both start there.
    const Case cases[] = {
        {"going on upward", {{0, 0}, {5, 10}, {7, 20}}, {5}},
        {"going on downward", {{7, 20}, {5, 10}, {0, 0}}, {5}},
        {"local top", {{0, 0}, {5, 10}, {10, 0}}, {}},
        {"local bottom", {{0, 20}, {5, 10}, {10, 20}}, {5, 5}},
    };
    for (const Case& c : cases) {
        FillLineStore store;
        walk(store, c.path);
        EXPECT_EQ(crossingsAt(store, 10), c.atVertex) << c.name;
    }
}

TEST(FillLines, EachSegmentCountsFromItsLowerEndToBelowItsUpperEnd)
{
    FillLineStore store;
    store.CollectCrossings(0, 0, 10, 4, 1);
    // Scanline 4 is the segment's upper end and is excluded; at y = 2 the crossing is interpolated
    // as 10 × 2 / 4 = 5.
    ASSERT_EQ(store.coords().size(), 4u); // y = 0, 1, 2, 3
    EXPECT_EQ(crossingsAt(store, 0), std::vector<double>{0});
    EXPECT_EQ(crossingsAt(store, 2), std::vector<double>{5});
    EXPECT_TRUE(crossingsAt(store, 4).empty());
}

TEST(FillLines, VertexJustAboveZeroIsCountedOnce)
{
    // A vertex at y = 0.5 between two pieces: scanline 0 is crossed once.
    FillLineStore store;
    // The first segment counts scanlines −2, −1 and 0. The second starts at 0.5, so it counts from
    // 1 and cannot count scanline 0 a second time.
    walk(store, {{0, -2}, {5, 0.5}, {10, 3}});
    EXPECT_EQ(crossingsAt(store, 0).size(), 1u);
    EXPECT_EQ(crossingsAt(store, 1).size(), 1u);
    EXPECT_EQ(crossingsAt(store, -1).size(), 1u);
}

TEST(FillLines, FillStepKeepsMultiplesOnly)
{
    FillLineStore store;
    store.CollectCrossings(0, -5, 0, 5, 2);
    std::vector<double> ys;
    for (const auto& line : store.coords())
        ys.push_back(line.y);
    EXPECT_EQ(ys, (std::vector<double>{-4, -2, 0, 2, 4}));
}

TEST(FillLines, OnePieceGivesOneCrossingPerScanline)
{
    FillLineStore store;
    // Two chords of one piece reach scanline 3 twice (a turn inside the piece).
    store.CollectCrossings(0, 0, 1, 5, 1);
    // No reset between the chords: the first covers scanlines 0 to 4 and the second 2 to 4, so
    // scanline 3 is marked once. After the reset, the third chord, covering 2 to 3, adds a second
    // crossing.
    store.CollectCrossings(1, 5, 2, 2, 1);
    EXPECT_EQ(crossingsAt(store, 3).size(), 1u);
    store.ResetPieceMarks();
    store.CollectCrossings(2, 2, 3, 4, 1);
    EXPECT_EQ(crossingsAt(store, 3).size(), 2u);
}

TEST(FillLines, SortedPairsBecomeLinesWithRoundedEnds)
{
    FillLineStore store;
    // A diamond: each scanline crosses the left and the right side.
    walk(store, {{10, 0}, {20, 10}, {10, 20}, {0, 10}, {10, 0}});
    store.SortCrossings();
    std::vector<std::array<double, 3>> lines;
    store.EmitFillLines([&](double x1, double x2, double y) { lines.push_back({x1, x2, y}); });
    // Scanline 0 gets two crossings at the bottom vertex (10, 10). Scanline 20 is the top vertex
    // and is excluded from both upper sides, leaving 0 to 19. On scanline 19 the sides are at 9
    // and 11.
    ASSERT_EQ(lines.size(), 20u); // y = 0 … 19
    EXPECT_EQ(lines[0], (std::array<double, 3>{10, 10, 0}));
    EXPECT_EQ(lines[5], (std::array<double, 3>{5, 15, 5}));
    EXPECT_EQ(lines[19], (std::array<double, 3>{9, 11, 19}));
    // Emitting consumes the stored crossings, so the second half of this test starts from an empty
    // store.
    EXPECT_TRUE(store.coords().empty());

    // Halves round to even.
    store.CollectCrossings(2.5, 0, 2.5, 1, 1);
    store.ResetPieceMarks();
    store.CollectCrossings(3.5, 1, 3.5, 0, 1);
    store.SortCrossings();
    lines.clear();
    store.EmitFillLines([&](double x1, double x2, double y) { lines.push_back({x1, x2, y}); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], (std::array<double, 3>{2, 4, 0}));
}

TEST(FillLines, AbsurdSpansGiveNoFillInsteadOfExhaustingMemory)
{
    FillLineStore store;
    // The segment spans about 2e15 scanlines; the store flags overflow rather than allocate them.
    store.CollectCrossings(0, -1e15, 0, 1e15, 1);
    EXPECT_TRUE(store.overflowed());
    int lines = 0;
    store.EmitFillLines([&](double, double, double) { ++lines; });
    EXPECT_EQ(lines, 0);
    // The overflow flag is cleared by emitting, so the next shape starts fresh.
    EXPECT_FALSE(store.overflowed());
}

TEST(FillLines, FileOutputCollectsArrangedSegmentsAndWritesFillLinesOnce)
{
    RecordingSink sink;
    OutputSettings settings;
    settings.circle.enabled = true;
    settings.circle.radius = 10;
    settings.circle.outdivisor = 500;
    OutlineOutput output(sink, settings);
    output.state.tracelines = true;
    // With tracelines on, segments are collected for filling as well as being written.
    output.OutSegment(0, 0, 0, 100);
    output.ResetPieceMarks();
    output.OutSegment(50, 100, 50, 0);
    output.state.tracelines = false;
    // The fill lines are written only here, after tracing is switched off.
    output.emitFillLines();
    const auto segments = sink.ofKind(RecordingSink::Kind::Segment);
    ASSERT_GT(segments.size(), 2u);
    // The outline is arranged: (0, 0) → (0, 5000).
    EXPECT_EQ(segments[0].a, (PointD{0, 5000}));
    // Fill lines are horizontal in the written drawing, between the arranged sides.
    for (std::size_t i = 2; i < segments.size(); ++i) {
        EXPECT_EQ(segments[i].a.y, segments[i].b.y);
        EXPECT_GE(segments[i].a.y, 5000);
        EXPECT_LT(segments[i].a.y, 5100);
    }
}
