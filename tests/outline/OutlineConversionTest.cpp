/*
 * Tests platform::OutlineConverter, which turns a FreeType FT_Outline into a GlyphOutline of
 * contours, each with a start point and then Line or QSpline records. Source builds the point, tag
 * and contour-end arrays in whole units and lends their storage to a stack FT_Outline. The cases
 * cover straight contours, conic runs with implied on-curve points, and cubics replaced by
 * quadratic pieces that are monotone in y.
 */
#include "platform/font/OutlineConversion.h"

#include <gtest/gtest.h>

#include <vector>

using namespace outline;

namespace {

struct Source {
    std::vector<FT_Vector> points;
    std::vector<char> tags;
    std::vector<short> ends;

    void contour(std::initializer_list<std::tuple<long, long, char>> list)
    {
        for (const auto& [x, y, tag] : list) {
            // FreeType outline coordinates are 26.6 fixed point, hence the factor 64.
            points.push_back({x * 64, y * 64});
            tags.push_back(tag);
        }
        // FreeType stores each contour's last point index, not its length.
        ends.push_back(short(points.size() - 1));
    }
    GlyphOutline convert()
    {
        FT_Outline outline{};
        outline.n_contours = short(ends.size());
        outline.n_points = short(points.size());
        // FT_Outline only points into the vectors, so they must stay unchanged until convert
        // returns.
        outline.points = points.data();
        outline.tags = tags.data();
        outline.contours = ends.data();
        GlyphOutline out;
        platform::OutlineConverter converter;
        converter.convert(outline, out);
        return out;
    }
};

constexpr char On = FT_CURVE_TAG_ON;
constexpr char Conic = FT_CURVE_TAG_CONIC;
constexpr char Cubic = FT_CURVE_TAG_CUBIC;

PointD at(const GlyphOutline& o, std::size_t i) { return {fixedToDouble(o.points[i].x), fixedToDouble(o.points[i].y)}; }

} // namespace

TEST(OutlineConversion, StraightContourLeavesTheClosingLineToTheReader)
{
    Source s;
    s.contour({{0, 0, On}, {10, 0, On}, {10, 10, On}});
    const GlyphOutline o = s.convert();
    ASSERT_EQ(o.contours.size(), 1u);
    EXPECT_EQ(o.contours[0].start, (PointFx{0, 0}));
    ASSERT_EQ(o.curves.size(), 1u);
    EXPECT_EQ(o.curves[0].type, CurveType::Line);
    // The record holds the two points after the start, (10,0) and (10,10). The line back to (0,0)
    // is not stored.
    EXPECT_EQ(o.curves[0].pointCount, 2u);
}

TEST(OutlineConversion, ConicRunsKeepTheirImpliedPoints)
{
    Source s;
    // Starts off the curve: the contour begins at the first on-curve point.
    s.contour({{0, 10, Conic}, {0, 0, On}, {10, 0, On}, {20, 0, Conic}, {20, 10, Conic}});
    const GlyphOutline o = s.convert();
    ASSERT_EQ(o.contours.size(), 1u);
    EXPECT_EQ(at(o, 0).x, 10); // line to (10, 0)
    ASSERT_EQ(o.curves.size(), 2u);
    EXPECT_EQ(o.curves[1].type, CurveType::QSpline);
    // (20,0) (20,10) (0,10) then back to the start (0,0): three controls.
    EXPECT_EQ(o.curves[1].pointCount, 4u);
    EXPECT_EQ(at(o, o.curves[1].firstPoint + 3), (PointD{0, 0}));

    Source only;
    only.contour({{0, 0, Conic}, {10, 0, Conic}, {10, 10, Conic}, {0, 10, Conic}});
    const GlyphOutline c = only.convert();
    ASSERT_EQ(c.contours.size(), 1u);
    // Implied start between the last and the first point.
    EXPECT_EQ(fixedToDouble(c.contours[0].start.x), 0);
    // The start is the midpoint of the last point (0,10) and the first point (0,0).
    EXPECT_EQ(fixedToDouble(c.contours[0].start.y), 5);
    ASSERT_EQ(c.curves.size(), 1u);
    // Four controls, plus the return to the implied start.
    EXPECT_EQ(c.curves[0].pointCount, 5u);
}

TEST(OutlineConversion, CubicsBecomeQuadraticsWithoutInnerTurns)
{
    Source s;
    // An arch: up from (0,0) and down to (100,0), its top inside the cubic.
    s.contour({{0, 0, On}, {0, 80, Cubic}, {100, 80, Cubic}, {100, 0, On}});
    const GlyphOutline o = s.convert();
    ASSERT_EQ(o.contours.size(), 1u);
    PointD pen{0, 0};
    double top = 0;
    int pieces = 0;
    for (const OutlineCurve& curve : o.curves) {
        ASSERT_EQ(curve.type, CurveType::QSpline);
        // Each piece is one control and one end point. The pen carries the previous end forward as
        // the next start.
        ASSERT_EQ(curve.pointCount, 2u);
        const PointD b = at(o, curve.firstPoint);
        const PointD c = at(o, curve.firstPoint + 1);
        // The small tolerance allows for rounding in the Fixed coordinates.
        EXPECT_GE(b.y, std::min(pen.y, c.y) - 1e-4);
        EXPECT_LE(b.y, std::max(pen.y, c.y) + 1e-4);
        top = std::max(top, c.y);
        pen = c;
        ++pieces;
    }
    EXPECT_GE(pieces, 2);
    EXPECT_NEAR(pen.x, 100, 1e-4);
    EXPECT_NEAR(top, 60, 0.01); // the cubic's top: 3/4 of 80
}
