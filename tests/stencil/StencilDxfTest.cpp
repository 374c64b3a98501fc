// The stencil DXF: geometry in drawing units, the border, and real
// lettering read back by ezdxf.

#include "../writers/DxfParse.h"
#include "PolygonFonts.h"
#include "TestSupport.h"
#include "platform/font/FontEngine.h"
#include "stencil/StencilText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace stencil;

namespace {

// Starts at plus and minus 1e300, so the first add sets all four sides; a box with nothing added
// keeps these values.
struct Box {
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    void add(double x, double y)
    {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
};

// Glyphs in thousandths of the height: an "O" as an outer ring with a counter-clockwise counter
// (width 800), and an "I" that reaches 100 below the baseline (width 300).
PolygonFonts squareFont()
{
    PolygonFonts f;
    f.shapes[U'O'] = {{rectangle(100, 0, 700, 700), rectangle(250, 150, 550, 550, false)}, 0, 800};
    f.shapes[U'I'] = {{rectangle(100, -100, 200, 700)}, 0, 300};
    return f;
}

} // namespace

TEST(StencilDxf, TextInDrawingUnitsWithTheBorderOutsideIt)
{
    struct Case {
        const char* name;
        double fontHeight;
        double distance;
        outline::Alignment alignment;
    };
    const Case cases[] = {
        {"distance 1", 2, 1, outline::Alignment::Left},
        {"distance 0, centred", 10, 0, outline::Alignment::Centre},
        {"distance 2.5, right-aligned", 0.5, 2.5, outline::Alignment::Right},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PolygonFonts fonts = squareFont();
        StencilGlyphCache cache(fonts);
        StencilText text;
        // Two lines, so the letter height covers both lines and the line step between them.
        text.lines = {QStringLiteral("OI"), QStringLiteral("I")};
        text.settings.fontHeight = c.fontHeight;
        text.settings.alignment = c.alignment;
        text.settings.border = true;
        text.settings.borderDistance = c.distance;
        // The DXF text is parsed back into polylines; the border is expected as the last one.
        const auto polylines = parsePolylines(stencilDxf(cache, text));
        // At least one letter polyline plus the border.
        ASSERT_GE(polylines.size(), 2u);
        Box letters;
        // Stopping at i + 1 leaves out the border, so only the letters make up this box.
        for (std::size_t i = 0; i + 1 < polylines.size(); ++i) {
            for (const ParsedVertex& v : polylines[i].vertices)
                letters.add(v.x, v.y);
        }
        // The text is fontHeight high per em: "I" reaches from 0.7 above
        // the first baseline to 0.1 below the second, 0.9 lower.
        EXPECT_NEAR(letters.maxY - letters.minY, c.fontHeight * (0.7 + 0.9 + 0.1), 1e-9);
        const ParsedPolyline& border = polylines.back();
        // Five vertices: four corners plus the first corner repeated to close the frame.
        ASSERT_EQ(border.vertices.size(), 5u);
        Box frame;
        for (const ParsedVertex& v : border.vertices)
            frame.add(v.x, v.y);
        // The frame lies exactly distance outside the letters on every side. For height 2 and
        // distance 1, the letters are 2 × 1.7 = 3.4 high, so the frame is 5.4 high; with distance
        // 0 it matches the letter box.
        EXPECT_NEAR(frame.minX, letters.minX - c.distance, 1e-9);
        EXPECT_NEAR(frame.minY, letters.minY - c.distance, 1e-9);
        EXPECT_NEAR(frame.maxX, letters.maxX + c.distance, 1e-9);
        EXPECT_NEAR(frame.maxY, letters.maxY + c.distance, 1e-9);
        // The closed flag is off; the frame is closed by its repeated end vertex, checked below.
        EXPECT_FALSE(border.closed);
        EXPECT_EQ(border.vertices.front().x, border.vertices.back().x);
        EXPECT_EQ(border.vertices.front().y, border.vertices.back().y);
    }
}

TEST(StencilDxf, EachCharacterIsWrittenInChainOrder)
{
    PolygonFonts fonts = squareFont();
    StencilGlyphCache cache(fonts);
    StencilText text;
    text.lines = {QStringLiteral("O")};
    // Default settings are used here, so the "O" gets its bridge.
    const auto polylines = parsePolylines(stencilDxf(cache, text));
    // The bridge splits the "O" into two closed parts, each one polyline
    // that ends where it starts.
    ASSERT_EQ(polylines.size(), 2u);
    // Each part is written as its own chain, so its last vertex repeats its first.
    for (const ParsedPolyline& p : polylines) {
        ASSERT_FALSE(p.vertices.empty());
        EXPECT_EQ(p.vertices.front().x, p.vertices.back().x);
        EXPECT_EQ(p.vertices.front().y, p.vertices.back().y);
    }
}

TEST(StencilDxf, EmptyTextAndControlCharactersWriteAValidEmptyDrawing)
{
    PolygonFonts fonts = squareFont();
    StencilGlyphCache cache(fonts);
    StencilText text;
    // An empty line and a line of only control characters.
    text.lines = {QString(), QStringLiteral("\t\x01")};
    text.settings.border = true;
    const QByteArray dxf = stencilDxf(cache, text);
    // Even with the border switched on, no polyline at all is written when nothing is drawn.
    EXPECT_TRUE(parsePolylines(dxf).empty());
    // The drawing still ends with the EOF record.
    EXPECT_TRUE(dxf.endsWith("EOF\r\n"));
    // No glyph was built, so control characters never reach the cache.
    EXPECT_EQ(cache.size(), 0u);
}

TEST(StencilDxf, CancelledRunThrowsAndLeavesTheFile)
{
    PolygonFonts fonts = squareFont();
    StencilGlyphCache cache(fonts);
    StencilText text;
    text.lines = {QStringLiteral("OIOI")};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.dxf"));
    testsupport::writeFile(path, "before");
    writers::RunProgress progress;
    // Cancel is set before the run starts, so the save must stop at its first progress check.
    progress.cancel = true;
    EXPECT_THROW(saveStencilDxf(cache, text, path, nullptr, &progress), writers::RunCancelled);
    // The existing file keeps its old content after the cancelled run.
    EXPECT_EQ(testsupport::readFile(path), QByteArray("before"));
    QString error;
    // A path in a missing folder returns false and fills the error text.
    EXPECT_FALSE(saveStencilDxf(cache, text, dir.filePath(QStringLiteral("missing/s.dxf")), &error));
    EXPECT_FALSE(error.isEmpty());
}

namespace {

// Reads each file with ezdxf, audits it and joins the polylines' pieces into
// closed loops (by their end points); reports per file the audit messages,
// the loops and, for every pair of loops, whether one encloses the other.
const char* const kLoopReader = R"(
import json, sys, ezdxf
from ezdxf.math import Vec2
def key(p): return (round(p[0], 6), round(p[1], 6))
def inside(pt, poly):
    x, y = pt; c = False
    for i in range(len(poly)):
        x1, y1 = poly[i]; x2, y2 = poly[i - 1]
        if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1) + x1: c = not c
    return c
out = {}
for f in sys.argv[1:]:
    doc = ezdxf.readfile(f)
    audit = doc.audit()
    pieces = []
    for e in doc.modelspace():
        if e.dxftype() == 'POLYLINE':
            v = [key(p.dxf.location) for p in e.vertices]
            pieces += [(v[i], v[i + 1]) for i in range(len(v) - 1) if v[i] != v[i + 1]]
    starts = {}
    for a, b in pieces: starts.setdefault(a, []).append(b)
    loops, open_ends = [], 0
    while any(starts.values()):
        a = next(k for k, v in starts.items() if v)
        loop = [a]; cur = a
        while True:
            if not starts.get(cur): open_ends += 1; break
            nxt = starts[cur].pop()
            if nxt == a: break
            loop.append(nxt); cur = nxt
        loops.append(loop)
    nested = [[i, j] for i in range(len(loops)) for j in range(len(loops))
              if i != j and all(inside(p, loops[i]) for p in loops[j])]
    out[f] = {"errors": [x.message for x in audit.errors + audit.fixes], "loops": len(loops),
              "open": open_ends, "nested": nested}
print(json.dumps(out))
)";

