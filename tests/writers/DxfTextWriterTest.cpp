/*
 * Tests the TrueType DXF writer with fonts from TestFonts, whose glyphs each test sets, and once
 * with a real font. The DxfText fixture holds those glyphs and the writer options, and write()
 * turns lines into a file through trueTypeDxf. Results are checked as raw lines against the fixed
 * header and trailer, or read back with parsePolylines.
 */
#include "DxfParse.h"
#include "TestFonts.h"
#include "TestSupport.h"
#include "platform/font/FontEngine.h"
#include "writers/DxfTextWriter.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <numbers>

using namespace writers;

namespace {

// The 50 fixed lines before the entities, with the leading blanks of some codes exactly as
// written.
const QStringList kHeader{
    " 0",  "SECTION", "  2", "TABLES",     " 0",  "TABLE",   " 2",  "LTYPE",  "70", "1",
    "0",   "LTYPE",   "2",   "AUSGEZOGEN", "70",  "0",       "3",   "Ausgezogenen Linie", "72", "65",
    "73",  "0",       "40",  "0.0",        "0",   "ENDTAB",  " 0",  "TABLE",  " 2", "LAYER",
    "70",  "1",       "0",   "LAYER",      "2",   "0",       "70",  "0",      "62", "7",
    "6",   "AUSGEZOGEN", " 0", "ENDTAB",   " 0",  "ENDSEC",  " 0",  "SECTION", "  2", "ENTITIES"};
// The 4 closing lines; with the header that makes 54, the line count of an empty file.
const QStringList kTrailer{"  0", "ENDSEC", "  0", "EOF"};

class DxfText : public ::testing::Test {
protected:
    TestFonts fonts;
    DxfTextOptions options;

    QByteArray write(const QStringList& lines, bool arcs = false)
    {
        return trueTypeDxf(fonts, testText(lines, arcs), options);
    }
};

} // namespace

TEST_F(DxfText, EmptyTextIsTheHeaderAndTheTrailer)
{
    const QByteArray data = write({});
    EXPECT_EQ(dxfLines(data), kHeader + kTrailer);
    EXPECT_TRUE(data.endsWith("EOF\r\n"));
    EXPECT_EQ(data.count("\r\n"), 54);
    // Counting LF alone as well shows that no line ends in a bare LF.
    EXPECT_EQ(data.count('\n'), 54) << "every line ends in CR LF";
}

TEST_F(DxfText, ContourIsOneClosedPolylineWithItsStartRepeated)
{
    // A box 144 by 720 font units wide and high becomes 2 by 10 at the default divisor of 72, as
    // the vertices below show.
    fonts.glyphs['I'] = boxGlyph(144, 720);
    const QByteArray data = write({"I"});
    const QStringList lines = dxfLines(data);
    // Drops the 50 header lines and the 4 trailer lines.
    const QStringList entities = lines.mid(50, lines.size() - 54);
    const QStringList expected{
        "0", "POLYLINE", "8", "0", "66", "1", "70", "1",
        "0", "VERTEX", "8", "0", "10", "0", "20", "0",
        "0", "VERTEX", "8", "0", "10", "2", "20", "0",
        "0", "VERTEX", "8", "0", "10", "2", "20", "10",
        "0", "VERTEX", "8", "0", "10", "0", "20", "10",
        "0", "VERTEX", "8", "0", "10", "0", "20", "0",
        "0", "SEQEND"};
    EXPECT_EQ(entities, expected);
}

