/*
 * Runs the TrueType page's text through the glyph walker into one consumer per output. G-code and
 * ESSI take two passes. measureTrueType first yields the bounds, which the program functions then
 * use to scale. A pass may be wrapped in a ProgressSink, so one RunProgress counts characters over
 * all passes and a cancel throws out of the walk.
 */
#include "writers/TrueTypeOutput.h"

#include "cnc/RemoveBlanks.h"
#include "frame/HandOff.h"
#include "outline/GlyphWalker.h"
#include "outline/OutlineOutput.h"
#include "writers/EssiWriter.h"
#include "writers/GCodeWriter.h"

#include <QSaveFile>
#include <cstring>

namespace writers {

namespace {

// One file pass of the TrueType page's line loop into a consumer.
void runPass(outline::FontEngineInterface& fonts, const TrueTypeText& text, outline::OutlineSink& consumer,
             const outline::CircleArrangement& circle, RunProgress* progress)
{
    // Each pass builds a fresh OutlineOutput and GlyphWalker around the given sink, so their state
    // starts anew every pass.
    const auto walk = [&](outline::OutlineSink& sink) {
        outline::OutlineOutput output(sink, outline::fileOutputSettings(text.settings, true, circle));
        outline::GlyphWalker walker(fonts, output);
        outline::runFileLines(walker, output, text.settings, text.lines);
    };
    if (progress) {
        // The wrapper sits between output and consumer, so cancellation is checked before each
        // character reaches the writer.
        ProgressSink watched(consumer, *progress);
        walk(watched);
    } else {
        walk(consumer);
    }
}

} // namespace

std::int64_t characterCount(const TrueTypeText& text)
{
    std::int64_t count = 0;
    for (const QString& line : text.lines)
        count += line.size();
    return count;
}

QByteArray trueTypeDxf(outline::FontEngineInterface& fonts, const TrueTypeText& text, const DxfTextOptions& options,
                       RunProgress* progress)
{
    DxfTextWriter writer(options);
    writer.WriteDxfHeader();
    outline::CircleArrangement circle = text.circle;
    // DXF uses the writer's divisor for the circle arrangement, while the bounds and program
    // passes keep the text's own.
    circle.outdivisor = options.outdivisor;
    runPass(fonts, text, writer, circle, progress);
    writer.WriteDxfTrailer();
    return writer.takeData();
}

bool saveTrueTypeDxf(outline::FontEngineInterface& fonts, const TrueTypeText& text, const DxfTextOptions& options,
                     const QString& path, QString* error, RunProgress* progress)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    DxfTextWriter writer(options);
    // The writer streams into the save file. If flush() or commit() fails, the file is cancelled
    // and the old one stays.
    writer.setDevice(&file);
    writer.WriteDxfHeader();
    outline::CircleArrangement circle = text.circle;
    circle.outdivisor = options.outdivisor;
    runPass(fonts, text, writer, circle, progress);
    writer.WriteDxfTrailer();
    if (!writer.flush() || !file.commit()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

TextBounds measureTrueType(outline::FontEngineInterface& fonts, const TrueTypeText& text, RunProgress* progress)
{
    BoundsSink pass;
    runPass(fonts, text, pass, text.circle, progress);
    return pass.bounds;
}

ProgramResult trueTypeGCode(outline::FontEngineInterface& fonts, const TrueTypeText& text,
                            const GCodeSettings& settings, const TextBounds& bounds, RunProgress* progress)
{
    GCodeWriter writer(settings);
    ProgramResult result;
    // A scale problem ends the run before any line is written, so the result holds no lines.
    result.problem = writer.setScale(bounds);
    if (!result.ok())
        return result;
    writer.writeStart();
    runPass(fonts, text, writer, text.circle, progress);
    writer.writeEnd();
    result.lines = writer.takeLines();
    if (!settings.blanks)
        removeBlanks(result.lines);
    return result;
}

ProgramResult trueTypeEssi(outline::FontEngineInterface& fonts, const TrueTypeText& text,
                           const EssiSettings& settings, const TextBounds& bounds, RunProgress* progress)
{
    EssiWriter writer(settings);
    ProgramResult result;
    result.problem = writer.setScale(bounds);
    if (!result.ok())
        return result;
    runPass(fonts, text, writer, text.circle, progress);
    writer.finish();
    result.lines = writer.takeLines();
    return result;
}

void appendProgramLine(QByteArray& out, const QString& line)
{
    const qsizetype at = out.size();
    // The buffer grows by one byte per UTF-16 unit plus CR LF, matching the single-byte code page.
    out.resize(at + line.size() + 2);
    char* p = out.data() + at;
    const QChar* text = line.constData();
    const qsizetype n = line.size();
    qsizetype i = 0;
    // ASCII characters are copied directly. At the first non-ASCII character, the rest of the line
    // goes to the code-page encoder.
    while (i < n && text[i].unicode() < 0x80) {
        *p++ = char(text[i].unicode());
        ++i;
    }
    if (i < n) {
        // Beyond ASCII: the code page's own encoding of the rest, one byte
        // for every character.
        const QByteArray rest = handOffFileContents({line.mid(i)});
        // The last two bytes of the encoded rest are left out, because CR LF is written below.
        std::memcpy(p, rest.constData(), std::size_t(rest.size() - 2));
        p += rest.size() - 2;
    }
    *p++ = '\r';
    *p++ = '\n';
}

QByteArray programFileContents(const QStringList& lines)
{
    qsizetype size = 0;
    for (const QString& line : lines)
        size += line.size() + 2;
    QByteArray out;
    out.reserve(size);
    for (const QString& line : lines)
        appendProgramLine(out, line);
    return out;
}

bool saveTrueTypeGCode(outline::FontEngineInterface& fonts, const TrueTypeText& text, const GCodeSettings& settings,
                       const TextBounds& bounds, const QString& path, ScaleProblem& problem, QString* error,
                       RunProgress* progress)
{
    ProgramScale scale;
    // The scale is checked before the file is opened, so an unscalable text leaves any existing
    // file untouched.
    problem = gcodeScale(settings, bounds, scale);
    if (problem != ScaleProblem::None)
        return false;
    // Here blanks are removed line by line as the sink writes, not over a finished list as in
    // trueTypeGCode.
    ProgramFileSink file(path, !settings.blanks);
    if (!file.open(error))
        return false;
    GCodeWriter writer(settings, &file);
    // The problem is already known to be None, so setScale's result is not checked again.
    writer.setScale(bounds);
    writer.writeStart();
    runPass(fonts, text, writer, text.circle, progress);
    writer.writeEnd();
    // commit() also reports earlier write failures. A RunCancelled thrown in the pass skips it,
    // and the QSaveFile drops its unfinished file on destruction.
    return file.commit(error);
}

} // namespace writers
