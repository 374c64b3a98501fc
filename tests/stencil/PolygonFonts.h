#pragma once

// A font of polygon glyphs for the stencil tests: each character is a list
// of closed straight contours in pixels of the requested height (y up).

#include "outline/FontEngineInterface.h"
#include "stencil/BridgeCut.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

using Contour = std::vector<std::pair<double, double>>;

class PolygonFonts : public outline::FontEngineInterface {
public:
    // Contours in thousandths of the height, widths likewise.
    struct Shape {
        std::vector<Contour> contours;
        int a = 0;
        int bc = 1000;
    };
    std::map<char32_t, Shape> shapes;
    int height = 1000;
    int loads = 0;

    void selectFont(const outline::FontDescription& font) override { height = -font.height; }

    bool loadGlyph(char32_t character, bool wantOutline, outline::GlyphData& glyph) override
    {
        ++loads;
        glyph.outline.clear();
        const auto it = shapes.find(character);
        const double k = height / 1000.0;
        glyph.abc = {0, 0, int(std::lround(500 * k))};
        if (it == shapes.end())
            return glyph.valid = false;
        glyph.abc = {int(std::lround(it->second.a * k)), unsigned(std::lround(it->second.bc * k)), 0};
        glyph.metrics = {};
        if (!wantOutline || it->second.contours.empty())
            return glyph.valid = false;
        for (const Contour& c : it->second.contours) {
            glyph.outline.beginContour(fx(c[0].first * k, c[0].second * k));
            for (std::size_t i = 1; i < c.size(); ++i)
                glyph.outline.addPoint(outline::CurveType::Line, fx(c[i].first * k, c[i].second * k), true);
        }
        return glyph.valid = true;
    }

    static outline::PointFx fx(double x, double y) { return {outline::doubleToFixed(x), outline::doubleToFixed(y)}; }
};

// A rectangle drawn clockwise (y up), as TrueType draws outer contours, or
// counter-clockwise, as it draws counters.
inline Contour rectangle(double left, double bottom, double right, double top, bool clockwise = true)
{
    if (clockwise)
        return {{left, bottom}, {left, top}, {right, top}, {right, bottom}};
    return {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
}

// The closed loops the pieces form, or an empty list when some piece end
// does not lead on (a loop left open).
inline std::vector<std::vector<stencil::StencilSegment>> closedLoops(std::vector<stencil::StencilSegment> pieces)
{
    std::vector<std::vector<stencil::StencilSegment>> loops;
    while (!pieces.empty()) {
        std::vector<stencil::StencilSegment> loop{pieces.front()};
        pieces.erase(pieces.begin());
        while (!(std::abs(loop.back().x2 - loop.front().x1) < 1e-9 && std::abs(loop.back().y2 - loop.front().y1) < 1e-9)) {
            auto next = std::find_if(pieces.begin(), pieces.end(), [&](const stencil::StencilSegment& s) {
                return std::abs(s.x1 - loop.back().x2) < 1e-9 && std::abs(s.y1 - loop.back().y2) < 1e-9;
            });
            if (next == pieces.end())
                return {};
            loop.push_back(*next);
            pieces.erase(next);
        }
        loops.push_back(loop);
    }
    return loops;
}

// The pieces of contours given y up, as the stencil glyph holds them (y down).
inline std::vector<stencil::StencilSegment> segmentsOf(const std::vector<Contour>& contours)
{
    std::vector<stencil::StencilSegment> out;
    for (const Contour& c : contours) {
        for (std::size_t i = 0; i < c.size(); ++i) {
            const auto& a = c[i];
            const auto& b = c[(i + 1) % c.size()];
            out.push_back({a.first, -a.second, b.first, -b.second});
        }
    }
    return out;
}

// Every point is left as often as it is reached: the pieces form closed
// loops, whichever way they are walked.
inline bool balanced(const std::vector<stencil::StencilSegment>& pieces)
{
    std::map<std::pair<double, double>, int> degree;
    for (const stencil::StencilSegment& s : pieces) {
        ++degree[{s.x1, s.y1}];
        --degree[{s.x2, s.y2}];
    }
    return std::all_of(degree.begin(), degree.end(), [](const auto& d) { return d.second == 0; });
}
