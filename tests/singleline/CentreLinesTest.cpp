#include "../outline/FakeFonts.h"
#include "platform/font/FontEngine.h"
#include "singleline/CentreLines.h"
#include "singleline/FontGeneration.h"

#include <gtest/gtest.h>
#include <cmath>
#include <numbers>

using namespace singleline;

namespace {

// A stem 40 pixels wide and 400 high, its long sides cut in the middle, in
// the font's own direction (clockwise with y up).
outline::GlyphData stemGlyph()
{
    outline::GlyphData g;
    g.abc = {0, 40, 10};
    g.outline.beginContour(fx(0, 0));
    for (auto [x, y] : {std::pair{0, 200}, {0, 400}, {40, 400}, {40, 200}, {40, 0}})
        g.outline.addPoint(outline::CurveType::Line, fx(x, y), true);
    g.valid = true;
    return g;
}

// A bowl: two quadratic pieces and a straight closing line.
outline::GlyphData bowlGlyph()
{
    outline::GlyphData g;
    g.abc = {5, 60, 5};
    g.metrics.originX = 5;
    g.outline.beginContour(fx(5, 0));
    g.outline.addPoint(outline::CurveType::QSpline, fx(5, 80), true);
    g.outline.addPoint(outline::CurveType::QSpline, fx(65, 80), true);
    g.outline.addPoint(outline::CurveType::QSpline, fx(65, 0), true);
    g.valid = true;
    return g;
}

TemplateFont font100()
{
    TemplateFont font;
    font.fontName = "Test";
    font.resolution = 100;
    return font;
}

std::vector<std::pair<double, double>> allPoints(const FontStore::Glyph& glyph)
{
    std::vector<std::pair<double, double>> points;
    for (const TSeg& s : glyph) {
        points.emplace_back(s.x1, s.y1);
        points.emplace_back(s.x2, s.y2);
    }
    return points;
}

bool sameGeometry(const TSeg& a, const TSeg& b)
{
    return a.kind == b.kind && a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 && a.cx == b.cx
           && a.cy == b.cy;
}

} // namespace

TEST(CentreLines, TakeOverGivesLinesAndWholeQuadraticsInFontUnitsYDown)
{
    FakeFonts fonts;
    fonts.glyphs['o'] = bowlGlyph();
    FontStore::Glyph glyph;
    ASSERT_EQ(takeOverOutline(fonts, font100(), 'o', glyph), 3u);
    EXPECT_EQ(glyph[0].kind, kBezierSeg);
    EXPECT_EQ(glyph[1].kind, kBezierSeg);
    EXPECT_EQ(glyph[2].kind, kLineSeg);
    // First piece: (5,0) to the implied on-curve point (35,80), control (5,80).
    EXPECT_DOUBLE_EQ(glyph[0].x1, 0.05);
    EXPECT_DOUBLE_EQ(glyph[0].y1, 0.0);
    EXPECT_DOUBLE_EQ(glyph[0].cx, 0.05);
    EXPECT_DOUBLE_EQ(glyph[0].cy, -0.8);
    EXPECT_DOUBLE_EQ(glyph[0].x2, 0.35);
    EXPECT_DOUBLE_EQ(glyph[0].y2, -0.8);
    EXPECT_DOUBLE_EQ(glyph[2].x1, 0.65);
    EXPECT_DOUBLE_EQ(glyph[2].x2, 0.05);
    ASSERT_FALSE(fonts.selected.empty());
    EXPECT_EQ(fonts.selected.back(), (outline::FontDescription{-100, 400, false, "Test"}));
}

TEST(CentreLines, TakingOverTwiceKeepsWhatWasThereAndAddsAnIdenticalCopy)
{
    FakeFonts fonts;
    fonts.glyphs['o'] = bowlGlyph();
    FontStore::Glyph glyph{lineSeg(1, 1, 2, 2)};
    takeOverOutline(fonts, font100(), 'o', glyph);
    takeOverOutline(fonts, font100(), 'o', glyph);
    ASSERT_EQ(glyph.size(), 7u);
    EXPECT_TRUE(sameGeometry(glyph[0], lineSeg(1, 1, 2, 2)));
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(sameGeometry(glyph[std::size_t(i)], glyph[std::size_t(i + 3)])) << i;
}

