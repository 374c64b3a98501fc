/*
 * Runs a font generation over every code from kFirstCode to kLastCode into a private FontStore,
 * either taking only the template font's widths or also tracing centre lines. step() advances
 * next_ in batches, so a window can show progress between calls, and run() loops step() to the
 * end. takeResult() moves the store out once, and only after a finished run that was not
 * cancelled.
 */
#include "singleline/FontGeneration.h"

#include <algorithm>
#include <stdexcept>

namespace singleline {

FontGeneration::FontGeneration(outline::FontEngineInterface& fonts, const FontStore& start, Kind kind,
                               const GenerationSettings& settings)
    : fonts_(fonts), kind_(kind), settings_(settings), result_(std::make_unique<FontStore>())
{
    // The whole-font run starts from empty glyphs; both runs set every width.
    if (kind == Kind::Widths)
        *result_ = start;
    // Both kinds record the template font's name as the width font.
    result_->setBuchstabenbreite(settings.font.fontName);
}

bool FontGeneration::step(int maxCodes)
{
    if (cancelled_)
        return false;
    const bool parallel = settings_.parallelLines;
    // Parallel lines use the fixed thickness 5 and four passes; otherwise there is one pass at the
    // dialog's thickness.
    const double thickness = parallel ? GenerationSettings::kParallelThickness : settings_.thickness;
    const int passes = parallel ? GenerationSettings::kParallelPasses : 1;
    // A maxCodes below 1 counts as 1, and the end is clamped past kLastCode. For example, with
    // next_ = 65500 and maxCodes 256, end is 65536 and the last 36 codes are done.
    const int end = std::min(FontStore::kLastCode + 1, next_ + std::max(maxCodes, 1));
    for (; next_ < end; ++next_) {
        CharacterWidths widths;
        if (kind_ == Kind::WholeFont) {
            FontStore::Glyph glyph;
            widths = widthsAndCentreLines(fonts_, settings_.font, next_, thickness, glyph);
            // Each further pass calls computeCentreLines on the glyph; the passes stop as soon as
            // the glyph is empty.
            for (int pass = 1; pass < passes && !glyph.empty(); ++pass)
                computeCentreLines(fonts_, settings_.font, next_, thickness, glyph);
            // An empty glyph is not assigned, so codes without lines create no page in the store.
            if (!glyph.empty())
                result_->buchstaben(next_) = std::move(glyph);
        } else {
            widths = templateWidths(fonts_, settings_.font, next_);
        }
        result_->setBuchstabenbreitea(next_, widths.a);
        result_->setBuchstabenbreitebc(next_, widths.bc);
    }
    return !finished();
}

void FontGeneration::run()
{
    while (step(4096)) {
    }
}

FontStore FontGeneration::takeResult()
{
    // After a take result_ is null, so a second take throws as well.
    if (!finished() || cancelled_ || !result_)
        throw std::logic_error("font generation: no result to take");
    FontStore out = std::move(*result_);
    result_.reset();
    return out;
}

} // namespace singleline
