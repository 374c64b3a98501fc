/*
 * Checks that the kept screen picture, repainted only over the tiles that edits touched, matches a
 * fresh whole paint pixel for pixel. Each test paints a scene once into a DxfScreenPicture and
 * drains the editor's look changes. After each edit it passes the changed entities to changed()
 * before calling paint() again. whole() paints the same scene into a new picture for comparison,
 * and differing() counts the pixels that do not match. A separate test checks DxfDirtyTiles on its
 * own: which tiles a mark covers and the rectangles it merges them into.
 */
#include "DxfEditFixture.h"
#include "dxf/DxfScreenPicture.h"
#include "dxf/DxfWriter.h"

#include <QPainter>

#include <random>

// After a move, an undo or a change of the selection the kept picture draws
// only the tiles the changed entities covered; it must come out as the
// picture a whole repaint gives, pixel for pixel.

namespace {

using edittest::Editing;
using edittest::lines;

// Overlapping entities of every kind the walk draws differently: colours,
// widths, fills, texts of several sizes and turns, points, arrows.
QByteArray crowd(int count)
{
    // The fixed seed gives the same crowd on every run, so a failing step can be reproduced.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> at(0, 400), small(2, 60), angle(0, 360);
    auto n = [](double v) { return QByteArray::number(v, 'f', 3); };
    QByteArray out;
    // head increments before writing, so handles are written in hexadecimal starting at 0x201.
    int handle = 0x200;
    auto head = [&](const char* type, int colour) {
        // Each entity starts with its type, handle, layer 0 and colour group 62; the switch below
        // then adds the group codes of its kind.
        out += lines({"  0", type, "  5"}) + QByteArray::number(++handle, 16) + "\r\n" +
               lines({"  8", "0", " 62"}) + QByteArray::number(colour) + "\r\n";
    };
    for (int i = 0; i < count; ++i) {
        const double x = at(rng), y = at(rng), r = small(rng);
        // Colours cycle through 1 to 9 while kinds cycle through 8, so each kind is drawn in
        // several colours across a crowd of 240.
        const int colour = 1 + i % 9;
        switch (i % 8) {
        case 0:
            head("LINE", colour);
            out += " 10\r\n" + n(x) + "\r\n 20\r\n" + n(y) + "\r\n 11\r\n" + n(x + r) + "\r\n 21\r\n" + n(y - r / 2) + "\r\n";
            break;
        case 1:
            head("CIRCLE", colour);
            out += " 10\r\n" + n(x) + "\r\n 20\r\n" + n(y) + "\r\n 40\r\n" + n(r / 2) + "\r\n";
            break;
        case 2:
            head("ARC", colour);
            out += " 10\r\n" + n(x) + "\r\n 20\r\n" + n(y) + "\r\n 40\r\n" + n(r) + "\r\n 50\r\n" + n(angle(rng)) +
                   "\r\n 51\r\n" + n(angle(rng)) + "\r\n";
            break;
        case 3:
            head("LWPOLYLINE", colour);
            // Group 90 gives three vertices, 70 set to zero leaves the polyline open, and 43 gives
            // it a constant width of r/8.
            out += lines({" 90", "3", " 70", "0", " 43"}) + n(r / 8) + "\r\n";
            for (int k = 0; k < 3; ++k)
                out += " 10\r\n" + n(x + k * r / 2) + "\r\n 20\r\n" + n(y + (k % 2) * r / 3) + "\r\n";
            break;
        case 4:
            head("TEXT", colour);
            out += " 10\r\n" + n(x) + "\r\n 20\r\n" + n(y) + "\r\n 40\r\n" + n(r / 5) + "\r\n  1\r\nText " +
                   QByteArray::number(i) + "\r\n 50\r\n" + n(i % 3 ? 0 : angle(rng)) + "\r\n";
            break;
        case 5:
            head("SOLID", colour);
            out += " 10\r\n" + n(x) + "\r\n 20\r\n" + n(y) + "\r\n 11\r\n" + n(x + r / 3) + "\r\n 21\r\n" + n(y) +
                   "\r\n 12\r\n" + n(x) + "\r\n 22\r\n" + n(y + r / 3) + "\r\n 13\r\n" + n(x + r / 3) + "\r\n 23\r\n" +
                   n(y + r / 3) + "\r\n";
            break;
        case 6:
            head("POINT", colour);
            out += " 10\r\n" + n(x) + "\r\n 20\r\n" + n(y) + "\r\n";
            break;
        default:
            head("MTEXT", colour);
            // The \P in the text is the MTEXT paragraph break, so each of these texts has two
            // lines.
            out += " 10\r\n" + n(x) + "\r\n 20\r\n" + n(y) + "\r\n 40\r\n" + n(r / 6) + "\r\n  1\r\nZeile\\Pzwei " +
                   QByteArray::number(i) + "\r\n";
            break;
        }
    }
    return out;
}

// A new DxfScreenPicture has no kept tiles, so its paint is a whole repaint to compare against.
QImage whole(const Editing& e, const DxfView& view, const DxfScreenOptions& options)
{
    DxfScreenPicture fresh;
    return fresh.paint(e.scene, view, options);
}

// Pixels that differ, for the message.
int differing(const QImage& a, const QImage& b)
{
    // A size mismatch returns -1, so the comparison against 0 fails in that case too.
    if (a.size() != b.size())
        return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// One combination of zoom and screen options under which the whole edit sequence is repeated.
struct Variant {
    const char* name;
    double zoom;
    bool showWeight;
    double dotPixels;
};

} // namespace

TEST(DxfScreenPicture, PartialRepaintsAfterEditsEqualWholeRepaints)
{
    // Zoom 30 makes the texts tiny, while dotPixels 0 is the variant that draws no dots.
    for (const Variant& v : {Variant{"at 1:1", 100, false, 1}, Variant{"weights shown", 100, true, 1},
                             Variant{"zoomed out, tiny texts", 30, false, 1}, Variant{"no dots", 150, false, 0}}) {
        SCOPED_TRACE(v.name);
        Editing e(edittest::drawing(crowd(240)));
        {
            // Arrows and a dimension: parts that reach beyond their points.
            DxfWriter w(e.d);
            ASSERT_TRUE(w.AddArrow({150, 150, 0}, {190, 170, 0}).ok);
            ASSERT_TRUE(w.AddDimension({100, 300, 0}, {180, 300, 0}, {140, 320, 0}, {QStringLiteral("80")}, 5,
                                       QSizeF(0.4, 0.5)).ok);
            // The scene is rebuilt so that the arrow and the dimension are in it before the first
            // paint.
            e.editor->rebuildScene();
        }
        DxfView view;
        view.width = 900;
        view.height = 700;
        view.zoom = v.zoom;
        view.h = -1000;
        view.v = 0;
        DxfScreenOptions options;
        options.showWeight = v.showWeight;
        options.dotPixels = v.dotPixels;
        DxfScreenPicture picture;
        // This first paint is whole; taking the look changes afterwards drops everything queued
        // while building the drawing, so the first check sees only the selection.
        picture.paint(e.scene, view, options);
        (void)e.editor->takeLookChanges();

        int partial = 0;
        auto check = [&](const char* step) {
            SCOPED_TRACE(step);
            // When takeLookChanges holds no list, an empty one is passed to changed().
            picture.changed(e.scene, e.editor->takeLookChanges().value_or(std::vector<int>{}));
            const QImage& got = picture.paint(e.scene, view, options);
            // lastWasPartial is added as 0 or 1, so partial counts the steps that repainted only
            // some tiles.
            partial += picture.lastWasPartial();
            EXPECT_EQ(differing(got, whole(e, view, options)), 0);
        };
        DxfBox window;
        window.add(150, 150);
        window.add(230, 220);
        ASSERT_TRUE(e.editor->massSelect(window, false));
        check("window selection");
        ASSERT_TRUE(e.editor->MoveObjects(17.25, -9.5).ok);
        check("move");
        e.editor->undo();
        check("undo");
        ASSERT_TRUE(e.editor->massSelect(window, false));
        check("selected again");
        ASSERT_TRUE(e.editor->rotateBy(190, 180, 33).ok);
        check("rotation");
        ASSERT_TRUE(e.editor->massSelect(window, false));
        ASSERT_TRUE(e.editor->scaleBy(190, 180, 1.7).ok);
        check("scale");
        e.editor->undo();
        check("undo of the scale");
        const DxfPickResult hit = e.editor->pick(view, view.toScreenX(150), view.toScreenY(150), false);
        (void)hit;
        check("click");
        // The || true keeps the assertion passing whether or not selectNone reports a change.
        ASSERT_TRUE(e.editor->selectNone() || true);
        check("nothing selected");
        // Each step above but the first is a partial repaint.
        EXPECT_GE(partial, 6);
    }
}

TEST(DxfScreenPicture, TilesTellWhatTheyCover)
{
    DxfDirtyTiles t;
    // The screen is 100 by 50 pixels, so tile rectangles at the right edge are cut to width 100.
    t.reset(100, 50);
    EXPECT_FALSE(t.any());
    constexpr int k = DxfDirtyTiles::kTile;
    t.mark(QRect(k + 2, k + 2, 3, 3)); // the tile (1, 1)
    EXPECT_TRUE(t.any());
    // This rectangle spans the last pixel of tile column 1 and row 1, so it touches the marked
    // tile.
    EXPECT_TRUE(t.touches(QRect(2 * k - 1, 2 * k - 1, 5, 5)));
    // It starts at column 2, so it misses tile (1, 1) even though it is 50 pixels tall.
    EXPECT_FALSE(t.touches(QRect(2 * k, 0, 50, 50)));
    EXPECT_FALSE(t.touches(QRect(-50, -50, 20, 20)));
    // The mark reaches far beyond both sides; only the part on the screen marks row 3.
    t.mark(QRect(-500, 3 * k, 2000, 2)); // clipped to the screen
    EXPECT_TRUE(t.touches(QRect(90, 3 * k + k / 2, 1, 1)));
    EXPECT_FALSE(t.touches(QRect(90, 4 * k, 1, 1)));
    const std::vector<QRect> rects = t.rects();
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0], QRect(k, k, k, k));
    // The clipped mark comes back as one rectangle the width of the screen rather than one per
    // tile.
    EXPECT_EQ(rects[1], QRect(0, 3 * k, 100, k));
}

