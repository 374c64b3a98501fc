// The view as a run feeds it: what is drawn piece by piece, slice after
// slice, must be the picture a single redraw of the whole list gives, and
// picking must not depend on how the picture came about.

#include "backplot/BackplotScene.h"
#include "backplot/PixelLines.h"
#include "backplot/ViewMatrix.h"

#include "cnc/Interpreter.h"
#include "cnc/ProgramBuffer.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

constexpr int kW = 320, kH = 240;

BackplotView topView(double zoom, double tx = 0, double ty = 0)
{
    BackplotView v;
    applyFixedView(v, FixedView::Top);
    v.zoom = zoom;
    v.tx = tx;
    v.ty = ty;
    return v;
}

QImage blank()
{
    QImage image(kW, kH, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

// The drawing rule written out record by record, each projected on its own:
// pens change only when a line is drawn, a line that neither leaves the last
// pixel drawn nor needs a mark is left out, dash patterns run on.
QImage recordByRecord(const BackplotPath& path, const Mat4& M, const BackplotStyle& style, PixelExtents& extents)
{
    QImage image = blank();
    PixelLines out(image);
    bool penSet = false;
    quint32 color = 0;
    PenStyle pen = PenStyle::Solid;
    int penX = 0, penY = 0, lastX = INT_MIN, lastY = INT_MIN;
    for (qint64 i = 0; i < path.size(); ++i) {
        const BackplotSegment s = path.at(i);
        const ScreenPoint p = projectSegment(M, s);
        if (s.visible) {
            const bool mark = style.marks == EndpointMarks::All
                              || (style.marks == EndpointMarks::RapidOnly && s.penStyle == PenStyle::Dotted);
            if (!(penX == p.x && penY == p.y && lastX == p.x && lastY == p.y) || mark) {
                if (!penSet || color != s.penColor || pen != s.penStyle) {
                    if (s.penStyle == PenStyle::Dotted)
                        out.setPen(s.penColor, 0b001u, 3);
                    else if (s.penStyle == PenStyle::DashDotDot)
                        out.setPen(s.penColor, 0b10001000111111u, 17);
                    else
                        out.setPen(s.penColor, 1u, 1);
                    penSet = true;
                    color = s.penColor;
                    pen = s.penStyle;
                }
                out.line(penX, penY, p.x, p.y);
                if (mark)
                    out.mark(p.x, p.y);
                lastX = p.x;
                lastY = p.y;
            }
            if (s.textStart >= 0)
                extents.add(p);
        }
        penX = p.x;
        penY = p.y;
    }
    return image;
}

// Rapids, feeds, arcs both ways, tiny moves that stay inside one pixel, a
// full small circle, lines leaving the picture, and a G92 in the middle that
// moves everything drawn before it.
const char kProgram[] = "G90 G21 G17\n"
                        "G0 X10 Y10\n"
                        "G1 X40 Y12 F500\n"
                        "G2 X50 Y22 R10\n"
                        "G3 X30 Y30 R12\n"
                        "G0 X5 Y5 Z2\n"
                        "G1 Z-1\n"
                        "G1 X5.01 Y5.01\n"
                        "G1 X5.02 Y5.01\n"
                        "G1 X5.02 Y5.03\n"
                        "G2 X5.02 Y5.03 I0.05 J0\n"
                        "G0 X-300 Y0\n"
                        "G1 X300 Y-4\n"
                        "G3 X20 Y-20 R200\n"
                        "G92 X0 Y0\n"
                        "G1 X10 Y-5\n"
                        "G0 X-3 Y8\n"
                        "G2 X-3 Y8 I4 J0\n";

struct Live {
    BackplotScene scene;
    QImage image = blank();
    PixelExtents extents;
    int fullRedraws = 0;

    // What the window does after a slice of the run.
    void slice(const BackplotPath& path, const Mat4& M, const BackplotStyle& style)
    {
        if (scene.update(path, M)) {
            scene.drawMore(image, style, extents);
            return;
        }
        ++fullRedraws;
        image = blank();
        extents = scene.draw(image, style);
    }
};

void expectSameExtents(const PixelExtents& a, const PixelExtents& b)
{
    EXPECT_EQ(a.valid, b.valid);
    EXPECT_EQ(a.minx, b.minx);
    EXPECT_EQ(a.miny, b.miny);
    EXPECT_EQ(a.maxx, b.maxx);
    EXPECT_EQ(a.maxy, b.maxy);
}

BackplotPath::Attributes attributes(qint64 start, PenStyle pen, quint32 color, bool visible = true)
{
    BackplotPath::Attributes a;
    a.textStart = start;
    a.textEnd = start + 5;
    a.penStyle = pen;
    a.penColor = color;
    a.visible = visible;
    return a;
}

} // namespace

TEST(BackplotLive, ARunDrawnBlockByBlockEqualsOneRedraw)
{
    const Mat4 M = topView(4, -60, -10).matrix(kW, kH);
    for (const EndpointMarks marks : {EndpointMarks::None, EndpointMarks::RapidOnly, EndpointMarks::All}) {
        SCOPED_TRACE(int(marks));
        BackplotStyle style;
        style.marks = marks;
        ProgramBuffer program(kProgram);
        GcodeInterpreter run;
        ASSERT_TRUE(run.start(InterpreterOptions{}, program));
        Live live;
        // The marker's segment is asked after every slice, as the window's
        // repaints do; the caret sits in a block drawn early, in the small
        // circle, and in the block after the G92.
        const qint64 carets[] = {30, 150, 210};
        const qint64 caret = carets[int(marks)];
        for (StepStatus s = StepStatus::Continue; s != StepStatus::Finished;) {
            s = run.step().status;
            live.slice(run.lines(), M, style);
            BackplotScene now;
            now.update(run.lines(), M);
            ASSERT_EQ(live.scene.caretSegment(caret), now.caretSegment(caret)) << run.lines().size();
        }
        EXPECT_GE(live.scene.caretSegment(caret), 0);
        // The G92 moved what was drawn: the view noticed and started over.
        EXPECT_GE(live.fullRedraws, 2);

        BackplotScene fresh;
        fresh.update(run.lines(), M);
        QImage once = blank();
        const PixelExtents onceExtents = fresh.draw(once, style);
        EXPECT_TRUE(live.image == once);
        expectSameExtents(live.extents, onceExtents);

        PixelExtents ruleExtents;
        EXPECT_TRUE(recordByRecord(run.lines(), M, style, ruleExtents) == once);
        expectSameExtents(ruleExtents, onceExtents);

        // Picking reads the same records whichever way they were drawn.
        for (int y = 0; y < kH; y += 3)
            for (int x = 0; x < kW; x += 3)
                ASSERT_EQ(live.scene.pick(x, y), fresh.pick(x, y)) << x << "," << y;
        for (qint64 at = 0; at < 260; at += 7)
            EXPECT_EQ(live.scene.caretSegment(at), fresh.caretSegment(at)) << at;
    }
}

TEST(BackplotLive, PiecesOfEveryStyleAcrossStorageBlocksEqualOneRedraw)
{
    // Over 70 000 records: the projection fills more than one storage
    // block, and pieces end inside arcs, inside dash patterns and on
    // records that leave the pen up.
    BackplotPath path;
    const double origin[9] = {};
    path.addPoint(origin, attributes(-1, PenStyle::Solid, 0, false));
    const Mat4 M = topView(2).matrix(kW, kH);
    Live live;
    BackplotStyle style;
    style.marks = EndpointMarks::RapidOnly;
    const PenStyle pens[] = {PenStyle::Solid, PenStyle::Dotted, PenStyle::DashDotDot};
    qint64 nextSlice = 1;
    for (int i = 0; i < 720; ++i) {
        ArcShape arc;
        arc.cp = (i % 7) * 3.0;
        arc.cq = (i % 5) * 2.0;
        arc.radius = 20 + (i % 40);
        arc.a0 = 0.05 * i;
        arc.a1 = arc.a0 + (i % 2 ? 2.5 : -4.0);
        arc.intervals = 99;
        path.addArc(arc, LineTransform{}, attributes(i % 9 ? 10 * i : -1, pens[i % 3], 0x102030u * (i % 5 + 1),
                                                      i % 11 != 0));
        if (i % 13 == 0) {
            const double p[9] = {double(i % 17), -20.0 + i % 3, 0, 0, 0, 0, 0, 0, 0};
            path.addPoint(p, attributes(10 * i + 5, pens[(i + 1) % 3], 0xFF00FF));
        }
        if (path.size() >= nextSlice) {
            live.slice(path, M, style);
            nextSlice = path.size() + 37 + (i * 311) % 4000;
        }
    }
    live.slice(path, M, style);
    ASSERT_GT(path.size(), 70000);
    EXPECT_EQ(live.fullRedraws, 1); // only the first slice
    EXPECT_EQ(live.scene.drawnCount(), path.size());

    BackplotScene fresh;
    fresh.update(path, M);
    QImage once = blank();
    const PixelExtents onceExtents = fresh.draw(once, style);
    EXPECT_TRUE(live.image == once);
    expectSameExtents(live.extents, onceExtents);
    PixelExtents ruleExtents;
    EXPECT_TRUE(recordByRecord(path, M, style, ruleExtents) == once);

    for (const qint64 i : {qint64(0), qint64(65535), qint64(65536), path.size() - 1})
        EXPECT_EQ(live.scene.point(i), projectSegment(M, path.at(i))) << i;
}

TEST(BackplotLive, AStaleProjectionIsNeverReadForANewList)
{
    BackplotPath path;
    const double a[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    const double b[9] = {10, 0, 0, 0, 0, 0, 0, 0, 0};
    path.addPoint(a, attributes(-1, PenStyle::Solid, 0, false));
    path.addPoint(b, attributes(0, PenStyle::Solid, 0xFFFFFF));
    const Mat4 M = topView(10).matrix(kW, kH);
    BackplotScene scene;
    scene.update(path, M);
    EXPECT_EQ(scene.pick(kW / 2 + 50, kH / 2), 1);
    // A new run cleared the list and has not reached the view yet.
    path.clear();
    path.addPoint(a, attributes(-1, PenStyle::Solid, 0, false));
    EXPECT_EQ(scene.pick(kW / 2 + 50, kH / 2), -1);
    EXPECT_EQ(scene.caretSegment(0), -1);
    EXPECT_EQ(scene.textStart(1), -1);
    QImage image = blank();
    PixelExtents extents;
    scene.drawMore(image, BackplotStyle{}, extents);
    EXPECT_TRUE(image == blank());
    EXPECT_FALSE(extents.valid);
    EXPECT_FALSE(scene.update(path, M));
    EXPECT_EQ(scene.size(), 1);
}
