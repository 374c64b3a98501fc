#pragma once

#include "outline/CircleArrangement.h"
#include "outline/OutlineOutput.h"
#include "singleline/SingleLineLayout.h"

class QImage;

namespace singleline {

// Output settings of the page: the page's own subdivision and arc option,
// the circular arrangement for files, none for the preview.
outline::OutputSettings fileOutputSettings(const SingleLineSettings& settings, const outline::CircleArrangement& circle);
outline::OutputSettings previewOutputSettings(const SingleLineSettings& settings);

// How a file run treats its characters.
struct FileRunOptions {
    // DXF only: a point becomes a line 0.001 output units long in x.
    bool pointsAsLines = false;
    // Tell the consumer where each character's strokes begin and end
    // (beginContour / endContour); characters without strokes are silent.
    bool characterContours = false;
    // Where the first line's pen starts, in output pixels (designer objects).
    double originX = 0;
    double originY = 0;
};

// Streams the text into output as the file writers receive it: S = R,
// aligned on x = 0, y flipped so the first baseline is y = 0 and further
// lines go down. Lines go to OutSegment, Bezier segments to OutQSpline, arcs
// to FitArc (a straight line where no arc can be fitted).
void runFileLines(outline::OutlineOutput& output, const FontStore& font, const SingleLineSettings& settings,
                  const QStringList& lines, const FileRunOptions& options = {});

// The preview walk: pixels at S = screen resolution, y down, aligned within
// paintWidth, panned by the scroll positions.
void runPreviewLines(outline::OutlineOutput& output, const FontStore& font, const SingleLineSettings& settings,
                     const QStringList& lines, int paintWidth, int scrollX, int scrollY);

// One left-aligned line drawn at scale pixels per font unit with the pen
// starting at (penX, baselineY) (designer objects).
void runScreenLine(outline::OutlineOutput& output, const FontStore& font, const QString& line, double scale,
                   int charSpacing, int penX, int baselineY);

// Paints the preview: white, the strokes black with the pen width.
void paintSingleLinePreview(const FontStore& font, const SingleLineSettings& settings, const QStringList& lines,
                            QImage& image, int scrollX, int scrollY);

} // namespace singleline
