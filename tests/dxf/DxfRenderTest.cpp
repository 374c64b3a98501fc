#include "DxfTestUtil.h"
#include "TestSupport.h"
#include "dxf/DxfPainter.h"
#include "dxf/DxfThinLines.h"
#include "dxf/DxfWriter.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>

// The screen keeps the walk's list between repaints and draws tiny things
// as what they look like; real drawings must look as the plain walk draws
// them. Pictures are compared here and never stored.

using namespace dxftest;

namespace {

// Drawings with layouts and viewports, hatches, dimensions, texts, nested
// and arrayed block references, tilted extrusions, both releases.
const char* const kDrawings[] = {
    "VP4.dxf",          "text_in_viewports.dxf", "hatches_1.dxf",          "dimension_in_nested_blocks.dxf",
    "text_alignments.dxf", "multi_insert_with_attribs.dxf", "POLI-ALL210_12.DXF", "example_r12.dxf",
    "entities.dxf",     "Gear.dxf",
};

QImage paint(const DxfScene& scene, const DxfView& view, int tab, double dotPixels, DxfScreenCache* cache)
{
    QImage image(view.width, view.height, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    DxfScreenOptions o;
    o.tab = tab;
    o.dotPixels = dotPixels;
    dxfPaintScreen(p, scene, view, o, cache);
    return image;
}

// Share of pixels whose grey differs by more than a quarter of the range.
double differing(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            n += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 64;
    }
    return double(n) / (a.width() * a.height());
}

DxfView fitted(const DxfScene& scene, int tab)
{
    DxfView v;
    v.width = 640;
    v.height = 480;
    v.fit(dxfTabExtents(scene, tab));
    return v;
}

} // namespace

TEST(DxfRender, TheKeptListPaintsWhatTheWalkPaints)
{
    for (const char* name : kDrawings) {
        SCOPED_TRACE(name);
        DxfDrawing d;
        ASSERT_TRUE(d.openfilewithname(testsupport::corpusDir() + QStringLiteral("/dxf/") + QLatin1String(name)).ok);
        const DxfScene scene(d);
        DxfScreenCache cache;
        for (int tab = 0; tab < std::min<int>(2, int(d.index().tabs.size())); ++tab) {
            DxfView v = fitted(scene, tab);
            // Fitted, then zoomed in so that much lies outside the view.
            for (int step = 0; step < 2; ++step) {
                const QImage walked = paint(scene, v, tab, 0, nullptr);
                EXPECT_EQ(paint(scene, v, tab, 0, &cache), walked) << "tab " << tab << " step " << step;
                // Dots for the tiny and smudges for unreadable texts look the same.
                EXPECT_LT(differing(paint(scene, v, tab, 1, &cache), walked), 0.002) << "tab " << tab;
                for (int k = 0; k < 6; ++k)
                    v.zoomInAtCentre();
            }
        }
    }
}

TEST(DxfRender, AnEditedDrawingIsCollectedAnew)
{
    DxfDrawing d = load(drawing(text({"  0", "LINE", "  8", "Kontur", " 10", "0", " 20", "0", " 11", "10", " 21", "10"})));
    DxfScene scene(d);
    DxfScreenCache cache;
    const DxfView v = fitted(scene, 0);
    const QImage before = paint(scene, v, 0, 0, &cache);
    ASSERT_TRUE(DxfWriter(d).AddCircle({5, 5, 0}, {8, 5, 0}).ok);
    scene.rebuild(d);
    const QImage after = paint(scene, v, 0, 0, &cache);
    EXPECT_NE(after, before);
    EXPECT_EQ(after, paint(scene, v, 0, 0, nullptr));
}

