/*
 * Writes laid-out single-line text into a spline DXF. savefileasSplineDXF opens the DXF template,
 * fills a layout frame from the settings and hands a SplineWalk to layoutLines, which calls
 * character for each placed character. The walk maps every drawable segment from font units to
 * output units, flips y, divides by the DXF divisor and adds the segment to the export as a
 * quadratic curve, an arc or a line. The export is saved once the whole text has been walked. A
 * RunProgress, when given, is checked for cancellation and counts the characters as they pass.
 */
#include "singleline/SingleLineSplineDxf.h"

#include "dxf/DxfSplineExport.h"
#include "outline/ArcFit.h"
#include "writers/RunProgress.h"

#include <cmath>
#include <numbers>

namespace singleline {

namespace {

using outline::PointD;

// Layout callback that holds the export, the font, the output scale s_ (font units to output
// units) and the divisor d_ (output units to drawing units).
class SplineWalk {
public:
    SplineWalk(SplineDxfExport& out, const FontStore& font, double scale, double divisor,
               writers::RunProgress* progress)
        : out_(out), font_(font), s_(scale), d_(divisor), progress_(progress)
    {
    }

    // Nothing is needed at a line start, since each placed character carries its own pen and line
    // position.
    void beginLine() {}

    void character(const PlacedCharacter& placed)
    {
        // Cancellation is checked per character before any geometry is added. The throw leaves
        // savefileasSplineDXF before out.save is reached.
        if (progress_) {
            if (progress_->cancel.load(std::memory_order_relaxed))
                throw writers::RunCancelled{};
            progress_->characters.fetch_add(1, std::memory_order_relaxed);
        }
        const double penX = s_ * placed.pen;
        // Font-unit point to output units: x is offset by the scaled pen and y is negated, with
        // lineY taken as already in output units; adding 0.0 turns -0 into 0. With s_ = 1000, pen
        // 0.5, lineY 0 and point (0.2, 0.3), the result is (700, -300).
        auto at = [&](double x, double y) { return PointD{penX + s_ * x, -(placed.lineY + s_ * y) + 0.0}; };
        // Output units to drawing units. With a divisor of 500, (700, -300) becomes (1.4, -0.6).
        auto drawing = [this](const PointD& p) { return QPointF(p.x / d_, p.y / d_); };
        for (const TSeg& seg : font_.buchstaben(placed.code)) {
            // Segments of an unknown kind, or with a non-finite end, are skipped; the third point
            // is checked only for curves, because lines never read it.
            if (!seg.drawable() || !std::isfinite(seg.x1) || !std::isfinite(seg.y1) || !std::isfinite(seg.x2)
                || !std::isfinite(seg.y2) || (seg.kind != kLineSeg && (!std::isfinite(seg.cx) || !std::isfinite(seg.cy))))
                continue;
            const PointD a = at(seg.x1, seg.y1);
            const PointD e = at(seg.x2, seg.y2);
            if (seg.kind == kBezierSeg) {
                out_.addQuadratic(drawing(a), drawing(at(seg.cx, seg.cy)), drawing(e));
                continue;
            }
            if (seg.kind == kArcSeg) {
                // The circle runs through start, a point picked on the arc from the stored third
                // point, and end. When circleThrough rejects the fit under the file threshold,
                // control falls through to the straight chord below.
                const PointD p = outline::bestArcPoint(a, at(seg.cx, seg.cy), e);
                outline::ArcGeometry arc;
                if (outline::circleThrough(a, p, e, outline::kFileArcThreshold, arc)) {
                    // DXF arcs run counter-clockwise; a fitted arc is never
                    // more than a half circle, so it is the short way round.
                    const bool ccw = arc.sweep() < std::numbers::pi;
                    // Centre and radius are divided by the same divisor as every other point, so
                    // arcs stay in the same drawing units as the lines and curves.
                    out_.addArc(arc.c.x / d_, arc.c.y / d_, arc.r / d_, ccw ? arc.startAngle() : arc.endAngle(),
                                ccw ? arc.endAngle() : arc.startAngle());
                    continue;
                }
            }
            // Reached by lines, and by arcs whose circle could not be fitted.
            out_.addLine(drawing(a), drawing(e));
        }
    }

private:
    SplineDxfExport& out_;
    const FontStore& font_;
    double s_;
    double d_;
    writers::RunProgress* progress_;
};

} // namespace

// With outputResolution 1000 and fontHeight 2 this gives 500, so a letter height of 1000 output
// units becomes 2 drawing units.
double singleLineDivisor(const SingleLineSettings& settings)
{
    return settings.fontHeight != 0 ? settings.outputResolution / settings.fontHeight
                                    : settings.outputResolution / 2.0;
}

DxfStatus savefileasSplineDXF(const FontStore& font, const SingleLineSettings& settings, const QStringList& lines,
                              const AppFolders& folders, const QString& fileName, writers::RunProgress* progress)
{
    SplineDxfExport out;
    const DxfStatus opened = out.begin(folders);
    // If the template cannot be opened, its status is returned and nothing is laid out.
    if (!opened.ok)
        return opened;
    LayoutFrame frame;
    frame.alignment = settings.alignment;
    frame.scale = settings.outputResolution;
    frame.lineSpacing = settings.lineSpacing;
    frame.charSpacing = settings.charSpacing;
    // The walk uses the frame's scale, so the pen positions (font units) and the line positions
    // from layoutLines share one output scale.
    SplineWalk walk(out, font, frame.scale, singleLineDivisor(settings), progress);
    layoutLines(font, lines, frame, walk);
    // Reached only when no cancellation was thrown; the save status is the result.
    return out.save(fileName);
}

} // namespace singleline
