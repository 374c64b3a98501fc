/*
 * Tests OutlineOutput, which cuts each quadratic piece by repeated halving into 2^(finalDepth − 1)
 * chords or fitted arcs. It adds the state offsets, optionally maps points onto a circle, and
 * hands the results to a sink. OutQSpline takes double coordinates for file output. DrawQSpline
 * takes Fixed ones for the screen, where points are rounded to pixels. The last test compares
 * every final piece, bit for bit, with a plain recursive halving.
 */
#include "outline/ArcFit.h"
#include "outline/CircleArrangement.h"
#include "outline/OutlineOutput.h"
#include "outline/RecordingSink.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <vector>

using namespace outline;
using Kind = RecordingSink::Kind;

TEST(OutlineOutput, SubdivisionCutsEachPieceIntoTwoToTheIndexChords)
{
    for (int index : {0, 1, 3, 9}) {
        RecordingSink sink;
        OutputSettings settings;
        settings.finalDepth = index + 1;
        OutlineOutput output(sink, settings);
        output.OutQSpline({0, 0}, {50, 100}, {100, 0});
        const auto segments = sink.ofKind(Kind::Segment);
        // Index 9 yields 512 chords, and consecutive chords must share their end points exactly.
        ASSERT_EQ(segments.size(), std::size_t{1} << index) << index;
        EXPECT_EQ(segments.front().a, (PointD{0, 0}));
        EXPECT_EQ(segments.back().b, (PointD{100, 0}));
        for (std::size_t i = 1; i < segments.size(); ++i)
            EXPECT_EQ(segments[i].a, segments[i - 1].b);
        // curvedepth returns to 0 once the piece is finished.
        EXPECT_EQ(output.state.curvedepth, 0);
    }
}

TEST(OutlineOutput, OffsetsAreAddedToFilePieces)
{
    RecordingSink sink;
    OutputSettings settings;
    settings.finalDepth = 2;
    OutlineOutput output(sink, settings);
    output.state.offsetx = 10;
    output.state.offsety = -20;
    // At depth 2 the piece splits at its curve middle: (0 + 2·0 + 8) / 4 = 2 and (0 + 2·8 + 8) / 4
    // = 6.
    output.OutQSpline({0, 0}, {0, 8}, {8, 8});
    const auto segments = sink.ofKind(Kind::Segment);
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0].a, (PointD{10, -20}));
    EXPECT_EQ(segments[0].b, (PointD{12, -14})); // curve midpoint (2, 6)
    EXPECT_EQ(segments[1].b, (PointD{18, -12}));
}

TEST(OutlineOutput, ConsumerTakingAPieceWholeDropsItsChordsOnly)
{
    RecordingSink sink;
    sink.takeQuadratics = true;
    OutputSettings settings;
    settings.finalDepth = 4;
    OutlineOutput output(sink, settings);
    output.state.offsetx = 1;
    output.OutQSpline({0, 0}, {5, 5}, {10, 0});
    output.OutSegment(10, 0, 0, 0);
    ASSERT_EQ(sink.count(Kind::Quadratic), 1u);
    // The whole piece still gets the offset: its control becomes (5 + 1, 5).
    EXPECT_EQ(sink.ofKind(Kind::Quadratic)[0].b, (PointD{6, 5}));
    ASSERT_EQ(sink.count(Kind::Segment), 1u); // the straight segment after the piece
    EXPECT_FALSE(output.state.splinewritten);
}

TEST(OutlineOutput, ScreenPiecesAreRoundedFixedChords)
{
    RecordingSink sink;
    OutputSettings settings;
    settings.screen = true;
    settings.finalDepth = 2;
    OutlineOutput output(sink, settings);
    output.state.offsetx = 0.25;
    output.DrawQSpline({integerToFixed(0), integerToFixed(0)}, {integerToFixed(2), integerToFixed(3)},
                       {integerToFixed(5), integerToFixed(0)});
    const auto lines = sink.ofKind(Kind::DrawSegment);
    ASSERT_EQ(lines.size(), 2u);
    // Curve midpoint (2.25, 1.5) decoded a hair above the halves; plus 0.25 offset.
    EXPECT_EQ(lines[0].a, (PointD{0, 0}));
    // The curve middle is (0 + 4 + 5) / 4 = 2.25 and 2·3 / 4 = 1.5. With the offset, x reaches 2.5
    // and rounds to 3, not to the even 2, because the decoded value lies just above the half.
    EXPECT_EQ(lines[0].b, (PointD{3, 2}));
    EXPECT_EQ(lines[1].b, (PointD{5, 0}));
}