// A value edit refreshes only the touched entity; the kept list holds the
// entity's old box and must be collected again, or the moved line is culled
// where it no longer is.
TEST(DxfRender, ARefreshedEntityIsCollectedAnew)
{
    DxfDrawing d = load(drawing(text({"  0", "LINE", "  8", "Kontur", " 10", "0", " 20", "0", " 11", "10", " 21", "10",
                                      "  0", "LINE", "  8", "Kontur", " 10", "200", " 20", "200", " 11", "210", " 21",
                                      "200"})));
    DxfScene scene(d);
    DxfScreenCache cache;
    DxfView v;
    v.width = 200;
    v.height = 200;
    v.zoom = 1000; // (0, 0)–(20, 20)
    const quint64 generation = scene.generation();
    const QImage before = paint(scene, v, 0, 0, &cache);

    // The first line moves out to (200, 200)–(210, 210) and the view follows it.
    const DxfEntity& e = d.index().polys[0];
    for (int k = e.linefrom; k < e.linebis; k += 2) {
        const QByteArray code = d.text().lineBytes(k).trimmed();
        if (code == "10" || code == "20")
            d.replaceLine(k + 1, "200");
        else if (code == "11" || code == "21")
            d.replaceLine(k + 1, "210");
    }
    ASSERT_TRUE(scene.refresh({0}));
    EXPECT_NE(scene.generation(), generation);
    EXPECT_NE(paint(scene, v, 0, 0, &cache), before) << "the old place is empty now";
    // (200, 200) at pixel (20, 180): the other line runs along row 180, the
    // moved one rises from there to row 80.
    v.h = 198000;
    v.v = -198100;
    const QImage moved = paint(scene, v, 0, 0, &cache);
    EXPECT_EQ(moved, paint(scene, v, 0, 0, nullptr));
    int green = 0;
    for (int y = 0; y < 170; ++y) {
        for (int x = 0; x < moved.width(); ++x)
            green += qGreen(moved.pixel(x, y)) > qRed(moved.pixel(x, y)) + 100;
    }
    EXPECT_GT(green, 60) << "the moved line is drawn at its new place";
}

// What drawing reads of an entity has the points of its complete record:
// arcs and circles kept as one run are the same points.
TEST(DxfRender, TheOutlineReadHasTheRecordsPoints)
{
    const QDir dir(testsupport::corpusDir() + QStringLiteral("/dxf"));
    for (const char* name : kDrawings) {
        SCOPED_TRACE(name);
        DxfDrawing d;
        ASSERT_TRUE(d.openfilewithname(dir.filePath(QLatin1String(name))).ok);
        tpoly full, outline;
        for (int i = 0; i < d.index().anzpoly(); ++i) {
            d.poly(i, full);
            d.outline(i, outline);
            std::vector<Tmypoi> a, b;
            full.ps.forEach([&](int, const Tmypoi& q) {
                if (!q.donotdraw)
                    a.push_back(q);
            });
            outline.ps.forEach([&](int, const Tmypoi& q) {
                if (!q.donotdraw)
                    b.push_back(q);
            });
            ASSERT_EQ(a.size(), b.size()) << "entity " << i;
            for (std::size_t k = 0; k < a.size(); ++k) {
                const double scale = 1e-9 * std::max({1.0, std::abs(a[k].x), std::abs(a[k].y)});
                ASSERT_NEAR(a[k].x, b[k].x, scale) << "entity " << i << " point " << k;
                ASSERT_NEAR(a[k].y, b[k].y, scale) << "entity " << i << " point " << k;
            }
        }
    }
}

TEST(DxfRender, EntitiesBelowAPixelAreOneDot)
{
    const DxfDrawing d = load(drawing(text({"  0", "CIRCLE", "  8", "Kontur", " 10", "5", " 20", "5", " 40", "0.2",
                                            "  0", "CIRCLE", "  8", "Kontur", " 10", "5", " 20", "5", " 40", "3"})));
    struct Paths : DxfSink {
        std::vector<DxfPolyPath> paths;
        void drawPath(const DxfPolyPath& p, const DxfPen&, DxfFill, QRgb) override { paths.push_back(p); }
        void drawPoint(double, double, QRgb) override {}
        void drawText(const DxfTextRun&) override {}
        void pushClip(const DxfPolyPath&) override {}
        void popClip() override {}
    } sink;
    DxfWalkOptions o;
    o.zoom = 100; // 0.4 and 6 pixels across
    o.dotPixels = 1;
    dxfDrawTab(DxfScene(d), o, sink);
    ASSERT_EQ(sink.paths.size(), 2u);
    ASSERT_EQ(sink.paths[0].points.size(), 1u);
    EXPECT_NEAR(sink.paths[0].points[0].x, 5, 1e-9);
    EXPECT_NEAR(sink.paths[0].points[0].y, 5, 1e-9);
    EXPECT_GT(sink.paths[1].points.size(), 8u);
}

