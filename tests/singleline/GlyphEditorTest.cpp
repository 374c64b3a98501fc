/*
 * Tests the glyph editor's tools by feeding it mouse moves, presses and releases in pixels, and
 * checking the segments left in glyph 'A' of a FontStore. Rig fixes the view at 100 pixels per
 * font unit with no pan, so pixel (150, 4) is font point (1.5, 0.04). click sends move, press and
 * release at one point, and drag presses at one point, moves and releases at another. One test
 * covers the pure ellipse geometry. The others cover snapping, the Bezier and arc variants, area
 * tools, node editing, splitting, points, and the undo stack, which spans characters and commands.
 */
#include "singleline/EditorGeometry.h"
#include "singleline/GlyphEditor.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace singleline;

namespace {

// Each EditKeys value sets two flags; the cases use the first as Ctrl and the second as Shift.
constexpr EditKeys kNoKeys{};
constexpr EditKeys kCtrl{true, false};
constexpr EditKeys kShift{false, true};
constexpr EditKeys kBoth{true, true};

// 100 pixels per font unit, no panning: pixel = 100 · font unit.
struct Rig {
    FontStore font;
    GlyphEditor editor{font};
    Rig()
    {
        editor.view = {100, 0, 0};
        editor.setCode('A');
    }
    FontStore::Glyph& glyph() { return font.buchstaben('A'); }
    // The move comes before the press so the editor has the position before the button goes down,
    // as with a real pointer.
    void click(double x, double y, EditKeys keys = kNoKeys, MouseButton button = MouseButton::Left)
    {
        editor.move({x, y}, keys);
        editor.press(button, {x, y}, keys);
        editor.release(button, {x, y}, keys);
    }
    void drag(double x0, double y0, double x1, double y1)
    {
        editor.press(MouseButton::Left, {x0, y0}, kNoKeys);
        editor.move({x1, y1}, kNoKeys);
        editor.release(MouseButton::Left, {x1, y1}, kNoKeys);
    }
};

// Equals 1 exactly on the ellipse centred at (2, 0) through (1, 0), (3, 0) and (2, ±2); for
// example (2, 2) gives 0 + 4/4 = 1.
double ellipseValue(const PointD& p) { return (p.x - 2) * (p.x - 2) + p.y * p.y / 4; }

} // namespace

TEST(EditorGeometry, EllipseOfSixteenBeziersThroughTheExamplePoints)
{
    // The centre is the midpoint of the first two clicks: ((0 + 4)/2, (0 + 0)/2) = (2, 0).
    const EllipseClicks clicks{{0, 0}, {4, 0}, {2, 1}};
    EXPECT_EQ(ellipseCentre(clicks), (PointD{2, 0}));
    const auto segments = ellipseSegments(clicks);
    bool left = false, right = false, top = false, bottom = false;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const TSeg& s = segments[i];
        EXPECT_EQ(s.kind, kBezierSeg);
        EXPECT_NEAR(ellipseValue({s.x2, s.y2}), 1.0, 1e-12) << i;
        // Closed chain: each curve starts where the one before ends.
        const TSeg& before = segments[(i + 15) % 16];
        EXPECT_EQ(s.x1, before.x2);
        EXPECT_EQ(s.y1, before.y2);
        left |= std::abs(s.x2 - 1) < 1e-12 && std::abs(s.y2) < 1e-12;
        right |= std::abs(s.x2 - 3) < 1e-12 && std::abs(s.y2) < 1e-12;
        top |= std::abs(s.x2 - 2) < 1e-12 && std::abs(s.y2 - 2) < 1e-12;
        bottom |= std::abs(s.x2 - 2) < 1e-12 && std::abs(s.y2 + 2) < 1e-12;
        // The control point lies outside, on the ellipse widened by 2 %.
        EXPECT_NEAR((s.cx - 2) * (s.cx - 2) / (1.02 * 1.02) + s.cy * s.cy / (4 * 1.02 * 1.02), 1.0, 1e-12);
    }
    // All four axis extremes must appear among the curve ends.
    EXPECT_TRUE(left && right && top && bottom);
    EXPECT_GT(std::abs(ellipseValue({0, 0}) - 1), 0.5) << "s is not on the ellipse";
    EXPECT_GT(std::abs(ellipseValue({4, 0}) - 1), 0.5) << "t is not on the ellipse";
}