TEST(CentreLines, CharacterSpacingShiftsTheOutlineInWholePixels)
{
    FakeFonts fonts;
    fonts.glyphs['o'] = bowlGlyph();
    TemplateFont font = font100();
    font.charSpacing = 13; // 13 % of 100 pixels
    FontStore::Glyph glyph;
    takeOverOutline(fonts, font, 'o', glyph);
    ASSERT_FALSE(glyph.empty());
    EXPECT_DOUBLE_EQ(glyph[0].x1, 0.18);
}

TEST(CentreLines, MissingCharacterAddsNothingButHasTheSubstituteWidths)
{
    FakeFonts fonts;
    fonts.missing.abc = {2, 30, 8};
    FontStore::Glyph glyph{lineSeg(0, 0, 1, 0)};
    EXPECT_EQ(computeCentreLines(fonts, font100(), 0x4E00, 14, glyph), 0u);
    ASSERT_EQ(glyph.size(), 1u);
    const CharacterWidths w = templateWidths(fonts, font100(), 0x4E00);
    EXPECT_DOUBLE_EQ(w.a, 0.02);
    EXPECT_DOUBLE_EQ(w.bc, 0.38);
}

TEST(CentreLines, StemTwiceTheThicknessCollapsesOntoItsMiddle)
{
    FakeFonts fonts;
    fonts.glyphs['l'] = stemGlyph();
    FontStore::Glyph glyph;
    computeCentreLines(fonts, font100(), 'l', 20, glyph); // d = 0.2, the stem is 0.4 wide
    ASSERT_EQ(glyph.size(), 6u);
    // The joints in the middle of both long sides meet in the middle (not
    // quite exactly: each joint is shifted with the neighbours' current,
    // already shifted, ends); every point comes to within a fiftieth of the
    // stem's width of it: two lines on top of each other.
    EXPECT_EQ(glyph[0].x2, glyph[1].x1);
    EXPECT_EQ(glyph[3].x2, glyph[4].x1);
    EXPECT_NEAR(glyph[0].x2, 0.2, 0.001);
    EXPECT_NEAR(glyph[3].x2, 0.2, 0.001);
    for (auto [x, y] : allPoints(glyph))
        EXPECT_NEAR(x, 0.2, 0.008) << y;
}

TEST(CentreLines, ThicknessSetsHowFarAndWhichWayJointsMove)
{
    struct Case {
        double thickness;
        double leftX; // where the left side's middle joint goes
    };
    for (const Case c : {Case{0, 0.0}, Case{5, 0.05}, Case{-5, -0.05}, Case{10, 0.1}}) {
        FakeFonts fonts;
        fonts.glyphs['l'] = stemGlyph();
        FontStore::Glyph glyph;
        computeCentreLines(fonts, font100(), 'l', c.thickness, glyph);
        ASSERT_EQ(glyph.size(), 6u);
        EXPECT_NEAR(glyph[0].x2, c.leftX, 1e-4) << c.thickness;
        EXPECT_NEAR(glyph[3].x2, 0.4 - c.leftX, 1e-4) << c.thickness;
    }
}

TEST(CentreLines, JointsMatchOnlyOnExactlyEqualPoints)
{
    // A hand-drawn line ending exactly where the next segment starts is its
    // predecessor; a gap of 1e-9 is no joint; open ends stay.
    FontStore::Glyph glyph{lineSeg(0, 0, 1, 0), lineSeg(1, 0, 1, 1), lineSeg(1, 1 + 1e-9, 2, 1)};
    offsetJoints(glyph, 0.5);
    EXPECT_EQ(glyph[0].x1, 0.0);
    EXPECT_EQ(glyph[0].y1, 0.0);
    // Summed direction (1, 1): the joint moves 0.5 to its right (y down).
    const double s = 0.5 / std::sqrt(2.0);
    EXPECT_DOUBLE_EQ(glyph[0].x2, 1 - s);
    EXPECT_DOUBLE_EQ(glyph[0].y2, s);
    EXPECT_EQ(glyph[1].x1, glyph[0].x2);
    EXPECT_EQ(glyph[1].y1, glyph[0].y2);
    EXPECT_EQ(glyph[1].x2, 1.0);
    EXPECT_EQ(glyph[1].y2, 1.0);
    EXPECT_EQ(glyph[2].x1, 1.0);
    EXPECT_EQ(glyph[2].y1, 1 + 1e-9);
    // Work marks: every segment processed; only the one with a successor joined.
    EXPECT_TRUE(glyph[2].sel1);
    EXPECT_TRUE(glyph[0].sel2);
    EXPECT_FALSE(glyph[1].sel2);
    EXPECT_FALSE(glyph[2].sel2);
}

