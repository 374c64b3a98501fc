#include "DxfTestUtil.h"
#include "dxf/DxfScene.h"
#include "dxf/DxfView.h"
#include "dxf/DxfWalk.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace dxftest;

namespace {

// Remembers what the walk hands over.
struct Recorder : DxfSink {
    struct Path {
        DxfPolyPath path;
        DxfPen pen;
        DxfFill fill;
        QRgb fillColor;
        int clipDepth;
    };
    std::vector<Path> paths;
    std::vector<DxfTextRun> texts;
    std::vector<DxfXY> points;
    int depth = 0;
    int maxDepth = 0;
    void drawPath(const DxfPolyPath& p, const DxfPen& pen, DxfFill fill, QRgb c) override
    {
        paths.push_back({p, pen, fill, c, depth});
    }
    void drawPoint(double x, double y, QRgb) override { points.push_back({x, y}); }
    void drawText(const DxfTextRun& t) override { texts.push_back(t); }
    void pushClip(const DxfPolyPath&) override { maxDepth = std::max(maxDepth, ++depth); }
    void popClip() override { --depth; }
};

QByteArray layerTable(std::initializer_list<const char*> layers)
{
    QByteArray out = text({"  0", "SECTION", "  2", "TABLES", "  0", "TABLE", "  2", "LTYPE", " 70", "1", "  0",
                           "LTYPE", "  2", "DASHED", " 70", "0", "  3", "__ __", " 72", "65", " 73", "2", " 40",
                           "1.5", " 49", "1.0", " 49", "-0.5", "  0", "ENDTAB", "  0", "TABLE", "  2", "LAYER"});
    for (const char* l : layers)
        out += QByteArray(l) + "\n";
    return out + text({"  0", "ENDTAB", "  0", "ENDSEC"});
}

QByteArray r12(const QByteArray& tables, const QByteArray& entities)
{
    return text({"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", "AC1009", "  0", "ENDSEC"}) + tables +
           text({"  0", "SECTION", "  2", "ENTITIES"}) + entities + text({"  0", "ENDSEC", "  0", "EOF"});
}

Recorder walk(const DxfDrawing& d, DxfWalkOptions o = {})
{
    Recorder r;
    dxfDrawTab(DxfScene(d), o, r);
    return r;
}

} // namespace

TEST(DxfWalk, LayerColourLineTypeAndWeightDecideThePen)
{
    const DxfDrawing d = load(r12(
        layerTable({"  0", "LAYER", "  2", "GREEN", " 70", "0", " 62", "3", "  6", "DASHED", "370", "25", "  0", "LAYER",
                    "  2", "OFF", " 70", "0", " 62", "-3", "  6", "CONTINUOUS"}),
        text({"  0", "LINE", "  8", "GREEN", " 62", "256", " 10", "0", " 20", "0", " 11", "10", " 21", "0",
              "  0", "LINE", "  8", "OFF", " 10", "0", " 20", "0", " 11", "10", " 21", "0",
              "  0", "LINE", "  8", "GREEN", " 62", "1", "  6", "CONTINUOUS", " 10", "0", " 20", "0", " 11", "1", " 21", "0",
              "  0", "LINE", "  8", "NOSUCH", " 10", "0", " 20", "0", " 11", "2", " 21", "0"})));
    DxfWalkOptions o;
    o.zoom = 200;
    o.showWeight = true;
    const Recorder r = walk(d, o);
    ASSERT_EQ(r.paths.size(), 3u); // the layer with colour −3 hides its line
    EXPECT_EQ(r.paths[0].pen.color, qRgb(0, 255, 0));
    EXPECT_NEAR(r.paths[0].pen.width, 25 / 100.0 * 96 / 25.39995 * 2, 1e-12);
    EXPECT_NEAR(r.paths[0].pen.width, 1.89, 0.005);
    ASSERT_EQ(r.paths[0].pen.dashes.size(), 2u);
    EXPECT_DOUBLE_EQ(r.paths[0].pen.dashes[0], 2.0); // 1.0 unit at 200 %
    EXPECT_DOUBLE_EQ(r.paths[0].pen.dashes[1], 1.0);
    EXPECT_EQ(r.paths[1].pen.color, qRgb(255, 0, 0));
    EXPECT_TRUE(r.paths[1].pen.dashes.empty()); // an unknown own line type is solid
    EXPECT_EQ(r.paths[2].pen.color, qRgb(0, 0, 0)); // no layer: colour 7
    // Layout tabs turn colour 7 white; a pattern too small to see is drawn solid.
    o.modelColors = false;
    o.zoom = 100;
    o.showWeight = false;
    const Recorder layout = walk(d, o);
    EXPECT_EQ(layout.paths[2].pen.color, qRgb(255, 255, 255));
    EXPECT_EQ(layout.paths[0].pen.width, 1);
    o.zoom = 50;
    EXPECT_TRUE(walk(d, o).paths[0].pen.dashes.empty());
}

