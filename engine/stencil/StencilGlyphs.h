#pragma once

#include "outline/FontEngineInterface.h"
#include "stencil/BridgeCut.h"
#include "stencil/StencilSettings.h"

#include <unordered_map>
#include <vector>

namespace stencil {

// A character of the stencil font: its bridged outline as straight pieces
// in font units and its widths A and B+C.
struct StencilGlyph {
    std::vector<StencilSegment> segments;
    double widthA = 0;
    double widthBC = 0;
    int contours = 0;
    bool bridged = false;

    double advance() const { return widthA + widthBC; }
};

// The first code the stencil lays out; lower codes are skipped.
inline constexpr char32_t kFirstStencilCode = 32;

// The glyph's outline from the font (captured at a character height of
// 1000 pixels, curves cut into the page's number of pieces), bridged as the
// settings ask.
StencilGlyph buildStencilGlyph(outline::FontEngineInterface& fonts, const StencilSettings& settings, char32_t code);

// Whether a glyph with this many contours gets a bridge.
bool wantsBridge(const StencilSettings& settings, char32_t code, int contours);

// The stencil glyphs built so far, each built when it is first needed. The
// glyphs depend on the font and bridge settings; asking with other ones
// than those the cached glyphs were built with starts afresh.
class StencilGlyphCache {
public:
    explicit StencilGlyphCache(outline::FontEngineInterface& fonts) : fonts_(fonts) {}

    const StencilGlyph& glyph(const StencilSettings& settings, char32_t code);
    void clear() { glyphs_.clear(); }
    std::size_t size() const { return glyphs_.size(); }

private:
    outline::FontEngineInterface& fonts_;
    std::unordered_map<char32_t, StencilGlyph> glyphs_;
    StencilSettings builtWith_;
};

} // namespace stencil