TEST_F(DxfText, MenuOptionWritesEverySegmentAsItsOwnPolyline)
{
    fonts.glyphs['I'] = boxGlyph(144, 720);
    // The option writes each of the box's four edges as its own two-vertex polyline, and the last
    // edge ends back at the origin; isnotclosed then clears the closed flag on all of them.
    options.noClosedPolylines = true;
    const auto polylines = parsePolylines(write({"I"}));
    ASSERT_EQ(polylines.size(), 4u);
    for (const auto& p : polylines) {
        EXPECT_TRUE(p.closed);
        EXPECT_EQ(p.vertices.size(), 2u);
    }
    EXPECT_EQ(polylines[3].vertices[1].x, 0);
    EXPECT_EQ(polylines[3].vertices[1].y, 0);

    options.isnotclosed = true;
    for (const auto& p : parsePolylines(write({"I"})))
        EXPECT_FALSE(p.closed);
}

TEST_F(DxfText, QuarterCircleBulgeAndItsDirection)
{
    DxfTextWriter writer(options);
    writer.beginContourPolyline();
    // A quarter circle has bulge tan(90°/4) = 0.414213562373095, with a negative sign when it runs
    // clockwise.
    outline::ArcGeometry ccw{{72, 0}, {}, {0, 72}, {0, 0}, 72};
    writer.WriteArcVertices(ccw);
    outline::ArcGeometry cw{{0, 72}, {}, {72, 0}, {0, 0}, 72};
    writer.WriteArcVertices(cw);
    writer.EndPolyline();
    const auto polylines = parsePolylines(writer.data());
    ASSERT_EQ(polylines.size(), 1u);
    ASSERT_EQ(polylines[0].vertices.size(), 3u) << "the second arc continues at the end of the first";
    EXPECT_TRUE(QString::fromLatin1(writer.data()).contains("\r\n42\r\n0.414213562373095\r\n"));
    EXPECT_DOUBLE_EQ(polylines[0].vertices[0].bulge, 0.414213562373095);
    EXPECT_DOUBLE_EQ(polylines[0].vertices[1].bulge, -0.414213562373095);
    // The last vertex ends the polyline and carries no bulge.
    EXPECT_EQ(polylines[0].vertices[2].bulge, 0);
}

TEST_F(DxfText, CurvedContourGetsBulgesWithArcsOn)
{
    // With arcs on, the bow's curve becomes one bulged vertex among four; with arcs off, every
    // bulge is 0.
    fonts.glyphs['D'] = bowGlyph(360);
    const auto withArcs = parsePolylines(write({"D"}, true));
    ASSERT_EQ(withArcs.size(), 1u);
    int bulges = 0;
    for (const auto& v : withArcs[0].vertices)
        bulges += v.bulge != 0;
    EXPECT_EQ(bulges, 1);
    EXPECT_EQ(withArcs[0].vertices.size(), 4u);

    const auto withoutArcs = parsePolylines(write({"D"}, false));
    for (const auto& v : withoutArcs[0].vertices)
        EXPECT_EQ(v.bulge, 0);
}

TEST_F(DxfText, ZeroFontHeightDividesByHalfTheResolution)
{
    fonts.glyphs['I'] = boxGlyph(100, 700);
    // A font height of 0 gives half the resolution, 500, so the box's top at 700 units lies at 700
    // / 500 = 1.4; a height of 2 also gives 500, and 0.5 gives 2000, both matching 1000 / height.
    options.outdivisor = dxfOutdivisor(1000, 0);
    EXPECT_EQ(options.outdivisor, 500);
    double top = 0;
    const auto polylines = parsePolylines(write({"I"}));
    for (const auto& v : polylines[0].vertices)
        top = std::max(top, v.y);
    EXPECT_DOUBLE_EQ(top, 1.4);
    EXPECT_EQ(dxfOutdivisor(1000, 2), 500);
    EXPECT_EQ(dxfOutdivisor(1000, 0.5), 2000);
}

TEST_F(DxfText, LinesGoDownByTheLineSpacing)
{
    fonts.glyphs['I'] = boxGlyph(144, 720);
    writers::TrueTypeText text = testText({"I", "I"});
    text.settings.lineSpacing = 90;
    const auto polylines = parsePolylines(trueTypeDxf(fonts, text, options));
    ASSERT_EQ(polylines.size(), 2u);
    // The second line starts 900 font units below the first, which is -900/72 at the default
    // divisor.
    EXPECT_DOUBLE_EQ(polylines[1].vertices[0].y, -900.0 / 72);
}