TEST(OutlineOutput, ScreenArcsUseTheScreenThresholdAndAreDrawn)
{
    RecordingSink sink;
    OutputSettings settings;
    settings.screen = true;
    settings.arcs = true;
    settings.finalDepth = 1;
    OutlineOutput output(sink, settings);
    output.DrawQSpline({integerToFixed(0), integerToFixed(0)}, {integerToFixed(50), integerToFixed(40)},
                       {integerToFixed(100), integerToFixed(0)});
    // The 40-unit bulge is fitted with one arc at depth 1.
    EXPECT_EQ(sink.count(Kind::DrawArc), 1u);
    // Twice the area 4: an arc in a file, a chord on the screen.
    output.DrawQSpline({integerToFixed(0), integerToFixed(0)}, {integerToFixed(2), integerToFixed(2)},
                       {integerToFixed(4), integerToFixed(0)});
    EXPECT_EQ(sink.count(Kind::DrawArc), 1u);
    EXPECT_EQ(sink.count(Kind::DrawSegment), 1u);
}

TEST(CircleArrangement, MapsPointsOntoTheCircle)
{
    CircleArrangement circle;
    circle.enabled = true;
    circle.radius = 10;
    circle.outdivisor = 500; // resolution 1000, height 2
    // Radius 10 times outdivisor 500 puts the circle at 5000 units, and x = 0 maps to the top.
    EXPECT_EQ(MapToCircle(circle, {0, 0}), (PointD{0, 5000}));

    // A quarter of the circumference to the right is three o'clock; y grows outward.
    const double quarter = std::numbers::pi / 2 * 5000;
    PointD p = MapToCircle(circle, {quarter, 100});
    // The y value adds to the radius: 5000 + 100 = 5100.
    EXPECT_NEAR(p.x, 5100, 1e-9);
    EXPECT_NEAR(p.y, 0, 1e-9);

    // Inside: counter-clockwise, y toward the centre.
    circle.inside = true;
    p = MapToCircle(circle, {quarter, 100});
    // Inside, y is taken off the radius: 4900, on the left side.
    EXPECT_NEAR(p.x, -4900, 1e-9);
    EXPECT_NEAR(p.y, 0, 1e-9);

    // Scale and shift work on the angle.
    circle.inside = false;
    circle.xScale = 2;
    circle.xShift = -quarter / 2;
    // The expected top, at angle zero, means the shift is applied before the scale: (quarter/2 −
    // quarter/2) · 2 = 0.
    p = MapToCircle(circle, {quarter / 2, 0});
    EXPECT_NEAR(p.x, 0, 1e-9);
    EXPECT_NEAR(p.y, 5000, 1e-9);

    circle.xShift = 0;
    circle.mirrorX = true;
    p = MapToCircle(circle, {quarter / 2, 0});
    // Scale 2 turns quarter/2 into a quarter turn, which mirrorX sends to nine o'clock.
    EXPECT_NEAR(p.x, -5000, 1e-9);
}

TEST(CircleArrangement, AppliesToFileOutputOnlyWhileActive)
{
    OutputSettings settings;
    settings.circle.enabled = true;
    settings.circle.radius = 10;
    settings.circle.outdivisor = 500;
    {
        RecordingSink sink;
        OutlineOutput output(sink, settings);
        output.OutSegment(0, 0, 1, 0);
        EXPECT_EQ(sink.ofKind(Kind::Segment)[0].a, (PointD{0, 5000}));
        output.state.nocirclemapping = true;
        output.OutSegment(0, 0, 1, 0);
        // With nocirclemapping set, the same segment passes through unmapped.
        EXPECT_EQ(sink.ofKind(Kind::Segment)[1].a, (PointD{0, 0}));
    }
    {
        // Never on the screen; a zero radius is not applied.
        settings.screen = true;
        RecordingSink sink;
        OutlineOutput output(sink, settings);
        EXPECT_FALSE(output.circleActive());
        settings.screen = false;
        settings.circle.radius = 0;
        OutlineOutput zero(sink, settings);
        EXPECT_FALSE(zero.circleActive());
    }
    {
        // Arcs are fitted to the arranged points.
        settings.circle.radius = 10;
        settings.arcs = true;
        settings.finalDepth = 1;
        RecordingSink sink;
        OutlineOutput output(sink, settings);
        output.OutQSpline({0, 0}, {50, 40}, {100, 0});
        ASSERT_EQ(sink.count(Kind::Arc), 1u);
        // The arc's start is the mapped (0,0), so fitting runs on the points after mapping.
        EXPECT_EQ(sink.ofKind(Kind::Arc)[0].arc.s, (PointD{0, 5000}));
    }
}

