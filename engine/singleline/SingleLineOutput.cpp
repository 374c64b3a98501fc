/*
 * Lays out single-line text for files and for the screen. runFileLines and runPreviewLines fill a
 * LayoutFrame and pass layoutLines a walker, FileWalk or PreviewWalk, which turns each placed
 * character's TSeg list into calls on an OutlineOutput. Each run resets the output's offsets
 * first, and both walkers skip segments that are not drawable or have non-finite coordinates. File
 * output stays in doubles, scaled by outputResolution with y flipped. The preview rounds to pixels
 * after subtracting the scroll. paintSingleLinePreview fills an image with white and draws the
 * preview into it.
 */
#include "singleline/SingleLineOutput.h"

#include "outline/PreviewSink.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace singleline {

namespace {

using outline::PointD;

// The control point is checked only for curve and arc segments; the cx and cy of a line segment
// are ignored.
bool finite(const TSeg& s)
{
    return std::isfinite(s.x1) && std::isfinite(s.y1) && std::isfinite(s.x2) && std::isfinite(s.y2)
           && (s.kind == kLineSeg || (std::isfinite(s.cx) && std::isfinite(s.cy)));
}

outline::OutputSettings commonSettings(const SingleLineSettings& settings)
{
    outline::OutputSettings output;
    // The subdivision index is clamped to 0…9 and then raised by one, so index 3 gives depth 4 and
    // a stored 12 gives 10.
    output.finalDepth = std::clamp(settings.subdivision, 0, 9) + 1;
    output.arcs = settings.arcs;
    return output;
}

// Holds references to output, font and options, so all three must outlive the walk. s_ is the
// output resolution, in output units per font unit.
class FileWalk {
public:
    FileWalk(outline::OutlineOutput& output, const FontStore& font, const SingleLineSettings& settings,
             const FileRunOptions& options)
        : output_(output), font_(font), options_(options), s_(settings.outputResolution)
    {
    }

    void beginLine() { output_.sink().beginLine(); }

    void character(const PlacedCharacter& placed)
    {
        output_.sink().beginCharacter();
        const FontStore::Glyph& glyph = font_.buchstaben(placed.code);
        // A contour is opened only at the first drawable segment, so a character with none still
        // gets beginCharacter but no empty contour.
        bool open = false;
        const double penX = s_ * placed.pen;
        auto at = [&](double x, double y) {
            // x runs right from originX plus the pen. y is flipped below originY, and each line's
            // lineY moves it toward lower y. Adding 0.0 turns -0.0 into +0.0. With s_ 1000, pen
            // 0.5, x 0.2 and origin 0, x comes out as 700.
            return PointD{options_.originX + penX + s_ * x, options_.originY - (placed.lineY + s_ * y) + 0.0};
        };
        for (const TSeg& seg : glyph) {
            if (!seg.drawable() || !finite(seg))
                continue;
            if (options_.characterContours && !open) {
                output_.sink().beginContour();
                open = true;
            }
            const PointD a = at(seg.x1, seg.y1);
            PointD e = at(seg.x2, seg.y2);
            switch (seg.kind) {
            case kLineSeg:
                if (options_.pointsAsLines && a == e)
                    e.x += 0.001;
                output_.OutSegment(a.x, a.y, e.x, e.y);
                break;
            case kBezierSeg:
                output_.OutQSpline(a, at(seg.cx, seg.cy), e);
                break;
            case kArcSeg:
                // An arc that FitArc refuses is written as a straight segment between its ends.
                if (!output_.FitArc(a, at(seg.cx, seg.cy), e))
                    output_.OutSegment(a.x, a.y, e.x, e.y);
                break;
            }
        }
        if (open)
            output_.sink().endContour();
    }

private:
    outline::OutlineOutput& output_;
    const FontStore& font_;
    const FileRunOptions& options_;
    double s_;
};

class PreviewWalk {
public:
    // scale is pixels per font unit; the scroll offsets are subtracted from every pixel
    // coordinate.
    PreviewWalk(outline::OutlineOutput& output, const FontStore& font, double scale, int scrollX, int scrollY)
        : output_(output), font_(font), s_(scale), scrollX_(scrollX), scrollY_(scrollY)
    {
    }

    void beginLine() {}

