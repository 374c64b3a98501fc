#pragma once

#include "outline/FontEngineInterface.h"

#include <map>

// A font engine that serves glyphs the test defines.
class FakeFonts : public outline::FontEngineInterface {
public:
    std::map<char32_t, outline::GlyphData> glyphs;
    outline::GlyphData missing; // widths of a character the font lacks
    std::vector<outline::FontDescription> selected;
    int loads = 0;
    int outlineLoads = 0;

    void selectFont(const outline::FontDescription& font) override { selected.push_back(font); }

    bool loadGlyph(char32_t character, bool wantOutline, outline::GlyphData& glyph) override
    {
        ++loads;
        const auto it = glyphs.find(character);
        const outline::GlyphData& source = it == glyphs.end() ? missing : it->second;
        glyph.abc = source.abc;
        glyph.metrics = source.metrics;
        glyph.outline.clear();
        if (!wantOutline || source.outline.empty())
            return glyph.valid = false;
        ++outlineLoads;
        glyph.outline = source.outline;
        return glyph.valid = true;
    }
};

inline outline::PointFx fx(double x, double y) { return {outline::doubleToFixed(x), outline::doubleToFixed(y)}; }

// A box glyph: one contour of straight lines, corners (left, bottom) and
// (right, top), with the given widths.
inline outline::GlyphData boxGlyph(int left, int bottom, int right, int top, outline::AbcWidths abc)
{
    outline::GlyphData g;
    g.abc = abc;
    g.metrics.originX = left;
    g.metrics.originY = top;
    g.metrics.blackBoxX = unsigned(right - left);
    g.metrics.blackBoxY = unsigned(top - bottom);
    g.outline.beginContour(fx(left, bottom));
    g.outline.addPoint(outline::CurveType::Line, fx(right, bottom), true);
    g.outline.addPoint(outline::CurveType::Line, fx(right, top), true);
    g.outline.addPoint(outline::CurveType::Line, fx(left, top), true);
    g.valid = true;
    return g;
}
