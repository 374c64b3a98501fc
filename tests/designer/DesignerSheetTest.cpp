/*
 * Tests the pure geometry and editing of the designer sheet. DesignerView converts between screen
 * pixels and sheet hundredths under zoom and scroll. Hit testing uses the width and res that an
 * earlier painting stored in each object. DesignerSheet selects, moves, deletes and edits objects
 * and undoes and redoes each step. Objects come from measured(), so no font or painting is needed.
 */
#include "designer/DesignerSheet.h"

#include <gtest/gtest.h>

using designer::DesignerObject;
using designer::DesignerSheet;
using designer::DesignerView;

namespace {

// An object whose last painting measured a box of width × res pixels.
DesignerObject measured(double x, double y, double width, double res, const char* text = "T")
{
    // Only position, measured size and text are set; the rest keeps DesignerObject's defaults.
    DesignerObject o;
    o.x = x;
    o.y = y;
    o.width = width;
    o.res = res;
    o.text = QString::fromUtf8(text);
    return o;
}

} // namespace

TEST(DesignerView, ZoomAndScrollMaths)
{
    DesignerView view; // 100 %, scroll −100 / −500: the crossing at pixel (100, 500)
    EXPECT_EQ(view.sheetX(100), 0.0);
    EXPECT_EQ(view.sheetY(500), 0.0);
    DesignerObject o;
    o.fontheight = 2;
    // fontheight 2 at zoom 100 is 2 · 100 = 200 pixels.
    EXPECT_EQ(view.pixelHeight(o), 200.0);

    view.zoom = 200;
    // At 200 %, 100 pixels are 100 · 100 / 200 = 50 hundredths.
    EXPECT_EQ(view.sheetDelta(100), 50.0);
    EXPECT_EQ(view.sheetX(300), 100.0); // (300 − 100) · 100 / 200
    EXPECT_EQ(view.screenX(100), 300.0);
    view.zoom = 1;
    EXPECT_EQ(view.pixelHeight(o), 2.0);
}

TEST(DesignerSheet, AClickAtTheCrossingPlacesAtZero)
{
    DesignerSheet sheet;
    DesignerView view;
    // The click position decides the place, so the object's own 99/99 is replaced by the sheet
    // point under pixel (100, 500).
    sheet.add(measured(99, 99, 0, 0), view, 100, 500);
    ASSERT_EQ(sheet.objects().size(), 1u);
    EXPECT_EQ(sheet.objects()[0].x, 0.0);
    EXPECT_EQ(sheet.objects()[0].y, 0.0);
}

TEST(DesignerSheet, HitTestUsesTheMeasuredBoxInWholePixels)
{
    const DesignerView view;
    // Origin at pixel (100 + 10, 500 + 20), box 50.7 wide, 30 high.
    const DesignerObject o = measured(10, 20, 50.7, 30);
    struct Case {
        int x, y;
        bool hit;
    };
    // The box spans x 110..160, since 110 + 50.7 ends inside pixel 160, and y 490..520, since it
    // stands 30 pixels above the baseline at 520.
    const Case cases[] = {
        {110, 520, true},  {160, 520, true}, {161, 520, false}, {109, 520, false},
        {110, 490, true},  {110, 489, false}, {110, 521, false}, {135, 505, true},
    };
    // Both the pixel and the expected result are printed when a case fails.
    for (const Case& c : cases)
        EXPECT_EQ(designer::hits(o, view, c.x, c.y), c.hit) << c.x << "," << c.y;
}

TEST(DesignerSheet, OverlappingObjectsMoveAndDeleteTogether)
{
    DesignerSheet sheet;
    DesignerView view;
    view.zoom = 200;
    sheet.replaceAll({measured(0, 0, 100, 50, "a"), measured(10, 10, 100, 50, "b"), measured(500, 500, 10, 10, "c")});
    // Pixel (140, 490) lies in a (origin 100/500) and b (origin 120/520).
    EXPECT_EQ(sheet.selectAt(view, 140, 490), 2);
    // At zoom 200 a drag of 100 by −40 pixels is 50 by −20 hundredths, applied to both selected
    // objects.
    sheet.moveSelected(view, 100, -40);
    EXPECT_EQ(sheet.objects()[0].x, 50.0);
    EXPECT_EQ(sheet.objects()[0].y, -20.0);
    EXPECT_EQ(sheet.objects()[1].x, 60.0);
    EXPECT_EQ(sheet.objects()[2].x, 500.0);
    EXPECT_FALSE(sheet.hasSelection());

    // Now they start at pixels 200/460 and 220/480.
    EXPECT_EQ(sheet.deleteAt(view, 240, 450), 2);
    // b was moved with a, so both lie under pixel (240, 450) and only c is left.
    ASSERT_EQ(sheet.objects().size(), 1u);
    EXPECT_EQ(sheet.objects()[0].text, "c");
    // A press on empty sheet deletes nothing and records nothing.
    sheet.replaceAll(sheet.objects());
    // replaceAll starts a new history, so canUndo below reflects only this press.
    EXPECT_EQ(sheet.deleteAt(view, 0, 0), 0);
    EXPECT_FALSE(sheet.canUndo());
}

TEST(DesignerSheet, UndoAndRedoOfEveryEdit)
{
    DesignerSheet sheet;
    const DesignerView view;
    // Placed at the crossing, so the object sits at 0/0 with its box over pixels 100..150,
    // 450..500.
    sheet.add(measured(0, 0, 50, 50, "a"), view, 100, 500);
    const auto afterAdd = sheet.objects();
    // Pixel (110, 480) lies inside that box, so the object is selected.
    sheet.selectAt(view, 110, 480);
    // 30 pixels at zoom 100 move the object 30 hundredths, and its box now covers x 130..180.
    sheet.moveSelected(view, 30, 0);
    const auto afterMove = sheet.objects();
    DesignerObject changed = sheet.objects()[0];
    changed.text = "edited";
    changed.bold = true;
    sheet.edit(0, changed);
    const auto afterEdit = sheet.objects();
    // Pixel (140, 480) lies inside the moved box, so the object is deleted.
    sheet.deleteAt(view, 140, 480);
    EXPECT_TRUE(sheet.objects().empty());

    // Undo steps go newest first: edit, move, add, then the empty sheet.
    const std::vector<std::vector<DesignerObject>> back = {afterEdit, afterMove, afterAdd, {}};
    for (const auto& expected : back) {
        ASSERT_TRUE(sheet.canUndo());
        sheet.undo();
        EXPECT_EQ(sheet.objects(), expected);
    }
    EXPECT_FALSE(sheet.canUndo());
    // Two redos bring back the add and then the move.
    sheet.redo();
    sheet.redo();
    EXPECT_EQ(sheet.objects(), afterMove);
    EXPECT_EQ(sheet.objects()[0].x, 30.0);
    // A new edit drops what could be redone.
    sheet.add(measured(0, 0, 1, 1), view, 0, 0);
    EXPECT_FALSE(sheet.canRedo());
    // A press that does not move is no step.
    sheet.selectAt(view, 131, 480);
    // Pixel (131, 480) is inside the box at x 30, so the object is selected before the zero move.
    const bool before = sheet.canUndo();
    // A move by 0/0 adds no undo step but still ends the selection.
    sheet.moveSelected(view, 0, 0);
    EXPECT_EQ(sheet.canUndo(), before);
    EXPECT_FALSE(sheet.hasSelection());
}
