/*
 * Produces cutting programs for a whole arrangement. streamArrangement feeds every object through
 * streamObject into a ScaledSink, which turns that object's output pixels into common drawing
 * units; a ProgressSink may sit in front. measureArrangement runs this once into a BoundsSink. The
 * bounds it returns are what the G-code and ESSI functions take to set their writer's scale before
 * a second run writes the program. SingleLineFontSnapshot copies the single-line fonts an
 * arrangement names, so its lookups no longer depend on the source.
 */
#include "designer/DesignerPrograms.h"

#include "cnc/RemoveBlanks.h"
#include "writers/EssiWriter.h"
#include "writers/GCodeWriter.h"

#include <cmath>

namespace designer {

namespace {

// Hands an object's output pixels on as drawing units: every point is
// multiplied by the factor (one over the object's divisor).
class ScaledSink : public outline::OutlineSink {
public:
    ScaledSink(outline::OutlineSink& inner, double factor) : inner_(inner), factor_(factor) {}

    void beginLine() override { inner_.beginLine(); }
    void beginCharacter() override { inner_.beginCharacter(); }
    void beginContour() override { inner_.beginContour(); }
    void endContour() override { inner_.endContour(); }
    void endFillLines() override { inner_.endFillLines(); }
    bool quadraticPiece(const outline::PointD& a, const outline::PointD& b, const outline::PointD& c) override
    {
        return inner_.quadraticPiece(scaled(a), scaled(b), scaled(c));
    }
    void segment(const outline::PointD& from, const outline::PointD& to) override
    {
        inner_.segment(scaled(from), scaled(to));
    }
    void adjustArcPoints(outline::PointD& s, outline::PointD& p, outline::PointD& e) override
    {
        // The inner sink adjusts in drawing units while the caller keeps working in output pixels,
        // so the points are scaled out, adjusted and scaled back.
        s = scaled(s);
        p = scaled(p);
        e = scaled(e);
        inner_.adjustArcPoints(s, p, e);
        s = unscaled(s);
        p = unscaled(p);
        e = unscaled(e);
    }
    void arc(const outline::ArcGeometry& arc) override
    {
        outline::ArcGeometry a = arc;
        a.s = scaled(a.s);
        a.p = scaled(a.p);
        a.e = scaled(a.e);
        a.c = scaled(a.c);
        // The radius scales by the same factor as the points, so the arc keeps its shape.
        a.r *= factor_;
        inner_.arc(a);
    }

private:
    outline::PointD scaled(const outline::PointD& p) const { return {p.x * factor_, p.y * factor_}; }
    outline::PointD unscaled(const outline::PointD& p) const { return {p.x / factor_, p.y / factor_}; }

