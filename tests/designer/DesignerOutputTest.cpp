/*
 * Checks the designer's screen painting and DXF export of placed text objects, using pixel
 * measurements and what ezdxf reads back from the files. A fixture holds a TrueType engine, a
 * store font and a single-line font cache built from the shipped .mlf fonts, with storeFont as the
 * cache's fallback, and every test passes them to paintSheet or designerDxf. inkBox and extent
 * reduce a painted image or an ezdxf result to bounding boxes. walkedSheet paints the same objects
 * straight through GlyphWalker and runScreenLine as a reference. The last test takes a
 * DesignerSheet through selection, moves, edits, undo, zoom, scroll, settings and font changes,
 * and after each step compares painting with kept outlines, painting without them, and the walked
 * reference.
 */
#include "designer/DesignerOutput.h"
#include "designer/DesignerSheet.h"
#include "outline/GlyphWalker.h"
#include "outline/PreviewSink.h"
#include "platform/font/FontEngine.h"
#include "singleline/SingleLineOutput.h"

#include "../singleline/Ezdxf.h"
#include "TestSupport.h"
#include "PlacedObject.h"

#include <QImage>
#include <QPainter>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using designer::DesignerObject;

namespace {

std::vector<singleline::OfferedFont> shippedFonts()
{
    // Lists the single-line fonts in the source tree's data/fonts folder; each call builds a new
    // list, so indexes from one call are used with that call's list or an equal one.
    return singleline::listMlfFonts({testsupport::sourceDir() + "/data/fonts"});
}

// The rows and columns holding black pixels.
QRect inkBox(const QImage& image, const QRect& within)
{
    // A default QRect is null, and uniting it with a pixel rect gives that rect, so the box grows
    // from nothing; if `within` holds no black pixel the result stays null, with width and height
    // 0.
    QRect box;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (image.pixelColor(x, y) == Qt::black)
                box |= QRect(x, y, 1, 1);
    return box;
}

struct Extent {
    // Sentinel extremes, so the first coordinate replaces both bounds; a file without coordinates
    // keeps them, and the later tolerance checks then fail.
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
};

Extent extent(const QJsonObject& file)
{
    Extent e;
    // All entities are pooled into one extent, using the per-entity "x" and "y" coordinate arrays
    // in the ezdxf JSON.
    for (const QJsonValue& v : file["entities"].toArray()) {
        const QJsonObject o = v.toObject();
        for (const QJsonValue& x : o["x"].toArray()) {
            e.minX = std::min(e.minX, x.toDouble());
            e.maxX = std::max(e.maxX, x.toDouble());
        }
        for (const QJsonValue& y : o["y"].toArray()) {
            e.minY = std::min(e.minY, y.toDouble());
            e.maxY = std::max(e.maxY, y.toDouble());
        }
    }
    return e;
}

// The sheet walked straight onto the picture, every glyph at its object's
// screen origin, with nothing kept between paintings.
QImage walkedSheet(QSize size, const std::vector<DesignerObject>& objects, const designer::DesignerView& view,
                   outline::FontEngineInterface& trueTypeFonts, designer::SingleLineFontSource& singleLineFonts,
                   const designer::DesignerSettings& settings)
{
    // Same white canvas and one-pixel axes through the sheet's zero as the designer paints; the
    // zero-difference check in KeptOutlinesPaintWhatFreshOnesPaint needs every pixel here to
    // match.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 0));
    // Sheet zero sits at screen (-scrollX, -scrollY); with the default scroll of −100/−500 that is
    // pixel (100, 500).
    painter.drawLine(0, -view.scrollY, image.width(), -view.scrollY);
    painter.drawLine(-view.scrollX, 0, -view.scrollX, image.height());
    // One sink feeds both outputs, and each kind gets the preview settings of its own text page.
    outline::PreviewSink sink(painter, image.rect());
    outline::OutlineOutput trueTypeOutput(sink, outline::previewOutputSettings(settings.trueType));
    outline::OutlineOutput singleLineOutput(sink, singleline::previewOutputSettings(settings.singleLine));
    outline::GlyphWalker walker(trueTypeFonts, trueTypeOutput);
    for (const DesignerObject& object : objects) {
        // Object height in screen pixels, for example 200 for a fontheight of 2 at zoom 100.
        const double res = view.pixelHeight(object);
        // trunc rounds toward zero, not down, so a screen origin of −3.7 becomes −3; the painter
        // must round the same way for the images to be equal.
        const int ox = int(std::trunc(view.screenX(object.x)));
        const int oy = int(std::trunc(view.screenY(object.y)));
        // Kind 1 is drawn with single-line strokes from the cache's font; any other kind is drawn
        // as a TrueType outline.
        if (object.kind == 1) {
            singleline::runScreenLine(singleLineOutput, singleLineFonts.fontFor(object.fontname), object.text, res,
                                      settings.singleLine.charSpacing, ox, oy);
        } else {
            // The shared TrueType output carries the pen origin in its state, so it is set again
            // before each object.
            trueTypeOutput.state.offsetx = ox;
            trueTypeOutput.state.offsety = oy;
            // The glyph height is the pixel height truncated to whole pixels.
            walker.CreateGlyph(object.text, designer::objectGlyph(object, int(res), outline::EmitMode::Screen,
                                                                  outline::YRule::Down));
        }
    }
    return image;
}

class DesignerOutput : public ::testing::Test {
protected:
    platform::FontEngine trueTypeFonts;
    singleline::FontStore storeFont;
    // Font names the cache cannot find resolve to storeFont itself, as
    // AMissingSingleLineFontIsDrawnInTheStoresFontAndFontsLoadOnce checks by address.
    designer::SingleLineFontCache cache{shippedFonts(), storeFont, "Unbekannt"};
    designer::DesignerSettings settings;
};

} // namespace