TEST(GlyphEditor, EllipseToolAddsSixteenBeziersAfterThreeClicksAndRightClickCancels)
{
    Rig rig;
    rig.editor.setTool(EditorTool::Ellipse);
    rig.click(0, 0);
    rig.click(400, 0);
    // After two clicks, a right click drops them, so the next left click starts over as the first
    // point.
    rig.click(10, 10, kNoKeys, MouseButton::Right); // cancels
    rig.click(0, 0);
    // The middle button still places the second point. Otherwise the third click could not
    // complete an ellipse centred at (2, 0).
    rig.click(400, 0, kNoKeys, MouseButton::Middle);
    EXPECT_TRUE(rig.glyph().empty());
    rig.editor.move({200, 100}, kNoKeys);
    // Once two points are set, hovering shows a 360-point preview before anything is committed.
    EXPECT_EQ(rig.editor.feedback().preview.size(), 360u);
    rig.click(200, 100);
    ASSERT_EQ(rig.glyph().size(), 16u);
    for (const TSeg& s : rig.glyph())
        EXPECT_NEAR(ellipseValue({s.x2, s.y2}), 1.0, 1e-12);
}

// (100, 100) and (300, 103) give (1, 1) and (3, 1.03). The second segment starts at (3, 1.03),
// showing that each click continues the chain from the last end.
TEST(GlyphEditor, LineChainSnapsAndRightClickEndsIt)
{
    Rig rig;
    rig.click(100, 100);             // start
    rig.click(300, 103);             // end, no snap
    rig.click(503, 298);             // end
    rig.click(0, 0, kNoKeys, MouseButton::Right);
    ASSERT_EQ(rig.glyph().size(), 2u);
    EXPECT_EQ(rig.glyph()[1].x1, 3.0);
    EXPECT_EQ(rig.glyph()[1].y1, 1.03);
    EXPECT_FALSE(rig.editor.inChain());
    // A new chain started 5 pixels off an end point starts exactly there;
    // 6 pixels off it does not.
    rig.click(305, 98);
    // (305, 98) is 5 pixels off (300, 103) in both x and y, so the new start snaps onto that end
    // point.
    EXPECT_EQ(rig.editor.chainStart(), (PointD{3.0, 1.03}));
    rig.click(0, 0, kNoKeys, MouseButton::Right);
    rig.click(306, 150);
    // At 6 pixels away in x, the start is not pulled to x = 3.
    EXPECT_NE(rig.editor.chainStart().x, 3.0);
}

TEST(GlyphEditor, LineEndSnappingByKeys)
{
    struct Case {
        const char* what;
        PointD mouse;
        EditKeys keys;
        PointD expected;
    };
    // Existing: a vertical line (10,0)–(10,4) in pixels ×100, and the chain
    // starts at (1,1).
    const Case cases[] = {
        {"end point within 5 px", {1004, 395}, kNoKeys, {10, 4}},
        {"end point with Ctrl keeps the start's y", {1004, 395}, kCtrl, {10, 1}},
        {"Ctrl alone: horizontal", {700, 173}, kCtrl, {7, 1}},
        {"Shift alone: vertical", {713, 300}, kShift, {1, 3}},
        {"both keys: no snapping at all", {1004, 395}, kBoth, {10.04, 3.95}},
        {"perpendicular onto the line", {1004, 250}, kNoKeys, {10, 2.5}},
        {"Ctrl: horizontal construction through the start's y", {1004, 250}, kCtrl, {10, 1}},
        {"axis snap to x of an end point", {998, 700}, kNoKeys, {10, 7}},
        {"axis snap within 3 px", {1203, 398}, kNoKeys, {12.03, 4}},
        {"axis snap not at 4 px", {1203, 404}, kNoKeys, {12.03, 4.04}},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.glyph().push_back(lineSeg(10, 0, 10, 4));
        // Clicking with both keys turns snapping off, so the chain starts exactly at (1, 1)
        // whatever lies nearby.
        rig.click(100, 100, kBoth);
        ASSERT_EQ(rig.editor.chainStart(), (PointD{1, 1})) << c.what;
        rig.click(c.mouse.x, c.mouse.y, c.keys);
        // The glyph holds the pre-existing line plus the new one, so the new segment is at index
        // 1.
        ASSERT_EQ(rig.glyph().size(), 2u) << c.what;
        EXPECT_DOUBLE_EQ(rig.glyph()[1].x2, c.expected.x) << c.what;
        EXPECT_DOUBLE_EQ(rig.glyph()[1].y2, c.expected.y) << c.what;
    }
}

