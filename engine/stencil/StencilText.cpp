/*
 * Lays out stencil text and sends it to a DXF writer, to a byte buffer or to a painter.
 * writeStencil drives the DXF path. It feeds each laid-out glyph's pieces, ordered by chainOrder
 * and mapped to output units with y flipped, as one contour through OutlineOutput to the writer,
 * wrapped in a progress sink when a RunProgress is given. It then adds an optional border
 * rectangle around the written bounds, and encloses everything in header and trailer. paintStencil
 * draws the same layout with a QPainter, in frames from previewFrame for the screen or pageFrame
 * for printing.
 */
#include "stencil/StencilText.h"

#include "outline/OutlineOutput.h"
#include "writers/DxfTextWriter.h"

#include <QPainter>
#include <QSaveFile>
#include <optional>

namespace stencil {

namespace {

// Millimetres per inch of the printed stencil.
constexpr double kMillimetresPerInch = 25.39995;

void writeStencil(StencilGlyphCache& cache, const StencilText& text, writers::DxfTextWriter& writer,
                  writers::RunProgress* progress)
{
    const StencilSettings& settings = text.settings;
    const double s = settings.outputResolution;
    const double divisor = stencilDivisor(settings);
    // The circle arrangement is copied, so its divisor can be set to this stencil's divisor
    // without changing text.circle.
    outline::CircleArrangement circle = text.circle;
    circle.outdivisor = divisor;
    outline::OutputSettings outputSettings;
    outputSettings.circle = circle;
    std::optional<writers::ProgressSink> watched;
    // With a progress object the writer is reached through the progress sink; without one,
    // segments go straight to the writer. Both OutlineOutput and the sink reference live only as
    // long as this function.
    if (progress)
        watched.emplace(writer, *progress);
    outline::OutlineSink& sink = progress ? static_cast<outline::OutlineSink&>(*watched) : writer;
    outline::OutlineOutput output(sink, outputSettings);

    // The header comes before any geometry and the trailer after the border, so the two enclose
    // every entity.
    writer.WriteDxfHeader();
    // Line step in output units: outputResolution 1000 and lineSpacing 90 give 900 per line.
    const double lineStep = s * settings.lineSpacing / 100;
    std::vector<StencilSegment> pieces;
    layoutStencilLines(cache, settings, text.lines, 0, [&](const StencilGlyph& glyph, double pen, int line) {
        // beginCharacter is sent for every character, including those without pieces, before the
        // empty check.
        sink.beginCharacter();
        if (glyph.segments.empty())
            return;
        const double lineY = line * lineStep;
        const auto at = [&](double x, double y) { return outline::PointD{s * (pen + x), -(lineY + s * y) + 0.0}; };
        // chainOrder works on a copy in a reused buffer, so the cached glyph is never handed to
        // it.
        pieces = glyph.segments;
        chainOrder(pieces, at);
        // All pieces of a glyph go out as one contour, whatever number of contours the glyph has.
        sink.beginContour();
        for (const StencilSegment& piece : pieces) {
            const outline::PointD a = at(piece.x1, piece.y1);
            const outline::PointD e = at(piece.x2, piece.y2);
            output.OutSegment(a.x, a.y, e.x, e.y);
        }
        sink.endContour();
    });
    // The border needs bounds from at least one written entity; without them, no border is drawn.
    if (settings.border && writer.hasBounds()) {
        // borderDistance is in drawing units, so it is multiplied by the divisor to get output
        // units; a distance of 1 with divisor 500 adds 500 units on every side.
        const double d = settings.borderDistance * divisor;
        const double minX = writer.fsminx() - d;
        const double minY = writer.fsminy() - d;
        const double maxX = writer.fsmaxx() + d;
        const double maxY = writer.fsmaxy() + d;
        sink.beginContour();
        // The four sides follow each other around the rectangle, so they form one closed contour.
        output.OutSegment(minX, minY, maxX, minY, false);
        output.OutSegment(maxX, minY, maxX, maxY, false);
        output.OutSegment(maxX, maxY, minX, maxY, false);
        output.OutSegment(minX, maxY, minX, minY, false);
        sink.endContour();
    }
    writer.WriteDxfTrailer();
}

writers::DxfTextOptions dxfOptions(const StencilSettings& settings)
{
    writers::DxfTextOptions options;
    // The writer gets the same divisor that writeStencil uses for the circle and the border
    // distance.
    options.outdivisor = stencilDivisor(settings);
    options.isnotclosed = true;
    return options;
}

} // namespace

std::vector<char32_t> lineCodes(const QString& line)
{
    std::vector<char32_t> codes;
    codes.reserve(std::size_t(line.size()));
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        char32_t code = c.unicode();
        // A surrogate pair becomes one code; a lone surrogate is kept as its own 16-bit value.
        if (c.isHighSurrogate() && i + 1 < line.size() && line[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, line[i + 1]);
            ++i;
        }
        // Codes below 32, such as tab, are dropped, so they take no width and draw nothing.
        if (code >= kFirstStencilCode)
            codes.push_back(code);
    }
    return codes;
}

