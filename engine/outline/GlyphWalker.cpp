/*
 * Lays out a line character by character. Each character's widths and outline come from the font
 * engine or a per-line cache, and the advance grows by spacing plus the ABC widths. Unless only
 * measuring, the outline is walked at the running advance. The walk turns each curve record into
 * line and quadratic pieces, transforms the integer parts of the points by the y rule and sends
 * them by the emit mode. ResetPieceMarks is called before every piece, so each piece counts once
 * per scanline in the fill store.
 */
#include "outline/GlyphWalker.h"

#include <algorithm>
#include <new>
#include <vector>

namespace outline {

namespace {

// Advances add up without wrapping, however long the line and wide the
// spacing.
std::int64_t saturatedAdd(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? INT64_MAX : INT64_MIN;
    return sum;
}

std::int64_t spacingAdvance(std::int64_t spacing, int resolution)
{
    std::int64_t product = 0;
    // Spacing is a percent of the resolution: 50 at R = 100 adds 50 pixels; on overflow the result
    // takes the product's sign.
    if (__builtin_mul_overflow(spacing, std::int64_t{resolution}, &product))
        return (spacing > 0) == (resolution > 0) ? INT64_MAX / 100 : INT64_MIN / 100;
    return product / 100;
}

// Enough for the distinct characters of any real line; a line of more keeps
// loading the rest from the font rather than hold their outlines.
constexpr std::size_t kMaxLineGlyphs = 512;

} // namespace

FontDescription fontDescription(const GlyphSettings& settings)
{
    return {-settings.resolution, settings.bold ? 700 : 400, settings.italic, settings.fontName};
}

GlyphWalker::GlyphWalker(FontEngineInterface& fonts, OutlineOutput& output) : fonts_(fonts), output_(output) {}

std::int64_t GlyphWalker::CreateGlyph(const QString& text, const GlyphSettings& settings)
{
    settings_ = settings;
    OutputState& state = output_.state;
    OutlineSink& sink = output_.sink();
    std::vector<char32_t> characters;
    characters.reserve(std::size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            characters.push_back(QChar::surrogateToUcs4(c, text[i + 1]));
            ++i;
        } else {
            characters.push_back(c.unicode());
        }
    }
    // Reversing after surrogate pairing keeps each pair's two halves together.
    if (settings.rightToLeft)
        std::reverse(characters.begin(), characters.end());

    fonts_.selectFont(fontDescription(settings));
    // current_ moves off the cache before the cache is cleared, so it never points into a freed
    // entry.
    current_ = &glyph_;
    lineGlyphs_.clear();
    std::int64_t xx = 0;
    glyph_.valid = false;
    for (char32_t c : characters) {
        if (!state.measureonly)
            sink.beginCharacter();
        loadRepeatable(c, !state.measureonly);
        // Spacing and the left bearing A are added before the walk, B + C after it, so each
        // character advances by spacing + A + B + C.
        xx = saturatedAdd(xx, saturatedAdd(spacingAdvance(settings.charSpacing, settings.resolution), current_->abc.a));
        if (!state.measureonly) {
            state.tracelines = settings.fill;
            // The fill store is cleared per character, so each glyph's fill lines come from its
            // own crossings only.
            if (settings.fill)
                output_.fillLines().clear();
            WalkOutline(xx, 0);
            if (settings.fill) {
                state.tracelines = false;
                output_.emitFillLines();
                sink.endFillLines();
            }
        }
        xx = saturatedAdd(xx, std::int64_t{current_->abc.b} + current_->abc.c);
    }
    // The cache only holds the current line; current_ is set back to glyph_ before the cache is
    // emptied.
    current_ = &glyph_;
    glyph_.valid = false;
    glyph_.outline.clear();
    lineGlyphs_.clear();
    return xx;
}

void GlyphWalker::loadRepeatable(char32_t character, bool wantOutline)
{
    const auto it = lineGlyphs_.find(character);
    // An entry is reused only when it was loaded with the same wantOutline; otherwise the
    // character is loaded again and its entry replaced.
    if (it != lineGlyphs_.end() && it->second.wantOutline == wantOutline) {
        current_ = &it->second.data;
        return;
    }
    LoadGlyph(character, wantOutline);
    // A failed load is not cached, and once kMaxLineGlyphs distinct characters are held, new ones
    // are not added, though existing entries may still be replaced.
    if (loadFailed_ || (it == lineGlyphs_.end() && lineGlyphs_.size() >= kMaxLineGlyphs))
        return;
    try {
        // Running out of memory here only leaves the character uncached; current_ still points at
        // glyph_ from LoadGlyph.
        lineGlyphs_.insert_or_assign(character, CachedGlyph{glyph_, wantOutline});
    } catch (const std::bad_alloc&) {
    }
}

bool GlyphWalker::LoadGlyph(char32_t character, bool wantOutline)
{
    current_ = &glyph_;
    glyph_.valid = false;
    glyph_.abc = {};
    glyph_.outline.clear();
    loadFailed_ = false;
    try {
        // An outline with no contours counts as no outline.
        glyph_.valid = fonts_.loadGlyph(character, wantOutline, glyph_) && !glyph_.outline.empty();
    } catch (const std::bad_alloc&) {
        // The character advances but draws nothing.
        loadFailed_ = true;
        glyph_.valid = false;
        glyph_.outline.clear();
    }
    return glyph_.valid;
}

