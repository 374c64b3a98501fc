/*
 * Tests how single-line text is laid out and written to outline sinks. It checks where strokes
 * land in file output, how points, Beziers and arcs are turned into segments and arcs, and how the
 * preview maps font units to pixels. testFont gives every code from 32 to 126 an advance of 1 font
 * unit, and draws strokes only for '.', 'l', 'c' and 'a'. FileRun builds an OutlineOutput on a
 * RecordingSink from fileOutputSettings and runs runFileLines with its settings and options. Tests
 * then read back the recorded events by kind. In file output one font unit becomes 1000 units, and
 * y is negated.
 */
#include "outline/ArcFit.h"
#include "outline/RecordingSink.h"
#include "singleline/SingleLineOutput.h"

#include <QImage>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace singleline;
using outline::PointD;
using outline::RecordingSink;
using Kind = outline::RecordingSink::Kind;

namespace {

// Glyphs with an advance of exactly 1 font unit.
FontStore testFont()
{
    FontStore font;
    for (int code = 32; code < 127; ++code)
        font.setBuchstabenbreitebc(code, 1.0);
    // A line of zero length stands for a point.
    font.buchstaben('.') = {lineSeg(0.5, -0.7, 0.5, -0.7)};
    font.buchstaben('l') = {lineSeg(0.25, 0, 0.25, -0.75)};
    font.buchstaben('c') = {curveSeg(kBezierSeg, 0, 0, 1, 0, 0.5, -1)};
    font.buchstaben('a') = {curveSeg(kArcSeg, 0, 0, 1, 0, 0.5, -0.25)};
    return font;
}

struct FileRun {
    SingleLineSettings settings;
    FileRunOptions options;
    RecordingSink sink;

    void run(const FontStore& font, const QStringList& lines)
    {
        // The output is built inside run, so a FileRun records a single pass.
        outline::OutlineOutput output(sink, fileOutputSettings(settings, {}));
        runFileLines(output, font, settings, lines, options);
    }
    std::vector<RecordingSink::Event> segments() const { return sink.ofKind(Kind::Segment); }
};

} // namespace

TEST(SingleLineLayout, LeftAlignedPointLandsAtScaledFlippedPosition)
{
    FileRun run;
    run.run(testFont(), {"."});
    const auto segments = run.segments();
    ASSERT_EQ(segments.size(), 1u);
    // With R = 1000 and H = 2 the divisor is 500: x = 1, y = 1.4 in the DXF.
    EXPECT_EQ(segments[0].a, (PointD{500, 700}));
    EXPECT_EQ(segments[0].b, (PointD{500, 700})) << "a point stays a piece of zero length";
}

TEST(SingleLineLayout, PointsBecomeShortLinesOnlyWhenAsked)
{
    FileRun run;
    run.options.pointsAsLines = true;
    run.run(testFont(), {"."});
    const auto segments = run.segments();
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].a, (PointD{500, 700}));
    // With pointsAsLines, the point gains a length of 0.001 in x.
    EXPECT_EQ(segments[0].b, (PointD{500.001, 700}));
}

TEST(SingleLineLayout, LinesAlignmentAndSpacing)
{
    struct Case {
        outline::Alignment alignment;
        int charSpacing;
        int lineSpacing;
        QStringList lines;
        std::vector<PointD> starts; // start of each stroke of "l"
    };
    using A = outline::Alignment;
    const Case cases[] = {
        // Pen advances by A + B+C plus the spacing.
        {A::Left, 10, 90, {"ll"}, {{250, 0}, {1350, 0}}},
        // Centred: the width ignores the spacing, so the line is not symmetric.
        {A::Centre, 10, 90, {"ll"}, {{-750, 0}, {350, 0}}},
        {A::Right, 0, 90, {"ll"}, {{-1750, 0}, {-750, 0}}},
        // The second baseline lies lineSpacing / 100 font heights lower.
        {A::Left, 0, 90, {"l", "l"}, {{250, 0}, {250, -900}}},
        // A line of control characters writes nothing but still moves on.
        {A::Left, 0, 120, {"l", "\t\x01", "l"}, {{250, 0}, {250, -2400}}},
        // Codes below 32 do not advance.
        {A::Left, 0, 90, {"\tl"}, {{250, 0}}},
    };
    for (const Case& c : cases) {
        FileRun run;
        run.settings.alignment = c.alignment;
        run.settings.charSpacing = c.charSpacing;
        run.settings.lineSpacing = c.lineSpacing;
        run.run(testFont(), c.lines);
        const auto segments = run.segments();
        ASSERT_EQ(segments.size(), c.starts.size()) << c.lines.join('|').toStdString();
        for (std::size_t i = 0; i < segments.size(); ++i) {
            EXPECT_NEAR(segments[i].a.x, c.starts[i].x, 1e-9) << i;
            EXPECT_NEAR(segments[i].a.y, c.starts[i].y, 1e-9) << i;
        }
    }
}

TEST(SingleLineLayout, BezierIsCutIntoTheChosenNumberOfPieces)
{
    FileRun run;
    run.settings.arcs = false;
    run.settings.subdivision = 2; // "4"
    run.run(testFont(), {"c"});
    const auto segments = run.segments();
    ASSERT_EQ(segments.size(), 4u);
    // The Bezier from (0, 0) to (1, 0) with control point (0.5, −1) is cut at t = 0.25, 0.5 and
    // 0.75. At t = 0.5 it reaches (0.5, −0.5), which is written as (500, 500).
    EXPECT_EQ(segments.front().a, (PointD{0, 0}));
    EXPECT_EQ(segments[1].b, (PointD{500, 500})) << "the curve's midpoint, y flipped";
    EXPECT_EQ(segments.back().b, (PointD{1000, 0}));

    // Arcs are left on by default, so the same curve comes out as four arcs and no segments.
    FileRun arcs;
    arcs.settings.subdivision = 2;
    arcs.run(testFont(), {"c"});
    EXPECT_EQ(arcs.sink.count(Kind::Arc), 4u);
    EXPECT_EQ(arcs.sink.count(Kind::Segment), 0u);
}