TEST_F(DesignerOutput, AtFullZoomAHeightOfTwoIsDrawnTwoHundredPixelsHigh)
{
    // The same check runs once for a TrueType object and once for a single-line object.
    for (int kind : {0, 1}) {
        // x 100 and y −100 hundredths put the baseline start at pixel (100 + 100, 500 − 100) =
        // (200, 400) on the default view.
        std::vector<DesignerObject> objects{placedObject(kind, kind ? "Arial" : "Liberation Sans", "H", 2, 100, -100)};
        QImage image(800, 800, QImage::Format_RGB32);
        const designer::DesignerView view;
        designer::paintSheet(image, objects, view, trueTypeFonts, cache, settings);
        // paintSheet writes the measured pixel height and width back into the object.
        EXPECT_EQ(objects[0].res, 200.0);
        EXPECT_GT(objects[0].width, 100.0);
        // The H stands on the baseline (pixel 400, away from the axes) and
        // reaches the cap height, 1409/2048 of the em in both fonts.
        const QRect ink = inkBox(image, QRect(190, 150, 400, 300));
        EXPECT_EQ(ink.left() >= 200 && ink.left() < 230, true) << ink.left();
        EXPECT_NEAR(ink.bottom(), 399, 1) << kind;
        // 1409 / 2048 · 200 ≈ 137.6 pixels, allowed 3 pixels either way.
        EXPECT_NEAR(ink.height(), 1409.0 / 2048 * 200, 3) << kind;
    }
}

TEST_F(DesignerOutput, AMissingSingleLineFontIsDrawnInTheStoresFontAndFontsLoadOnce)
{
    // Fills the store font with single-line Arial, so objects in a font that cannot be found draw
    // visible Arial strokes.
    ASSERT_EQ(singleline::loadOfferedFont(storeFont, shippedFonts()[std::size_t(singleline::findOffered(shippedFonts(), "Arial"))], "Unbekannt").status,
              singleline::FontChoiceResult::Status::Loaded);
    // An unknown name gives back the store font itself, not a copy of it.
    EXPECT_EQ(&cache.fontFor("Not installed"), &storeFont);
    const singleline::FontStore& script = cache.fontFor("Hershey Script Complex");
    EXPECT_NE(&script, &storeFont);
    // A second request returns the same object, so the font file is read only once.
    EXPECT_EQ(&cache.fontFor("Hershey Script Complex"), &script);
    // Only the Hershey font has been loaded by the cache; handing out the store font is not
    // counted.
    EXPECT_EQ(cache.loads(), 1);

    // Baselines at pixels 500, 800 and 1100 on the default view; the ink boxes below look in the
    // 100 rows above the first two.
    std::vector<DesignerObject> objects{placedObject(1, "Not installed", "Hallo", 1, 0, 0),
                                        placedObject(1, "Arial", "Hallo", 1, 0, 300),
                                        placedObject(1, "Hershey Script Complex", "Hallo", 1, 0, 600)};
    QImage image(600, 1400, QImage::Format_RGB32);
    for (int repaint = 0; repaint < 3; ++repaint)
        designer::paintSheet(image, objects, designer::DesignerView{}, trueTypeFonts, cache, settings);
    // Three repaints add only one load, for the cache's own Arial, which is separate from the
    // store font that holds the same font.
    EXPECT_EQ(cache.loads(), 2);
    // The missing font falls back to the store font, which holds Arial, so it measures as wide as
    // the Arial object.
    EXPECT_EQ(objects[0].width, objects[1].width);
    EXPECT_NE(objects[2].width, objects[1].width);
    const QRect missing = inkBox(image, QRect(100, 400, 500, 100));
    const QRect arial = inkBox(image, QRect(100, 700, 500, 100));
    // Same ink size, because both are drawn with Arial strokes.
    EXPECT_EQ(missing.size(), arial.size());
}

