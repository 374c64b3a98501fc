#include "outline/ArcFit.h"
#include "outline/OutlineOutput.h"
#include "outline/RecordingSink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <numbers>
#include <random>

using namespace outline;

namespace {

// The search as it is written down: 1999 candidates from 999 to −999 on the
// perpendicular bisector, score |P − Q| / 2, the first of the smallest wins.
int literalSearch(const PointD& s, const PointD& q, const PointD& e)
{
    const PointD m{(s.x + e.x) / 2, (s.y + e.y) / 2};
    const PointD h{(e.x - s.x) / 2, (e.y - s.y) / 2};
    int best = 0;
    double bestScore = 0;
    bool first = true;
    for (int n = 999; n >= -999; --n) {
        const double px = m.x + n * h.y / 1000;
        const double py = m.y - n * h.x / 1000;
        const double score = std::sqrt((px - q.x) * (px - q.x) + (py - q.y) * (py - q.y)) / 2;
        if (first || score < bestScore) {
            best = n;
            bestScore = score;
            first = false;
        }
    }
    return best;
}

PointD mid(const PointD& a, const PointD& b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

} // namespace

TEST(ArcFit, DirectCandidateEqualsTheSearchOnRandomPieces)
{
    std::mt19937_64 random(20240611);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> kind(0, 5);
    int checked = 0;
    for (int i = 0; i < 150000; ++i) {
        // Pieces of curves as the subdivision makes them, at every scale the
        // program meets (screen pixels to far-off output pixels), plus
        // arbitrary triples and grid-aligned ones that produce exact ties.
        const int k = kind(random);
        const double scale = std::pow(10.0, 4 * (unit(random) + 1)); // 1 … 1e8
        const PointD offset{unit(random) * scale * 10, unit(random) * scale * 10};
        PointD a{offset.x + unit(random) * scale, offset.y + unit(random) * scale};
        PointD b{offset.x + unit(random) * scale, offset.y + unit(random) * scale};
        PointD c{offset.x + unit(random) * scale, offset.y + unit(random) * scale};
        if (k == 4) {
            a = {std::round(a.x), std::round(a.y)};
            b = {std::round(b.x), std::round(b.y)};
            c = {std::round(c.x), std::round(c.y)};
        }
        if (k == 5)
            c = {a.x + unit(random) * 1e-6 * scale, a.y}; // tiny chord
        const PointD q = k == 3 ? b : mid(mid(a, b), mid(b, c));
        ASSERT_EQ(bestArcCandidate(a, q, c), literalSearch(a, q, c))
            << "case " << i << " S(" << a.x << "," << a.y << ") Q(" << q.x << "," << q.y << ") E(" << c.x << ","
            << c.y << ")";
        ++checked;
    }
    EXPECT_GE(checked, 100000);
}

TEST(ArcFit, BatchGivesTheSinglePieceResultsToTheLastBit)
{
    // Random pieces at every scale mixed with the degenerate ones, in
    // batches of every fill.
    std::mt19937_64 random(77);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    const double nan = std::nan("");
    const PointD special[][3] = {
        {{0, 0}, {5, 5}, {0, 0}},
        {{0, 0}, {50, 0}, {100, 0}},
        {{0, 0}, {50, 1000}, {100, 0}},
        {{0, 0}, {50, 0.0125}, {100, 0}},
        {{1e15, 1e15}, {1e15 + 1, 1e15}, {1e15 + 2, 1e15}},
        {{0, 0}, {nan, 0}, {100, 0}},
        {{0, 0}, {1e308, -1e308}, {1e-300, 0}},
        {{0, 0}, {1e-160, 1e-160}, {1e-160, 0}},
    };
    auto bits = [](double v) {
        std::uint64_t b = 0;
        std::memcpy(&b, &v, sizeof b);
        return b;
    };
    for (int round = 0; round < 400; ++round) {
        ArcBatch batch;
        batch.count = 1 + round % ArcBatch::kCapacity;
        for (int i = 0; i < batch.count; ++i) {
            PointD s, q, e;
            if ((round + i) % 9 == 0) {
                const auto& c = special[(round + i) % std::size(special)];
                s = c[0];
                q = c[1];
                e = c[2];
            } else {
                const double scale = std::pow(10.0, 4 * (unit(random) + 1));
                const PointD offset{unit(random) * scale * 10, unit(random) * scale * 10};
                s = {offset.x + unit(random) * scale, offset.y + unit(random) * scale};
                const PointD b{offset.x + unit(random) * scale, offset.y + unit(random) * scale};
                e = {offset.x + unit(random) * scale, offset.y + unit(random) * scale};
                q = mid(mid(s, b), mid(b, e));
            }
            batch.setPiece(i, s, q, e);
        }
        bestArcPoints(batch);
        circlesThrough(batch, kFileArcThreshold);
        for (int i = 0; i < batch.count; ++i) {
            const PointD s{batch.sx[i], batch.sy[i]};
            const PointD e{batch.ex[i], batch.ey[i]};
            const PointD p = bestArcPoint(s, {batch.qx[i], batch.qy[i]}, e);
            ASSERT_EQ(bits(batch.px[i]), bits(p.x)) << round << " " << i;
            ASSERT_EQ(bits(batch.py[i]), bits(p.y)) << round << " " << i;
            ArcGeometry arc;
            ASSERT_EQ(batch.accepted[i], circleThrough(s, p, e, kFileArcThreshold, arc)) << round << " " << i;
            if (batch.accepted[i]) {
                EXPECT_EQ(bits(batch.cx[i]), bits(arc.c.x));
                EXPECT_EQ(bits(batch.cy[i]), bits(arc.c.y));
                EXPECT_EQ(bits(batch.r[i]), bits(arc.r));
            }
        }
    }
}

TEST(ArcFit, DirectCandidateKeepsTheSearchOrderOnTiesAndDegenerateChords)
{
    struct Case {
        PointD s, q, e;
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {{0, 0}, {5, 5}, {0, 0}},         // S = E: every candidate is M, the first (999) wins
        {{0, 0}, {50, 0}, {100, 0}},      // Q on the chord: n = 0
        {{0, 0}, {50, 1000}, {100, 0}},   // Q far beyond: clamped to the end of the range
        {{0, 0}, {50, -1000}, {100, 0}},  // and the other end
        {{0, 0}, {50, 0.0125}, {100, 0}}, // Q halfway between two candidates
        {{0, 0}, {50, -0.0125}, {100, 0}},
        {{1e15, 1e15}, {1e15 + 1, 1e15}, {1e15 + 2, 1e15}}, // far from the origin
        {{0, 0}, {nan, 0}, {100, 0}},
        {{0, 0}, {1e308, -1e308}, {1e-300, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bestArcCandidate(c.s, c.q, c.e), literalSearch(c.s, c.q, c.e)) << c.q.x << "," << c.q.y;
}

TEST(ArcFit, SymmetricPieceGivesTheArcThroughItsMidpoint)
{
    RecordingSink sink;
    OutputSettings settings;
    settings.finalDepth = 1;
    settings.arcs = true;
    OutlineOutput output(sink, settings);
    // Control point on the bisector of the ends: Q = (50, 20) is candidate −400.
    output.OutQSpline({0, 0}, {50, 40}, {100, 0});
    ASSERT_EQ(sink.count(RecordingSink::Kind::Arc), 1u);
    EXPECT_EQ(sink.count(RecordingSink::Kind::Segment), 0u);
    const ArcGeometry arc = sink.ofKind(RecordingSink::Kind::Arc)[0].arc;
    EXPECT_EQ(arc.p, (PointD{50, 20}));
    EXPECT_EQ(arc.s, (PointD{0, 0}));
    EXPECT_EQ(arc.e, (PointD{100, 0}));
    // Circle through (0,0), (50,20), (100,0): centre (50, −52.5), r 72.5.
    EXPECT_NEAR(arc.c.x, 50, 1e-9);
    EXPECT_NEAR(arc.c.y, -52.5, 1e-9);
    EXPECT_NEAR(arc.r, 72.5, 1e-9);
    // Clockwise from S over the top to E: the counter-clockwise sweep is the long way.
    EXPECT_GT(arc.sweep(), std::numbers::pi);
}

TEST(ArcFit, QuarterCirclePieceWithOnePieceBecomesOneArc)
{
    RecordingSink sink;
    OutputSettings settings;
    settings.finalDepth = 1; // "1"
    settings.arcs = true;
    OutlineOutput output(sink, settings);
    output.state.offsetx = 1000;
    output.state.offsety = -500;
    output.OutQSpline({100, 0}, {100, 100}, {0, 100});
    ASSERT_EQ(sink.count(RecordingSink::Kind::Arc), 1u);
    EXPECT_EQ(sink.count(RecordingSink::Kind::Segment), 0u);
    const ArcGeometry arc = sink.ofKind(RecordingSink::Kind::Arc)[0].arc;
    EXPECT_EQ(arc.s, (PointD{1100, -500}));
    EXPECT_EQ(arc.e, (PointD{1000, -400}));
    EXPECT_LT(arc.sweep(), std::numbers::pi); // counter-clockwise, the short way
    EXPECT_NEAR(std::hypot(arc.e.x - arc.c.x, arc.e.y - arc.c.y), arc.r, 1e-9);
}

TEST(ArcFit, NearlyStraightPiecesAreRefusedByTheThresholds)
{
    // Twice the area just above and at the threshold, file and screen.
    EXPECT_TRUE(circleThrough({0, 0}, {1, 2e-8}, {2, 0}, kFileArcThreshold));
    EXPECT_FALSE(circleThrough({0, 0}, {1, 5e-9}, {2, 0}, kFileArcThreshold));
    EXPECT_TRUE(circleThrough({0, 0}, {1, 3}, {2, 0}, kScreenArcThreshold));
    EXPECT_FALSE(circleThrough({0, 0}, {1, 2.5}, {2, 0}, kScreenArcThreshold));
    // Far from the origin the area is still that of the small triangle.
    EXPECT_TRUE(circleThrough({1e9, 1e9}, {1e9 + 1, 1e9 + 2e-6}, {1e9 + 2, 1e9}, kFileArcThreshold));

    // A refused arc falls back to the chord.
    RecordingSink sink;
    OutputSettings settings;
    settings.finalDepth = 1;
    settings.arcs = true;
    OutlineOutput output(sink, settings);
    output.OutQSpline({0, 0}, {5, 0}, {10, 0});
    EXPECT_EQ(sink.count(RecordingSink::Kind::Arc), 0u);
    ASSERT_EQ(sink.count(RecordingSink::Kind::Segment), 1u);
}

TEST(ArcFit, ScreenArcIsNinetyNineChordsTheShortWay)
{
    const auto arc = circleThrough({0, 0}, {50, 20}, {100, 0}, kScreenArcThreshold);
    ASSERT_TRUE(arc);
    PointD points[100];
    screenArcPoints(*arc, points);
    EXPECT_EQ(points[0], arc->s);
    EXPECT_EQ(points[99], arc->e);
    double highest = 0;
    for (const PointD& p : points) {
        EXPECT_NEAR(std::hypot(p.x - arc->c.x, p.y - arc->c.y), arc->r, 1e-9);
        highest = std::max(highest, p.y);
    }
    // The short way passes P's side of the chord, not the far side.
    EXPECT_NEAR(highest, 20, 0.01);
}
