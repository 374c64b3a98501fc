// Stencil glyphs from a polygon font: which characters get a bridge, where
// it goes, and when the cache builds them.

#include "PolygonFonts.h"
#include "stencil/StencilGlyphs.h"

#include <gtest/gtest.h>

using namespace stencil;

namespace {

PolygonFonts testFont()
{
    // Thousandths of the letter height, y up.
    PolygonFonts f;
    // Thousandths of the letter height, y up.
    f.shapes[U'O'] = {{rectangle(100, 0, 700, 700), rectangle(250, 150, 550, 550, false)}, 0, 800};
    f.shapes[U'I'] = {{rectangle(100, 0, 200, 700)}, 0, 300};
    f.shapes[U'E'] = {{rectangle(100, 0, 400, 700)}, 0, 500};
    // "i" is built from two separate contours, a stem and a dot.
    f.shapes[U'i'] = {{rectangle(100, 0, 200, 500), rectangle(100, 600, 200, 700)}, 0, 300};
    return f;
}

// The x positions of the vertical closing lines the cut added.
std::vector<double> closingLines(const StencilGlyph& glyph, const StencilGlyph& uncut)
{
    // Vertical segments that the uncut glyph lacks are the closing lines the cut added. They are
    // sorted, so a bridge at 0.4 yields 0.38, 0.38, 0.42, 0.42.
    std::vector<double> xs;
    for (const StencilSegment& s : glyph.segments) {
        if (s.x1 == s.x2 && std::find(uncut.segments.begin(), uncut.segments.end(), s) == uncut.segments.end())
            xs.push_back(s.x1);
    }
    std::sort(xs.begin(), xs.end());
    return xs;
}

} // namespace

TEST(StencilGlyph, WhichCharactersGetABridge)
{
    struct Case {
        char32_t code;
        bool onlyWhenNeeded;
        bool bridged;
        std::size_t parts;
    };
    const Case cases[] = {
        {U'O', true, true, 2},   // two contours
        {U'E', true, false, 1},  // one contour
        {U'I', true, false, 1},  // one contour, and listed in "Keine Stege setzen bei:"
        {U'i', true, false, 2},  // two contours, but listed
        {U'E', false, true, 2},  // every character is cut when the option is off ...
        {U'I', false, false, 1}, // ... except the listed ones
        {U'i', false, false, 2},
        {U'x', false, false, 0}, // a character the font lacks: nothing to cut
    };
    PolygonFonts fonts = testFont();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, char(c.code)) + (c.onlyWhenNeeded ? " only when needed" : " always"));
        StencilSettings settings;
        settings.bridgesOnlyWhenNeeded = c.onlyWhenNeeded;
        // Each glyph must form closed loops, with exactly the listed number of parts. A character
        // the font lacks yields no segments and so no loops.
        const StencilGlyph glyph = buildStencilGlyph(fonts, settings, c.code);
        EXPECT_EQ(glyph.bridged, c.bridged);
        EXPECT_TRUE(balanced(glyph.segments));
        EXPECT_EQ(closedLoops(glyph.segments).size(), c.parts);
    }
}

