/*
 * Tests the backplot pipeline without any widget. A BackplotView turns fixed views, rotations, pan
 * and zoom into a Mat4. projectSegment maps model points through that matrix to whole pixels, and
 * unprojectPixel maps them back. BackplotScene projects a BackplotPath once, keeps the pixel
 * points, and draws and picks from them; after the matrix changes, update must be called again
 * before draw. PixelLines rasterises clipped, patterned lines into a QImage, and picturePrintRect
 * places a picture on a page. The helpers build single segments, path points with text spans and
 * pens, and a plain top view.
 */
#include "backplot/BackplotScene.h"
#include "backplot/PicturePrint.h"
#include "backplot/PixelLines.h"
#include "backplot/ViewMatrix.h"

#include "cnc/Interpreter.h"
#include "cnc/ProgramBuffer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Used to turn the C axis a quarter turn.
constexpr double kPi = 3.14159265358979323846;

// Only x, y and z are set; every other axis keeps BackplotSegment's own default.
BackplotSegment point(double x, double y, double z)
{
    BackplotSegment s;
    s.x = x;
    s.y = y;
    s.z = z;
    return s;
}

// Nine coordinates go in with only the first two set. The attributes tie the point to the block
// text from start to end, which is what pick, textStart and caretSegment report back. Each visible
// point ends a segment that starts at the point before it.
void addPoint(BackplotPath& path, double x, double y, bool visible, qint64 start, qint64 end,
              PenStyle style = PenStyle::Solid, quint32 color = 0xFFFFFF)
{
    const double p[9] = {x, y, 0, 0, 0, 0, 0, 0, 0};
    BackplotPath::Attributes a;
    a.textStart = start;
    a.textEnd = end;
    a.visible = visible;
    a.penStyle = style;
    a.penColor = color;
    path.addPoint(p, a);
}

// In a top view, zoom is pixels per model unit: with zoom 10, one unit moves a point ten pixels.
BackplotView topView(double zoom = 10)
{
    BackplotView v;
    applyFixedView(v, FixedView::Top);
    v.zoom = zoom;
    return v;
}

} // namespace

// Each case projects one unit along an axis and checks which way the pixel moves from the box
// centre.
TEST(BackplotView, FixedViewsPutAxesWhereTheirNamesSay)
{
    // Screen y grows downwards: +Y of the top view must go up.
    struct Case {
        FixedView view;
        double x, y, z;
        int dx, dy; // expected pixel direction from the centre
    };
    const Case cases[] = {
        {FixedView::Top, 1, 0, 0, 10, 0},   {FixedView::Top, 0, 1, 0, 0, -10},
        {FixedView::Front, 1, 0, 0, 10, 0}, {FixedView::Front, 0, 0, 1, 0, -10},
        {FixedView::Back, 1, 0, 0, -10, 0}, {FixedView::Right, 0, 1, 0, 10, 0},
        {FixedView::Left, 0, 1, 0, -10, 0}, {FixedView::Bottom, 0, 1, 0, 0, -10},
        {FixedView::Bottom, 1, 0, 0, -10, 0},
    };
    for (const Case& c : cases) {
        BackplotView v;
        applyFixedView(v, c.view);
        v.zoom = 10;
        // A 201×101 box puts the centre at (100, 50), so each case expects the centre plus (dx,
        // dy).
        const ScreenPoint p = projectSegment(v.matrix(201, 101), point(c.x, c.y, c.z));
        EXPECT_EQ(p.x, 100 + c.dx) << int(c.view);
        EXPECT_EQ(p.y, 50 + c.dy) << int(c.view);
    }
}

// A fixed view sets the Z scale back to 1, and Iso sets the three rotations to those of a newly
// made view.
TEST(BackplotView, FixedViewResetsZScaleAndIsoIsTheStartView)
{
    BackplotView start;
    BackplotView v;
    v.skalz = 3;
    v.rotyv = 1;
    applyFixedView(v, FixedView::Iso);
    EXPECT_EQ(v.skalz, 1.0);
    EXPECT_DOUBLE_EQ(v.rotyv, start.rotyv);
    EXPECT_DOUBLE_EQ(v.rotzv, start.rotzv);
    EXPECT_DOUBLE_EQ(v.rotxv, start.rotxv);
}

