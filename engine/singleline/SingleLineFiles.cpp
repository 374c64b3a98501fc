/*
 * Turns a laid-out single-line text into output. Each function runs the shared layout once,
 * through runPass, into a writer or a bounds collector; the DXF, G-code and ESSI paths differ only
 * in the setup before that pass and the finishing after it. The G-code and ESSI writers need the
 * bounds from measureSingleLine before their own pass, because setScale can refuse a text it
 * cannot scale, and then no lines are written.
 */
#include "singleline/SingleLineFiles.h"

#include "cnc/RemoveBlanks.h"
#include "singleline/SingleLineOutput.h"
#include "singleline/SingleLineSplineDxf.h"
#include "writers/DxfTextWriter.h"
#include "writers/EssiWriter.h"
#include "writers/GCodeWriter.h"

namespace singleline {

namespace {

// One file pass of the single-line layout into a consumer.
void runPass(const FontStore& font, const SingleLineText& text, outline::OutlineSink& consumer,
             const outline::CircleArrangement& circle, const FileRunOptions& options,
             writers::RunProgress* progress)
{
    // The walk is a lambda so one layout call can feed either the bare consumer or a ProgressSink
    // wrapped around it. The OutlineOutput is built on whichever sink is chosen, for this call
    // only.
    const auto walk = [&](outline::OutlineSink& sink) {
        outline::OutlineOutput output(sink, fileOutputSettings(text.settings, circle));
        runFileLines(output, font, text.settings, text.lines, options);
    };
    if (progress) {
        // watched forwards to consumer while reporting to progress, and lives only for this pass.
        writers::ProgressSink watched(consumer, *progress);
        walk(watched);
    } else {
        walk(consumer);
    }
}

} // namespace

// Counts the QString units of every line, including codes below 32 that the layout skips, so the
// count can exceed the characters actually set.
std::int64_t characterCount(const SingleLineText& text)
{
    std::int64_t count = 0;
    for (const QString& line : text.lines)
        count += line.size();
    return count;
}

QByteArray savefileas4(const FontStore& font, const SingleLineText& text, bool noClosedPolylines,
                       writers::RunProgress* progress)
{
    writers::DxfTextOptions options;
    options.outdivisor = singleLineDivisor(text.settings);
    options.noClosedPolylines = noClosedPolylines;
    options.isnotclosed = true;
    writers::DxfTextWriter writer(options);
    writer.WriteDxfHeader();
    // A copy of the text's circle carries the writer's divisor; text.circle itself is left
    // unchanged.
    outline::CircleArrangement circle = text.circle;
    circle.outdivisor = options.outdivisor;
    FileRunOptions run;
    run.pointsAsLines = text.settings.linesForPoints;
    // FileWalk wraps each character's drawable segments in one beginContour/endContour pair.
    run.characterContours = true;
    runPass(font, text, writer, circle, run, progress);
    writer.WriteDxfTrailer();
    return writer.takeData();
}

writers::TextBounds measureSingleLine(const FontStore& font, const SingleLineText& text,
                                      writers::RunProgress* progress)
{
    writers::BoundsSink pass;
    // Default run options are used here: points stay zero-length and no contours are opened, the
    // same options the G-code and ESSI passes use.
    runPass(font, text, pass, text.circle, {}, progress);
    return pass.bounds;
}

writers::ProgramResult singleLineGCode(const FontStore& font, const SingleLineText& text,
                                       const writers::GCodeSettings& settings, const writers::TextBounds& bounds,
                                       writers::RunProgress* progress)
{
    writers::GCodeWriter writer(settings);
    writers::ProgramResult result;
    // When setScale reports a problem, the result goes back with no lines, and writeStart is never
    // called.
    result.problem = writer.setScale(bounds);
    if (!result.ok())
        return result;
    writer.writeStart();
    runPass(font, text, writer, text.circle, {}, progress);
    writer.writeEnd();
    result.lines = writer.takeLines();
    // Blanks are removed from the finished lines, after writeEnd.
    if (!settings.blanks)
        removeBlanks(result.lines);
    return result;
}

writers::ProgramResult singleLineEssi(const FontStore& font, const SingleLineText& text,
                                      const writers::EssiSettings& settings, const writers::TextBounds& bounds,
                                      writers::RunProgress* progress)
{
    writers::EssiWriter writer(settings);
    writers::ProgramResult result;
    result.problem = writer.setScale(bounds);
    if (!result.ok())
        return result;
    runPass(font, text, writer, text.circle, {}, progress);
    writer.finish();
    result.lines = writer.takeLines();
    return result;
}

} // namespace singleline