TEST(StencilGlyph, BridgeSitsOnTheMiddleShiftedByTheFirstRowThatListsTheCharacter)
{
    PolygonFonts fonts = testFont();
    StencilSettings plain;
    // Listing "O" here turns its bridge off, giving the reference outline.
    plain.noBridges = QStringLiteral("O");
    const StencilGlyph uncut = buildStencilGlyph(fonts, plain, U'O');
    ASSERT_FALSE(uncut.bridged);

    struct Case {
        const char* name;
        int pageShift;
        QString row1;
        int shift1;
        QString row2;
        int shift2;
        double centre; // font units
    };
    // With no shift, the centre is 0.4, the middle of the "O" (0.1 to 0.7). A page shift of -100
    // moves it to 0.3. When a row lists "O", that row's shift replaces the page shift: row 2's
    // -100 beats the page's 50, giving 0.3. Row 1's 100 beats row 2, giving 0.5.
    const Case cases[] = {
        {"middle", 0, {}, 0, {}, 0, 0.4},
        {"page shift", -100, {}, 0, {}, 0, 0.3},
        {"row 2 only", 50, QStringLiteral("AB"), 50, QStringLiteral("O"), -100, 0.3},
        {"row 1 wins over row 2", 0, QStringLiteral("QO"), 100, QStringLiteral("O"), -200, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StencilSettings settings;
        settings.bridgeShift = c.pageShift;
        settings.bridgeWidth = 20;
        settings.shiftRows[0] = {c.row1, c.shift1};
        settings.shiftRows[1] = {c.row2, c.shift2};
        const StencilGlyph glyph = buildStencilGlyph(fonts, settings, U'O');
        const std::vector<double> xs = closingLines(glyph, uncut);
        ASSERT_EQ(xs.size(), 4u);
        // Two closing lines sit on each edge of the strip, at centre ± 0.02.
        EXPECT_NEAR(xs[0], c.centre - 0.02, 1e-12);
        EXPECT_NEAR(xs[1], c.centre - 0.02, 1e-12);
        EXPECT_NEAR(xs[2], c.centre + 0.02, 1e-12);
        EXPECT_NEAR(xs[3], c.centre + 0.02, 1e-12);
        // No segment may reach into the strip between the two edges.
        for (const StencilSegment& s : glyph.segments) {
            EXPECT_FALSE(std::max(s.x1, s.x2) > c.centre - 0.02 + 1e-9 && std::min(s.x1, s.x2) < c.centre + 0.02 - 1e-9);
        }
    }
}

TEST(StencilGlyph, BridgeShiftedBeyondTheOutlineCutsNothing)
{
    PolygonFonts fonts = testFont();
    StencilSettings plain;
    plain.noBridges = QStringLiteral("O");
    const StencilGlyph uncut = buildStencilGlyph(fonts, plain, U'O');
    // Shifts of ±1000 push the strip far off the glyph. A shift of 450 puts the centre at 0.85,
    // past the right side at 0.7, so the outline must stay exactly as uncut.
    for (int shift : {1000, -1000, 450}) {
        StencilSettings settings;
        settings.bridgeShift = shift;
        settings.bridgeWidth = 100;
        const StencilGlyph glyph = buildStencilGlyph(fonts, settings, U'O');
        EXPECT_EQ(glyph.segments, uncut.segments) << shift;
    }
}

TEST(StencilGlyph, WidthsAndCoordinatesInFontUnits)
{
    PolygonFonts fonts = testFont();
    fonts.shapes[U'I'].a = 50;
    // With the A width set to 50, widthA is 0.05 and widthBC is 300/1000 = 0.3.
    const StencilGlyph glyph = buildStencilGlyph(fonts, StencilSettings{}, U'I');
    EXPECT_DOUBLE_EQ(glyph.widthA, 0.05);
    EXPECT_DOUBLE_EQ(glyph.widthBC, 0.3);
    double minX = 10, maxX = -10, minY = 10, maxY = -10;
    for (const StencilSegment& s : glyph.segments) {
        minX = std::min({minX, s.x1, s.x2});
        maxX = std::max({maxX, s.x1, s.x2});
        minY = std::min({minY, s.y1, s.y2});
        maxY = std::max({maxY, s.y1, s.y2});
    }
    // y down, baseline 0, after the A width.
    EXPECT_DOUBLE_EQ(minX, 0.15);
    EXPECT_DOUBLE_EQ(maxX, 0.25);
    // Y is flipped, so the top at 0.7 becomes -0.7.
    EXPECT_DOUBLE_EQ(minY, -0.7);
    EXPECT_DOUBLE_EQ(maxY, 0);
}

TEST(StencilGlyphCache, BuildsEachCodeOnceUntilTheGlyphSettingsChange)
{
    PolygonFonts fonts = testFont();
    StencilGlyphCache cache(fonts);
    StencilSettings settings;
    cache.glyph(settings, U'O');
    // fonts.loads counts font calls, so an unchanged count proves the glyph came from the cache.
    const int afterFirst = fonts.loads;
    cache.glyph(settings, U'O');
    EXPECT_EQ(fonts.loads, afterFirst);
    EXPECT_EQ(cache.size(), 1u);

    // Layout values leave the glyphs alone ...
    settings.charSpacing = 50;
    settings.screenResolution = 500;
    cache.glyph(settings, U'O');
    EXPECT_EQ(fonts.loads, afterFirst);

    // ... the bridge does not.
    settings.bridgeWidth = 40;
    EXPECT_FALSE(cache.glyph(settings, U'O').segments.empty());
    EXPECT_GT(fonts.loads, afterFirst);
    EXPECT_EQ(cache.size(), 1u);
}