TEST(GlyphEditor, SmoothBezierAfterALineTakesTheThirdPointAsClickedAfterABezierKeepsTheJointSmooth)
{
    Rig rig;
    // (0, 0) to (100, 0) makes a line to (1, 0). The first SmoothBezier click then sets the end
    // (2, 1), and the second sets the control point.
    rig.click(0, 0);
    rig.click(100, 0); // a line to (1,0)
    rig.editor.setTool(EditorTool::SmoothBezier);
    rig.click(200, 100);
    rig.click(170, 30);
    ASSERT_EQ(rig.glyph().size(), 2u);
    // After a line, the control point is taken as clicked: pixel (170, 30) becomes (1.7, 0.3).
    EXPECT_DOUBLE_EQ(rig.glyph()[1].cx, 1.7);
    EXPECT_DOUBLE_EQ(rig.glyph()[1].cy, 0.3);
    // Now after that Bezier: the control lies on the line from its control
    // through the joint (2,1).
    rig.click(300, 300);
    rig.click(260, 150);
    ASSERT_EQ(rig.glyph().size(), 3u);
    const TSeg& prev = rig.glyph()[1];
    const TSeg& next = rig.glyph()[2];
    // This is the cross product of (joint − previous control) and (next control − joint). Zero
    // means both controls and the joint lie on one line, so the tangent is continuous.
    const double cross = (prev.x2 - prev.cx) * (next.cy - prev.y2) - (prev.y2 - prev.cy) * (next.cx - prev.x2);
    EXPECT_NEAR(cross, 0, 1e-12);
}

TEST(GlyphEditor, BezierVariantsAndArcPlaceTheThirdPoint)
{
    struct Case {
        EditorTool tool;
        EditKeys keys;
        std::int32_t kind;
        PointD third;
    };
    // s = (0,0), t = (2,0), mouse at (0.5, 1): the bisector is x = 1.
    const Case cases[] = {
        {EditorTool::Bezier, kNoKeys, kBezierSeg, {0.5, 1}},
        {EditorTool::Bezier, kCtrl, kBezierSeg, {1, 1}},
        {EditorTool::SymmetricBezier, kNoKeys, kBezierSeg, {1, 1}},
        {EditorTool::FlexibleBezier, kNoKeys, kBezierSeg, {1, 1}},
        {EditorTool::Arc, kNoKeys, kArcSeg, {0.5, 1}},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.editor.setTool(c.tool);
        rig.click(0, 0);
        rig.click(200, 0);
        // Two clicks only fix the end points. No segment is stored until the third point is
        // placed.
        EXPECT_TRUE(rig.editor.endPending());
        EXPECT_TRUE(rig.glyph().empty());
        rig.click(50, 100, c.keys);
        ASSERT_EQ(rig.glyph().size(), 1u);
        EXPECT_EQ(rig.glyph()[0].kind, c.kind);
        EXPECT_DOUBLE_EQ(rig.glyph()[0].cx, c.third.x);
        EXPECT_DOUBLE_EQ(rig.glyph()[0].cy, c.third.y);
        // The next segment of the chain starts at the end t = (2, 0).
        EXPECT_EQ(rig.editor.chainStart(), (PointD{2, 0}));
    }
}