TEST_F(DesignerOutput, DxfPutsEachBaselineStartWherePlacedAndEzdxfReadsItCleanly)
{
    QTemporaryDir dir;
    struct Case {
        DesignerObject object;
        const char* name;
    };
    // "L" stands on the baseline with its stem near the pen start.
    const Case cases[] = {
        {placedObject(0, "Liberation Sans", "L", 2, 0, 0), "tt-origin.dxf"},
        {placedObject(1, "Arial", "L", 2, 0, 0), "sl-origin.dxf"},
        {placedObject(0, "Liberation Sans", "L", 5, 1000, -2000), "tt-placed.dxf"},
        {placedObject(1, "Hershey Sans", "L", 0.5, -350, 700), "sl-placed.dxf"},
    };
    QStringList files;
    for (const Case& c : cases) {
        files << dir.filePath(c.name);
        // Each case gets its own DXF holding a single object.
        testsupport::writeFile(files.back(), designer::designerDxf({c.object}, trueTypeFonts, cache, settings));
    }
    // One ezdxf run reads every file and returns JSON keyed by file path.
    const QJsonObject read = readWithEzdxf(files, dir.path());
    for (int i = 0; i < files.size(); ++i) {
        const QJsonObject file = read[files[i]].toObject();
        const DesignerObject& o = cases[i].object;
        EXPECT_TRUE(file["errors"].toArray().isEmpty()) << cases[i].name;
        ASSERT_FALSE(file["entities"].toArray().isEmpty()) << cases[i].name;
        const Extent e = extent(file);
        // Sheet y runs down in hundredths and DXF y runs up in units: y −2000 becomes a baseline
        // at 20, within 0.2 % of the font height.
        EXPECT_NEAR(e.minY, -o.y / 100, 0.002 * o.fontheight) << cases[i].name;
        EXPECT_GE(e.minX, o.x / 100 - 1e-9) << cases[i].name;
        // x 1000 becomes 10; the stem must start at or right of it, but by less than 0.15 ×
        // height.
        EXPECT_LT(e.minX, o.x / 100 + 0.15 * o.fontheight) << cases[i].name;
        // An "L" is about 0.716 × fontheight high, for example 3.58 for height 5, with 5 % leeway.
        EXPECT_NEAR(e.maxY - e.minY, 0.716 * o.fontheight, 0.05 * o.fontheight) << cases[i].name;
    }
}

TEST_F(DesignerOutput, MixedSheetIsOneDrawing)
{
    QTemporaryDir dir;
    const std::vector<DesignerObject> objects{placedObject(0, "Liberation Sans", "Ab", 2, 0, 0),
                                              placedObject(1, "Arial", "Cd", 1, 300, 0),
                                              placedObject(0, "DejaVu Serif", "Ef", 1, 0, 500)};
    const QString path = dir.filePath("mixed.dxf");
    testsupport::writeFile(path, designer::designerDxf(objects, trueTypeFonts, cache, settings));
    const QJsonObject file = readWithEzdxf({path}, dir.path())[path].toObject();
    EXPECT_TRUE(file["errors"].toArray().isEmpty());
    int closed = 0, open = 0;
    // ezdxf's closed flag tells TrueType outlines (closed) from single-line strokes (open).
    for (const QJsonValue& v : file["entities"].toArray())
        (v.toObject()["closed"].toBool() ? closed : open) += 1;
    EXPECT_GT(closed, 0); // outlines
    EXPECT_GT(open, 0);   // single-line strokes
    const Extent e = extent(file);
    // y 500 hundredths is a baseline at DXF y −5.
    EXPECT_NEAR(e.minY, -5, 0.3); // "Ef" one unit high, baseline at −5
    // x 300 hundredths is DXF x 3, so the strokes of "Cd" reach past 3.5.
    EXPECT_GT(e.maxX, 3.5);        // "Cd" starts at x = 3
}

