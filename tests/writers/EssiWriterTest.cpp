/*
 * Drives the ESSI writer two ways: whole texts through trueTypeEssi with glyphs from TestFonts,
 * and single EssiWriter objects fed segments and arcs by hand after setScale. Each check compares
 * the written lines. In them, "5" comes before a contour's rapid move, "6" and "7" come after it,
 * "8" follows the closing cut, and every move is a pair of signed whole numbers.
 */
#include "TestFonts.h"
#include "writers/EssiWriter.h"

#include <gtest/gtest.h>

using namespace writers;

namespace {

class Essi : public ::testing::Test {
protected:
    TestFonts fonts;
    EssiSettings settings;

    // There are three glyphs: a box 100 wide and 200 high, a bow 100 high, and a flat two-point
    // line that has width but no height.
    void SetUp() override
    {
        fonts.glyphs['I'] = boxGlyph(100, 200);
        fonts.glyphs['D'] = bowGlyph(100);
        fonts.glyphs['_'] = polygonGlyph({{0, 0}, {100, 0}});
    }

    ProgramResult run(const QStringList& lines, bool arcs = false)
    {
        const TrueTypeText text = testText(lines, arcs);
        return trueTypeEssi(fonts, text, settings, measureTrueType(fonts, text));
    }
};

} // namespace

TEST_F(Essi, EveryContourStartsWithARapidMoveBetweenControlCodes)
{
    // After the first box closes at the origin, the rapid "+1000+0" carries the pen 200 pixels
    // along to the second box.
    const ProgramResult result = run({"II"});
    ASSERT_TRUE(result.ok());
    // Height 1000 over 200 pixels: five units a pixel.
    const QStringList expected{"5", "+0+0",     "6", "7", "+500+0", "+0+1000", "-500+0", "+0-1000",
                               "8", "5",        "+1000+0", "6", "7", "+500+0", "+0+1000", "-500+0", "+0-1000", "8"};
    EXPECT_EQ(result.lines, expected);
}

TEST_F(Essi, EmptyTextWritesNothing)
{
    const ProgramResult result = run({"", "  "});
    EXPECT_TRUE(result.ok());
    EXPECT_TRUE(result.lines.isEmpty());
}

TEST_F(Essi, MovesTruncateButThePositionStaysExact)
{
    // Bounds 1000 high at the default height of 1000 give one unit a pixel.
    EssiWriter writer(settings);
    TextBounds bounds;
    bounds.extend({0, 0});
    bounds.extend({0, 1000});
    ASSERT_EQ(writer.setScale(bounds), ScaleProblem::None);
    // Each step is written truncated toward zero: 0.7 and -0.2 give +0+0, the step of -12.9 gives
    // -12, and the rise of 1.2 gives +1. The next step still starts from the exact end (0.7,
    // -0.2).
    writer.segment({0, 0}, {0.7, -0.2});
    writer.segment({0.7, -0.2}, {-12.2, -0.2});
    writer.segment({-12.2, -0.2}, {-12.2, 1});
    const QStringList expected{"5", "+0+0", "6", "7", "+0+0", "-12+0", "+0+1"};
    EXPECT_EQ(writer.lines(), expected);
}

TEST_F(Essi, ArcsCarryTheirCentreOffsetAndDirection)
{
    // At one unit a pixel, the arc line holds the end step (+100+100), then the centre's offset
    // from the arc's start (12.5, 87.5) truncated to +12+87, then a sign for the turn.
    settings.height = 100;
    const ProgramResult result = run({"D"}, true);
    ASSERT_TRUE(result.ok());
    // The bow: (0, 0) → (100, 0), the arc to (200, 100) round (112.5, 87.5),
    // then straight back.
    const QStringList expected{"5", "+0+0", "6", "7", "+100+0", "+100+100+12+87+", "-200-100", "8"};
    EXPECT_EQ(result.lines, expected);

    EssiWriter writer(settings);
    TextBounds bounds;
    bounds.extend({0, 0});
    bounds.extend({0, 100});
    writer.setScale(bounds);
    // From (0, 10) to (10, 0) round the origin with radius 10 is a clockwise quarter, so it ends
    // "-" where the counterclockwise bow ended "+".
    writer.arc({{0, 10}, {}, {10, 0}, {0, 0}, 10});
    EXPECT_EQ(writer.lines().back(), "+10-10+0-10-");
}

// An arc whose end truncates onto its start would be cut as a whole circle.
TEST_F(Essi, ArcWhoseWrittenEndIsItsStartIsNotWrittenAsACircle)
{
    settings.height = 100;
    struct Case {
        const char* what;
        outline::ArcGeometry arc;
        QString last; // the line the arc leaves last
    };
    // One unit a pixel; the pen stands at (0, 10) after the approach.
    const Case cases[] = {
        {"a short arc within one unit", {{0, 10}, {}, {0.6, 10.4}, {0, 67}, 57}, "7"},
        {"an arc that comes back to less than a unit", {{0, 10}, {}, {0.9, 9.9}, {0.5, 5}, 5}, "7"},
        {"an arc long enough to be written", {{0, 10}, {}, {1.5, 9.9}, {0.5, 5}, 5}, "+1+0+0-5-"},
    };
    for (const Case& c : cases) {
        EssiWriter writer(settings);
        TextBounds bounds;
        bounds.extend({0, 0});
        bounds.extend({0, 100});
        ASSERT_EQ(writer.setScale(bounds), ScaleProblem::None);
        // In the third case the end step (1.5, -0.1) truncates to +1+0 and the centre step (0.5,
        // -5) to +0-5, so the arc is written. In the first two the end step truncates to +0+0, so
        // the approach's "7" stays last.
        writer.arc(c.arc);
        EXPECT_EQ(writer.lines().back(), c.last) << c.what;
        // The next move starts from the arc's exact end.
        writer.segment(c.arc.e, {c.arc.e.x + 10, c.arc.e.y});
        EXPECT_EQ(writer.lines().back(), "+10+0") << c.what;
    }
}

TEST_F(Essi, SizeRulesAndTextsThatCannotBeScaled)
{
    // The flat line has no height to scale by. Under the width rule, 50 over its 100-pixel width
    // gives 0.5, and the box's first cut (index 4, after 5, the rapid, 6 and 7) is 50 as well.
    EXPECT_EQ(run({"_"}).problem, ScaleProblem::ZeroHeight);
    settings.size = SizeRule::Width;
    settings.width = 50;
    const ProgramResult flat = run({"_"});
    ASSERT_TRUE(flat.ok());
    EXPECT_TRUE(flat.lines.contains("+50+0"));
    EXPECT_EQ(run({"I"}).lines.at(4), "+50+0");
}