TEST(GlyphEditor, FlexibleBezierResmoothsThePrecedingCurveWhileTheMouseMoves)
{
    Rig rig;
    rig.editor.setTool(EditorTool::FlexibleBezier);
    rig.click(0, 0);
    rig.click(200, 0);
    // The first curve runs from (0, 0) to (2, 0) with its control point at (1, 1). The next click
    // sets t = (4, 0) for the second curve.
    rig.click(100, 100);   // first curve, control (1,1)
    rig.click(400, 0);     // t of the second
    // Hovering alone already rewrites the first curve's control point, before any button is
    // pressed.
    rig.editor.move({300, 50}, kNoKeys);
    // Second control (3, 0.5); the first control moves onto its bisector
    // x = 1 and onto the line through (3,0.5) and the joint (2,0): (1, −0.5).
    EXPECT_DOUBLE_EQ(rig.glyph()[0].cx, 1.0);
    EXPECT_DOUBLE_EQ(rig.glyph()[0].cy, -0.5);
    // A press without a release is enough to store the second curve, with its control point at (3,
    // 0.5).
    rig.editor.press(MouseButton::Left, {300, 50}, kNoKeys);
    ASSERT_EQ(rig.glyph().size(), 2u);
    EXPECT_DOUBLE_EQ(rig.glyph()[1].cy, 0.5);
    // The two steps of undo: the second curve with the re-smoothing, the first.
    ASSERT_TRUE(rig.editor.undo());
    ASSERT_EQ(rig.glyph().size(), 1u);
    EXPECT_DOUBLE_EQ(rig.glyph()[0].cy, 1.0);
}

TEST(GlyphEditor, RubberBandDeletesASegmentByItsThirdPointAndAZeroBandOnlyWhatItTouches)
{
    Rig rig;
    rig.glyph() = {curveSeg(kBezierSeg, 0, 0, 2, 0, 1, 3), lineSeg(5, 5, 6, 6)};
    rig.editor.setTool(EditorTool::DeleteInArea);
    // The band from pixel (90, 290) to (110, 310) holds only the control point (1, 3). The whole
    // Bezier is still removed, and the line stays.
    rig.drag(90, 290, 110, 310); // only the control point (1,3)
    ASSERT_EQ(rig.glyph().size(), 1u);
    EXPECT_EQ(rig.glyph()[0].x1, 5.0);
    // A band of no size still takes points within 3 pixels.
    rig.drag(400, 400, 400, 400);
    EXPECT_EQ(rig.glyph().size(), 1u);
    // (597, 603) is 3 pixels from (600, 600) in each axis, so the zero-size band takes the line.
    rig.drag(597, 603, 597, 603);
    EXPECT_TRUE(rig.glyph().empty());
}

TEST(GlyphEditor, JoiningEndPointsTwoPixelsApartMakesThemIdenticalTheLaterWins)
{
    Rig rig;
    rig.glyph() = {lineSeg(0, 0, 1, 1), lineSeg(1.02, 1, 3, 3)};
    rig.editor.setTool(EditorTool::JoinEndPoints);
    // The band holds pixels (100, 100) and (102, 100). Both points become (1.02, 1), the later
    // segment's value, and the far ends stay put.
    rig.drag(95, 95, 105, 105);
    EXPECT_EQ(rig.glyph()[0].x2, 1.02);
    EXPECT_EQ(rig.glyph()[0].y2, 1.0);
    EXPECT_EQ(rig.glyph()[1].x1, 1.02);
    EXPECT_EQ(rig.glyph()[0].x1, 0.0);
}