namespace {

// The halving as it is written down: each piece cut at its middle, the left
// half first, until the final depth; a final piece is its start, the curve
// point in its middle and its end.
void literalHalving(PointD a, PointD b, PointD c, int depth, int finalDepth, std::vector<std::array<PointD, 3>>& out)
{
    // Midpoints are taken in doubles by halving each sum, the order of operations the bit-exact
    // comparison depends on.
    auto mid = [](const PointD& p, const PointD& q) { return PointD{(p.x + q.x) / 2, (p.y + q.y) / 2}; };
    const PointD ab = mid(a, b);
    const PointD bc = mid(b, c);
    const PointD q = mid(ab, bc);
    // Depth starts at 1, so a final depth d yields 2^(d−1) pieces. Each final piece keeps the
    // curve point q as its middle, not a halved control.
    if (depth >= finalDepth) {
        out.push_back({a, q, c});
        return;
    }
    literalHalving(a, ab, q, depth + 1, finalDepth, out);
    literalHalving(q, bc, c, depth + 1, finalDepth, out);
}

bool sameBits(const PointD& p, const PointD& q)
{
    // memcmp compares bit patterns, so 0.0 and −0.0 differ and any last-bit rounding difference
    // fails, where == on doubles would accept the signed zeros as equal.
    return std::memcmp(&p.x, &q.x, sizeof(double)) == 0 && std::memcmp(&p.y, &q.y, sizeof(double)) == 0;
}

} // namespace

TEST(OutlineOutput, FinalPiecesAreThoseOfTheLiteralHalvingToTheLastBit)
{
    // Whole-number pieces (as the glyph walk hands them) near and beyond the
    // size up to which the halving is exact, fractional ones, negative
    // zeros, and every subdivision; arcs on and off.
    std::mt19937_64 random(515);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> depthOf(1, 11);
    for (int round = 0; round < 3000; ++round) {
        const int finalDepth = depthOf(random);
        // Kind 3 keeps fractional coordinates and the others round them to whole numbers. Kind 4
        // also forces negative zeros.
        const int kind = round % 5;
        // The size is 2^k with k from 0 to 48, so coordinates range from about one unit to about
        // 2^48.
        const double size = std::ldexp(1.0, int(std::abs(unit(random)) * 48));
        auto coordinate = [&] {
            const double v = unit(random) * size;
            return kind == 3 ? v : std::round(v);
        };
        PointD a{coordinate(), coordinate()};
        PointD b{coordinate(), coordinate()};
        PointD c{coordinate(), coordinate()};
        if (kind == 4) {
            a.x = -0.0;
            b.y = -0.0;
        }
        std::vector<std::array<PointD, 3>> expected;
        // The expected pieces are computed once and shared by both arc settings, since arcs only
        // replace chords between the same end points.
        literalHalving(a, b, c, 1, finalDepth, expected);
        // The line offsets are added to every final piece (which also turns
        // a negative zero positive).
        const PointD offset{round % 3 == 0 ? 0.0 : 3.0, round % 3 == 2 ? -0.5 : 0.0};
        for (auto& piece : expected) {
            for (PointD& p : piece)
                p = {p.x + offset.x, p.y + offset.y};
        }
        for (bool arcs : {false, true}) {
            RecordingSink sink;
            OutputSettings settings;
            settings.finalDepth = finalDepth;
            settings.arcs = arcs;
            OutlineOutput output(sink, settings);
            output.state.offsetx = offset.x;
            output.state.offsety = offset.y;
            output.OutQSpline(a, b, c);
            std::vector<RecordingSink::Event> pieces;
            for (const auto& event : sink.events) {
                if (event.kind == Kind::Segment || event.kind == Kind::Arc)
                    pieces.push_back(event);
            }
            ASSERT_EQ(pieces.size(), expected.size());
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                const auto& e = pieces[i];
                const PointD from = e.kind == Kind::Arc ? e.arc.s : e.a;
                const PointD to = e.kind == Kind::Arc ? e.arc.e : e.b;
                ASSERT_TRUE(sameBits(from, expected[i][0]) && sameBits(to, expected[i][2]))
                    << "round " << round << " piece " << i << " depth " << finalDepth;
                if (e.kind == Kind::Arc)
                    ASSERT_TRUE(sameBits(e.arc.p, bestArcPoint(expected[i][0], expected[i][1], expected[i][2])));
            }
        }
    }
}
