/*
 * Lays designer objects out as pixel pieces for the screen and keeps them between paintings.
 * layOutObject runs an object through the single-line or TrueType outline walk into an
 * OutlineRecorder, then thins redundant points and measures the bounds. ObjectOutlineCache keys
 * outlines by text, font name, res, kind, style and single-line font address. A painting calls
 * beginPainting, then outlineOf for each object, then endPainting, which drops every outline the
 * painting did not stamp. A change of settings or font generation empties the cache at the next
 * beginPainting.
 */
#include "designer/ObjectOutlines.h"

#include "designer/DesignerOutput.h"
#include "outline/ArcFit.h"
#include "outline/GlyphWalker.h"
#include "singleline/SingleLineOutput.h"

#include <QHash>
#include <algorithm>

namespace designer {
namespace {

// Keeps what the outline walk draws, in pixels from the object's origin.
class OutlineRecorder : public outline::OutlineSink {
public:
    explicit OutlineRecorder(ObjectOutline& outline) : outline_(outline) {}

    void drawSegment(const outline::ScreenPoint& from, const outline::ScreenPoint& to) override
    {
        // Screen points become doubles so lines and arc chords share one point type.
        outline_.lines.push_back({{double(from.x), double(from.y)}, {double(to.x), double(to.y)}});
    }