// Painting from kept outlines shows what laying every outline out afresh
// shows, through every change the page makes between two paintings.
TEST_F(DesignerOutput, KeptOutlinesPaintWhatFreshOnesPaint)
{
    const std::vector<singleline::OfferedFont> offered = shippedFonts();
    // An ASSERT inside this lambda ends only the lambda on failure, so the test carries on with
    // whatever font the store held before.
    auto loadStoreFont = [&](const char* name) {
        ASSERT_EQ(singleline::loadOfferedFont(storeFont, offered[std::size_t(singleline::findOffered(offered, name))],
                                              "Unbekannt")
                      .status,
                  singleline::FontChoiceResult::Status::Loaded);
    };
    loadStoreFont("Arial");
    DesignerObject bold = placedObject(0, "Liberation Sans", "Bold Ag", 1.5, 0, -300);
    bold.bold = true;
    DesignerObject italic = placedObject(0, "DejaVu Serif", "Kursiv (q)", 1, 400, -100);
    italic.italic = true;
    designer::DesignerSheet sheet;
    // On the default view: one object cut by the right edge, one by the top.
    sheet.replaceAll({bold, italic, placedObject(1, "Hershey Script Complex", "Schreibschrift", 1, 0, 0),
                      placedObject(1, "Arial", "Arial 0123", 2, 300, 150),
                      placedObject(1, "Not installed", "Store font", 1, -50, -450),
                      placedObject(0, "Liberation Mono", "far off", 1, 90000, 90000)});
    designer::DesignerView view;
    // The outline cache outlives paintings; paintSheet given it reuses outlines, and without it
    // lays out every object afresh.
    designer::ObjectOutlineCache outlines;
    QImage kept(900, 700, QImage::Format_RGB32);
    QImage fresh(kept.size(), kept.format());
    // travelX and travelY are a drag in progress in pixels, passed to both paintings.
    auto compare = [&](const char* step, int travelX = 0, int travelY = 0) {
        std::vector<DesignerObject>& keptObjects = sheet.measuredObjects();
        // A separate copy, so the measurements each painting writes back can be compared
        // afterwards.
        std::vector<DesignerObject> freshObjects = keptObjects;
        designer::paintSheet(kept, keptObjects, view, trueTypeFonts, cache, settings, outlines, travelX, travelY);
        designer::paintSheet(fresh, freshObjects, view, trueTypeFonts, cache, settings, travelX, travelY);
        // QImage equality compares format, size and every pixel.
        EXPECT_TRUE(kept == fresh) << step;
        EXPECT_EQ(keptObjects, freshObjects) << step;
        // walkedSheet knows no drag offset, so the walked reference is checked only when nothing
        // is moving.
        if (travelX == 0 && travelY == 0) {
            const QImage walked = walkedSheet(kept.size(), keptObjects, view, trueTypeFonts, cache, settings);
            int differing = 0;
            for (int y = 0; y < kept.height(); ++y)
                for (int x = 0; x < kept.width(); ++x)
                    differing += kept.pixel(x, y) != walked.pixel(x, y);
            EXPECT_EQ(differing, 0) << step;
        }
        // Guards against two equally blank pictures passing the comparisons.
        EXPECT_GT(inkBox(kept, kept.rect()).width(), 200) << step;
    };
    compare("first painting");
    const std::int64_t firstLayouts = outlines.layouts();
    compare("the same again");
    // Only the object in the store's font, which the single-line page may
    // change at any time, is laid out again.
    EXPECT_EQ(outlines.layouts(), firstLayouts + 1);

    // The default view, restored before zooming out.
    const designer::DesignerView atFull = view;
    // The bold object's baseline is at pixel 500 − 300 = 200 and its box 150 pixels high, so pixel
    // (110, 150) hits only it.
    ASSERT_EQ(sheet.selectAt(view, 110, 150), 1);
    compare("moving", 37, -21);
    // The drag ends and is applied to the sheet, so the next painting has no travel.
    sheet.moveSelected(view, 37, -21);
    compare("moved");

    // Index 2 is the Hershey Script Complex object; the edit changes both its text and its font.
    DesignerObject changed = sheet.objects()[2];
    changed.text = "Geändert";
    changed.fontname = "Hershey Sans";
    sheet.edit(2, changed);
    compare("edited");
    sheet.undo();
    compare("undone");

    // At 170 % the outlines are large enough for arcs, which the arcCount check below depends on.
    view.zoom = 170;
    compare("zoomed in");
    EXPECT_GT(outlines.arcCount(), 0u); // large enough for the screen's arcs
    view.scrollX = 130;
    view.scrollY = -260;
    compare("scrolled, objects cut by the edges");
    // Restores zoom 100 and the default scroll before zooming out, so the zoom-out step is taken
    // from the default position.
    view = atFull;
    view.zoom = 35;
    compare("zoomed out");

    // Text-page settings change between two paintings, and kept outlines made under the old
    // settings must not be reused.
    settings.trueType.arcs = false;
    settings.singleLine.charSpacing = 40;
    settings.singleLine.subdivision = 1;
    compare("settings of the text pages changed");

    // Changes the store font without the cache knowing, so the "Not installed" object must pick up
    // the new strokes.
    loadStoreFont("Hershey Sans");
    compare("the store's font changed");
    // Clearing the cache reads the font files again; kept outlines must follow the new font
    // objects.
    cache.clear();
    compare("font files read again");
    // What no object asks for any more is not kept.
    EXPECT_LE(outlines.size(), sheet.objects().size());
}
