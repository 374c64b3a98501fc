/*
 * Drives TrueType text through the outline output. textLines splits the text, the settings helpers
 * derive glyph and output settings for file or preview, and the run functions walk each line with
 * CreateGlyph. Before each line they set state.offsetx and offsety for its alignment and baseline.
 * An aligned line is first walked with measureonly set to get its width, then walked for real.
 */
#include "outline/TrueTypeText.h"

#include "outline/PreviewSink.h"

#include <QImage>
#include <QPainter>
#include <algorithm>

namespace outline {

// Empty text gives no lines. A final newline adds no empty line: "a\n" gives ["a"], and "\n" gives
// [""]. A trailing carriage return is removed, so CRLF text splits the same way.
QStringList textLines(const QString& text)
{
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() > 1 && lines.back().isEmpty())
        lines.removeLast();
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

namespace {

GlyphSettings glyphSettings(const TrueTypeSettings& settings, int resolution)
{
    GlyphSettings glyph;
    glyph.fontName = settings.fontName;
    glyph.resolution = resolution;
    glyph.bold = settings.bold;
    glyph.italic = settings.italic;
    glyph.charSpacing = settings.charSpacing;
    glyph.rightToLeft = settings.rightToLeft;
    glyph.fill = settings.fill;
    return glyph;
}

OutputSettings outputSettings(const TrueTypeSettings& settings)
{
    OutputSettings output;
    // Subdivision 3 gives finalDepth 4, so OutQSpline cuts each quadratic piece into 8 final
    // pieces. The clamp keeps finalDepth between 1 and 10.
    output.finalDepth = std::clamp(settings.subdivision, 0, 9) + 1;
    output.fillStep = std::max(settings.fillStep, 1);
    // Filled text never uses arcs.
    output.arcs = settings.arcs && !settings.fill;
    return output;
}

} // namespace

GlyphSettings fileGlyphSettings(const TrueTypeSettings& settings)
{
    GlyphSettings glyph = glyphSettings(settings, settings.outputResolution);
    glyph.mode = EmitMode::File;
    glyph.yRule = YRule::Up;
    return glyph;
}

GlyphSettings previewGlyphSettings(const TrueTypeSettings& settings)
{
    GlyphSettings glyph = glyphSettings(settings, settings.screenResolution);
    glyph.mode = EmitMode::Screen;
    glyph.yRule = YRule::Preview;
    return glyph;
}

OutputSettings fileOutputSettings(const TrueTypeSettings& settings, bool arcsWanted, const CircleArrangement& circle)
{
    OutputSettings output = outputSettings(settings);
    // File output uses arcs only when both the settings and the caller want them.
    output.arcs = output.arcs && arcsWanted;
    output.circle = circle;
    return output;
}

OutputSettings previewOutputSettings(const TrueTypeSettings& settings)
{
    OutputSettings output = outputSettings(settings);
    // Screen output leaves the circle default, and setSettings turns circle mapping off for it
    // anyway.
    output.screen = true;
    return output;
}

namespace {

std::int64_t measureLine(GlyphWalker& walker, OutlineOutput& output, const QString& line,
                         const GlyphSettings& glyph)
{
    // The flag is restored, not cleared, so measuring inside a measuring run keeps measuring.
    const bool before = output.state.measureonly;
    output.state.measureonly = true;
    const std::int64_t width = walker.CreateGlyph(line, glyph);
    output.state.measureonly = before;
    return width;
}

} // namespace

void runFileLines(GlyphWalker& walker, OutlineOutput& output, const TrueTypeSettings& settings,
                  const QStringList& lines)
{
    const GlyphSettings glyph = fileGlyphSettings(settings);
    OutputState& state = output.state;
    state.offsetx = 0;
    state.offsety = 0;
    for (const QString& line : lines) {
        output.sink().beginLine();
        if (settings.alignment != Alignment::Left) {
            const std::int64_t w = measureLine(walker, output, line, glyph);
            // For file output, a centred line starts at minus half its width and a right-aligned
            // line at minus its width. Halving is integer, so w 101 gives -50. Left keeps the 0
            // set above.
            state.offsetx = settings.alignment == Alignment::Centre ? double(-(w / 2)) : double(-w);
        }
        walker.CreateGlyph(line, glyph);
        // File y points up, so each line moves down. lineSpacing 120 at resolution 1000 moves it
        // 1200.
        state.offsety -= double(settings.lineSpacing) * glyph.resolution / 100;
    }
}

void runPreviewLines(GlyphWalker& walker, OutlineOutput& output, const TrueTypeSettings& settings,
                     const QStringList& lines, int paintWidth, int scrollX, int scrollY)
{
    const GlyphSettings glyph = previewGlyphSettings(settings);
    OutputState& state = output.state;
    state.offsetx = -double(scrollX);
    state.offsety = -double(scrollY);
    for (const QString& line : lines) {
        output.sink().beginLine();
        if (settings.alignment == Alignment::Centre) {
            const std::int64_t w = measureLine(walker, output, line, glyph);
            // With paintWidth 800, width 301 and scrollX 0, the line starts at 249.
            state.offsetx = double((std::int64_t{paintWidth} - w) / 2 - scrollX);
        } else if (settings.alignment == Alignment::Right) {
            const std::int64_t w = measureLine(walker, output, line, glyph);
            state.offsetx = double(std::int64_t{paintWidth} - scrollX - w);
        }
        walker.CreateGlyph(line, glyph);
        // Preview y grows downward, so offsety increases.
        state.offsety += double(settings.lineSpacing) * glyph.resolution / 100;
    }
}

void paintTrueTypePreview(FontEngineInterface& fonts, const TrueTypeSettings& settings, const QStringList& lines,
                          QImage& image, int scrollX, int scrollY)
{
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 0));
    // Objects are destroyed in reverse order, so the sink flushes its last lines while the painter
    // is still active.
    PreviewSink sink(painter, image.rect());
    OutlineOutput output(sink, previewOutputSettings(settings));
    GlyphWalker walker(fonts, output);
    runPreviewLines(walker, output, settings, lines, image.width(), scrollX, scrollY);
}

} // namespace outline