// Polyline widths override the pen piece by piece; pieces that all come to
// the same pen are one path, so their joints are drawn as a line's.
TEST(DxfWalk, PolylineWidthsOverrideThePenPieceByPiece)
{
    const auto polyline = [](std::initializer_list<const char*> header, const char* width1, const char* width2) {
        QList<const char*> pairs = {"  0", "POLYLINE", "  8", "HEAVY", " 66", "1"};
        pairs += QList<const char*>(header);
        // A width applies to the points that follow it.
        for (const char* v : {"  0", "VERTEX", " 40", width1, " 10", "0", " 20", "0", "  0", "VERTEX", " 40", width2,
                              " 10", "10", " 20", "0", "  0", "VERTEX", " 10", "10", " 20", "10", "  0", "SEQEND"})
            pairs.append(v);
        QByteArray out;
        for (const char* v : pairs)
            out += QByteArray(v) + "\n";
        return out;
    };
    DxfWalkOptions o;
    o.zoom = 200;
    o.showWeight = true;
    const QByteArray layers = layerTable({"  0", "LAYER", "  2", "HEAVY", " 70", "0", " 62", "7", "370", "50"});

    // A constant width of 0: one path, one pixel wide although the layer's weight is shown.
    Recorder r = walk(load(r12(layers, polyline({" 43", "0"}, "0", "0"))), o);
    ASSERT_EQ(r.paths.size(), 1u);
    EXPECT_EQ(r.paths[0].path.points.size(), 3u);
    EXPECT_EQ(r.paths[0].pen.width, 1);

    // Widths of 1 and 3 units at 200 %: a path of 2 and one of 6 pixels.
    r = walk(load(r12(layers, polyline({}, "1", "3"))), o);
    ASSERT_EQ(r.paths.size(), 2u);
    EXPECT_EQ(r.paths[0].pen.width, 2);
    EXPECT_EQ(r.paths[1].pen.width, 6);

    // No widths: the layer's weight.
    r = walk(load(r12(layers, polyline({}, "-1", "-1").replace(" 40\n-1\n", ""))), o);
    ASSERT_EQ(r.paths.size(), 1u);
    EXPECT_NEAR(r.paths[0].pen.width, dxfLineWeightPixels(50, 96), 1e-12);
}

TEST(DxfWalk, ColourTable)
{
    const struct {
        int n;
        QRgb model, layout;
    } rows[] = {{1, qRgb(255, 0, 0), qRgb(255, 0, 0)},   {5, qRgb(0, 0, 255), qRgb(0, 0, 255)},
                {7, qRgb(0, 0, 0), qRgb(255, 255, 255)}, {8, qRgb(128, 128, 128), qRgb(128, 128, 128)},
                {250, qRgb(45, 45, 45), qRgb(45, 45, 45)}, {253, qRgb(0, 0, 0), qRgb(255, 255, 255)},
                {255, qRgb(179, 179, 179), qRgb(179, 179, 179)}, {0, qRgb(0, 0, 0), qRgb(255, 255, 255)},
                {-3, qRgb(255, 255, 255), qRgb(255, 255, 255)}};
    for (const auto& row : rows) {
        EXPECT_EQ(dxfColor(row.n, true), row.model) << row.n;
        EXPECT_EQ(dxfColor(row.n, false), row.layout) << row.n;
    }
}

