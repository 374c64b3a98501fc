/*
 * Writes the TrueType text as a DXF of splines. A local sink passes each quadratic piece and
 * straight segment, divided by the output divisor, to SplineDxfExport. The export is begun from
 * the app folders and saved under the file name at the end. The sink counts progress and checks
 * for cancellation itself, with no ProgressSink.
 */
#include "writers/TrueTypeSplineDxf.h"

#include "dxf/DxfSplineExport.h"
#include "outline/GlyphWalker.h"
#include "outline/OutlineOutput.h"

namespace writers {

namespace {

class SplineSink : public outline::OutlineSink {
public:
    SplineSink(SplineDxfExport& out, double divisor, RunProgress* progress)
        : out_(out), divisor_(divisor), progress_(progress)
    {
    }

    void beginCharacter() override
    {
        // Without a RunProgress nothing is counted and the run cannot be cancelled.
        if (!progress_)
            return;
        if (progress_->cancel.load(std::memory_order_relaxed))
            throw RunCancelled{};
        progress_->characters.fetch_add(1, std::memory_order_relaxed);
    }

    bool quadraticPiece(const outline::PointD& a, const outline::PointD& b, const outline::PointD& c) override
    {
        out_.addQuadratic(drawing(a), drawing(b), drawing(c));
        return true; // its straight pieces are not written
    }

    void segment(const outline::PointD& from, const outline::PointD& to) override
    {
        out_.addLine(drawing(from), drawing(to));
    }

private:
    // Outline points are divided by the same divisor as the circle arrangement. For example, x
    // 1000 at divisor 10 becomes 100.
    QPointF drawing(const outline::PointD& p) const { return {p.x / divisor_, p.y / divisor_}; }

    SplineDxfExport& out_;
    double divisor_;
    RunProgress* progress_;
};

} // namespace

DxfStatus saveTrueTypeSplineDxf(outline::FontEngineInterface& fonts, const TrueTypeText& text, double outdivisor,
                                const AppFolders& folders, const QString& fileName, RunProgress* progress)
{
    SplineDxfExport out;
    // A failed begin is returned as it is, and no text is walked.
    const DxfStatus opened = out.begin(folders);
    if (!opened.ok)
        return opened;
    outline::CircleArrangement circle = text.circle;
    circle.outdivisor = outdivisor;
    SplineSink sink(out, outdivisor, progress);
    // Arcs are not made here: curves go out whole as Bezier curves.
    outline::OutlineOutput output(sink, outline::fileOutputSettings(text.settings, false, circle));
    outline::GlyphWalker walker(fonts, output);
    outline::runFileLines(walker, output, text.settings, text.lines);
    return out.save(fileName);
}

} // namespace writers