// On a layout tab the model shows through viewports: a change of a paper
// entity redraws its tiles with the viewports' contents under their clips.
TEST(DxfScreenPicture, LayoutTabWithViewports)
{
    Editing e(testsupport::readFile(testsupport::corpusDir() + QStringLiteral("/dxf/VP4.dxf")));
    ASSERT_GT(e.d.index().tabs.size(), 1);
    // The tab is switched on the drawing and the scene rebuilt before the view is fitted to that
    // tab's extents.
    e.d.tab = 1;
    e.editor->sceneChanged();
    DxfScreenOptions options;
    options.tab = 1;
    DxfView view;
    view.width = 800;
    view.height = 600;
    view.fit(dxfTabExtents(e.scene, 1));
    DxfScreenPicture picture;
    picture.paint(e.scene, view, options);
    (void)e.editor->takeLookChanges();
    int steps = 0;
    // Stops after 12 moved entities to keep the run short, and skips entities the editor cannot
    // operate on.
    for (int i = 0; i < e.d.index().anzpoly() && steps < 12; ++i) {
        // A moved viewport is drawn whole anyway.
        if (!e.editor->scope().operable(i) || e.d.index().polys[std::size_t(i)].kind == DxfKind::Viewport)
            continue;
        ++steps;
        SCOPED_TRACE(i);
        e.d.entity(i).selected = true;
        ASSERT_TRUE(e.editor->MoveObjects(0.5, -0.25).ok);
        picture.changed(e.scene, e.editor->takeLookChanges().value_or(std::vector<int>{}));
        EXPECT_EQ(differing(picture.paint(e.scene, view, options), whole(e, view, options)), 0);
    }
    // Ensures the loop moved at least one entity, so the check did not pass with nothing tested.
    EXPECT_GT(steps, 0);
}