// tx and ty are pixel offsets added after the projection: (50 + 2·10 + 7, 50 − 3) = (77, 47).
TEST(BackplotView, PanZoomAndRotaryAxes)
{
    BackplotView v = topView(10);
    v.tx = 7;
    v.ty = -3;
    const Mat4 M = v.matrix(100, 100);
    EXPECT_EQ(projectSegment(M, point(2, 0, 0)), (ScreenPoint{77, 47}));
    // U/V/W add to X/Y/Z; C turns the point about Z by the stored angle.
    BackplotSegment s = point(1, 0, 0);
    s.u = 1;
    // U adds to X, so x 1 with u 1 lands where x 2 does.
    EXPECT_EQ(projectSegment(M, s), (ScreenPoint{77, 47}));
    s = point(1, 0, 0);
    s.c = kPi / 2;
    // The quarter turn takes (1, 0) to (0, −1) on screen: (50 + 7, 50 + 10 − 3) = (57, 57).
    EXPECT_EQ(projectSegment(M, s), (ScreenPoint{57, 57}));
    // zoomIn takes 10 to 11, and zoomOut brings it back up to rounding.
    v.zoomIn();
    EXPECT_DOUBLE_EQ(v.zoom, 11);
    v.zoomOut();
    EXPECT_NEAR(v.zoom, 10, 1e-12);
}

// Model (4, −2) at zoom 25 lands exactly on a pixel, so unprojecting that integer pixel gives the
// point back to 1e-9.
TEST(BackplotView, InverseMapsAPixelBackToTheModel)
{
    BackplotView v = topView(25);
    v.tx = 13;
    const Mat4 M = v.matrix(640, 480);
    Mat4 inv;
    ASSERT_TRUE(M.inverted(inv));
    const ScreenPoint p = projectSegment(M, point(4, -2, 0));
    double x, y, z;
    unprojectPixel(inv, p.x, p.y, x, y, z);
    EXPECT_NEAR(x, 4, 1e-9);
    EXPECT_NEAR(y, -2, 1e-9);
    EXPECT_NEAR(z, 0, 1e-9);

    // With zoom 0 the matrix has no inverse, and inverted reports that instead of filling inv.
    v.zoom = 0;
    EXPECT_FALSE(v.matrix(640, 480).inverted(inv));
}

// Two decimals. The true flag doubles X, so 1.5 is shown as 3.00. The caret text puts a space
// after each letter, and −0.001 is shown as 0.00 with no minus sign.
TEST(BackplotView, CoordinateTexts)
{
    EXPECT_EQ(statusCoordinates(1.005, -2, 3.25, false), QStringLiteral("X1.00, Y-2.00, Z 3.25"));
    EXPECT_EQ(statusCoordinates(1.5, 0, 0, true), QStringLiteral("X3.00, Y0.00, Z 0.00"));
    EXPECT_EQ(caretCoordinates(2, -0.001, 0, true), QStringLiteral("X 4.00, Y 0.00, Z 0.00"));
}

// Coordinates far outside the int range must still come out as positive pixels and not wrap;
// clampPixel turns NaN into 0.
TEST(BackplotView, FarPointsDoNotOverflow)
{
    BackplotView v = topView(1e300);
    const ScreenPoint p = projectSegment(v.matrix(100, 100), point(1e300, -1e300, 0));
    EXPECT_GT(p.x, 0);
    EXPECT_GT(p.y, 0);
    EXPECT_EQ(clampPixel(std::nan("")), 0);
}

// fitZoom refuses empty extents and extents with no height, and then leaves the zoom alone.
TEST(BackplotView, ZoomToFit)
{
    BackplotView v = topView(10);
    PixelExtents none;
    EXPECT_FALSE(fitZoom(v, none, 400, 300));
    PixelExtents flat;
    flat.add({10, 20});
    flat.add({90, 20});
    EXPECT_FALSE(fitZoom(v, flat, 400, 300));
    EXPECT_EQ(v.zoom, 10);

    // Wide drawing: width-limited; tall drawing: height-limited.
    PixelExtents wide;
    wide.add({0, 0});
    wide.add({150, 50});
    // A 50-pixel margin is added to each side length: the width 150 + 50 = 200 limits the fit, so
    // zoom × 400/200.
    ASSERT_TRUE(fitZoom(v, wide, 400, 300));
    EXPECT_DOUBLE_EQ(v.zoom, 10 * 400.0 / 200.0);
    v.zoom = 10;
    PixelExtents tall;
    tall.add({0, 0});
    tall.add({50, 250});
    // The height 250 + 50 = 300 limits this fit, so zoom × 300/300.
    ASSERT_TRUE(fitZoom(v, tall, 400, 300));
    EXPECT_DOUBLE_EQ(v.zoom, 10 * 300.0 / 300.0);

    BackplotView c;
    PixelExtents e;
    e.add({10, 20});
    e.add({110, 70});
    // The extents' centre (60, 45) moves to the box centre (200, 150), so the pan is (140, 105).
    centreOn(c, e, 400, 300);
    EXPECT_EQ(c.tx, 140);
    EXPECT_EQ(c.ty, 105);
}