TEST(CentreLines, FirstFreePredecessorInListOrderWinsAndIsUsedOnce)
{
    // Two segments end at (1,0); the first serves the first successor, the
    // second the next; a third successor finds none.
    FontStore::Glyph glyph{lineSeg(0, 0, 1, 0), lineSeg(1, -1, 1, 0), lineSeg(1, 0, 2, 0), lineSeg(1, 0, 1, 1),
                           lineSeg(1, 0, 3, 0)};
    offsetJoints(glyph, 0.1);
    EXPECT_DOUBLE_EQ(glyph[0].y2, 0.1);  // with segment 2: direction (2,0), shift down
    EXPECT_DOUBLE_EQ(glyph[1].x2, 0.9);  // with segment 3: direction (0,2), shift left
    EXPECT_DOUBLE_EQ(glyph[3].x1, 0.9);
    EXPECT_EQ(glyph[4].x1, 1.0);
    EXPECT_EQ(glyph[4].y1, 0.0);
}

TEST(CentreLines, ThousandsOfSegmentsAllMoveInwardsByTheThickness)
{
    // A regular polygon of 5000 sides, clockwise on screen (y down): every
    // joint is found and moves by exactly d, towards the inside.
    constexpr int n = 5000;
    constexpr double radius = 0.5;
    FontStore::Glyph glyph;
    auto corner = [](int i) {
        const double a = 2 * std::numbers::pi * i / n;
        return std::pair{radius * std::cos(a), radius * std::sin(a)};
    };
    for (int i = 0; i < n; ++i) {
        auto [x1, y1] = corner(i);
        auto [x2, y2] = corner((i + 1) % n);
        glyph.push_back(lineSeg(x1, y1, x2, y2));
    }
    offsetJoints(glyph, 0.0001);
    for (std::size_t i = 0; i < glyph.size(); ++i) {
        const TSeg& s = glyph[i];
        ASSERT_TRUE(s.sel1 && s.sel2) << i;
        ASSERT_NEAR(std::hypot(s.x1 - s.bx1, s.y1 - s.by1), 0.0001, 1e-12) << i;
        ASSERT_NEAR(std::hypot(s.x1, s.y1), radius - 0.0001, 1e-6) << i;
        const TSeg& next = glyph[(i + 1) % glyph.size()];
        ASSERT_EQ(s.x2, next.x1);
        ASSERT_EQ(s.y2, next.y1);
    }
}

TEST(CentreLines, BezierKeepsItsControlOffsetScaledWithTheChord)
{
    // A closed drop: a line and a Bezier back. Both joints move; the curve's
    // control keeps its direction from the chord's middle, scaled by the
    // chord's change.
    FontStore::Glyph glyph{lineSeg(0, 0, 4, 0), curveSeg(kBezierSeg, 4, 0, 0, 0, 2, -3)};
    offsetJoints(glyph, 1);
    const TSeg& b = glyph[1];
    const double l1 = std::hypot(b.x2 - b.x1, b.y2 - b.y1);
    EXPECT_DOUBLE_EQ(b.cx, (b.x1 + b.x2) / 2);
    EXPECT_DOUBLE_EQ(b.cy, (b.y1 + b.y2) / 2 - 3 * l1 / 4);
    EXPECT_DOUBLE_EQ(b.bx1, 4);
    EXPECT_DOUBLE_EQ(b.bx2, 0);
    // A Bezier whose backed-up chord has no length keeps its control point.
    FontStore::Glyph loop{lineSeg(0, 0, 1, 0), curveSeg(kBezierSeg, 1, 0, 1, 0, 5, 5), lineSeg(1, 0, 2, 0)};
    offsetJoints(loop, 0.5);
    EXPECT_EQ(loop[1].cx, 5.0);
    EXPECT_EQ(loop[1].cy, 5.0);
}

