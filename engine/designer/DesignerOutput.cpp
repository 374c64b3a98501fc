/*
 * Turns designer objects into pixels on the sheet image and into file output. paintSheet maps each
 * object to its screen origin and takes its outline from an ObjectOutlineCache, bracketed by
 * beginPainting and endPainting. It draws the outline through a PreviewSink and writes the
 * measured width and res back into the object. streamObject places one object in output pixels of
 * its page's resolution and sends it through the TrueType glyph walker or the single-line file
 * run. writeDesignerDxf calls it for each object after giving the writer that object's divisor.
 */
#include "designer/DesignerOutput.h"

#include "outline/ArcFit.h"
#include "outline/GlyphWalker.h"
#include "outline/PreviewSink.h"
#include "singleline/SingleLineOutput.h"
#include "writers/DxfTextWriter.h"

#include <QImage>
#include <QPainter>
#include <cmath>

namespace designer {
namespace {

// Character heights beyond this are no text a sheet can show; the font
// engine is not asked for them.
constexpr double kMaxPixelHeight = 1 << 20;

int wholePixel(double v)
{
    // Cuts toward zero, so 2.7 gives 2 and −2.7 gives −2. A non-finite value gives 0, and the
    // clamp keeps the conversion to int in range.
    return std::isfinite(v) ? int(std::clamp(std::trunc(v), -1e9, 1e9)) : 0;
}

// The object's outline with its baseline start at the pixel. Lines wholly
// inside the picture need no clipping.
void drawPlaced(outline::PreviewSink& sink, const ObjectOutline& shape, int ox, int oy)
{
    const double left = shape.left + ox, top = shape.top + oy, right = shape.right + ox, bottom = shape.bottom + oy;
    // The box is tested before any line is drawn, so an object wholly off the image costs no
    // drawing.
    if (sink.outside(left, top, right, bottom))
        return;
    const bool inside = sink.inside(left, top, right, bottom);
    auto draw = [&](const outline::PointD& from, const outline::PointD& to) {
        const outline::PointD a{from.x + ox, from.y + oy};
        const outline::PointD b{to.x + ox, to.y + oy};
        if (inside)
            sink.lineInside(a, b);
        else
            sink.line(a, b);
    };
    for (const ObjectOutline::Line& line : shape.lines)
        draw(line.from, line.to);
    for (const outline::ArcGeometry& arc : shape.arcs) {
        // screenArcPoints fills 100 points, which are joined by 99 lines.
        outline::PointD points[100];
        outline::screenArcPoints(arc, points);
        for (int k = 0; k < 99; ++k)
            draw(points[k], points[k + 1]);
    }
}

} // namespace

outline::GlyphSettings objectGlyph(const DesignerObject& object, int resolution, outline::EmitMode mode,
                                   outline::YRule yRule)
{
    outline::GlyphSettings glyph;
    glyph.fontName = object.fontname;
    glyph.resolution = resolution;
    glyph.bold = object.bold;
    glyph.italic = object.italic;
    glyph.mode = mode;
    glyph.yRule = yRule;
    return glyph;
}

void paintSheet(QImage& image, std::vector<DesignerObject>& objects, const DesignerView& view,
                outline::FontEngineInterface& trueTypeFonts, SingleLineFontSource& singleLineFonts,
                const DesignerSettings& settings, int travelX, int travelY)
{
    ObjectOutlineCache outlines;
    // A fresh cache is made for each call, so nothing laid out here outlives the painting.
    paintSheet(image, objects, view, trueTypeFonts, singleLineFonts, settings, outlines, travelX, travelY);
}

void paintSheet(QImage& image, std::vector<DesignerObject>& objects, const DesignerView& view,
                outline::FontEngineInterface& trueTypeFonts, SingleLineFontSource& singleLineFonts,
                const DesignerSettings& settings, ObjectOutlineCache& outlines, int travelX, int travelY)
{
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 0));
    // These are the sheet's axes, drawn through the screen position of the origin after scrolling;
    // pen width 0 keeps them one pixel wide.
    painter.drawLine(0, -view.scrollY, image.width(), -view.scrollY);
    painter.drawLine(-view.scrollX, 0, -view.scrollX, image.height());

    outline::PreviewSink sink(painter, image.rect());
    outlines.beginPainting(settings, singleLineFonts);
    for (DesignerObject& object : objects) {
        const double res = view.pixelHeight(object);
        int ox = wholePixel(view.screenX(object.x));
        int oy = wholePixel(view.screenY(object.y));
        if (object.selected) {
            ox += travelX;
            oy += travelY;
        }
        double width = 0;
        // A NaN res also fails this test. Such an object is not drawn and gets width 0, so the hit
        // test finds nothing there.
        if (std::abs(res) <= kMaxPixelHeight) {
            const ObjectOutline& shape = outlines.outlineOf(object, res, trueTypeFonts, singleLineFonts);
            width = shape.width;
            drawPlaced(sink, shape, ox, oy);
        }
        object.width = width;
        object.res = res;
        if (object.selected) {
            // The sink is flushed before the painter is used directly for the frame, which keeps
            // what the sink holds ahead of the frame in drawing order.
            sink.flush();
            // The frame spans the measured width and rises res pixels above the baseline: at ox
            // 10, oy 50, width 80 and res 20 it runs from (10, 30) to (90, 50).
            painter.drawRect(QRectF(QPointF(ox, oy - res), QPointF(ox + width, oy)));
        }
    }
    outlines.endPainting();
}

