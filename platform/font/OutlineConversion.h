#pragma once

#include "engine/outline/GlyphOutline.h"

#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace platform {

// Turns a FreeType outline (26.6 pixels, y up) into the native records the
// outline walker reads: each contour from its first on-curve point, straight
// runs as line records, quadratic runs as qspline records with their implied
// on-curve points left implicit, the closing line left to the reader. Cubic
// pieces (CFF, Type 1) become quadratic pieces first, split where they turn
// in x or y so that no quadratic piece has a turning point inside it.
class OutlineConverter {
public:
    void convert(const FT_Outline& source, outline::GlyphOutline& target);

    struct Element {
        int tag;
        outline::PointFx fixed;
        outline::PointD pixels;
    };

private:
    std::vector<Element> elements_;
    std::vector<outline::PointFx> conics_;
};

// Largest deviation allowed between a cubic piece and its quadratics, in
// pixels.
inline constexpr double kCubicTolerance = 0.25;

} // namespace platform