TEST(FontGeneration, StepsOverEveryCodeAndFillsWidthsAndCentreLines)
{
    FakeFonts fonts;
    fonts.glyphs['l'] = stemGlyph();
    fonts.glyphs['o'] = bowlGlyph();
    fonts.missing.abc = {0, 0, 50};
    FontStore start;
    start.buchstaben('X').push_back(lineSeg(0, 0, 1, 1));
    start.setBuchstabenbreite("Old");
    GenerationSettings settings;
    settings.font = font100();
    settings.thickness = 20;
    FontGeneration run(fonts, start, FontGeneration::Kind::WholeFont, settings);
    int steps = 0;
    double lastProgress = -1;
    while (run.step(1000)) {
        ++steps;
        EXPECT_GT(run.progress(), lastProgress);
        lastProgress = run.progress();
    }
    EXPECT_EQ(steps, 65);
    EXPECT_DOUBLE_EQ(run.progress(), 1.0);
    EXPECT_EQ(run.lastCode(), 65535);
    // One load per code gives widths and outline together.
    EXPECT_EQ(fonts.loads, FontStore::kCodeCount);
    const FontStore font = run.takeResult();
    EXPECT_EQ(font.buchstabenbreite(), "Test");
    EXPECT_EQ(font.filledCodes(), (std::vector<int>{'l', 'o'}));
    EXPECT_NEAR(font.buchstaben('l')[0].x2, 0.2, 0.001);
    EXPECT_DOUBLE_EQ(font.buchstabenbreitebc('l'), 0.5);
    EXPECT_DOUBLE_EQ(font.buchstabenbreitea('o'), 0.05);
    EXPECT_DOUBLE_EQ(font.buchstabenbreitebc(0xFFFF), 0.5);
}

TEST(FontGeneration, ParallelLinesMakeFourNestedContours)
{
    FakeFonts fonts;
    fonts.glyphs['l'] = stemGlyph();
    GenerationSettings settings;
    settings.font = font100();
    settings.font.resolution = 1000; // the stem is 40 by 400 pixels of 1000
    settings.parallelLines = true;
    settings.thickness = 99; // not used for parallel lines
    FontGeneration run(fonts, FontStore{}, FontGeneration::Kind::WholeFont, settings);
    run.run();
    const FontStore font = run.takeResult();
    const FontStore::Glyph& glyph = font.buchstaben('l');
    ASSERT_EQ(glyph.size(), 24u);
    // The left side's middle joint of copy k is shifted 4 − k times by 5 pixels.
    for (int copy = 0; copy < 4; ++copy)
        EXPECT_NEAR(glyph[std::size_t(copy * 6)].x2, 0.005 * (4 - copy), 1e-5) << copy;
}

TEST(FontGeneration, WidthsRunKeepsTheGlyphsAndCancelGivesNoResult)
{
    FakeFonts fonts;
    fonts.glyphs['l'] = stemGlyph();
    FontStore start;
    start.buchstaben('X').push_back(lineSeg(0, 0, 1, 1));
    GenerationSettings settings;
    settings.font = font100();
    FontGeneration widths(fonts, start, FontGeneration::Kind::Widths, settings);
    widths.run();
    const FontStore font = widths.takeResult();
    EXPECT_EQ(font.filledCodes(), std::vector<int>{'X'});
    EXPECT_DOUBLE_EQ(font.buchstabenbreitebc('l'), 0.5);
    EXPECT_EQ(font.buchstabenbreite(), "Test");

    FontGeneration cancelled(fonts, start, FontGeneration::Kind::WholeFont, settings);
    cancelled.step(100);
    cancelled.cancel();
    EXPECT_FALSE(cancelled.step(100));
    EXPECT_EQ(cancelled.done(), 100);
    EXPECT_THROW(cancelled.takeResult(), std::logic_error);
}

TEST(CentreLines, RealFontsGiveClosedOutlinesThatShrinkInwards)
{
    platform::FontEngine fonts;
    for (const char* family : {"Liberation Sans", "Nimbus Sans"}) {
        TemplateFont font;
        font.fontName = family;
        FontStore::Glyph outlineOnly;
        ASSERT_GT(takeOverOutline(fonts, font, 'O', outlineOnly), 8u) << family;
        bool curves = false;
        for (const TSeg& s : outlineOnly)
            curves |= s.kind == kBezierSeg;
        EXPECT_TRUE(curves) << family;
        // Every piece's end is the next one's start within each contour: all
        // joints of an O move, none stays on the outline.
        FontStore::Glyph centre;
        computeCentreLines(fonts, font, 'O', 14, centre);
        ASSERT_EQ(centre.size(), outlineOnly.size());
        for (std::size_t i = 0; i < centre.size(); ++i) {
            EXPECT_TRUE(centre[i].sel1 && centre[i].sel2) << family << " " << i;
            EXPECT_FALSE(outlineOnly[i].isPoint()) << family << " " << i;
            EXPECT_NEAR(std::hypot(centre[i].x1 - outlineOnly[i].x1, centre[i].y1 - outlineOnly[i].y1), 14.0 / 300,
                        1e-9);
        }
    }
}