// The drawn extents depend on the matrix, so each change of view is followed by update and draw
// before the next step reads them.
TEST(BackplotScene, ZoomToFitOfARealRunFillsTheBox)
{
    ProgramBuffer program("G0 X10 Y10\nG1 X30 Y20\nG1 X10 Y40\n");
    GcodeInterpreter run;
    ASSERT_TRUE(run.start(InterpreterOptions{}, program));
    run.runToEnd();
    BackplotView v = topView(1);
    BackplotScene scene;
    QImage image(400, 300, QImage::Format_RGB32);
    scene.update(run.lines(), v.matrix(400, 300));
    PixelExtents e = scene.draw(image, BackplotStyle{});
    ASSERT_TRUE(fitZoom(v, e, 400, 300));
    scene.update(run.lines(), v.matrix(400, 300));
    e = scene.draw(image, BackplotStyle{});
    centreOn(v, e, 400, 300);
    scene.update(run.lines(), v.matrix(400, 300));
    e = scene.draw(image, BackplotStyle{});
    ASSERT_TRUE(e.valid);
    EXPECT_NEAR((e.minx + e.maxx) / 2.0, 200, 2);
    EXPECT_NEAR((e.miny + e.maxy) / 2.0, 150, 2);
    // 30 units at zoom 1 plus the 50-pixel margin into 300 pixels: zoom 3.75.
    EXPECT_DOUBLE_EQ(v.zoom, 3.75);
    EXPECT_NEAR(e.maxy - e.miny, 112.5, 1);
}

// The first point is invisible, so it only starts segment 1.
TEST(BackplotScene, PickFindsTheTopmostSegmentAndItsBlock)
{
    BackplotPath path;
    addPoint(path, 0, 0, false, -1, -1);
    addPoint(path, 10, 0, true, 0, 9);   // 1: along y = 0
    addPoint(path, 10, 10, true, 10, 19); // 2
    addPoint(path, 0, 0, true, 20, 29);  // 3: diagonal back
    addPoint(path, 5, 0, true, 30, 39);  // 4: over segment 1's first half
    BackplotView v = topView(10);
    BackplotScene scene;
    scene.update(path, v.matrix(300, 300));
    // Pixel of model (x, y): (150 + 10x, 150 − 10y).
    EXPECT_EQ(scene.pick(220, 150), 1);
    EXPECT_EQ(scene.pick(220, 151), 1);
    EXPECT_EQ(scene.pick(220, 153), -1);
    // (250, 120) is model (10, 3) on segment 2, and (200, 100) is model (5, 5) on the diagonal.
    EXPECT_EQ(scene.pick(250, 120), 2);
    EXPECT_EQ(scene.pick(200, 100), 3);
    // Model (2, 0) lies on both segment 1 and segment 4.
    EXPECT_EQ(scene.pick(170, 150), 4); // the later line wins
    EXPECT_EQ(scene.pick(100, 100), -1);
    EXPECT_EQ(scene.textStart(4), 30);
    EXPECT_EQ(scene.textEnd(4), 39);

    // Offset 15 falls in segment 2's span 10–19. The end of a span is included (29 → 3), and 45
    // lies past every span.
    EXPECT_EQ(scene.caretSegment(15), 2);
    EXPECT_EQ(scene.caretSegment(29), 3);
    EXPECT_EQ(scene.caretSegment(45), -1);
}

// Segment 1 is solid and ends at pixel (250, 150); segment 2 is dotted and ends at (250, 50).
// RapidOnly marks only the end of the dotted one.
TEST(BackplotScene, EndPointMarksFollowTheOption)
{
    BackplotPath path;
    addPoint(path, 0, 0, false, -1, -1);
    addPoint(path, 10, 0, true, 0, 5, PenStyle::Solid, 0xFFFFFF);
    addPoint(path, 10, 10, true, 6, 9, PenStyle::Dotted, 0x00ACFF);
    BackplotView v = topView(10);
    BackplotScene scene;
    scene.update(path, v.matrix(300, 300));
    // A corner of the 6×6 mark around (250, 150) and around (250, 50).
    auto marks = [&](EndpointMarks m) {
        QImage image(300, 300, QImage::Format_RGB32);
        image.fill(Qt::black);
        BackplotStyle style;
        style.marks = m;
        scene.draw(image, style);
        return std::pair<bool, bool>(image.pixel(247, 147) != qRgb(0, 0, 0),
                                     image.pixel(247, 47) != qRgb(0, 0, 0));
    };
    EXPECT_EQ(marks(EndpointMarks::None), (std::pair<bool, bool>(false, false)));
    EXPECT_EQ(marks(EndpointMarks::RapidOnly), (std::pair<bool, bool>(false, true)));
    EXPECT_EQ(marks(EndpointMarks::All), (std::pair<bool, bool>(true, true)));

    QImage image(300, 300, QImage::Format_RGB32);
    image.fill(Qt::black);
    // (200, 150) is the middle of segment 1, drawn in the path's own white.
    scene.draw(image, BackplotStyle{});
    EXPECT_EQ(image.pixel(200, 150), qRgb(255, 255, 255));
}

