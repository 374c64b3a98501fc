#pragma once

#include "outline/CircleArrangement.h"
#include "stencil/StencilGlyphs.h"
#include "writers/RunProgress.h"

#include <QByteArray>
#include <algorithm>
#include <QStringList>

class QPainter;

namespace stencil {

// What the page writes: its settings, the lines of "Schriftzug:" and the
// circular arrangement ("Kreisförmig...", DXF output only).
struct StencilText {
    StencilSettings settings;
    QStringList lines;
    outline::CircleArrangement circle;
};

// The codes of a line as laid out: UTF-16 pairs joined, codes below 32
// dropped.
std::vector<char32_t> lineCodes(const QString& line);

// A line's width for alignment: A + B+C of its characters, font units.
double stencilLineWidth(StencilGlyphCache& cache, const StencilSettings& settings, const QString& line);

// The layout shared by preview, print and DXF: each line aligned within
// alignWidth font units (0: on x = 0, centred lines from −w/2, right-aligned
// ones from −w), characters advanced by A + B+C plus the spacing. The
// visitor is called as visit(glyph, pen, lineIndex) with pen in font units.
template <typename Visitor>
void layoutStencilLines(StencilGlyphCache& cache, const StencilSettings& settings, const QStringList& lines,
                        double alignWidth, Visitor&& visit)
{
    const double spacing = settings.charSpacing / 100.0;
    int lineIndex = 0;
    for (const QString& line : lines) {
        double pen = 0;
        if (settings.alignment != outline::Alignment::Left) {
            const double w = stencilLineWidth(cache, settings, line);
            pen = settings.alignment == outline::Alignment::Centre ? alignWidth / 2 - w / 2 : alignWidth - w;
        }
        for (char32_t code : lineCodes(line)) {
            const StencilGlyph& glyph = cache.glyph(settings, code);
            visit(glyph, pen, lineIndex);
            pen += glyph.advance() + spacing;
        }
        ++lineIndex;
    }
}

// Output pixels per drawing unit of the stencil DXF.
double stencilDivisor(const StencilSettings& settings);

// The stencil DXF: each character's pieces in chain order as open
// polylines, the text arranged on the circle when that is on, and with
// "Umrandung" a rectangle the chosen distance outside all written points.
// A cancelled run throws writers::RunCancelled.
QByteArray stencilDxf(StencilGlyphCache& cache, const StencilText& text, writers::RunProgress* progress = nullptr);

// The same written to path, replacing it only when complete; false with the
// reason in error when it cannot be written.
bool saveStencilDxf(StencilGlyphCache& cache, const StencilText& text, const QString& path, QString* error = nullptr,
                    writers::RunProgress* progress = nullptr);

// Puts a character's pieces in chain order: wherever a piece does not start
// where the previous one ended, the first later piece that does is moved up.
// Points are compared after mapping through `at`.
template <typename Map>
void chainOrder(std::vector<StencilSegment>& segments, Map&& at);

// Where stencil text is drawn on a device: pixels per letter height, the
// left edge and the first baseline, the width lines are aligned in, and the
// pen width (all in device pixels).
struct StencilFrame {
    double scale = 250;
    double left = 0;
    double firstBaseline = 0;
    double alignWidth = 0;
    double penWidth = 1;
};

// Draws the text in black with a round pen; a piece without length is drawn
// one pixel long.
void paintStencil(QPainter& painter, StencilGlyphCache& cache, const StencilSettings& settings,
                  const QStringList& lines, const StencilFrame& frame);

// The page preview: white, the text at the screen resolution, panned by the
// scroll positions.
StencilFrame previewFrame(const StencilSettings& settings, int width, int scrollX, int scrollY);

// A printed page: millimetres (25.39995 to the inch) at dpi device pixels
// per inch, the usable width the page width less both side margins, the
// first baseline one letter height below the top margin.
StencilFrame pageFrame(const StencilPrintSettings& print, double dpi, double pageWidthPixels);

template <typename Map>
void chainOrder(std::vector<StencilSegment>& segments, Map&& at)
{
    for (std::size_t i = 1; i < segments.size(); ++i) {
        const auto end = at(segments[i - 1].x2, segments[i - 1].y2);
        if (at(segments[i].x1, segments[i].y1) == end)
            continue;
        for (std::size_t j = i + 1; j < segments.size(); ++j) {
            if (at(segments[j].x1, segments[j].y1) == end) {
                std::rotate(segments.begin() + std::ptrdiff_t(i), segments.begin() + std::ptrdiff_t(j),
                            segments.begin() + std::ptrdiff_t(j) + 1);
                break;
            }
        }
    }
}

} // namespace stencil