TEST(GlyphEditor, ScalingByMouseTravelDoublesAt40PixelsAndEndsOnTheNextRelease)
{
    Rig rig;
    rig.glyph() = {lineSeg(1, 1, 2, 1), lineSeg(8, 8, 9, 9)};
    rig.editor.setTool(EditorTool::ScaleInArea);
    // The band from (50, 50) to (250, 150) holds both points of the first line but none of the
    // second. Scaling then starts at the release point.
    rig.drag(50, 50, 250, 150); // release at (250,150) pixels
    ASSERT_TRUE(rig.editor.scalingPoints());
    // 40 pixels of travel from the release point give a factor of 2. The centre is halfway between
    // the release and the mouse: (270, 150) pixels, or (2.7, 1.5).
    rig.editor.move({290, 150}, kNoKeys);
    // Centre halfway between release and mouse: (270,150) px = (2.7, 1.5).
    const TSeg& s = rig.glyph()[0];
    // 2.7 + (1 − 2.7) · 2 = −0.7.
    EXPECT_DOUBLE_EQ(s.x1, 2.7 + (1 - 2.7) * 2);
    EXPECT_DOUBLE_EQ(s.y1, 1.5 + (1 - 1.5) * 2);
    EXPECT_DOUBLE_EQ(s.x2, 2.7 + (2 - 2.7) * 2);
    EXPECT_EQ(rig.glyph()[1].x1, 8.0);
    // The next press and release ends scaling, and the move after it must not change the geometry.
    rig.editor.press(MouseButton::Left, {290, 150}, kNoKeys);
    rig.editor.release(MouseButton::Left, {290, 150}, kNoKeys);
    EXPECT_FALSE(rig.editor.scalingPoints());
    EXPECT_TRUE(rig.editor.inChain() == false);
    rig.editor.move({100, 100}, kNoKeys);
    EXPECT_DOUBLE_EQ(rig.glyph()[0].x1, 2.7 + (1 - 2.7) * 2);
    // The whole scaling is one step.
    rig.editor.undo();
    EXPECT_EQ(rig.glyph()[0].x1, 1.0);
}

TEST(GlyphEditor, MovingInAreaFollowsTheMouseWithoutAButtonUntilTheNextRelease)
{
    Rig rig;
    rig.glyph() = {lineSeg(1, 1, 2, 1), curveSeg(kBezierSeg, 2, 1, 4, 1, 3, 2)};
    rig.editor.setTool(EditorTool::MoveInArea);
    // The band from (90, 90) to (110, 110) holds (1, 1), and the whole first line follows the
    // mouse. The Bezier's start at (2, 1) is not moved.
    rig.drag(90, 90, 110, 110); // only touches the first line
    // The offset from the release (110, 110) to (160, 130) is 50 and 20 pixels, or (0.5, 0.2). So
    // x1 goes from 1 to 1.5 and y2 from 1 to 1.2.
    rig.editor.move({160, 130}, kNoKeys);
    EXPECT_DOUBLE_EQ(rig.glyph()[0].x1, 1.5);
    EXPECT_DOUBLE_EQ(rig.glyph()[0].y2, 1.2);
    EXPECT_EQ(rig.glyph()[1].x1, 2.0) << "not selected";
    // The click ends the move, so later moves leave the points where they are.
    rig.click(160, 130);
    rig.editor.move({500, 500}, kNoKeys);
    EXPECT_DOUBLE_EQ(rig.glyph()[0].x1, 1.5);
}

TEST(GlyphEditor, NodeEditingMovesCoincidentPointsTogether)
{
    Rig rig;
    rig.glyph() = {lineSeg(0, 0, 1, 1), curveSeg(kBezierSeg, 1, 1, 3, 1, 2, 0)};
    rig.editor.setTool(EditorTool::EditNodes);
    // The drag grabs the node at (1, 1) and shifts it by (30, −10) pixels, taking it to (1.3,
    // 0.9). The Bezier's coincident start goes with it, and its control point (2, 0) stays.
    rig.drag(103, 98, 133, 88);
    EXPECT_DOUBLE_EQ(rig.glyph()[0].x2, 1.3);
    EXPECT_DOUBLE_EQ(rig.glyph()[0].y2, 0.9);
    EXPECT_EQ(rig.glyph()[0].x2, rig.glyph()[1].x1);
    EXPECT_EQ(rig.glyph()[0].y2, rig.glyph()[1].y1);
    EXPECT_EQ(rig.glyph()[1].cx, 2.0);
    // The control point is a node too.
    rig.drag(200, 0, 200, 50);
    EXPECT_DOUBLE_EQ(rig.glyph()[1].cy, 0.5);
}