TEST(DxfWalk, KindsAreDrawnAsTheirShape)
{
    const DxfDrawing d = load(drawing(text(
        {"  0", "XLINE", " 10", "0", " 20", "0", " 11", "1", " 21", "0",
         "  0", "RAY", " 10", "0", " 20", "0", " 11", "1", " 21", "0",
         "  0", "SOLID", " 10", "0", " 20", "0", " 11", "1", " 21", "0", " 12", "0", " 22", "1", " 13", "1", " 23", "1",
         "  0", "CIRCLE", " 10", "5", " 20", "5", " 40", "2",
         "  0", "POINT", " 10", "3", " 20", "4",
         "  0", "TEXT", " 10", "1", " 20", "2", " 40", "2.5", "  1", "AB", " 50", "30",
         "  0", "MTEXT", " 10", "1", " 20", "2", " 40", "2", "  1", "one\\Ptwo",
         "  0", "DIMENSION", " 70", "0", " 10", "0", " 20", "5", " 11", "5", " 21", "6", " 13", "0", " 23", "0",
         " 14", "10", " 24", "0", " 42", "10", "  1", "<>"})));
    const Recorder r = walk(d);
    // XLINE and RAY are drawn as long lines.
    ASSERT_GE(r.paths.size(), 4u);
    EXPECT_EQ(r.paths[2].fill, DxfFill::Solid);
    ASSERT_EQ(r.paths[2].path.points.size(), 4u);
    EXPECT_EQ(r.paths[2].path.points[2].x, 1); // SOLID's third and fourth points trade places
    EXPECT_EQ(r.paths[2].path.points[2].y, 1);
    // The circle: one closed run of points at its radius.
    const DxfPolyPath& circle = r.paths[3].path;
    ASSERT_GE(circle.points.size(), 8u);
    EXPECT_TRUE(circle.closed || (circle.points.front().x == circle.points.back().x));
    for (const DxfXY& p : circle.points)
        EXPECT_NEAR(std::hypot(p.x - 5, p.y - 5), 2, 1e-9);
    ASSERT_EQ(r.points.size(), 1u);
    EXPECT_EQ(r.points[0].x, 3);
    // TEXT at its baseline, MTEXT from its top, one line per "\P".
    ASSERT_EQ(r.texts.size(), 4u);
    EXPECT_EQ(r.texts[0].text, QStringLiteral("AB"));
    EXPECT_EQ(r.texts[0].height, 3); // round(2.5) pixels at 100 %
    EXPECT_EQ(r.texts[0].rotation, 30);
    EXPECT_FALSE(r.texts[0].top);
    EXPECT_TRUE(r.texts[1].top);
    EXPECT_EQ(r.texts[2].text, QStringLiteral("two"));
    EXPECT_NEAR(r.texts[2].y, 0, 1e-12); // one height (2) below the first line
    // "<>" shows the measurement, centred on the text point.
    EXPECT_EQ(r.texts[3].text, QStringLiteral("10.0000"));
    EXPECT_TRUE(r.texts[3].centred);
    EXPECT_EQ(r.texts[3].x, 5);
    // The dimension line carries arrowheads at both ends.
    int arrows = 0;
    for (const auto& p : r.paths)
        arrows += p.fill == DxfFill::Solid && p.path.points.size() == 3;
    EXPECT_EQ(arrows, 2);
}