    void character(const PlacedCharacter& placed)
    {
        // The pen offset is rounded once per character and added to each rounded x, so every point
        // of a character shifts by the same whole number of pixels.
        const std::int64_t offset = outline::roundToInt(s_ * placed.pen);
        auto px = [&](double x) { return outline::roundToInt(s_ * x - scrollX_) + offset; };
        // The preview does not flip y: font y is added straight to lineY.
        auto py = [&](double y) { return outline::roundToInt(s_ * y + placed.lineY - scrollY_); };
        auto fx = [&](double x, double y) {
            // Curves get fixed-point coordinates from unrounded values, with the same integer pen
            // offset.
            return outline::PointFx{outline::doubleToFixed(s_ * x - scrollX_ + double(offset)),
                                    outline::doubleToFixed(s_ * y + placed.lineY - scrollY_)};
        };
        for (const TSeg& seg : font_.buchstaben(placed.code)) {
            if (!seg.drawable() || !finite(seg))
                continue;
            const std::int64_t x1 = px(seg.x1);
            const std::int64_t y1 = py(seg.y1);
            const std::int64_t x2 = px(seg.x2);
            std::int64_t y2 = py(seg.y2);
            if (seg.kind == kBezierSeg) {
                output_.DrawQSpline(fx(seg.x1, seg.y1), fx(seg.cx, seg.cy), fx(seg.x2, seg.y2));
                continue;
            }
            // Arcs are fitted on rounded pixel coordinates. When fitting fails, the arc falls
            // through to a straight segment.
            if (seg.kind == kArcSeg
                && output_.FitArc({double(x1), double(y1)}, {double(px(seg.cx)), double(py(seg.cy))},
                                  {double(x2), double(y2)}))
                continue;
            // Points stay visible as one pixel.
            if (x1 == x2 && y1 == y2)
                y2 += 1;
            output_.DrawSegment(x1, y1, x2, y2);
        }
    }

private:
    outline::OutlineOutput& output_;
    const FontStore& font_;
    double s_;
    int scrollX_;
    int scrollY_;
};

} // namespace

// Only file output carries the circle; the preview sets screen instead.
outline::OutputSettings fileOutputSettings(const SingleLineSettings& settings, const outline::CircleArrangement& circle)
{
    outline::OutputSettings output = commonSettings(settings);
    output.circle = circle;
    return output;
}

outline::OutputSettings previewOutputSettings(const SingleLineSettings& settings)
{
    outline::OutputSettings output = commonSettings(settings);
    output.screen = true;
    return output;
}

void runFileLines(outline::OutlineOutput& output, const FontStore& font, const SingleLineSettings& settings,
                  const QStringList& lines, const FileRunOptions& options)
{
    LayoutFrame frame;
    frame.alignment = settings.alignment;
    frame.scale = settings.outputResolution;
    // With alignWidth 0, centred lines are centred on x = 0 and right-aligned lines end at 0. A
    // line of width 3 gets pen -1.5 when centred and -3 when right-aligned.
    frame.alignWidth = 0;
    frame.lineSpacing = settings.lineSpacing;
    frame.charSpacing = settings.charSpacing;
    output.state.offsetx = 0;
    output.state.offsety = 0;
    FileWalk walk(output, font, settings, options);
    layoutLines(font, lines, frame, walk);
}

void runPreviewLines(outline::OutlineOutput& output, const FontStore& font, const SingleLineSettings& settings,
                     const QStringList& lines, int paintWidth, int scrollX, int scrollY)
{
    LayoutFrame frame;
    frame.alignment = settings.alignment;
    frame.scale = settings.screenResolution;
    frame.alignWidth = paintWidth;
    frame.lineSpacing = settings.lineSpacing;
    frame.charSpacing = settings.charSpacing;
    output.state.offsetx = 0;
    output.state.offsety = 0;
    PreviewWalk walk(output, font, frame.scale, scrollX, scrollY);
    layoutLines(font, lines, frame, walk);
}

// One line, left-aligned by the frame defaults. penX and baselineY are passed as negated scroll,
// so the line starts at pixel x penX plus the rounded pen, and its y starts at baselineY.
void runScreenLine(outline::OutlineOutput& output, const FontStore& font, const QString& line, double scale,
                   int charSpacing, int penX, int baselineY)
{
    LayoutFrame frame;
    frame.scale = scale;
    frame.charSpacing = charSpacing;
    output.state.offsetx = 0;
    output.state.offsety = 0;
    PreviewWalk walk(output, font, scale, -penX, -baselineY);
    layoutLines(font, QStringList{line}, frame, walk);
}

void paintSingleLinePreview(const FontStore& font, const SingleLineSettings& settings, const QStringList& lines,
                            QImage& image, int scrollX, int scrollY)
{
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The pen is at least one pixel wide, even for a stored 0.
    painter.setPen(QPen(Qt::black, std::max(settings.penWidth, 1)));
    outline::PreviewSink sink(painter, image.rect());
    outline::OutlineOutput output(sink, previewOutputSettings(settings));
    // The image width is the alignment width, so centred and right-aligned preview lines fit the
    // visible area.
    runPreviewLines(output, font, settings, lines, image.width(), scrollX, scrollY);
}

} // namespace singleline
