/*
 * Tests GlyphWalker and the file and preview line loops against FakeFonts, whose hand-made glyphs
 * make every coordinate exact. Each test fills the fake font's glyph map, runs CreateGlyph or a
 * line loop, and reads the RecordingSink's events. FakeFonts also records each selectFont call and
 * counts outline loads, which the tests use to check font selection, measuring and glyph reuse.
 * Pen positions follow the ABC widths: a glyph's points are placed from the pen plus its A width,
 * and the pen then moves by A + B + C plus any character spacing.
 */
#include "FakeFonts.h"

#include "outline/GlyphWalker.h"
#include "outline/RecordingSink.h"
#include "outline/TrueTypeText.h"

#include <gtest/gtest.h>

using namespace outline;
using Kind = RecordingSink::Kind;

namespace {

// Members are built in declaration order, so sink and fonts exist before output and walker are
// constructed from them. Reordering the members would hand over objects not yet built.
struct Rig {
    FakeFonts fonts;
    RecordingSink sink;
    OutlineOutput output;
    GlyphWalker walker;

    explicit Rig(OutputSettings settings = {}) : output(sink, settings), walker(fonts, output)
    {
        // "I": a box from x 10 to 30, y 0 to 70; advance 40.
        fonts.glyphs[U'I'] = boxGlyph(10, 0, 30, 70, {10, 20, 10});
        // Advance 0 + 0 + 25 and no outline.
        fonts.glyphs[U' '] = GlyphData{{0, 0, 25}, {}, {}, false};
        // Any character absent from glyphs gets these widths, an advance of 40.
        fonts.missing.abc = {5, 30, 5};
    }

    GlyphSettings file(int resolution = 1000)
    {
        GlyphSettings s;
        s.fontName = QStringLiteral("Test");
        s.resolution = resolution;
        s.mode = EmitMode::File;
        s.yRule = YRule::Up;
        return s;
    }
    std::vector<RecordingSink::Event> segments() const { return sink.ofKind(Kind::Segment); }
};

} // namespace

TEST(GlyphWalker, FontDescriptionFollowsTheSettings)
{
    Rig rig;
    GlyphSettings s = rig.file(1000);
    s.bold = true;
    s.italic = true;
    rig.walker.CreateGlyph(QStringLiteral("I"), s);
    ASSERT_EQ(rig.fonts.selected.size(), 1u);
    EXPECT_EQ(rig.fonts.selected[0], (FontDescription{-1000, 700, true, QStringLiteral("Test")}));
    rig.walker.CreateGlyph(QStringLiteral("I"), rig.file(250));
    EXPECT_EQ(rig.fonts.selected[1], (FontDescription{-250, 400, false, QStringLiteral("Test")}));
}

TEST(GlyphWalker, BoxContourBecomesClosedSegmentsAtTheAdvance)
{
    Rig rig;
    // The offsets belong to the output state and are added to every emitted point.
    rig.output.state.offsetx = 100;
    rig.output.state.offsety = -50;
    const std::int64_t xx = rig.walker.CreateGlyph(QStringLiteral("II"), rig.file());
    // Two advances of 40 each.
    EXPECT_EQ(xx, 80);
    const auto segments = rig.segments();
    ASSERT_EQ(segments.size(), 8u);
    // First glyph at pen 10 (A width): x = xx + (vx − gx) = 10 + 0.
    EXPECT_EQ(segments[0].a, (PointD{110, -50}));
    EXPECT_EQ(segments[0].b, (PointD{130, -50}));
    EXPECT_EQ(segments[3].b, (PointD{110, -50})); // closed back to the start
    // The second "I" starts at 100 + 40 + 10 = 150.
    EXPECT_EQ(segments[4].a, (PointD{150, -50}));
    EXPECT_EQ(rig.sink.count(Kind::ContourBegin), 2u);
    EXPECT_EQ(rig.sink.count(Kind::ContourEnd), 2u);
    EXPECT_EQ(rig.sink.count(Kind::Character), 2u);
}

