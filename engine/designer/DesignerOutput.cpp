#include "designer/DesignerOutput.h"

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

double singleLineWidth(const singleline::FontStore& font, const QString& text, int charSpacing)
{
    double width = 0;
    for (const QChar ch : text)
        if (ch.unicode() >= singleline::FontStore::kFirstCode)
            width += font.advance(ch.unicode()) + charSpacing / 100.0;
    return width;
}

int wholePixel(double v)
{
    return std::isfinite(v) ? int(std::clamp(std::trunc(v), -1e9, 1e9)) : 0;
}

} // namespace

void paintSheet(QImage& image, std::vector<DesignerObject>& objects, const DesignerView& view,
                outline::FontEngineInterface& trueTypeFonts, SingleLineFontSource& singleLineFonts,
                const DesignerSettings& settings, int travelX, int travelY)
{
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 0));
    painter.drawLine(0, -view.scrollY, image.width(), -view.scrollY);
    painter.drawLine(-view.scrollX, 0, -view.scrollX, image.height());

    outline::PreviewSink sink(painter, image.rect());
    outline::OutlineOutput trueTypeOutput(sink, outline::previewOutputSettings(settings.trueType));
    outline::OutlineOutput singleLineOutput(sink, singleline::previewOutputSettings(settings.singleLine));
    outline::GlyphWalker walker(trueTypeFonts, trueTypeOutput);
    for (DesignerObject& object : objects) {
        const double res = view.pixelHeight(object);
        int ox = wholePixel(view.screenX(object.x));
        int oy = wholePixel(view.screenY(object.y));
        if (object.selected) {
            ox += travelX;
            oy += travelY;
        }
        double width = 0;
        if (!(std::abs(res) <= kMaxPixelHeight)) {
            width = 0;
        } else if (object.objectKind() == ObjectKind::SingleLine) {
            const singleline::FontStore& font = singleLineFonts.fontFor(object.fontname);
            width = singleLineWidth(font, object.text, settings.singleLine.charSpacing) * res;
            singleline::runScreenLine(singleLineOutput, font, object.text, res, settings.singleLine.charSpacing,
                                      ox, oy);
        } else {
            const outline::GlyphSettings glyph =
                objectGlyph(object, int(res), outline::EmitMode::Screen, outline::YRule::Down);
            trueTypeOutput.state.measureonly = true;
            width = double(walker.CreateGlyph(object.text, glyph));
            trueTypeOutput.state.measureonly = false;
            trueTypeOutput.state.offsetx = ox;
            trueTypeOutput.state.offsety = oy;
            walker.CreateGlyph(object.text, glyph);
        }
        object.width = width;
        object.res = res;
        if (object.selected) {
            sink.flush();
            painter.drawRect(QRectF(QPointF(ox, oy - res), QPointF(ox + width, oy)));
        }
    }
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
    const double offsetX = object.x / 100 * divisor;
    const double offsetY = -(object.y / 100) * divisor;
    if (object.objectKind() == ObjectKind::SingleLine) {
        outline::OutlineOutput output(sink, singleline::fileOutputSettings(settings.singleLine, noCircle));
        singleline::SingleLineSettings line = settings.singleLine;
        line.alignment = outline::Alignment::Left;
        singleline::FileRunOptions run;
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