int objectResolution(const DesignerObject& object, const DesignerSettings& settings)
{
    return object.objectKind() == ObjectKind::SingleLine ? settings.singleLine.outputResolution
                                                         : settings.trueType.outputResolution;
}

double objectDivisor(const DesignerObject& object, const DesignerSettings& settings)
{
    return writers::dxfOutdivisor(objectResolution(object, settings), object.fontheight);
}

void streamObject(const DesignerObject& object, outline::FontEngineInterface& trueTypeFonts,
                  SingleLineFontSource& singleLineFonts, const DesignerSettings& settings,
                  outline::OutlineSink& sink, ObjectTarget target)
{
    const outline::CircleArrangement noCircle;
    const double divisor = objectDivisor(object, settings);
    // Sheet y grows downward and output y upward, hence the minus: x 250 and y 100 at divisor 40
    // give an origin of (100, −40) output pixels.
    const double offsetX = object.x / 100 * divisor;
    const double offsetY = -(object.y / 100) * divisor;
    if (object.objectKind() == ObjectKind::SingleLine) {
        outline::OutlineOutput output(sink, singleline::fileOutputSettings(settings.singleLine, noCircle));
        singleline::SingleLineSettings line = settings.singleLine;
        // Left alignment keeps the baseline start at the origin, whatever alignment the page
        // itself has.
        line.alignment = outline::Alignment::Left;
        singleline::FileRunOptions run;
        // Only DXF output gets the page's point setting and per-character contours; programs keep
        // the run's defaults.
        if (target == ObjectTarget::Dxf) {
            run.pointsAsLines = line.linesForPoints;
            run.characterContours = true;
        }
        run.originX = offsetX;
        run.originY = offsetY;
        singleline::runFileLines(output, singleLineFonts.fontFor(object.fontname), line, {object.text}, run);
    } else {
        outline::OutlineOutput output(sink, outline::fileOutputSettings(settings.trueType, true, noCircle));
        outline::GlyphWalker walker(trueTypeFonts, output);
        output.state.offsetx = offsetX;
        output.state.offsety = offsetY;
        walker.CreateGlyph(object.text, objectGlyph(object, objectResolution(object, settings),
                                                    outline::EmitMode::File, outline::YRule::Up));
    }
}

void writeDesignerDxf(writers::DxfTextWriter& writer, const std::vector<DesignerObject>& objects,
                      outline::FontEngineInterface& trueTypeFonts, SingleLineFontSource& singleLineFonts,
                      const DesignerSettings& settings)
{
    writer.WriteDxfHeader();
    for (const DesignerObject& object : objects) {
        // Each object has its own resolution and height, so the divisor is set anew before each
        // one; single-line strokes are written open.
        writer.setOutdivisor(objectDivisor(object, settings));
        writer.setNotClosed(object.objectKind() == ObjectKind::SingleLine);
        streamObject(object, trueTypeFonts, singleLineFonts, settings, writer, ObjectTarget::Dxf);
    }
    writer.WriteDxfTrailer();
}

QByteArray designerDxf(const std::vector<DesignerObject>& objects, outline::FontEngineInterface& trueTypeFonts,
                       SingleLineFontSource& singleLineFonts, const DesignerSettings& settings)
{
    writers::DxfTextWriter writer(dxfOptions(settings));
    writeDesignerDxf(writer, objects, trueTypeFonts, singleLineFonts, settings);
    return writer.takeData();
}

writers::DxfTextOptions dxfOptions(const DesignerSettings& settings)
{
    writers::DxfTextOptions options;
    options.noClosedPolylines = settings.noClosedPolylines;
    return options;
}

} // namespace designer