    outline::OutlineSink& inner_;
    double factor_;
};

} // namespace

void streamArrangement(const std::vector<DesignerObject>& objects, outline::FontEngineInterface& trueTypeFonts,
                    SingleLineFontSource& singleLineFonts, const DesignerSettings& settings,
                    outline::OutlineSink& consumer, writers::RunProgress* progress)
{
    std::unique_ptr<writers::ProgressSink> watched;
    if (progress)
        watched = std::make_unique<writers::ProgressSink>(consumer, *progress);
    // With progress, every call first passes the ProgressSink, which watched keeps alive until the
    // function returns; without it, the consumer is fed directly.
    outline::OutlineSink& sink = watched ? *watched : consumer;
    for (const DesignerObject& object : objects) {
        const double divisor = objectDivisor(object, settings);
        // An object no font size can give (a height of 0 in a foreign
        // project) has nothing to cut.
        if (!(divisor > 0) || !std::isfinite(divisor))
            continue;
        // !(divisor > 0) also catches NaN, which every comparison rejects. At divisor 40 the
        // factor is 1/40, so 400 output pixels become 10 drawing units.
        ScaledSink scaled(sink, 1 / divisor);
        streamObject(object, trueTypeFonts, singleLineFonts, settings, scaled, ObjectTarget::Program);
    }
}

bool saveArrangementGCode(const std::vector<DesignerObject>& objects, outline::FontEngineInterface& trueTypeFonts,
                          SingleLineFontSource& singleLineFonts, const DesignerSettings& settings,
                          const writers::GCodeSettings& gcode, const writers::TextBounds& bounds, const QString& path,
                          writers::ScaleProblem& problem, QString* error)
{
    writers::ProgramScale scale;
    // The scale is checked before the file is opened, so a scale problem opens no file.
    problem = writers::gcodeScale(gcode, bounds, scale);
    if (problem != writers::ScaleProblem::None)
        return false;
    writers::ProgramFileSink file(path, !gcode.blanks);
    if (!file.open(error))
        return false;
    writers::GCodeWriter writer(gcode, &file);
    writer.setScale(bounds);
    writer.writeStart();
    // No progress is given here, so the objects are streamed straight into the writer.
    streamArrangement(objects, trueTypeFonts, singleLineFonts, settings, writer);
    writer.writeEnd();
    // The program is committed only after writeEnd; a failure is reported through error.
    return file.commit(error);
}

std::int64_t characterCount(const std::vector<DesignerObject>& objects)
{
    std::int64_t count = 0;
    for (const DesignerObject& object : objects)
        count += object.text.size();
    return count;
}

writers::TextBounds measureArrangement(const std::vector<DesignerObject>& objects,
                                       outline::FontEngineInterface& trueTypeFonts,
                                       SingleLineFontSource& singleLineFonts, const DesignerSettings& settings,
                                       writers::RunProgress* progress)
{
    writers::BoundsSink pass;
    streamArrangement(objects, trueTypeFonts, singleLineFonts, settings, pass, progress);
    return pass.bounds;
}

writers::ProgramResult arrangementGCode(const std::vector<DesignerObject>& objects,
                                        outline::FontEngineInterface& trueTypeFonts,
                                        SingleLineFontSource& singleLineFonts, const DesignerSettings& settings,
                                        const writers::GCodeSettings& gcode, const writers::TextBounds& bounds,
                                        writers::RunProgress* progress)
{
    writers::GCodeWriter writer(gcode);
    writers::ProgramResult result;
    result.problem = writer.setScale(bounds);
    // A scale problem returns the result with no lines.
    if (!result.ok())
        return result;
    writer.writeStart();
    streamArrangement(objects, trueTypeFonts, singleLineFonts, settings, writer, progress);
    writer.writeEnd();
    result.lines = writer.takeLines();
    // Blank removal runs on the finished lines, after writeEnd.
    if (!gcode.blanks)
        removeBlanks(result.lines);
    return result;
}

writers::ProgramResult arrangementEssi(const std::vector<DesignerObject>& objects,
                                       outline::FontEngineInterface& trueTypeFonts,
                                       SingleLineFontSource& singleLineFonts, const DesignerSettings& settings,
                                       const writers::EssiSettings& essi, const writers::TextBounds& bounds,
                                       writers::RunProgress* progress)
{
    writers::EssiWriter writer(essi);
    writers::ProgramResult result;
    result.problem = writer.setScale(bounds);
    if (!result.ok())
        return result;
    // No start block is written here; finish() closes the program after the objects.
    streamArrangement(objects, trueTypeFonts, singleLineFonts, settings, writer, progress);
    writer.finish();
    result.lines = writer.takeLines();
    return result;
}

SingleLineFontSnapshot::SingleLineFontSnapshot(const std::vector<DesignerObject>& objects, SingleLineFontSource& from)
{
    for (const DesignerObject& object : objects) {
        // Only single-line objects need a font, and each name is looked up once.
        if (object.objectKind() != ObjectKind::SingleLine || fonts_.count(object.fontname))
            continue;
        const singleline::FontStore& font = from.fontFor(object.fontname);
        // Copies are keyed by the address of the source font, so several names handed the same
        // store share one copy.
        auto& copy = copies_[&font];
        if (!copy)
            copy = std::make_shared<const singleline::FontStore>(font);
        fonts_.emplace(object.fontname, copy);
    }
}

const singleline::FontStore& SingleLineFontSnapshot::fontFor(const QString& name)
{
    const auto found = fonts_.find(name);
    // A name not in the snapshot gets empty_; the source is never asked again.
    return found != fonts_.end() ? *found->second : empty_;
}

} // namespace designer