// Writes the Python script into dir and runs it with python3 over all files at once. It waits up
// to 300000 ms, prints stderr if the exit code is not zero, and returns the printed JSON, keyed by
// file path.
QJsonObject readLoops(const QStringList& files, const QString& dir)
{
    const QString script = dir + QStringLiteral("/loops.py");
    testsupport::writeFile(script, kLoopReader);
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{script} + files);
    EXPECT_TRUE(p.waitForFinished(300000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

} // namespace

TEST(StencilDxf, RealLetteringReadsCleanlyAndNoPartEnclosesAnother)
{
    // Real platform fonts, unlike the polygon font used in the other tests.
    platform::FontEngine fonts;
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QString text;
        bool bold;
        bool circle;
        int loops; // -1: not counted
    };
    const Case cases[] = {
        {"O", QStringLiteral("O"), false, false, 2},
        {"bold O", QStringLiteral("O"), true, false, 2},
        {"word", QStringLiteral("BOA 08 \u00c4"), false, false, -1},
        {"word on a circle", QStringLiteral("ROAD"), false, true, -1},
    };
    QStringList files;
    for (const Case& c : cases) {
        // A fresh cache for each case, since the bold setting differs between cases.
        StencilGlyphCache cache(fonts);
        StencilText text;
        text.lines = {c.text};
        text.settings.bold = c.bold;
        // A border is drawn only in the circle case.
        text.settings.border = c.circle;
        text.circle.enabled = c.circle;
        text.circle.radius = 20;
        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".dxf"));
        ASSERT_TRUE(saveStencilDxf(cache, text, path));
        files << path;
    }
    const QJsonObject result = readLoops(files, dir.path());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        // Results are keyed by the same path strings that were passed to the script.
        const QJsonObject r = result.value(files[qsizetype(i)]).toObject();
        EXPECT_TRUE(r.value(QStringLiteral("errors")).toArray().isEmpty())
            << QJsonDocument(r).toJson().toStdString();
        EXPECT_EQ(r.value(QStringLiteral("open")).toInt(), 0);
        // A plain or bold "O" must come out as exactly two loops, the two halves left by the
        // bridge.
        if (cases[i].loops >= 0)
            EXPECT_EQ(r.value(QStringLiteral("loops")).toInt(), cases[i].loops);
        // Skipped for the circle case, whose border is drawn around the lettering.
        if (!cases[i].circle)
            EXPECT_TRUE(r.value(QStringLiteral("nested")).toArray().isEmpty())
                << QJsonDocument(r).toJson().toStdString();
    }
}