TEST(DxfWalk, RaysAndXlinesDoNotWidenTheExtents)
{
    const DxfDrawing d = load(drawing(text({"  0", "XLINE", " 10", "0", " 20", "0", " 11", "1", " 21", "0", "  0",
                                            "RAY", " 10", "0", " 20", "0", " 11", "0", " 21", "1", "  0", "LINE",
                                            " 10", "1", " 20", "2", " 11", "3", " 21", "4"})));
    const DxfBox b = dxfTabExtents(DxfScene(d), 0);
    EXPECT_EQ(b.minx, 1);
    EXPECT_EQ(b.maxy, 4);
}

TEST(DxfWalk, ViewportsShowModelSpaceClippedToTheirFrame)
{
    // Release 12: paper-space viewport 40 × 20 at (50, 50) showing model
    // height 10 about (5, 5): scale 2.
    const DxfDrawing d = load(r12({}, text({"  0", "LINE", " 10", "5", " 20", "5", " 11", "6", " 21", "5",
                                            "  0", "VIEWPORT", " 67", "1", " 10", "50", " 20", "50", " 40", "40",
                                            " 41", "20", " 69", "2", " 12", "5", " 22", "5", " 45", "10",
                                            "  0", "VIEWPORT", " 67", "1", " 10", "0", " 20", "0", " 40", "10",
                                            " 41", "10", " 69", "1"})));
    DxfWalkOptions o;
    o.tab = 1;
    const Recorder r = walk(d, o);
    ASSERT_EQ(r.paths.size(), 2u); // the frame, then the line inside it; viewport 1 shows nothing
    EXPECT_EQ(r.paths[0].clipDepth, 0);
    EXPECT_EQ(r.paths[1].clipDepth, 1);
    EXPECT_NEAR(r.paths[1].path.points[0].x, 50, 1e-12);
    EXPECT_NEAR(r.paths[1].path.points[1].x, 52, 1e-12);
    // The model tab does not look through viewports.
    o.tab = 0;
    EXPECT_EQ(walk(d, o).maxDepth, 0);
}

TEST(DxfView, TransformZoomAndFit)
{
    DxfView v;
    v.width = 800;
    v.height = 600;
    v.zoom = 250;
    v.h = 1234;
    v.v = -5678;
    EXPECT_NEAR(v.toDrawingX(v.toScreenX(17.5)), 17.5, 1e-12);
    EXPECT_NEAR(v.toDrawingY(v.toScreenY(-3.25)), -3.25, 1e-12);
    EXPECT_DOUBLE_EQ(v.toScreenY(0), 599 - 0 + 56.78);
    // Zooming about a point keeps the drawing point under it.
    const double x = v.toDrawingX(100), y = v.toDrawingY(200);
    v.zoomAbout(v.zoom * 1.2, 100, 200);
    EXPECT_NEAR(v.toScreenX(x), 100, 0.01);
    EXPECT_NEAR(v.toScreenY(y), 200, 0.01);
    v.zoomAbout(1e12, 0, 0);
    EXPECT_EQ(v.zoom, DxfView::kMaxZoom);
    v.zoomAbout(1e-9, 0, 0);
    EXPECT_EQ(v.zoom, DxfView::kMinZoom);
    // An empty drawing fits the square (0, 0)–(10, 10).
    v.zoom = 100;
    v.fit(DxfBox{});
    EXPECT_NEAR(v.zoom, 100 * std::min(800 / 20.0, 600 / 20.0) * 0.95, 1e-9);
    EXPECT_LT(v.toScreenX(0), v.toScreenX(10));
    EXPECT_NEAR(v.toScreenX(0) + v.toScreenX(10), 800 - 10, 2);
    EXPECT_GE(v.toScreenY(10), 0);
    EXPECT_LE(v.toScreenY(0), 600);
}

