#include "writers/TrueTypeOutput.h"

#include "cnc/RemoveBlanks.h"
#include "frame/HandOff.h"
#include "outline/GlyphWalker.h"
#include "outline/OutlineOutput.h"
#include "writers/EssiWriter.h"
#include "writers/GCodeWriter.h"

namespace writers {

namespace {

// One file pass of the TrueType page's line loop into a consumer.
void runPass(outline::FontEngineInterface& fonts, const TrueTypeText& text, outline::OutlineSink& sink,
             const outline::CircleArrangement& circle)
{
    outline::OutlineOutput output(sink, outline::fileOutputSettings(text.settings, true, circle));
    outline::GlyphWalker walker(fonts, output);
    outline::runFileLines(walker, output, text.settings, text.lines);
}

} // namespace

QByteArray trueTypeDxf(outline::FontEngineInterface& fonts, const TrueTypeText& text, const DxfTextOptions& options)
{
    DxfTextWriter writer(options);
    writer.WriteDxfHeader();
    outline::CircleArrangement circle = text.circle;
    circle.outdivisor = options.outdivisor;
    runPass(fonts, text, writer, circle);
    writer.WriteDxfTrailer();
    return writer.takeData();
}

TextBounds measureTrueType(outline::FontEngineInterface& fonts, const TrueTypeText& text)
{
    BoundsSink pass;
    runPass(fonts, text, pass, text.circle);
    return pass.bounds;
}

ProgramResult trueTypeGCode(outline::FontEngineInterface& fonts, const TrueTypeText& text,
                            const GCodeSettings& settings, const TextBounds& bounds)
{
    GCodeWriter writer(settings);
    ProgramResult result;
    result.problem = writer.setScale(bounds);
    if (!result.ok())
        return result;
    writer.writeStart();
    runPass(fonts, text, writer, text.circle);
    writer.writeEnd();
    result.lines = writer.takeLines();
    if (!settings.blanks)
        removeBlanks(result.lines);
    return result;
}

ProgramResult trueTypeEssi(outline::FontEngineInterface& fonts, const TrueTypeText& text,
                           const EssiSettings& settings, const TextBounds& bounds)
{
    EssiWriter writer(settings);
    ProgramResult result;
    result.problem = writer.setScale(bounds);
    if (!result.ok())
        return result;
    runPass(fonts, text, writer, text.circle);
    writer.finish();
    result.lines = writer.takeLines();
    return result;
}

QByteArray programFileContents(const QStringList& lines) { return handOffFileContents(lines); }

} // namespace writers