// Damaged or absurd drawings: each is drawn as far as it can be, on the
// screen (kept list) and on paper, and the sound line beside the damage is
// always there.
TEST(DxfRender, BadInputDrawsWhatItCan)
{
    const QByteArray good = text({"  0", "LINE", "  8", "Kontur", " 10", "0", " 20", "0", " 11", "10", " 21", "10"});
    auto lineType = [](int parts, const char* part) {
        QByteArray t = text({"  0", "SECTION", "  2", "TABLES", "  0", "TABLE", "  2", "LTYPE", "  0", "LTYPE", "  2",
                             "MANY", " 70", "0", " 73"}) + QByteArray::number(parts) + "\n";
        for (int k = 0; k < parts; ++k)
            t += text({" 49", part});
        return t + text({"  0", "ENDTAB", "  0", "ENDSEC"});
    };
    const struct {
        const char* what;
        QByteArray before; // sections ahead of ENTITIES
        QByteArray entities;
        int tab;
    } cases[] = {
        {"extents of 1e300", {}, text({"  0", "LINE", " 10", "0", " 20", "0", " 11", "1e300", " 21", "-1e300"}), 0},
        {"a line type of 600 parts", lineType(600, "-0.01"),
         text({"  0", "LINE", "  6", "MANY", " 10", "0", " 20", "8", " 11", "10", " 21", "8"}), 0},
        {"a pattern of zero length", lineType(2, "0"),
         text({"  0", "LINE", "  6", "MANY", " 10", "0", " 20", "8", " 11", "10", " 21", "8"}), 0},
        {"text height 0 and 1e9", {},
         text({"  0", "TEXT", " 10", "100", " 20", "100", " 40", "0", "  1", "null", "  0", "MTEXT", " 10", "100",
               " 20", "100", " 40", "1e9", "  1", "riesig\\Pzwei"}), 0},
        {"a viewport of height 0", {},
         text({"  0", "VIEWPORT", " 67", "1", " 10", "5", " 20", "5", " 40", "4", " 41", "0", " 69", "2", " 12", "5",
               " 22", "5", " 45", "0", "  0", "LINE", " 67", "1", "  8", "Kontur", " 10", "0", " 20", "0", " 11", "10",
               " 21", "10"}), 1},
        {"a layout whose block is missing",
         text({"  0", "SECTION", "  2", "OBJECTS", "  0", "LAYOUT", "  1", "Model", " 71", "0", "330", "1F", "  0",
               "LAYOUT", "  1", "Blatt", " 71", "1", "330", "7777", "  0", "ENDSEC"}), {}, 0},
        {"an array of a billion copies",
         text({"  0", "SECTION", "  2", "BLOCKS", "  0", "BLOCK", "  2", "A", "  3", "A", " 10", "0", " 20", "0", "  0",
               "LINE", " 10", "0", " 20", "0", " 11", "1", " 21", "1", "  0", "ENDBLK", "  0", "ENDSEC"}),
         text({"  0", "INSERT", "  2", "A", " 10", "0", " 20", "0", " 70", "30000", " 71", "30000", " 44", "1e-9",
               " 45", "1e-9"}), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = drawing(good + c.entities);
        bytes.insert(bytes.indexOf("  0\nSECTION\n  2\nTABLES"), c.before);
        const DxfDrawing d = load(bytes);
        const DxfScene scene(d);
        DxfView v;
        v.width = 200;
        v.height = 200;
        v.zoom = 1000; // (0, 0)–(10, 10) on 100 pixels
        DxfScreenCache cache;
        const QImage screen = paint(scene, v, c.tab, 1, &cache);
        // The good line on layer "Kontur" is green.
        int green = 0;
        for (int y = 0; y < screen.height(); ++y) {
            for (int x = 0; x < screen.width(); ++x) {
                const QRgb px = screen.pixel(x, y);
                green += qGreen(px) > qRed(px) + 100 && qGreen(px) > qBlue(px) + 100;
            }
        }
        EXPECT_GT(green, 50); // of about 100 pixels on its diagonal
        paint(scene, fitted(scene, c.tab), c.tab, 1, &cache);
        for (const double size : {0.0, -50.0}) {
            QImage sheet(16, 16, QImage::Format_RGB32);
            QPainter p(&sheet);
            DxfPaper paper;
            paper.width = paper.height = size;
            paper.dpi = size;
            DxfPageSetup setup;
            setup.mm = size;
            setup.units = size / 2;
            dxfPrintPage(p, scene, c.tab, setup, paper, true);
        }
    }
}

// The screen's own thin lines stand in for the painter's thin anti-aliased
// pen: each line leaves the same ink, centred on the line, and nothing
// outside the clip.
TEST(DxfRender, ThinLinesLeaveThePaintersInk)
{
    struct Ink {
        double sum = 0, x = 0, y = 0;
    };
    auto ink = [](const QImage& image) {
        Ink out;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const double dark = 255 - qGray(image.pixel(x, y));
                out.sum += dark;
                out.x += dark * x;
                out.y += dark * y;
            }
        }
        if (out.sum > 0) {
            out.x /= out.sum;
            out.y /= out.sum;
        }
        return out;
    };
    const QLineF lines[] = {
        {20.3, 30.7, 60.1, 31.2},  {20.5, 20.5, 20.5, 70.5}, {10.2, 10.9, 70.4, 69.3}, {70.6, 12.1, 14.3, 66.8},
        {40.25, 40.75, 41.1, 40.9}, {33.3, 60.6, 47.7, 12.2}, {50.0, 50.0, 50.0, 50.0}, {12.0, 75.4, 75.9, 71.1},
    };
    for (const QLineF& l : lines) {
        SCOPED_TRACE(QString::number(l.x1()).toStdString() + "," + QString::number(l.y1()).toStdString());
        QImage painted(80, 80, QImage::Format_ARGB32_Premultiplied);
        painted.fill(Qt::white);
        QImage own = painted.copy();
        {
            QPainter p(&painted);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(l);
        }
        {
            DxfThinLines thin(own, own.rect());
            thin.setPen(qRgb(0, 0, 0), true);
            thin.line(l.x1(), l.y1(), l.x2(), l.y2());
            thin.flush();
        }
        const Ink a = ink(painted), b = ink(own);
        EXPECT_NEAR(b.sum, a.sum, 0.03 * a.sum);
        if (l.p1() == l.p2()) {
            EXPECT_EQ(own, painted) << "a point is the pixel it rounds to";
            continue;
        }
        // Pixel k is centred on k + 0.5; the painter's own may lie up to
        // half a pixel across from the line.
        EXPECT_NEAR(b.x + 0.5, (l.x1() + l.x2()) / 2, 0.1);
        EXPECT_NEAR(b.y + 0.5, (l.y1() + l.y2()) / 2, 0.1);
        EXPECT_NEAR(b.x, a.x, 0.6);
        EXPECT_NEAR(b.y, a.y, 0.6);
    }

    // Clipped to a rectangle, within a band and across bands; lines far
    // outside and absurd coordinates leave nothing and do not hang.
    QImage clipped(100, 100, QImage::Format_RGB32);
    clipped.fill(Qt::white);
    {
        DxfThinLines thin(clipped, QRect(20, 30, 40, 50));
        thin.setPen(qRgb(255, 0, 0), true);
        for (int k = 0; k < 100; k += 3)
            thin.line(0, k, 99, 99 - k);
        thin.line(-1e300, -1e300, 1e300, 1e300);
        thin.line(std::nan(""), 0, 10, 10);
        thin.line(-5e9, 50, 5e9, 51);
        thin.dot(1e12, 5);
        thin.flush();
    }
    int inside = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            const bool red = clipped.pixel(x, y) != qRgb(255, 255, 255);
            if (QRect(20, 30, 40, 50).contains(x, y))
                inside += red;
            else
                ASSERT_FALSE(red) << x << "," << y;
        }
    }
    EXPECT_GT(inside, 500);
}