TEST(DxfView, PageModelAndPrintView)
{
    DxfPageSetup s;
    s.mm = 10;
    s.units = 1;
    s.xoffset = 20;
    s.yoffset = 10;
    s.margin = 5;
    DxfPaper paper;
    paper.dpi = 300;
    paper.width = 210 / kMillimetresPerInch * 300;
    paper.height = 297 / kMillimetresPerInch * 300;
    const DxfPageRects r = dxfPageRects(s, paper);
    EXPECT_NEAR(r.sheet.minx, -2.5, 1e-9);
    EXPECT_NEAR(r.sheet.maxx, (210 - 25) / 10.0, 1e-9);
    EXPECT_NEAR(r.printable.miny, -1, 1e-9);
    EXPECT_NEAR(r.printable.maxy, (297 - 10 - 10) / 10.0, 1e-9);
    // The origin prints margin + offset from the lower left corner of the page.
    const DxfView v = dxfPrintView(s, paper);
    EXPECT_NEAR(v.toScreenX(0), 25 / kMillimetresPerInch * 300, 0.01);
    EXPECT_NEAR(v.height - 1 - v.toScreenY(0), 15 / kMillimetresPerInch * 300, 0.01);
    EXPECT_NEAR(v.toScreenX(1) - v.toScreenX(0), 10 / kMillimetresPerInch * 300, 1e-9);
}

TEST(DxfWalk, EveryHatchBoundaryPathIsAnOutlineOfItsOwn)
{
    // A square with a square hole: two polyline boundary paths.
    const DxfDrawing d = load(drawing(text(
        {"  0", "HATCH", " 10", "0", " 20", "0", " 30", "0", " 70", "1", " 91", "2",
         " 92", "2", " 72", "0", " 73", "1", " 93", "4", " 10", "0", " 20", "0", " 10", "10", " 20", "0", " 10", "10",
         " 20", "10", " 10", "0", " 20", "10", " 97", "0",
         " 92", "2", " 72", "0", " 73", "1", " 93", "4", " 10", "4", " 20", "4", " 10", "6", " 20", "4", " 10", "6",
         " 20", "6", " 10", "4", " 20", "6", " 97", "0", " 75", "0", " 76", "1", " 98", "1", " 10", "5", " 20", "5"})));
    const Recorder r = walk(d);
    ASSERT_EQ(r.paths.size(), 1u);
    const DxfPolyPath& p = r.paths[0].path;
    EXPECT_EQ(r.paths[0].fill, DxfFill::Hatch);
    ASSERT_EQ(p.starts, (std::vector<int>{0, 5}));
    EXPECT_EQ(p.points[4].x, 0); // the outer path ends where it began
    EXPECT_EQ(p.points[4].y, 0);
    EXPECT_EQ(p.points[5].x, 4); // the hole starts without a joining edge
    EXPECT_EQ(p.points[9].x, 4);
    EXPECT_EQ(p.points[9].y, 4);
}

TEST(DxfWalk, TraceIsFilledLikeSolidAndTextsReachIntoTheExtents)
{
    const DxfDrawing d = load(drawing(text({"  0", "TRACE", " 10", "0", " 20", "0", " 11", "4", " 21", "0", " 12", "0",
                                            " 22", "1", " 13", "4", " 23", "1", "  0", "TEXT", " 10", "0", " 20", "10",
                                            " 40", "2", "  1", "ABCDEFGHIJ"})));
    const Recorder r = walk(d);
    ASSERT_EQ(r.paths.size(), 1u);
    EXPECT_EQ(r.paths[0].fill, DxfFill::Solid);
    ASSERT_EQ(r.paths[0].path.points.size(), 4u);
    EXPECT_EQ(r.paths[0].path.points[2].x, 4); // third and fourth corners trade places, as for SOLID
    EXPECT_EQ(r.paths[0].path.points[2].y, 1);
    // Ten characters two units high run about twelve units right and two up.
    const DxfBox b = dxfTabExtents(DxfScene(d), 0);
    EXPECT_NEAR(b.maxx, 12, 0.5);
    EXPECT_NEAR(b.maxy, 12, 1e-9);
}