TEST(GlyphWalker, CharacterSpacingIsAddedBeforeEveryCharacter)
{
    Rig rig;
    GlyphSettings s = rig.file(1000);
    s.charSpacing = 10; // 10 % of 1000 = 100 pixels
    // Each character takes 100 + 40, giving 280. The first box starts at 100 + 10, the second at
    // 140 + 100 + 10 = 250.
    EXPECT_EQ(rig.walker.CreateGlyph(QStringLiteral("II"), s), 280);
    const auto segments = rig.segments();
    EXPECT_EQ(segments[0].a.x, 110);
    EXPECT_EQ(segments[4].a.x, 250);
    // Negative spacing truncates toward zero: −1 % of 150 is −1.5 → −1.
    s.charSpacing = -1;
    s.resolution = 150;
    // The advance 40 plus the truncated −1 gives 39.
    EXPECT_EQ(rig.walker.CreateGlyph(QStringLiteral("I"), s), 39);
}

TEST(GlyphWalker, BlanksAndMissingCharactersAdvanceAndDrawNothing)
{
    Rig rig;
    // Three blanks of 25 each give 75.
    EXPECT_EQ(rig.walker.CreateGlyph(QStringLiteral("   "), rig.file()), 75);
    EXPECT_TRUE(rig.segments().empty());
    // The CJK character is not in the fake font, so it takes the missing-glyph advance 5 + 30 + 5.
    EXPECT_EQ(rig.walker.CreateGlyph(QStringLiteral("\u4e2d"), rig.file()), 40);
    EXPECT_TRUE(rig.segments().empty());
    EXPECT_EQ(rig.walker.CreateGlyph(QString(), rig.file()), 0);
}

TEST(GlyphWalker, RightToLeftReversesTheCharacters)
{
    Rig rig;
    rig.fonts.glyphs[U'L'] = boxGlyph(0, 0, 5, 5, {0, 5, 5});
    GlyphSettings s = rig.file();
    s.rightToLeft = true;
    // With rightToLeft the string is laid out from its last character, so "L" is drawn first at
    // pen 0 and moves the pen by 0 + 5 + 5 = 10.
    rig.walker.CreateGlyph(QStringLiteral("IL"), s);
    const auto segments = rig.segments();
    ASSERT_EQ(segments.size(), 8u);
    EXPECT_EQ(segments[0].a, (PointD{0, 0}));  // L first
    EXPECT_EQ(segments[4].a, (PointD{20, 0})); // then I at 10 + A 10
    // A character outside the basic plane stays one character.
    rig.fonts.glyphs[U'\U0001F600'] = boxGlyph(0, 0, 1, 1, {0, 1, 0});
    // The emoji is a surrogate pair in QString, yet it costs only its advance 1, so the total is 1
    // + 40 = 41. Each half looked up on its own would take the missing width 40.
    EXPECT_EQ(rig.walker.CreateGlyph(QString::fromUcs4(U"\U0001F600I"), s), 41);
}

TEST(GlyphWalker, MeasuringOnlyAdvancesWithoutOutlines)
{
    Rig rig;
    rig.output.state.measureonly = true;
    // 40 + 40 + 25 + 40 = 145, from widths alone. No event is emitted and no outline is loaded.
    EXPECT_EQ(rig.walker.CreateGlyph(QStringLiteral("II I"), rig.file()), 145);
    EXPECT_TRUE(rig.sink.events.empty());
    EXPECT_EQ(rig.fonts.outlineLoads, 0);
}