TEST(GlyphEditor, SplittingALineAtTheFootOfThePerpendicular)
{
    Rig rig;
    rig.glyph() = {lineSeg(0, 0, 4, 0)};
    rig.editor.setTool(EditorTool::SplitLine);
    rig.editor.move({150, 4}, kNoKeys);
    const EditorFeedback fb = rig.editor.feedback();
    EXPECT_EQ(fb.splitLine, 0);
    ASSERT_TRUE(fb.splitPoint.has_value());
    rig.click(150, 4);
    ASSERT_EQ(rig.glyph().size(), 2u);
    EXPECT_EQ(rig.glyph()[0].x2, 1.5);
    EXPECT_EQ(rig.glyph()[0].y2, 0.0);
    EXPECT_EQ(rig.glyph()[1].x1, 1.5);
    EXPECT_EQ(rig.glyph()[1].x2, 4.0);
    // Too far from the line: nothing.
    rig.click(150, 20);
    EXPECT_EQ(rig.glyph().size(), 2u);
}

TEST(GlyphEditor, PointToolAddsAZeroLengthLineWithAxisSnapUnlessCtrl)
{
    Rig rig;
    rig.glyph() = {lineSeg(1, 1, 2, 2)};
    rig.editor.setTool(EditorTool::Point);
    // (302, 502) is more than 3 pixels from x and y of both end points, so this click and the Ctrl
    // click both land unchanged. Index 1 holds the first of them.
    rig.click(302, 502);
    rig.click(302, 502, kCtrl);
    ASSERT_EQ(rig.glyph().size(), 3u);
    EXPECT_TRUE(rig.glyph()[1].isPoint());
    EXPECT_EQ(rig.glyph()[1].x1, 3.02);
    EXPECT_EQ(rig.glyph()[1].y1, 5.02);
    // 201 is 1 pixel from x = 2 of the end point (2, 2), so without Ctrl the point's x snaps to 2.
    rig.click(201, 700);
    EXPECT_EQ(rig.glyph()[3].x1, 2.0) << "x of the end point (2,2)";
}

TEST(GlyphEditor, UndoRedoEveryEditOneStepAcrossCharactersAndCommands)
{
    Rig rig;
    // Three clicks in a chain make two lines in 'A', and each line is its own undo step.
    rig.click(0, 0);
    rig.click(100, 0);
    rig.click(100, 100);
    EXPECT_EQ(rig.glyph().size(), 2u);
    EXPECT_TRUE(rig.editor.modified());
    rig.editor.setCode('B');
    // An edit made through changeGlyph on 'B' also goes on the shared undo stack.
    rig.editor.changeGlyph([](FontStore::Glyph& g) { g.push_back(lineSeg(0, 0, 1, 0)); });
    EXPECT_EQ(rig.font.buchstaben('B').size(), 1u);
    ASSERT_TRUE(rig.editor.undo());
    EXPECT_TRUE(rig.font.buchstaben('B').empty());
    // This undo crosses back to 'A' and switches the current code as well.
    ASSERT_TRUE(rig.editor.undo());
    EXPECT_EQ(rig.editor.code(), 'A');
    EXPECT_EQ(rig.glyph().size(), 1u);
    ASSERT_TRUE(rig.editor.undo());
    EXPECT_TRUE(rig.glyph().empty());
    // After three undos the stack is empty, and undo reports false.
    EXPECT_FALSE(rig.editor.undo());
    ASSERT_TRUE(rig.editor.redo());
    ASSERT_TRUE(rig.editor.redo());
    ASSERT_TRUE(rig.editor.redo());
    EXPECT_EQ(rig.editor.code(), 'B');
    EXPECT_EQ(rig.font.buchstaben('B').size(), 1u);
    EXPECT_FALSE(rig.editor.redo());
    // A new edit drops the redo steps; selecting points alone is no step.
    rig.editor.undo();
    rig.editor.setTool(EditorTool::EditNodes);
    // A zero-size drag with the node tool only selects, so the redo step survives.
    rig.drag(0, 0, 0, 0);
    EXPECT_TRUE(rig.editor.canRedo());
    rig.editor.setTool(EditorTool::Point);
    // A real edit clears the redo steps.
    rig.click(500, 500);
    EXPECT_FALSE(rig.editor.canRedo());
    // Replacing the font clears the undo history.
    rig.editor.fontReplaced();
    EXPECT_FALSE(rig.editor.canUndo());
}