// Updating after every new point has to give the same pixels as projecting the whole list at once.
TEST(BackplotScene, GrowingListProjectsLikeAFreshOne)
{
    BackplotPath path;
    addPoint(path, 0, 0, false, -1, -1);
    BackplotView v = topView(7);
    const Mat4 M = v.matrix(200, 200);
    BackplotScene live;
    for (int i = 1; i < 50; ++i) {
        addPoint(path, i, (i * 7) % 11, true, i, i);
        live.update(path, M);
    }
    BackplotScene fresh;
    fresh.update(path, M);
    ASSERT_EQ(live.size(), fresh.size());
    for (qint64 i = 0; i < fresh.size(); ++i)
        EXPECT_EQ(live.point(i), fresh.point(i));
    // A new run with a shorter list starts over.
    path.clear();
    addPoint(path, 3, 3, true, 0, 1);
    live.update(path, M);
    EXPECT_EQ(live.size(), 1);
    // At zoom 7 in a 200×200 box, model (3, 3) is (100 + 21, 100 − 21).
    EXPECT_EQ(live.point(0), (ScreenPoint{121, 79}));
}

// Clipping must handle ends far off the image without overflow. The second line lies wholly off
// screen, so column 0 holds only the first line's pixel.
TEST(BackplotScene, LinesAreClippedAndDottedPensKeepTheirGaps)
{
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::black);
    PixelLines out(image);
    out.setPen(0xFF0000, 1u, 1);
    out.line(-268435456, 50, 268435456, 50); // across the whole width
    out.line(-500, -500, -10, 300);          // never on screen
    int red = 0;
    for (int x = 0; x < 100; ++x)
        red += image.pixel(x, 50) == qRgb(255, 0, 0);
    EXPECT_EQ(red, 100);
    for (int y = 0; y < 100; ++y)
        EXPECT_EQ(image.pixel(0, y) == qRgb(255, 0, 0), y == 50) << y;

    // Pattern 0b001 over 3 steps: a pixel is drawn on step 0 of every three.
    out.setPen(0x00FF00, 0b001u, 3);
    out.line(0, 10, 4, 10);
    // The shared end x 4 is drawn again with the next step of the pattern: steps 0–4 give "#..#.",
    // then steps 5–9 give ".#..#", and the gap on x 4 stays dark.
    out.line(4, 10, 8, 10); // the pattern goes on from where it stopped
    std::string dots;
    for (int x = 0; x <= 8; ++x)
        dots += image.pixel(x, 10) == qRgb(0, 255, 0) ? '#' : '.';
    EXPECT_EQ(dots, "#..#.#..#");
}

// Page sizes are in device pixels. A 400×300 picture scales by 2.5 to fill 1000 wide (750 high),
// or by 500/300 to fill 500 high (667 wide).
TEST(PicturePrint, TargetRectangle)
{
    struct Case {
        QSize picture, page;
        PicturePrintOptions options;
        QRect expected;
    };
    PicturePrintOptions full; // whole page, aspect kept, at the origin
    PicturePrintOptions stretched = full;
    stretched.keepAspect = false;
    PicturePrintOptions centred = full;
    centred.centred = true;
    PicturePrintOptions custom;
    custom.fullPage = false;
    custom.widthPercent = 33;
    custom.heightPercent = 250; // out of range: held at 100
    // Centred: (2000 − 750) / 2 = 625. The custom case uses 33 % of 1001 = 330 and the full height
    // of 2000. A picture with no width gives an empty rectangle.
    const Case cases[] = {
        {{400, 300}, {1000, 2000}, full, {0, 0, 1000, 750}},        // width-limited
        {{400, 300}, {1000, 500}, full, {0, 0, 667, 500}},          // height-limited
        {{400, 300}, {1000, 500}, stretched, {0, 0, 1000, 500}},
        {{400, 300}, {1000, 2000}, centred, {0, 625, 1000, 750}},
        {{400, 300}, {1001, 2000}, custom, {0, 0, 330, 2000}},
        {{0, 300}, {1000, 2000}, full, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(picturePrintRect(c.picture, c.page, c.options), c.expected) << c.page.width();
}