double stencilLineWidth(StencilGlyphCache& cache, const StencilSettings& settings, const QString& line)
{
    double width = 0;
    // Each glyph is built on first use through the cache, so measuring a line also fills the
    // cache.
    for (char32_t code : lineCodes(line))
        width += cache.glyph(settings, code).advance();
    return width;
}

double stencilDivisor(const StencilSettings& settings)
{
    return writers::dxfOutdivisor(settings.outputResolution, settings.fontHeight);
}

QByteArray stencilDxf(StencilGlyphCache& cache, const StencilText& text, writers::RunProgress* progress)
{
    writers::DxfTextWriter writer(dxfOptions(text.settings));
    writeStencil(cache, text, writer, progress);
    return writer.takeData();
}

bool saveStencilDxf(StencilGlyphCache& cache, const StencilText& text, const QString& path, QString* error,
                    writers::RunProgress* progress)
{
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed or
    // cancelled run leaves any existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    writers::DxfTextWriter writer(dxfOptions(text.settings));
    writer.setDevice(&file);
    writeStencil(cache, text, writer, progress);
    // A failed flush or commit discards the temporary file; error then holds the file's error
    // text.
    if (!writer.flush() || !file.commit()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

void paintStencil(QPainter& painter, StencilGlyphCache& cache, const StencilSettings& settings,
                  const QStringList& lines, const StencilFrame& frame)
{
    // The negated test rejects zero, negative and NaN scales alike.
    if (!(frame.scale > 0))
        return;
    painter.save();
    painter.setPen(QPen(Qt::black, frame.penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const double lineStep = frame.scale * settings.lineSpacing / 100;
    const QRectF visible = painter.window();
    // layoutStencilLines takes the alignment width in letter heights, so the pixel width is
    // divided by the scale.
    layoutStencilLines(cache, settings, lines, frame.alignWidth / frame.scale,
                       [&](const StencilGlyph& glyph, double pen, int line) {
                           const double baseline = frame.firstBaseline + line * lineStep;
                           const double left = frame.left + frame.scale * pen;
                           // Glyphs lying wholly outside the painter's window are skipped, with a
                           // margin of two letter heights on the right and one letter height
                           // beyond the advance on the left.
                           if (left > visible.right() + frame.scale * 2
                               || left + frame.scale * (glyph.advance() + 1) < visible.left())
                               return;
                           for (const StencilSegment& s : glyph.segments) {
                               const QPointF a(left + frame.scale * s.x1, baseline + frame.scale * s.y1);
                               QPointF e(left + frame.scale * s.x2, baseline + frame.scale * s.y2);
                               // A point piece would draw nothing, so it is stretched one unit
                               // down.
                               if (a == e)
                                   e.ry() += 1;
                               painter.drawLine(a, e);
                           }
                       });
    painter.restore();
}

StencilFrame previewFrame(const StencilSettings& settings, int width, int scrollX, int scrollY)
{
    StencilFrame frame;
    frame.scale = settings.screenResolution;
    frame.left = -double(scrollX);
    frame.firstBaseline = -double(scrollY);
    frame.alignWidth = width;
    frame.penWidth = settings.penWidth;
    return frame;
}

StencilFrame pageFrame(const StencilPrintSettings& print, double dpi, double pageWidthPixels)
{
    // Pixels per millimetre; 600 dpi gives about 23.62.
    const double perMm = dpi / kMillimetresPerInch;
    StencilFrame frame;
    frame.scale = print.letterHeightMm * perMm;
    frame.left = print.marginXMm * perMm;
    // The first baseline lies one letter height below the top margin, so letters of full height
    // start at the margin.
    frame.firstBaseline = (print.marginTopMm + print.letterHeightMm) * perMm;
    // Lines align within the page width less both side margins.
    frame.alignWidth = pageWidthPixels - 2 * frame.left;
    frame.penWidth = print.penWidthMm * perMm;
    return frame;
}

} // namespace stencil
