#include "DxfEditFixture.h"

#include <random>

// Picking, window selection and snapping on small drawings: one drawing
// unit is one pixel, so the tolerances of the tests are pixels too.

using namespace edittest;

namespace {

// Line 0 from (100, 100) to (300, 100); circle 1 about (500, 500) with
// radius 50; line 2 on the locked layer.
QByteArray threeEntities()
{
    return drawing(line("20", "100", "100", "300", "100") +
                   lines({"  0", "CIRCLE", "  5", "21", "  8", "0", " 10", "500", " 20", "500", " 30", "0", " 40",
                          "50"}) +
                   line("22", "100", "300", "300", "300", "Gesperrt"));
}

} // namespace

TEST(DxfPick, FirstClickSelectsSecondStartsADragShiftDeselects)
{
    Editing e(threeEntities());
    // The middle of the line: the segment test.
    DxfPickResult r = e.editor->pick(e.view, e.sx(200), e.sy(102), false);
    EXPECT_TRUE(r.hit);
    EXPECT_EQ(r.drag, DxfPickResult::Drag::None);
    EXPECT_TRUE(e.d.index().polys[0].selected);
    r = e.editor->pick(e.view, e.sx(200), e.sy(101), false);
    EXPECT_EQ(r.drag, DxfPickResult::Drag::Move);
    // At its end point a selected line gives a grip drag of that end.
    r = e.editor->pick(e.view, e.sx(304), e.sy(96), false);
    ASSERT_EQ(r.drag, DxfPickResult::Drag::Grip);
    EXPECT_EQ(r.entity, 0);
    EXPECT_EQ(r.gripx, 300);
    EXPECT_EQ(r.gripy, 100);
    r = e.editor->pick(e.view, e.sx(200), e.sy(100), true);
    EXPECT_TRUE(r.hit);
    EXPECT_EQ(r.drag, DxfPickResult::Drag::None);
    EXPECT_FALSE(e.d.index().polys[0].selected);
}

TEST(DxfPick, TolerancesAndWhatCannotBePicked)
{
    Editing e(threeEntities());
    struct Case {
        double x, y;
        bool hit;
    } const cases[] = {
        {200, 102.9, true},  // just under 3 pixels off the line
        {200, 103, false},   // 3 pixels: not below the tolerance
        {302.9, 100, true},  // beyond the end, within the end rule
        {304, 100, false},   // an unselected grip counts within 3 pixels only
        {550, 500, true},    // on the circle
        {500, 500, true},    // its centre grip
        {520, 520, false},   // inside, away from grips and outline
        {200, 300, false},   // the locked line
    };
    for (const Case& c : cases) {
        e.editor->selectNone();
        const DxfPickResult r = e.editor->pick(e.view, e.sx(c.x), e.sy(c.y), false);
        EXPECT_EQ(r.hit, c.hit) << c.x << ", " << c.y;
        EXPECT_EQ(r.window(), !c.hit);
    }
}

TEST(DxfMassSelect, CrossingOnPointsOnly)
{
    Editing e(threeEntities());
    // Only the middle of line 0: no point inside, nothing selected.
    DxfBox middle;
    middle.add(150, 50);
    middle.add(250, 150);
    EXPECT_FALSE(e.editor->massSelect(middle, false));
    EXPECT_FALSE(e.editor->anySelected());
    // Its end point on the border counts; the locked line never does.
    DxfBox left;
    left.add(0, 0);
    left.add(100, 400);
    EXPECT_TRUE(e.editor->massSelect(left, false));
    EXPECT_TRUE(e.d.index().polys[0].selected);
    EXPECT_TRUE(e.d.index().polys[0].massselected);
    EXPECT_FALSE(e.d.index().polys[2].selected);
    EXPECT_EQ(e.editor->selection(), std::vector<int>{0});
    // Shift takes it out again.
    EXPECT_TRUE(e.editor->massSelect(left, true));
    EXPECT_FALSE(e.editor->anySelected());
    EXPECT_TRUE(e.editor->selectAll());
    EXPECT_EQ(e.editor->selection(), (std::vector<int>{0, 1}));
    EXPECT_TRUE(e.editor->selectNone());
    EXPECT_FALSE(e.editor->anySelected());
}