TEST(GlyphWalker, RepeatedCharactersDrawTheSameGlyphFromOneLoad)
{
    Rig rig;
    rig.fonts.glyphs[U'L'] = boxGlyph(0, 0, 5, 5, {0, 5, 5});
    // 40 + 10 + 40 + 40 + 10 = 140, with only two outline loads for the two distinct characters.
    EXPECT_EQ(rig.walker.CreateGlyph(QStringLiteral("ILIIL"), rig.file()), 140);
    EXPECT_EQ(rig.fonts.outlineLoads, 2);
    const auto segments = rig.segments();
    ASSERT_EQ(segments.size(), 20u);
    // Every repeat is the whole glyph again, moved by its advance.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(segments[8 + i].a, (PointD{segments[i].a.x + 50, segments[i].a.y}));
        EXPECT_EQ(segments[12 + i].a, (PointD{segments[i].a.x + 90, segments[i].a.y}));
        EXPECT_EQ(segments[16 + i].b, (PointD{segments[4 + i].b.x + 90, segments[4 + i].b.y}));
    }

    // The next line asks the font again: its glyphs may have changed, and a
    // line laid out only for its width holds no outlines for the next one.
    rig.fonts.glyphs[U'I'] = boxGlyph(0, 0, 40, 70, {0, 40, 0});
    rig.sink.events.clear();
    rig.output.state.measureonly = true;
    // The new "I" is 0 + 40 + 0 wide, so two give 80.
    EXPECT_EQ(rig.walker.CreateGlyph(QStringLiteral("II"), rig.file()), 80);
    rig.output.state.measureonly = false;
    rig.walker.CreateGlyph(QStringLiteral("II"), rig.file());
    ASSERT_EQ(rig.segments().size(), 8u);
    // Segment 5 is the second side of the second glyph. Its end at (80, 70) shows the wider new
    // "I" drawn at pen 40, not the earlier one.
    EXPECT_EQ(rig.segments()[5].b, (PointD{80, 70}));
}

namespace {

// Runs out of memory on the first outline of a character, then serves it.
class FailingOnceFonts : public FakeFonts {
public:
    bool failed = false;
    bool loadGlyph(char32_t character, bool wantOutline, GlyphData& glyph) override
    {
        // Only the first outline request throws. Later requests, and every width-only request, go
        // to FakeFonts.
        if (!failed && wantOutline) {
            failed = true;
            throw std::bad_alloc();
        }
        return FakeFonts::loadGlyph(character, wantOutline, glyph);
    }
};

} // namespace

TEST(GlyphWalker, ACharacterLostToLackOfMemoryIsLoadedAgainWhereItRepeats)
{
    FailingOnceFonts fonts;
    fonts.glyphs[U'I'] = boxGlyph(10, 0, 30, 70, {10, 20, 10});
    RecordingSink sink;
    OutlineOutput output(sink, {});
    GlyphWalker walker(fonts, output);
    GlyphSettings s;
    s.mode = EmitMode::File;
    s.yRule = YRule::Up;
    // The first "I" has neither widths nor outline; the others both.
    EXPECT_EQ(walker.CreateGlyph(QStringLiteral("III"), s), 80);
    const auto segments = sink.ofKind(Kind::Segment);
    ASSERT_EQ(segments.size(), 8u);
    EXPECT_EQ(segments[0].a, (PointD{10, 0}));
    EXPECT_EQ(segments[4].a, (PointD{50, 0}));
}

