/*
 * Builds stencil glyphs and caches them. buildStencilGlyph walks a glyph outline through
 * OutlineOutput in stencil mode into a CaptureSink, which counts contours and stores straight
 * pieces in letter-height units. It then reads the A, B and C widths and, when wantsBridge agrees,
 * cuts a bridge strip near the glyph's horizontal middle. StencilGlyphCache keeps built glyphs by
 * code and drops them all when the settings that shape glyphs change.
 */
#include "stencil/StencilGlyphs.h"

#include "outline/GlyphWalker.h"
#include "outline/OutlineOutput.h"

#include <algorithm>

namespace stencil {

namespace {

// The character height the outline is captured at: one pixel is one
// thousandth of the letter height.
constexpr int kCaptureHeight = 1000;

class CaptureSink : public outline::OutlineSink {
public:
    explicit CaptureSink(StencilGlyph& glyph) : glyph_(glyph) {}

    // Each contour start is counted; wantsBridge uses this count to decide whether a bridge is
    // needed.
    void beginContour() override { ++glyph_.contours; }
    void segment(const outline::PointD& from, const outline::PointD& to) override
    {
        // Dividing by the capture height turns pixels into letter heights, so x = 250 becomes
        // 0.25.
        glyph_.segments.push_back({from.x / kCaptureHeight, from.y / kCaptureHeight, to.x / kCaptureHeight,
                                   to.y / kCaptureHeight});
    }

private:
    StencilGlyph& glyph_;
};

// The glyph settings differ in what shapes the glyphs.
bool sameGlyphs(const StencilSettings& a, const StencilSettings& b)
{
    // Compares only the fields that change the captured outline or the bridge cut; spacing,
    // resolutions, alignment and border leave the cached glyphs valid.
    return a.fontName == b.fontName && a.bold == b.bold && a.italic == b.italic && a.subdivision == b.subdivision
           && a.bridgeWidth == b.bridgeWidth && a.bridgeShift == b.bridgeShift && a.noBridges == b.noBridges
           && a.bridgesOnlyWhenNeeded == b.bridgesOnlyWhenNeeded && a.shiftRows == b.shiftRows;
}

} // namespace

bool wantsBridge(const StencilSettings& settings, char32_t code, int contours)
{
    // The no-bridge list overrides everything else. Otherwise a glyph with several contours always
    // gets a bridge, and a single-contour glyph gets one only when bridgesOnlyWhenNeeded is off.
    if (settings.noBridges.contains(QString::fromUcs4(&code, 1)))
        return false;
    return contours > 1 || !settings.bridgesOnlyWhenNeeded;
}

StencilGlyph buildStencilGlyph(outline::FontEngineInterface& fonts, const StencilSettings& settings, char32_t code)
{
    StencilGlyph glyph;
    CaptureSink sink(glyph);
    outline::OutputSettings output;
    // The subdivision item k is kept in 0..9 and passed on as depth k + 1.
    output.finalDepth = std::clamp(settings.subdivision, 0, 9) + 1;
    output.stencil = true;
    outline::OutlineOutput out(sink, output);
    outline::GlyphWalker walker(fonts, out);
    outline::GlyphSettings walk;
    walk.fontName = settings.fontName;
    walk.resolution = kCaptureHeight;
    walk.bold = settings.bold;
    walk.italic = settings.italic;
    walk.mode = outline::EmitMode::Stencil;
    walk.yRule = outline::YRule::Down;
    walker.CreateGlyph(QString::fromUcs4(&code, 1), walk);
    const outline::AbcWidths abc = walker.glyph().abc;
    // The A, B and C widths are read from the glyph after the walk and are scaled to letter
    // heights like the pieces.
    glyph.widthA = double(abc.a) / kCaptureHeight;
    glyph.widthBC = (double(abc.b) + double(abc.c)) / kCaptureHeight;

    // Glyphs with no pieces keep their widths but are never cut.
    if (glyph.segments.empty() || !wantsBridge(settings, code, glyph.contours))
        return glyph;
    double minX = glyph.segments.front().x1;
    double maxX = minX;
    for (const StencilSegment& s : glyph.segments) {
        minX = std::min({minX, s.x1, s.x2});
        maxX = std::max({maxX, s.x1, s.x2});
    }
    // The strip is centred on the middle of the x extent plus the shift, all in letter heights.
    // Extent 0.1..0.7, shift 50 and bridgeWidth 15 give 0.45 ± 0.015, so the cut runs from 0.435
    // to 0.465.
    const double middle = (minX + maxX) / 2;
    const double shift = bridgeShiftFor(settings, code) / 1000.0;
    const double halfWidth = settings.bridgeWidth / 1000.0;
    cutBridge(glyph.segments, middle + shift - halfWidth, middle + shift + halfWidth);
    glyph.bridged = true;
    return glyph;
}

const StencilGlyph& StencilGlyphCache::glyph(const StencilSettings& settings, char32_t code)
{
    // A change to a glyph-shaping setting empties the cache before the lookup. References returned
    // earlier survive later insertions, because unordered_map nodes do not move, but they do not
    // survive this clear.
    if (!sameGlyphs(settings, builtWith_)) {
        glyphs_.clear();
        builtWith_ = settings;
    }
    auto it = glyphs_.find(code);
    if (it == glyphs_.end())
        it = glyphs_.emplace(code, buildStencilGlyph(fonts_, settings, code)).first;
    return it->second;
}

} // namespace stencil