TEST(DxfSnap, CentresEndsReferenceAndCtrl)
{
    Editing e(threeEntities());
    struct Case {
        double x, y;
        bool ctrl;
        double wantx, wanty;
        bool onObject;
    } const cases[] = {
        {503, 496, false, 500, 500, true}, // within 5 pixels of the centre: exactly the centre
        {506, 500, false, 506, 500, false}, // 6 pixels off
        {503, 496, true, 503, 496, false},  // Ctrl: as clicked
        {297, 104, false, 300, 100, true},  // an end point of the locked line's neighbour
        {103, 302, false, 100, 300, true},  // locked entities are still snapped to
    };
    for (const Case& c : cases) {
        const DxfSnapResult r = e.editor->snap(e.view, e.sx(c.x), e.sy(c.y), std::nullopt, c.ctrl);
        EXPECT_DOUBLE_EQ(r.x, c.wantx) << c.x << ", " << c.y;
        EXPECT_DOUBLE_EQ(r.y, c.wanty) << c.x << ", " << c.y;
        EXPECT_EQ(r.onObject, c.onObject);
    }
    // The orthogonal reference: same x, same y, 45° towards the cursor.
    const DxfScreenXY ref{e.sx(800), e.sy(800)};
    DxfSnapResult r = e.editor->snap(e.view, e.sx(804), e.sy(900), ref, false);
    EXPECT_DOUBLE_EQ(r.x, 800);
    EXPECT_DOUBLE_EQ(r.y, 900);
    r = e.editor->snap(e.view, e.sx(850), e.sy(803), ref, false);
    EXPECT_DOUBLE_EQ(r.y, 800);
    r = e.editor->snap(e.view, e.sx(860), e.sy(737), ref, false);
    EXPECT_DOUBLE_EQ(r.x, 860);
    EXPECT_DOUBLE_EQ(r.y, 740);
}

// The grid leaves out only entities whose points lie away from the query:
// for any box it offers exactly the entities whose boxes meet it.
TEST(DxfPickIndex, CandidatesEqualTheLinearWalk)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> at(-1000, 1000), len(0, 50);
    QByteArray entities;
    for (int k = 0; k < 600; ++k) {
        const double x = at(random), y = at(random);
        const QByteArray h = QByteArray::number(0x200 + k, 16);
        // Some long lines span many cells.
        const double l = k % 50 == 0 ? 1500 : len(random);
        entities += line(h.constData(), QByteArray::number(x).constData(), QByteArray::number(y).constData(),
                         QByteArray::number(x + l).constData(), QByteArray::number(y + l / 2).constData());
    }
    Editing e(drawing(entities));
    const DxfPickIndex& index = e.editor->pickIndex();
    std::vector<int> got;
    for (int q = 0; q < 300; ++q) {
        DxfBox box;
        const double x = at(random) * 1.3, y = at(random) * 1.3, s = q % 10 == 0 ? 600 : len(random);
        box.add(x, y);
        box.add(x + s, y + s);
        index.candidates(box, got);
        std::vector<int> want;
        for (int i = 0; i < index.size(); ++i)
            if (index.box(i).intersects(box))
                want.push_back(i);
        ASSERT_EQ(got, want) << q;
    }
}

// A drag shows the selection's outlines where they would go: lines as
// lines, an arc along its circle, a text by its box.
TEST(DxfDragPreview, OutlinesOfTheSelectionMoved)
{
    Editing e(drawing(line("20", "0", "0", "10", "0") +
                      lines({"  0", "ARC", "  5", "21", "  8", "0", " 10", "50", " 20", "50", " 30", "0", " 40", "10",
                             " 50", "0", " 51", "90"}) +
                      lines({"  0", "TEXT", "  5", "22", "  8", "0", " 10", "100", " 20", "100", " 30", "0", " 40",
                             "2", "  1", "Hallo"})));
    e.select({0, 1, 2});
    const auto outlines = e.editor->movedOutlines(5, -1, 100);
    ASSERT_EQ(outlines.size(), 3u);
    ASSERT_EQ(outlines[0].size(), 2u);
    EXPECT_DOUBLE_EQ(outlines[0][0].x, 5);
    EXPECT_DOUBLE_EQ(outlines[0][1].x, 15);
    EXPECT_DOUBLE_EQ(outlines[0][1].y, -1);
    ASSERT_GE(outlines[1].size(), 3u);
    for (const DxfPoint& p : outlines[1])
        EXPECT_NEAR(std::hypot(p.x - 55, p.y - 49), 10, 1e-9);
    EXPECT_NEAR(outlines[1].front().x, 65, 1e-9);
    EXPECT_NEAR(outlines[1].back().y, 59, 1e-9);
    // The text's box, closed, right of its insertion point.
    ASSERT_EQ(outlines[2].size(), 5u);
    EXPECT_LE(outlines[2][0].x, 105);
    EXPECT_GT(outlines[2][2].x, 105);
    // At most as many as asked for.
    EXPECT_EQ(e.editor->movedOutlines(0, 0, 1).size(), 1u);
}