GlyphWalker::Point GlyphWalker::transform(const PointFx& p, std::int64_t ox, std::int64_t oy) const
{
    // Only the integer parts of the outline's points are used.
    const std::int64_t vx = fixedIntegerPart(p.x);
    const std::int64_t vy = fixedIntegerPart(p.y);
    // ix saturates, while rx is the same sum taken in doubles.
    const std::int64_t dx = vx - current_->metrics.originX;
    Point out{saturatedAdd(ox, dx), 0, double(ox) + double(dx), 0};
    switch (settings_.yRule) {
    case YRule::Up:
        out.iy = oy + vy;
        break;
    case YRule::Preview:
        // With oy = 0, a point 70 pixels above the baseline gets iy = 30.
        out.iy = oy + 100 - vy;
        break;
    case YRule::Down:
        out.iy = oy - vy;
        break;
    }
    out.ry = double(out.iy);
    return out;
}

void GlyphWalker::emitLine(const Point& from, const Point& to)
{
    OutputState& state = output_.state;
    // The end point goes into the shared output state before the segment is emitted.
    state.lastx = to.ix;
    state.lasty = to.iy;
    state.lastfx = to.rx;
    state.lastfy = to.ry;
    switch (settings_.mode) {
    case EmitMode::File:
        output_.OutSegment(from.rx + state.offsetx, from.ry + state.offsety, to.rx + state.offsetx,
                           to.ry + state.offsety);
        break;
    case EmitMode::Stencil:
        output_.sink().segment({from.rx + state.offsetx, from.ry + state.offsety},
                               {to.rx + state.offsetx, to.ry + state.offsety});
        break;
    case EmitMode::Screen:
        // The screen uses the integer coordinates, with the offset added and the result rounded
        // half to even.
        output_.DrawSegment(roundToInt(double(from.ix) + state.offsetx), roundToInt(double(from.iy) + state.offsety),
                            roundToInt(double(to.ix) + state.offsetx), roundToInt(double(to.iy) + state.offsety));
        break;
    }
}

void GlyphWalker::emitQuadratic(const Point& a, const Point& b, const Point& c)
{
    if (settings_.mode == EmitMode::File) {
        output_.OutQSpline({a.rx, a.ry}, {b.rx, b.ry}, {c.rx, c.ry});
        return;
    }
    output_.DrawQSpline({integerToFixed(a.ix), integerToFixed(a.iy)}, {integerToFixed(b.ix), integerToFixed(b.iy)},
                        {integerToFixed(c.ix), integerToFixed(c.iy)});
}

void GlyphWalker::WalkOutline(std::int64_t ox, std::int64_t oy)
{
    if (!current_->valid)
        return;
    const GlyphOutline& outline = current_->outline;
    OutlineSink& sink = output_.sink();
    for (const OutlineContour& contour : outline.contours) {
        sink.beginContour();
        const Point start = transform(contour.start, ox, oy);
        PointFx pen = contour.start;
        // curveEnd is clipped to the stored curves, so a contour record that reaches past them is
        // cut short.
        const std::uint32_t curveEnd = std::min<std::uint32_t>(contour.firstCurve + contour.curveCount,
                                                               std::uint32_t(outline.curves.size()));
        for (std::uint32_t ci = contour.firstCurve; ci < curveEnd; ++ci) {
            const OutlineCurve& curve = outline.curves[ci];
            // A curve whose points run past the point vector ends this contour's curves; the
            // closing line still follows.
            if (curve.firstPoint > outline.points.size()
                || curve.pointCount > outline.points.size() - curve.firstPoint)
                break;
            const PointFx* p = outline.points.data() + curve.firstPoint;
            const std::uint32_t n = curve.pointCount;
            if (curve.type == CurveType::Line) {
                for (std::uint32_t i = 0; i < n; ++i) {
                    // Each line is its own piece, so the crossings of the previous piece are
                    // unmarked first.
                    output_.ResetPieceMarks();
                    emitLine(transform(pen, ox, oy), transform(p[i], ox, oy));
                    pen = p[i];
                }
            } else {
                // With n points there are n − 1 pieces: for points A, B, C the pieces are (pen, A,
                // mid(A,B)) and (mid(A,B), B, C).
                for (std::uint32_t i = 0; i + 1 < n; ++i) {
                    // Only the integer part of an implied point is used.
                    const PointFx c = i + 2 == n ? p[i + 1]
                                                 : PointFx{fixedMidpointIntegerPart(p[i].x, p[i + 1].x) * 65536,
                                                           fixedMidpointIntegerPart(p[i].y, p[i + 1].y) * 65536};
                    output_.ResetPieceMarks();
                    emitQuadratic(transform(pen, ox, oy), transform(p[i], ox, oy), transform(c, ox, oy));
                    pen = c;
                }
            }
        }
        output_.ResetPieceMarks();
        // The closing line back to the contour start is always emitted, even when the pen is
        // already there.
        emitLine(transform(pen, ox, oy), start);
        sink.endContour();
    }
}

} // namespace outline
