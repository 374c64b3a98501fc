// The depth field of one character: V profiles across strokes, counters at
// the surface, nothing for blanks, and zero-length edges that change
// nothing.

#include "engraving/DepthImage.h"

#include <gtest/gtest.h>
#include <cmath>
#include <map>

using namespace engraving;

namespace {

// A clockwise (y up) rectangle, as TrueType draws an outer contour; counter-
// clockwise for a counter.
EdgeContour rectangle(double left, double bottom, double right, double top, bool clockwise = true)
{
    if (clockwise)
        return {{left, bottom, left, top}, {left, top, right, top}, {right, top, right, bottom},
                {right, bottom, left, bottom}};
    return {{left, bottom, right, bottom}, {right, bottom, right, top}, {right, top, left, top},
            {left, top, left, bottom}};
}

std::map<double, std::vector<Piece>> byRow(const std::vector<Piece>& pieces)
{
    std::map<double, std::vector<Piece>> rows;
    for (const Piece& p : pieces)
        rows[p.y].push_back(p);
    return rows;
}

} // namespace

TEST(DepthImage, VerticalBarGivesAVAcrossEveryRow)
{
    struct Case {
        double left;
        double width;
    };
    // Even and odd widths, and an origin that is not a whole pixel.
    for (const Case& c : {Case{0, 100}, Case{37, 61}, Case{-5.5, 40}}) {
        SCOPED_TRACE(c.width);
        std::vector<Piece> pieces;
        CharacterStats stats;
        ASSERT_EQ(engraveCharacter({rectangle(c.left, 0, c.left + c.width, 400)}, pieces, &stats),
                  EngraveProblem::None);
        EXPECT_EQ(stats.width, std::lround(c.width * 1.2));
        EXPECT_EQ(stats.height, 480);
        int checked = 0;
        for (const auto& [y, row] : byRow(pieces)) {
            // Away from the bar's ends the profile depends on the sides only.
            if (y < c.width || y > 400 - c.width)
                continue;
            ++checked;
            ASSERT_EQ(row.size(), 2u) << "row " << y;
            const Piece& down = row[0];
            const Piece& up = row[1];
            EXPECT_NEAR(down.x1, c.left, 1.0);
            EXPECT_EQ(down.z1, 0u);
            EXPECT_NEAR(down.x2, c.left + c.width / 2, 1.0);
            EXPECT_NEAR(double(down.z2), c.width / 2, 1.0);
            EXPECT_EQ(up.x1, down.x2);
            EXPECT_EQ(up.z1, down.z2);
            EXPECT_NEAR(up.x2, c.left + c.width, 1.0);
            EXPECT_EQ(up.z2, 0u);
        }
        EXPECT_GT(checked, 150);
    }
}

TEST(DepthImage, WholeWidthBarReachesHalfItsWidthExactlyInTheMiddle)
{
    std::vector<Piece> pieces;
    engraveCharacter({rectangle(0, 0, 100, 400)}, pieces);
    const auto rows = byRow(pieces);
    const std::vector<Piece>& row = rows.at(200);
    ASSERT_EQ(row.size(), 2u);
    EXPECT_EQ(row[0].x1, 0);
    EXPECT_EQ(row[0].x2, 50);
    EXPECT_EQ(row[0].z2, 50u);
    EXPECT_EQ(row[1].x2, 100);
}

TEST(DepthImage, CounterOfAnOStaysAtTheSurface)
{
    std::vector<Piece> pieces;
    engraveCharacter({rectangle(0, 0, 600, 600), rectangle(150, 150, 450, 450, false)}, pieces);
    int middleRows = 0;
    std::uint32_t deepest = 0;
    for (const Piece& p : pieces) {
        deepest = std::max({deepest, p.z1, p.z2});
        if (p.y <= 200 || p.y >= 400)
            continue;
        // In the rows beside the counter every piece lies on one side of it.
        const bool left = p.x1 >= -1 && p.x2 <= 151;
        const bool right = p.x1 >= 449 && p.x2 <= 601;
        EXPECT_TRUE(left || right) << p.x1 << " … " << p.x2 << " in row " << p.y;
        ++middleRows;
    }
    EXPECT_GT(middleRows, 0);
    EXPECT_NEAR(double(deepest), 75, 1.0);
}

