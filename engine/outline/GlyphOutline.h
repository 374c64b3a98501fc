#pragma once

// One glyph as the font engine delivers it: its widths, its metrics and its
// native outline, contour by contour. Headers of this folder that the font
// engine implementation includes use relative includes only.

#include "Fixed.h"

#include <cstdint>
#include <vector>

namespace outline {

// ABC widths in whole pixels: A the signed left bearing, B the black-box
// width, C the signed right bearing; A + B + C is the advance.
struct AbcWidths {
    int a = 0;
    unsigned b = 0;
    int c = 0;
};

// The glyph metrics record: black-box size, the black box's upper-left corner
// relative to the character origin (x right, y up) and the cell increments.
struct GlyphMetrics {
    unsigned blackBoxX = 0;
    unsigned blackBoxY = 0;
    int originX = 0;
    int originY = 0;
    int cellIncX = 0;
    int cellIncY = 0;
};

enum class CurveType : std::uint8_t {
    // Straight lines from the pen through each point in turn.
    Line = 1,
    // Quadratic B-spline: points 0 … n−2 are control points, the last point
    // lies on the curve; between two control points an on-curve point is
    // implied at their midpoint.
    QSpline = 2,
};

struct OutlineCurve {
    CurveType type = CurveType::Line;
    std::uint32_t firstPoint = 0;
    std::uint32_t pointCount = 0;
};

struct OutlineContour {
    PointFx start;
    std::uint32_t firstCurve = 0;
    std::uint32_t curveCount = 0;
};

// The native outline: y up, origin at the character origin, in pixels of the
// requested character height. Each contour starts at its start point and is
// closed back to it by the reader.
struct GlyphOutline {
    std::vector<OutlineContour> contours;
    std::vector<OutlineCurve> curves;
    std::vector<PointFx> points;

    void clear()
    {
        contours.clear();
        curves.clear();
        points.clear();
    }
    bool empty() const { return contours.empty(); }

    // Building helpers for font engines and tests.
    void beginContour(const PointFx& start)
    {
        contours.push_back({start, static_cast<std::uint32_t>(curves.size()), 0});
    }
    // Starts a new curve record of the type (or continues the last one when
    // continueLast is set and it has the same type) and appends the point.
    void addPoint(CurveType type, const PointFx& p, bool continueLast)
    {
        OutlineContour& contour = contours.back();
        if (!continueLast || contour.curveCount == 0 || curves.back().type != type) {
            curves.push_back({type, static_cast<std::uint32_t>(points.size()), 0});
            ++contour.curveCount;
        }
        points.push_back(p);
        ++curves.back().pointCount;
    }
};

// Everything one glyph query yields.
struct GlyphData {
    AbcWidths abc;
    GlyphMetrics metrics;
    GlyphOutline outline;
    // The outline holds the character's outline (false for blanks, characters
    // the font lacks and failures).
    bool valid = false;
};

} // namespace outline