TEST(SingleLineLayout, ArcGoesThroughTheNearestBisectorPoint)
{
    FontStore font = testFont();
    FileRun run;
    run.run(font, {"a"});
    ASSERT_EQ(run.sink.count(Kind::Arc), 1u);
    const outline::ArcGeometry arc = run.sink.ofKind(Kind::Arc)[0].arc;
    EXPECT_EQ(arc.s, (PointD{0, 0}));
    EXPECT_EQ(arc.e, (PointD{1000, 0}));
    EXPECT_NEAR(arc.p.x, 500, 1e-9);
    // The third point (0.5, −0.25) is written as (500, 250).
    EXPECT_NEAR(arc.p.y, 250, 1e-9);

    // A third point beyond 0.999 of the half chord: the arc through 0.999.
    font.buchstaben('a')[0].cy = -3;
    FileRun far;
    far.run(font, {"a"});
    ASSERT_EQ(far.sink.count(Kind::Arc), 1u);
    const outline::ArcGeometry clamped = far.sink.ofKind(Kind::Arc)[0].arc;
    EXPECT_NEAR(clamped.p.x, 500, 1e-9);
    EXPECT_NEAR(clamped.p.y, 0.999 * 500, 1e-9);
}

TEST(SingleLineLayout, CollinearArcIsWrittenAsItsChord)
{
    FontStore font = testFont();
    // With the third point on the chord there is no circle, so a single straight segment replaces
    // the arc.
    font.buchstaben('a')[0].cy = 0;
    FileRun run;
    run.run(font, {"a"});
    EXPECT_EQ(run.sink.count(Kind::Arc), 0u);
    const auto segments = run.segments();
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].a, (PointD{0, 0}));
    EXPECT_EQ(segments[0].b, (PointD{1000, 0}));
}

TEST(SingleLineLayout, UnknownKindsAndNonFiniteSegmentsAreSkipped)
{
    FontStore font = testFont();
    TSeg odd = lineSeg(0, 0, 1, 1);
    odd.kind = 7;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Only the last segment here is valid. Kind 7, a NaN coordinate and an infinite control point
    // are each dropped.
    font.buchstaben('x') = {odd, lineSeg(nan, 0, 1, 1), curveSeg(kBezierSeg, 0, 0, 1, 1, HUGE_VAL, 0),
                            lineSeg(0, 0, 0.5, 0)};
    FileRun run;
    // With characterContours, the 'x' opens and closes one contour, and the blank opens none.
    run.options.characterContours = true;
    run.run(font, {"x "});
    EXPECT_EQ(run.segments().size(), 1u);
    EXPECT_EQ(run.sink.count(Kind::ContourBegin), 1u) << "the blank has no strokes and opens nothing";
    EXPECT_EQ(run.sink.count(Kind::ContourEnd), 1u);
}

TEST(SingleLinePreview, PixelsFollowTheScreenRule)
{
    SingleLineSettings settings;
    settings.screenResolution = 101;
    RecordingSink sink;
    outline::OutlineOutput output(sink, previewOutputSettings(settings));
    // The preview is 400 pixels wide, with a horizontal offset of 3 and a vertical offset of −100.
    runPreviewLines(output, testFont(), settings, {"l.", "l"}, 400, 3, -100);
    const auto drawn = sink.ofKind(Kind::DrawSegment);
    ASSERT_EQ(drawn.size(), 3u);
    // "l": x round(25.25 − 3) + round(0) = 22; y round(0 + 0 + 100) … round(−75.75 + 100).
    EXPECT_EQ(drawn[0].a, (PointD{22, 100}));
    EXPECT_EQ(drawn[0].b, (PointD{22, 24}));
    // ".": pen offset round(101) once, point drawn one pixel long.
    EXPECT_EQ(drawn[1].a, (PointD{double(outline::roundToInt(50.5 - 3) + 101), double(outline::roundToInt(-70.7 + 100))}));
    // The point is drawn one pixel long in y, so it shows on screen.
    EXPECT_EQ(drawn[1].b.y, drawn[1].a.y + 1);
    // Second line 90 % of 101 pixels lower.
    EXPECT_EQ(drawn[2].a, (PointD{22, double(outline::roundToInt(90.9 + 100))}));
}

TEST(SingleLinePreview, CentredInThePaintBoxWidth)
{
    SingleLineSettings settings;
    settings.alignment = outline::Alignment::Centre;
    RecordingSink sink;
    outline::OutlineOutput output(sink, previewOutputSettings(settings));
    runPreviewLines(output, testFont(), settings, {"l"}, 400, 0, 0);
    const auto drawn = sink.ofKind(Kind::DrawSegment);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].a.x, 25 + 150) << "centred in the box: pen at 400/100/2 − 1/2 font units";
}

TEST(SingleLinePreview, PaintsStrokesInBlack)
{
    SingleLineSettings settings;
    settings.penWidth = 3;
    // The preview is painted with a vertical offset of −100. The stroke of 'l' at x 0.25 is
    // expected to cover pixel column 25, and with pen width 3 also column 26, while column 120
    // stays white.
    QImage image(200, 150, QImage::Format_RGB32);
    paintSingleLinePreview(testFont(), settings, {"l"}, image, 0, -100);
    EXPECT_EQ(image.pixel(25, 60), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(26, 60), qRgb(0, 0, 0)) << "pen width 3";
    EXPECT_EQ(image.pixel(120, 60), qRgb(255, 255, 255));
}