// A run drawn piece by piece leaves the ink of the one line it follows:
// where two pieces meet, the pixel is not covered twice.
TEST(DxfRender, ThinLineRunsDoNotInkTheirJointsTwice)
{
    const double ys[] = {10.5, 10.2, 12.7};
    for (const double y : ys) {
        SCOPED_TRACE(y);
        QImage whole(40, 40, QImage::Format_ARGB32_Premultiplied);
        whole.fill(Qt::white);
        QImage pieces = whole.copy();
        {
            DxfThinLines thin(whole, whole.rect());
            thin.setPen(qRgb(0, 0, 0), true);
            thin.line(2, y, 32, y + 12);
            thin.flush();
        }
        {
            DxfThinLines thin(pieces, pieces.rect());
            thin.setPen(qRgb(0, 0, 0), true);
            thin.line(2, y, 12, y + 4, true, false);
            thin.line(12, y + 4, 22, y + 8, false, false);
            thin.line(22, y + 8, 32, y + 12, false, true);
            thin.flush();
        }
        int worst = 0;
        for (int py = 0; py < whole.height(); ++py) {
            for (int px = 0; px < whole.width(); ++px)
                worst = std::max(worst, std::abs(qGray(whole.pixel(px, py)) - qGray(pieces.pixel(px, py))));
        }
        EXPECT_LE(worst, 2);
    }
}