TEST(DepthImage, BlankAndFlatOutlinesGiveNothing)
{
    const std::vector<std::vector<EdgeContour>> cases = {
        {},
        {{}},
        {{{5, 5, 5, 5}}},                  // one zero-length edge
        {{{0, 0, 100, 0}, {100, 0, 0, 0}}}, // a line without area
    };
    for (const auto& contours : cases) {
        std::vector<Piece> pieces;
        CharacterStats stats;
        EXPECT_EQ(engraveCharacter(contours, pieces, &stats), EngraveProblem::None);
        EXPECT_TRUE(pieces.empty());
        EXPECT_EQ(stats.width * stats.height, 0);
    }
}

TEST(DepthImage, ZeroLengthEdgesAreIgnored)
{
    const EdgeContour plain = {{0, 0, 0, 300}, {0, 300, 200, 300}, {200, 300, 150, 0}, {150, 0, 0, 0}};
    EdgeContour doubled;
    for (const Edge& e : plain) {
        doubled.push_back({e.x1, e.y1, e.x1, e.y1});
        doubled.push_back(e);
        doubled.push_back({e.x2, e.y2, e.x2, e.y2});
    }
    const auto plainFacets = facetsOf({plain});
    const auto doubledFacets = facetsOf({doubled});
    ASSERT_EQ(doubledFacets.size(), 1u);
    ASSERT_EQ(doubledFacets[0].size(), plainFacets[0].size());
    for (std::size_t i = 0; i < plainFacets[0].size(); ++i) {
        EXPECT_DOUBLE_EQ(doubledFacets[0][i].mex, plainFacets[0][i].mex);
        EXPECT_DOUBLE_EQ(doubledFacets[0][i].mey, plainFacets[0][i].mey);
        EXPECT_DOUBLE_EQ(doubledFacets[0][i].msx, plainFacets[0][i].msx);
        EXPECT_DOUBLE_EQ(doubledFacets[0][i].msy, plainFacets[0][i].msy);
    }
    std::vector<Piece> a;
    std::vector<Piece> b;
    engraveCharacter({plain}, a);
    engraveCharacter({doubled}, b);
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}

TEST(DepthImage, CornerVectorsFollowTheBisectorAtTheFacetsDepth)
{
    // A square: every corner vector points along the bisector, reaching the
    // facet depth along each of its two edges' normals.
    const auto facets = facetsOf({rectangle(0, 0, 100, 100)});
    ASSERT_EQ(facets[0].size(), 4u);
    const Facet& left = facets[0][0]; // up the left side, normal +x
    EXPECT_NEAR(left.nx, kFacetDepth, 1e-9);
    EXPECT_NEAR(left.ny, 0, 1e-9);
    EXPECT_NEAR(left.mex, kFacetDepth, 1e-9); // towards the top side: (+1, −1)
    EXPECT_NEAR(left.mey, -kFacetDepth, 1e-9);
    EXPECT_NEAR(left.msx, kFacetDepth, 1e-9); // towards the bottom side: (+1, +1)
    EXPECT_NEAR(left.msy, kFacetDepth, 1e-9);
}

TEST(DepthImage, ImageBeyondTheLimitIsRefusedWithoutPieces)
{
    std::vector<Piece> pieces;
    const double side = std::sqrt(double(kMaxImagePixels)) / 1.2 + 10;
    EXPECT_EQ(engraveCharacter({rectangle(0, 0, side, side)}, pieces), EngraveProblem::ImageTooLarge);
    EXPECT_TRUE(pieces.empty());
}
