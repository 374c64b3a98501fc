#pragma once

#include "outline/FontEngineInterface.h"
#include "outline/TrueTypeText.h"
#include "writers/TrueTypeOutput.h"

#include <map>

// A font whose glyphs the tests draw: every character is a shape with
// known corners, so the exact program lines can be written down.
class TestFonts : public outline::FontEngineInterface {
public:
    std::map<char32_t, outline::GlyphData> glyphs;

    void selectFont(const outline::FontDescription&) override {}

    bool loadGlyph(char32_t character, bool wantOutline, outline::GlyphData& glyph) override
    {
        const auto it = glyphs.find(character);
        if (it == glyphs.end()) {
            glyph.abc = {0, 0, 500};
            glyph.outline.clear();
            return glyph.valid = false;
        }
        glyph.abc = it->second.abc;
        glyph.metrics = it->second.metrics;
        glyph.outline.clear();
        if (!wantOutline || it->second.outline.empty())
            return glyph.valid = false;
        glyph.outline = it->second.outline;
        return glyph.valid = true;
    }
};

inline outline::PointFx fx(double x, double y) { return {outline::doubleToFixed(x), outline::doubleToFixed(y)}; }

// A closed polygon of straight lines from its first corner, advancing by
// its width plus `gap`.
inline outline::GlyphData polygonGlyph(std::initializer_list<outline::PointD> corners, int gap = 100)
{
    outline::GlyphData g;
    double left = corners.begin()->x;
    double right = left;
    for (const auto& p : corners) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
    }
    g.abc = {int(left), unsigned(right - left), gap};
    g.metrics.originX = int(left);
    auto it = corners.begin();
    g.outline.beginContour(fx(it->x, it->y));
    for (++it; it != corners.end(); ++it)
        g.outline.addPoint(outline::CurveType::Line, fx(it->x, it->y), true);
    g.valid = true;
    return g;
}

// A box from (0, 0) to (w, h), drawn counter-clockwise from its lower-left
// corner.
inline outline::GlyphData boxGlyph(double w, double h, int gap = 100)
{
    return polygonGlyph({{0, 0}, {w, 0}, {w, h}, {0, h}}, gap);
}

// A quarter-circle-like piece: from (0, 0) along the x axis to (r, 0), then
// one quadratic piece with its control point at (2r, 0) up to (2r, r), and
// straight back to the start.
inline outline::GlyphData bowGlyph(double r)
{
    outline::GlyphData g;
    g.abc = {0, unsigned(2 * r), 100};
    g.outline.beginContour(fx(0, 0));
    g.outline.addPoint(outline::CurveType::Line, fx(r, 0), false);
    g.outline.addPoint(outline::CurveType::QSpline, fx(2 * r, 0), false);
    g.outline.addPoint(outline::CurveType::QSpline, fx(2 * r, r), true);
    g.valid = true;
    return g;
}

// Page defaults for file output with the test font: left aligned, R = 1000,
// subdivision "1" so a quadratic piece is one chord or one arc.
inline writers::TrueTypeText testText(const QStringList& lines, bool arcs = false)
{
    writers::TrueTypeText text;
    text.settings.subdivision = 0;
    text.settings.arcs = arcs;
    text.lines = lines;
    return text;
}

#include <ostream>

inline void PrintTo(const QStringList& lines, std::ostream* os)
{
    *os << "\n  " << lines.join(QStringLiteral("\n  ")).toStdString();
}