TEST(GlyphWalker, PointTransformsUseIntegerPartsAndTheYRule)
{
    Rig rig;
    GlyphData g;
    g.abc = {3, 4, 0};
    // The A width 3 and originX 3 cancel, so points keep their x. The single Line record plus the
    // closing line give two segments.
    g.metrics.originX = 3;
    g.outline.beginContour(fx(3.75, 10.5));
    g.outline.addPoint(CurveType::Line, fx(7.99, -2.5), true);
    rig.fonts.glyphs[U'v'] = g;

    rig.walker.CreateGlyph(QStringLiteral("v"), rig.file());
    auto segments = rig.segments();
    ASSERT_EQ(segments.size(), 2u);
    // Integer parts are floors: 3.75 → 3, 10.5 → 10, 7.99 → 7.
    EXPECT_EQ(segments[0].a, (PointD{3, 10}));
    EXPECT_EQ(segments[0].b, (PointD{7, -3})); // −2.5 has the integer part −3

    // Preview: integer pixels, baseline 100 below the line origin, y down.
    RecordingSink screenSink;
    OutputSettings screen;
    screen.screen = true;
    OutlineOutput screenOut(screenSink, screen);
    GlyphWalker screenWalker(rig.fonts, screenOut);
    // The preview adds the 0.5 offset before rounding to whole pixels.
    screenOut.state.offsetx = 0.5;
    screenOut.state.offsety = -30;
    GlyphSettings preview = rig.file(100);
    preview.mode = EmitMode::Screen;
    preview.yRule = YRule::Preview;
    screenWalker.CreateGlyph(QStringLiteral("v"), preview);
    const auto lines = screenSink.ofKind(Kind::DrawSegment);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].a, (PointD{4, 60}));  // round(3 + 0.5) = 4 (even), 100 − 10 − 30
    EXPECT_EQ(lines[0].b, (PointD{8, 73}));  // round(7.5) = 8, 100 + 3 − 30

    // Single-line and editor pages: y = oy − vy.
    RecordingSink downSink;
    OutlineOutput downOut(downSink, screen);
    GlyphWalker downWalker(rig.fonts, downOut);
    preview.yRule = YRule::Down;
    downWalker.CreateGlyph(QStringLiteral("v"), preview);
    // With YRule::Down and zero offsets, the start is (3, 0 − 10).
    EXPECT_EQ(downSink.ofKind(Kind::DrawSegment)[0].a, (PointD{3, -10}));
}

TEST(GlyphWalker, QSplineRecordsImplyOnCurvePointsBetweenControls)
{
    // The braces set only finalDepth, the first field of OutputSettings. A finalDepth of 1 gives
    // one chord per piece.
    Rig rig({/*finalDepth*/ 1});
    GlyphData g;
    g.abc = {0, 40, 0};
    g.outline.beginContour(fx(0, 0));
    // The two consecutive controls (0,20) and (20,20) imply an on-curve point at their midpoint
    // (10,20), which splits the record into two pieces.
    g.outline.addPoint(CurveType::QSpline, fx(0, 20), false);
    g.outline.addPoint(CurveType::QSpline, fx(20, 20), true);
    g.outline.addPoint(CurveType::QSpline, fx(20, 0), true);
    rig.fonts.glyphs[U'o'] = g;
    rig.sink.takeQuadratics = true; // see the pieces whole
    rig.walker.CreateGlyph(QStringLiteral("o"), rig.file());
    const auto pieces = rig.sink.ofKind(Kind::Quadratic);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].a, (PointD{0, 0}));
    EXPECT_EQ(pieces[0].b, (PointD{0, 20}));
    EXPECT_EQ(pieces[0].c, (PointD{10, 20})); // implied midpoint
    EXPECT_EQ(pieces[1].a, (PointD{10, 20}));
    EXPECT_EQ(pieces[1].c, (PointD{20, 0}));
    // Only the closing straight segment is left.
    ASSERT_EQ(rig.segments().size(), 1u);
    EXPECT_EQ(rig.segments()[0].a, (PointD{20, 0}));
    EXPECT_EQ(rig.segments()[0].b, (PointD{0, 0}));
}

TEST(GlyphWalker, FillLinesFollowEachGlyph)
{
    Rig rig;
    GlyphSettings s = rig.file();
    s.fill = true;
    rig.walker.CreateGlyph(QStringLiteral("I"), s);
    const auto segments = rig.segments();
    // 4 outline segments, then one fill line per scanline 0 … 69.
    ASSERT_EQ(segments.size(), 4u + 70u);
    EXPECT_EQ(segments[4].a, (PointD{10, 0}));
    EXPECT_EQ(segments[4].b, (PointD{30, 0}));
    EXPECT_EQ(segments.back().a, (PointD{10, 69}));
    EXPECT_EQ(rig.sink.count(Kind::FillEnd), 1u);
    // tracelines ends false once the fill has been emitted.
    EXPECT_FALSE(rig.output.state.tracelines);
}