    void drawArc(const outline::ArcGeometry& arc) override { outline_.arcs.push_back(arc); }

private:
    ObjectOutline& outline_;
};

// Sums the advance plus charSpacing / 100 per character, skipping codes below kFirstCode: three
// characters of advance 0.6 with spacing 50 give 3 × 1.1 = 3.3, which the caller multiplies by
// res.
double singleLineWidth(const singleline::FontStore& font, const QString& text, int charSpacing)
{
    double width = 0;
    for (const QChar ch : text)
        if (ch.unicode() >= singleline::FontStore::kFirstCode)
            width += font.advance(ch.unicode()) + charSpacing / 100.0;
    return width;
}

bool isPoint(const ObjectOutline::Line& line) { return line.from == line.to; }

bool endsAt(const ObjectOutline::Line& line, const outline::PointD& p) { return line.from == p || line.to == p; }

// A line of no length draws its one pixel, which a line ending there draws
// too; at small zoom most pieces of a curve round to such points.
void dropCoveredPoints(std::vector<ObjectOutline::Line>& lines)
{
    // A point is covered when the nearest real line before it (forward pass) or after it (backward
    // pass) ends on its pixel; a point with no such neighbour is kept.
    const std::size_t count = lines.size();
    std::vector<char> covered(count, 0);
    const ObjectOutline::Line* last = nullptr;
    for (std::size_t i = 0; i < count; ++i) {
        if (!isPoint(lines[i]))
            last = &lines[i];
        else if (last && endsAt(*last, lines[i].from))
            covered[i] = 1;
    }
    const ObjectOutline::Line* next = nullptr;
    // The i-- > 0 form counts down to index 0 and does nothing when count is 0.
    for (std::size_t i = count; i-- > 0;) {
        if (!isPoint(lines[i]))
            next = &lines[i];
        else if (next && endsAt(*next, lines[i].from))
            covered[i] = 1;
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i)
        if (!covered[i])
            lines[kept++] = lines[i];
    lines.resize(kept);
    // The outline stays in the cache, so its spare capacity is given back.
    lines.shrink_to_fit();
}

void measureBounds(ObjectOutline& shape)
{
    // The first point seeds all four sides; a shape with no pieces keeps bounds of 0.
    bool first = true;
    auto take = [&](const outline::PointD& p) {
        if (first) {
            shape.left = shape.right = p.x;
            shape.top = shape.bottom = p.y;
            first = false;
        }
        shape.left = std::min(shape.left, p.x);
        shape.right = std::max(shape.right, p.x);
        shape.top = std::min(shape.top, p.y);
        shape.bottom = std::max(shape.bottom, p.y);
    };
    for (const ObjectOutline::Line& line : shape.lines) {
        take(line.from);
        take(line.to);
    }
    for (const outline::ArcGeometry& arc : shape.arcs) {
        // Bounds come from the 100 chord points of each arc, so the box holds what is drawn rather
        // than the ideal curve.
        outline::PointD points[100];
        outline::screenArcPoints(arc, points);
        for (const outline::PointD& p : points)
            take(p);
    }
}

} // namespace

ObjectOutline layOutObject(const DesignerObject& object, double res, outline::FontEngineInterface& trueTypeFonts,
                           SingleLineFontSource& singleLineFonts, const DesignerSettings& settings)
{
    ObjectOutline shape;
    OutlineRecorder recorder(shape);
    if (object.objectKind() == ObjectKind::SingleLine) {
        const singleline::FontStore& singleLineFont = singleLineFonts.fontFor(object.fontname);
        outline::OutlineOutput output(recorder, singleline::previewOutputSettings(settings.singleLine));
        shape.width = singleLineWidth(singleLineFont, object.text, settings.singleLine.charSpacing) * res;
        singleline::runScreenLine(output, singleLineFont, object.text, res, settings.singleLine.charSpacing, 0, 0);
    } else {
        outline::OutlineOutput output(recorder, outline::previewOutputSettings(settings.trueType));
        outline::GlyphWalker walker(trueTypeFonts, output);
        const outline::GlyphSettings glyph =
            objectGlyph(object, int(res), outline::EmitMode::Screen, outline::YRule::Down);
        // The first walk runs with measureonly set, and its result is the width. The second walk,
        // with the flag cleared, records the pieces.
        output.state.measureonly = true;
        shape.width = double(walker.CreateGlyph(object.text, glyph));
        output.state.measureonly = false;
        walker.CreateGlyph(object.text, glyph);
    }
    dropCoveredPoints(shape.lines);
    shape.arcs.shrink_to_fit();
    measureBounds(shape);
    return shape;
}

std::size_t ObjectOutlineCache::KeyHash::operator()(const Key& key) const
{
    // The single-line font is hashed by its address, which is null for TrueType objects.
    return qHashMulti(0, key.text, key.fontname, key.res, key.kind, key.bold, key.italic, key.singleLineFont);
}

void ObjectOutlineCache::beginPainting(const DesignerSettings& settings, const SingleLineFontSource& singleLineFonts)
{
    if (!settingsKnown_ || !(settings == settings_) || singleLineFonts.generation() != fontGeneration_) {
        entries_.clear();
        settings_ = settings;
        settingsKnown_ = true;
        fontGeneration_ = singleLineFonts.generation();
    }
    // Each painting gets a new number; entries stamped with an older one are dropped at
    // endPainting.
    ++painting_;
}

const ObjectOutline& ObjectOutlineCache::outlineOf(const DesignerObject& object, double res,
                                                   outline::FontEngineInterface& trueTypeFonts,
                                                   SingleLineFontSource& singleLineFonts)
{
    const bool singleLine = object.objectKind() == ObjectKind::SingleLine;
    const singleline::FontStore* font = singleLine ? &singleLineFonts.fontFor(object.fontname) : nullptr;
    // A font the source does not keep is laid out on every call into unkept_, which the next such
    // call overwrites; that is why the result is valid only until the next call.
    if (font && !singleLineFonts.keeps(*font)) {
        ++layouts_;
        unkept_ = layOutObject(object, res, trueTypeFonts, singleLineFonts, settings_);
        return unkept_;
    }
    // A single-line object's style does not show; a TrueType object's font
    // is found by its name.
    Key key{object.text, object.fontname, res, object.kind, !singleLine && object.bold, !singleLine && object.italic,
            font};
    auto found = entries_.find(key);
    if (found == entries_.end()) {
        ++layouts_;
        // The stamp of 0 is replaced just below by the current painting.
        Entry entry{layOutObject(object, res, trueTypeFonts, singleLineFonts, settings_), 0};
        found = entries_.emplace(std::move(key), std::move(entry)).first;
    }
    found->second.painting = painting_;
    return found->second.outline;
}

void ObjectOutlineCache::endPainting()
{
    // Only entries this painting asked for survive; unkept_ is not touched.
    std::erase_if(entries_, [this](const auto& entry) { return entry.second.painting != painting_; });
}

std::size_t ObjectOutlineCache::lineCount() const
{
    std::size_t lines = 0;
    for (const auto& entry : entries_)
        lines += entry.second.outline.lines.size();
    return lines;
}

std::size_t ObjectOutlineCache::arcCount() const
{
    std::size_t arcs = 0;
    for (const auto& entry : entries_)
        arcs += entry.second.outline.arcs.size();
    return arcs;
}

void ObjectOutlineCache::clear()
{
    entries_.clear();
    // Clearing settingsKnown_ makes the next beginPainting take the settings and font generation
    // anew.
    settingsKnown_ = false;
}

} // namespace designer