// A fill line that begins exactly where the glyph's closed contour began
// and ended still gets both of its vertices.
TEST_F(DxfText, FillLineFromTheContourStartKeepsItsStartVertex)
{
    // An 8 by 8 box with fill step 4 and divisor 1 gives its closed five-vertex contour plus fill
    // lines at y 0 and 4, each running from x 0 to 8.
    fonts.glyphs['V'] = boxGlyph(8, 8);
    writers::TrueTypeText text = testText({"V"});
    text.settings.fill = true;
    text.settings.fillStep = 4;
    options.outdivisor = 1;
    const auto polylines = parsePolylines(trueTypeDxf(fonts, text, options));
    ASSERT_EQ(polylines.size(), 3u);
    for (const auto& p : polylines)
        EXPECT_EQ(p.vertices.size(), p.vertices.size() == 5 ? 5u : 2u);
    for (int i : {1, 2}) {
        const auto& fill = polylines[std::size_t(i)];
        EXPECT_EQ(fill.vertices[0].x, 0);
        EXPECT_EQ(fill.vertices[0].y, 4 * (i - 1));
        EXPECT_EQ(fill.vertices[1].x, 8);
        EXPECT_EQ(fill.vertices[1].y, 4 * (i - 1));
    }
    // The file ends with the last fill line's SEQEND followed by the trailer.
    EXPECT_TRUE(QString::fromLatin1(trueTypeDxf(fonts, text, options)).endsWith("SEQEND\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n"));
}

TEST_F(DxfText, StreamedFileEqualsTheTextAndReplacesOnlyWhenComplete)
{
    fonts.glyphs['I'] = boxGlyph(144, 720);
    fonts.glyphs['D'] = bowGlyph(300);
    // 100 lines of a hundred I's and a D each make a file larger than 3 << 19 bytes (1.5 MiB), so
    // saving streams it in several pieces.
    const TrueTypeText text = testText(QStringList(100, QString(100, 'I') + "D"), true);
    const QByteArray whole = trueTypeDxf(fonts, text, options);
    ASSERT_GT(whole.size(), 3 << 19) << "more than one piece is streamed";

    QTemporaryDir dir;
    const QString path = dir.filePath("stream.dxf");
    QString error;
    ASSERT_TRUE(saveTrueTypeDxf(fonts, text, options, path, &error)) << error.toStdString();
    EXPECT_EQ(testsupport::readFile(path), whole);

    RunProgress cancelled;
    cancelled.cancel = true;
    // With cancel set, saving throws RunCancelled and leaves the earlier file as it was.
    EXPECT_THROW(saveTrueTypeDxf(fonts, text, options, path, nullptr, &cancelled), RunCancelled);
    EXPECT_EQ(testsupport::readFile(path), whole) << "the earlier file stays";

    // A folder that does not exist makes saving fail with an error text.
    EXPECT_FALSE(saveTrueTypeDxf(fonts, text, options, dir.filePath("missing/x.dxf"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(DxfTextRealFont, CapitalIIsOneClosedPolylineWithOneVertexMoreThanSegments)
{
    platform::FontEngine fonts;
    TrueTypeText text;
    text.settings.fontName = "Liberation Sans";
    text.lines = {"I"};
    const auto polylines = parsePolylines(trueTypeDxf(fonts, text, DxfTextOptions{}));
    ASSERT_EQ(polylines.size(), 1u);
    EXPECT_TRUE(polylines[0].closed);
    ASSERT_EQ(polylines[0].vertices.size(), 5u);
    EXPECT_EQ(polylines[0].vertices.front().x, polylines[0].vertices.back().x);
    EXPECT_EQ(polylines[0].vertices.front().y, polylines[0].vertices.back().y);
}
