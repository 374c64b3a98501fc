/*
 * Checks platform::FontEngine against the installed fonts in two ways: directly, through
 * selectFont, loadGlyph and the current-face queries, and end to end, through a GlyphWalker that
 * writes into a RecordingSink via OutlineOutput. The write helper lays out one line in file mode
 * with y up. It returns the sink, the advance that CreateGlyph reports, and the bounding box of
 * every Segment event. Expected values are font units scaled by resolution over the 2048-unit em
 * and cut to their integer parts, so a change of face or of rounding shows up as an exact
 * mismatch.
 */
#include "outline/GlyphWalker.h"
#include "outline/RecordingSink.h"
#include "outline/TrueTypeText.h"
#include "platform/font/FontEngine.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <limits>

// These tests use only the fonts the set-up installs: fonts-liberation2 and
// fonts-urw-base35.

using namespace outline;
using Kind = RecordingSink::Kind;

namespace {

FontDescription font(const char* name, int resolution, bool bold = false, bool italic = false)
{
    // The resolution goes in negated as the first field, and the weight is 700 for bold, else 400.
    // GlyphWalker builds a description of the same shape from its settings, as its own tests
    // compare.
    return {-resolution, bold ? 700 : 400, italic, QString::fromUtf8(name)};
}

struct Box {
    // The bounds start inverted so the first added point sets all four of them. A box that saw no
    // point keeps minX above maxX.
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    void add(const PointD& p)
    {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
};

// File output of one line into a recording sink.
struct Written {
    RecordingSink sink;
    std::int64_t advance = 0;
    Box box;
};

Written write(platform::FontEngine& fonts, const QString& text, const char* name, int resolution, int subdivision = 3,
              bool bold = false, bool italic = false)
{
    Written w;
    OutputSettings settings;
    // finalDepth is the subdivision index plus one, so the default index 3 cuts each quadratic
    // piece into 2³ = 8 chords.
    settings.finalDepth = subdivision + 1;
    OutlineOutput output(w.sink, settings);
    GlyphWalker walker(fonts, output);
    GlyphSettings glyph;
    glyph.fontName = QString::fromUtf8(name);
    glyph.resolution = resolution;
    glyph.bold = bold;
    glyph.italic = italic;
    glyph.mode = EmitMode::File;
    glyph.yRule = YRule::Up;
    w.advance = walker.CreateGlyph(text, glyph);
    // Only Segment events enter the box. Pieces that a sink took whole, or arcs, would leave it
    // unchanged.
    for (const auto& e : w.sink.ofKind(Kind::Segment)) {
        w.box.add(e.a);
        w.box.add(e.b);
    }
    return w;
}

} // namespace

TEST(FontEngine, ArialResolvesToAMetricCompatibleFace)
{
    platform::FontEngine fonts;
    // With only the Liberation and URW families installed, the name Arial must map to Liberation
    // Sans, and bold and italic must find real style files rather than synthetic bold or shear.
    fonts.selectFont(font("Arial", 1000));
    EXPECT_EQ(fonts.currentFamily(), QStringLiteral("Liberation Sans"));
    EXPECT_FALSE(fonts.syntheticBold());
    fonts.selectFont(font("Arial", 1000, true));
    EXPECT_EQ(QFileInfo(fonts.currentFile()).fileName(), QStringLiteral("LiberationSans-Bold.ttf"));
    EXPECT_FALSE(fonts.syntheticBold());
    fonts.selectFont(font("Arial", 1000, false, true));
    EXPECT_EQ(QFileInfo(fonts.currentFile()).fileName(), QStringLiteral("LiberationSans-Italic.ttf"));
    EXPECT_EQ(fonts.syntheticShear(), 0);
}

TEST(FontEngine, AbcWidthsAreWholePixelsOfTheAdvance)
{
    platform::FontEngine fonts;
    fonts.selectFont(font("Liberation Sans", 1000));
    GlyphData g;
    // "I": advance 569/2048 em, stem from 189 to 380 font units.
    ASSERT_TRUE(fonts.loadGlyph(U'I', true, g));
    // 569 · 1000 / 2048 ≈ 277.8, and the three widths add up to 278. With A 92 and B 94, that
    // leaves C = 92.
    EXPECT_EQ(g.abc.a + int(g.abc.b) + g.abc.c, 278);
    EXPECT_EQ(g.abc.a, 92);  // floor(189 · 1000 / 2048)
    EXPECT_EQ(g.abc.b, 94u); // ceil(380 · 1000 / 2048) − 92
    EXPECT_EQ(g.metrics.originX, g.abc.a);
    // One rectangle of straight lines.
    ASSERT_EQ(g.outline.contours.size(), 1u);
    // The stem is straight-sided, so every curve record must be a Line.
    for (const auto& c : g.outline.curves)
        EXPECT_EQ(c.type, CurveType::Line);

    // A blank has widths and no outline.
    EXPECT_FALSE(fonts.loadGlyph(U' ', true, g));
    EXPECT_EQ(g.abc.a + int(g.abc.b) + g.abc.c, 278); // 569/2048 em as well
    // A character the font lacks takes the default glyph's room and draws nothing.
    EXPECT_FALSE(fonts.loadGlyph(U'\u4e2d', true, g));
    // Even a glyph that draws nothing must move the pen.
    EXPECT_GT(g.abc.a + int(g.abc.b) + g.abc.c, 0);
}

TEST(FontEngine, CapitalIIsOneClosedContourOfStraightSegments)
{
    platform::FontEngine fonts;
    const Written w = write(fonts, QStringLiteral("I"), "Arial", 1000);
    EXPECT_EQ(w.sink.count(Kind::ContourBegin), 1u);
    const auto segments = w.sink.ofKind(Kind::Segment);
    ASSERT_EQ(segments.size(), 4u);
    // The last segment must end where the first begins, so the walker itself emits the closing
    // line that the font's outline records leave out.
    EXPECT_EQ(segments.back().b, segments.front().a);
    EXPECT_EQ(w.box.minY, 0);
    EXPECT_EQ(w.box.maxY, 687); // cap height 1409/2048 em, integer part
    EXPECT_EQ(w.advance, 278);
}

TEST(FontEngine, QuadraticContoursAreCutAsChosen)
{
    platform::FontEngine fonts;
    const Written one = write(fonts, QStringLiteral("O"), "Liberation Sans", 1000, 0);
    const Written eight = write(fonts, QStringLiteral("O"), "Liberation Sans", 1000, 3);
    // "O" has an outer and an inner contour.
    EXPECT_EQ(one.sink.count(Kind::ContourBegin), 2u);
    const std::size_t lines1 = one.sink.count(Kind::Segment);
    const std::size_t lines8 = eight.sink.count(Kind::Segment);
    // The closing segments are straight; every other piece is cut in eight.
    EXPECT_EQ(lines8 - 2, (lines1 - 2) * 8);
    // Extremes 1430 and −20 of 2048 units, integer parts.
    EXPECT_EQ(eight.box.maxY, 698);
    // −20 · 1000 / 2048 ≈ −9.77, whose integer part is the floor −10, not −9. Likewise 1430 gives
    // 698.2 → 698.
    EXPECT_EQ(eight.box.minY, -10);
}

TEST(FontEngine, CubicOutlinesBecomeMonotoneQuadraticPieces)
{
    platform::FontEngine fonts;
    fonts.selectFont(font("Nimbus Sans", 1000));
    const QString file = fonts.currentFile();
    // The face must come from an .otf, .t1 or .pfb file rather than a TrueType one.
    EXPECT_TRUE(file.endsWith(QStringLiteral(".otf")) || file.endsWith(QStringLiteral(".t1"))
                || file.endsWith(QStringLiteral(".pfb")))
        << file.toStdString();

    RecordingSink sink;
    // The sink takes each quadratic piece whole, so pieces show up as Quadratic events with their
    // control points instead of as chords.
    sink.takeQuadratics = true;
    OutlineOutput output(sink, {});
    GlyphWalker walker(fonts, output);
    GlyphSettings glyph;
    glyph.fontName = QStringLiteral("Nimbus Sans");
    glyph.resolution = 1000;
    glyph.mode = EmitMode::File;
    glyph.yRule = YRule::Up;
    walker.CreateGlyph(QStringLiteral("Oos8&@"), glyph);
    const auto pieces = sink.ofKind(Kind::Quadratic);
    ASSERT_GT(pieces.size(), 50u);
    // A piece is monotone in y when its control's y lies between the y values of its two ends. A
    // control outside that range would mean the piece turns inside.
    for (const auto& p : pieces) {
        EXPECT_GE(p.b.y, std::min(p.a.y, p.c.y)) << p.a.x << "," << p.a.y;
        EXPECT_LE(p.b.y, std::max(p.a.y, p.c.y)) << p.a.x << "," << p.a.y;
    }

    // The shape is the font's: "O" spans its cap height with overshoot.
    const Written o = write(fonts, QStringLiteral("O"), "Nimbus Sans", 1000);
    EXPECT_NEAR(o.box.maxY, 741, 1);
    EXPECT_NEAR(o.box.minY, -23, 1);
}

TEST(FontEngine, MissingStylesAreMadeUp)
{
    platform::FontEngine fonts;
    const Written regular = write(fonts, QStringLiteral("S"), "Standard Symbols PS", 1000);
    // For this face, asking for bold must report synthetic bold, which widens the "S" by more than
    // 20 units and lengthens its advance. Asking for italic must report a shear above 0.1, which
    // moves the right edge more than 50 units.
    const Written bold = write(fonts, QStringLiteral("S"), "Standard Symbols PS", 1000, 3, true);
    fonts.selectFont(font("Standard Symbols PS", 1000, true));
    EXPECT_TRUE(fonts.syntheticBold());
    EXPECT_GT(bold.box.maxX - bold.box.minX, regular.box.maxX - regular.box.minX + 20);
    EXPECT_GT(bold.advance, regular.advance);

    const Written slanted = write(fonts, QStringLiteral("S"), "Standard Symbols PS", 1000, 3, false, true);
    fonts.selectFont(font("Standard Symbols PS", 1000, false, true));
    EXPECT_GT(fonts.syntheticShear(), 0.1);
    EXPECT_GT(slanted.box.maxX, regular.box.maxX + 50);
}

TEST(FontEngine, UnknownFaceNameFallsBackToAFaceThatDraws)
{
    platform::FontEngine fonts;
    // An unknown name, and the empty name below, must still resolve to some family that draws:
    // more than 40 segments and an advance above 3000 for ten characters at resolution 1000.
    const Written w = write(fonts, QStringLiteral("Hallo Welt"), "No Such Font 12345", 1000);
    EXPECT_FALSE(fonts.currentFamily().isEmpty());
    EXPECT_GT(w.sink.count(Kind::Segment), 40u);
    EXPECT_GT(w.advance, 3000);
    const Written empty = write(fonts, QStringLiteral("Hallo"), "", 100);
    EXPECT_GT(empty.sink.count(Kind::Segment), 10u);
}

TEST(FontEngine, ResolutionLimitsAndLongLines)
{
    platform::FontEngine fonts;
    // Resolutions 10 and 32000 are the two ends tried, with a descender and an accent above the
    // cap height in bold italic.
    for (int r : {10, 32000}) {
        const Written w = write(fonts, QStringLiteral("Wg\u00c4"), "Arial", r, 3, true, true);
        EXPECT_GT(w.sink.count(Kind::Segment), 20u) << r;
        // Nothing wrapped: the text lies within its advance and em box.
        EXPECT_GE(w.box.minX, -0.1 * r) << r;
        EXPECT_LE(w.box.maxX, double(w.advance) + 0.3 * r) << r;
        EXPECT_LE(w.box.maxY, 1.3 * r) << r;
        EXPECT_GE(w.box.minY, -0.4 * r) << r;
    }
    // Subdivision 0 keeps the segment count for 20000 glyphs small.
    const Written longLine = write(fonts, QString(20000, QLatin1Char('W')), "Arial", 32000, 0);
    EXPECT_EQ(longLine.advance, 20000LL * 30203); // 1933/2048 em
    // 1933 · 32000 / 2048 = 30203.125, reduced to 30203 per W, so the line is 604,060,000 wide.
    // The outline must reach past 6e8, near that far end.
    EXPECT_GT(longLine.box.maxX, 6e8);
}

TEST(Preview, BaselineLiesAtOneHundredMinusTheScroll)
{
    platform::FontEngine fonts;
    TrueTypeSettings settings;
    settings.fontName = QStringLiteral("Arial");
    settings.screenResolution = 100;
    for (int scroll : {0, 30, -20}) {
        // Each scroll paints into a fresh 200×200 image. The ink box is found by scanning for any
        // pixel that is not pure white.
        QImage image(200, 200, QImage::Format_RGB32);
        paintTrueTypePreview(fonts, settings, {QStringLiteral("I")}, image, 0, scroll);
        int top = 200, bottom = -1, left = 200, right = -1;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        // The bottom of the stem sits on the baseline row: 100, 70 and 120 for the three scrolls.
        EXPECT_EQ(bottom, 100 - scroll) << scroll;
        EXPECT_EQ(top, 100 - scroll - 68) << scroll; // cap height 68.8 → 68
        // 189 · 100 / 2048 ≈ 9.2, so the stem starts at column 9 whatever the vertical scroll.
        EXPECT_EQ(left, 9);                          // A width of "I" at 100 pixels
    }
}

TEST(FontEngine, FillCrossingsOfRealGlyphsPairUp)
{
    platform::FontEngine fonts;
    const QString text = QStringLiteral("AaBbCcDdEeGgOoQqRrSs&@%8gjy\u00e4\u00df\u00a9");
    for (const char* face : {"Liberation Sans", "Liberation Serif", "Nimbus Sans", "URW Bookman", "Z003"}) {
        for (int subdivision : {0, 3}) {
            for (bool italic : {false, true}) {
                // Files at R 1000 in real coordinates, the preview at R 100 in pixels.
                const bool screen = italic == (subdivision == 0);
                RecordingSink sink;
                OutputSettings settings;
                settings.finalDepth = subdivision + 1;
                settings.screen = screen;
                OutlineOutput output(sink, settings);
                GlyphWalker walker(fonts, output);
                GlyphSettings glyph;
                glyph.fontName = QString::fromUtf8(face);
                glyph.resolution = screen ? 100 : 1000;
                glyph.italic = italic;
                glyph.mode = screen ? EmitMode::Screen : EmitMode::File;
                glyph.yRule = screen ? YRule::Preview : YRule::Up;
                walker.setSettings(glyph);
                // The per-glyph steps are called directly below instead of CreateGlyph, so the
                // face is selected here from the same settings.
                fonts.selectFont(fontDescription(glyph));
                for (QChar c : text) {
                    // Crossings are gathered per glyph: the fill lines are cleared and tracing is
                    // switched on before each walk.
                    output.fillLines().clear();
                    output.state.tracelines = true;
                    walker.LoadGlyph(c.unicode());
                    walker.WalkOutline(0, 0);
                    int odd = 0;
                    // A scanline with an odd number of crossings would leave one fill span without
                    // an end.
                    for (const auto& line : output.fillLines().coords())
                        odd += line.crossings.size() % 2;
                    EXPECT_EQ(odd, 0) << face << " " << QString(c).toStdString() << " subdivision " << subdivision
                                      << (italic ? " italic" : "");
                }
            }
        }
    }
}

TEST(Preview, UnboundedSpacingDrawsWhatIsVisibleOnly)
{
    platform::FontEngine fonts;
    TrueTypeSettings settings;
    // Spacing at the int limits, with resolution 10000 and scrolls of ±10000, puts nearly every
    // glyph far outside the 300×200 image. The test passes if both paints return.
    settings.lineSpacing = std::numeric_limits<int>::max();
    settings.charSpacing = std::numeric_limits<int>::max();
    settings.screenResolution = 10000;
    settings.alignment = Alignment::Centre;
    QImage image(300, 200, QImage::Format_RGB32);
    paintTrueTypePreview(fonts, settings, {QStringLiteral("WWW"), QStringLiteral("WWW"), QStringLiteral("W")}, image,
                         -10000, 10000);
    settings.lineSpacing = std::numeric_limits<int>::min() + 1;
    settings.charSpacing = std::numeric_limits<int>::min() + 1;
    paintTrueTypePreview(fonts, settings, {QStringLiteral("WWW"), QStringLiteral("WWW")}, image, 10000, -10000);
    SUCCEED();
}