TEST(LineLoop, FileAlignmentAndLineSpacing)
{
    Rig rig;
    // A box 1001 wide, with that as its advance.
    rig.fonts.glyphs[U'w'] = boxGlyph(0, 0, 1001, 10, {0, 1001, 0});
    TrueTypeSettings settings;
    settings.outputResolution = 1000;
    // lineSpacing 150 is a percent of resolution 1000, so lines step 1500 downward in y-up
    // coordinates.
    settings.lineSpacing = 150;
    settings.alignment = Alignment::Centre;
    runFileLines(rig.walker, rig.output, settings, {QStringLiteral("w"), QStringLiteral("w")});
    auto segments = rig.segments();
    ASSERT_EQ(segments.size(), 8u);
    // Integer division: 1001 div 2 = 500.
    EXPECT_EQ(segments[0].a, (PointD{-500, 0})); // −(1001 div 2)
    EXPECT_EQ(segments[4].a, (PointD{-500, -1500}));
    EXPECT_EQ(rig.sink.count(Kind::Line), 2u);

    rig.sink.events.clear();
    settings.alignment = Alignment::Right;
    runFileLines(rig.walker, rig.output, settings, {QStringLiteral("w")});
    // Right alignment moves the line left by its whole advance.
    EXPECT_EQ(rig.segments()[0].a, (PointD{-1001, 0}));

    rig.sink.events.clear();
    settings.alignment = Alignment::Left;
    runFileLines(rig.walker, rig.output, settings, {QString(), QStringLiteral("   "), QStringLiteral("w")});
    EXPECT_EQ(rig.segments()[0].a, (PointD{0, -3000})); // empty and blank lines still take their place
}

TEST(LineLoop, PreviewAlignmentScrollAndSpacing)
{
    FakeFonts fonts;
    fonts.glyphs[U'w'] = boxGlyph(0, 0, 101, 10, {0, 101, 0});
    RecordingSink sink;
    TrueTypeSettings settings;
    settings.screenResolution = 100;
    settings.lineSpacing = 100;
    OutlineOutput output(sink, previewOutputSettings(settings));
    GlyphWalker walker(fonts, output);

    struct Case {
        Alignment alignment;
        double x;
    };
    // Paint box 400 wide, scrolled by (20, 30).
    for (const Case& c : {Case{Alignment::Left, -20}, Case{Alignment::Centre, 129}, Case{Alignment::Right, 279}}) {
        sink.events.clear();
        settings.alignment = c.alignment;
        runPreviewLines(walker, output, settings, {QStringLiteral("w"), QStringLiteral("w")}, 400, 20, 30);
        const auto lines = sink.ofKind(Kind::DrawSegment);
        ASSERT_EQ(lines.size(), 8u);
        // The first baseline lies at 100 − vertical scroll; the next line 100 lower.
        EXPECT_EQ(lines[0].a, (PointD{c.x, 70}));
        EXPECT_EQ(lines[4].a, (PointD{c.x, 170}));
    }
}

TEST(LineLoop, TextBoxLines)
{
    // textLines splits on \n and \r\n and drops the empty line after a final newline. So "\n" is
    // one empty line, and an empty string has none.
    EXPECT_EQ(textLines(QString()), QStringList());
    EXPECT_EQ(textLines(QStringLiteral("a\nb\n")), (QStringList{"a", "b"}));
    EXPECT_EQ(textLines(QStringLiteral("a\n\n")), (QStringList{"a", ""}));
    EXPECT_EQ(textLines(QStringLiteral("\n")), (QStringList{""}));
    EXPECT_EQ(textLines(QStringLiteral("a\r\nb")), (QStringList{"a", "b"}));
}
