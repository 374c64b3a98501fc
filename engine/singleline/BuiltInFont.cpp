/*
 * Fills a FontStore from the built-in table rows. Each row gives a point count, an advance and
 * coordinate pairs, in which (−1, −1) lifts the pen. Consecutive pen-down points become straight
 * segments, scaled by 1/30 and flipped in y.
 */
#include "singleline/BuiltInFont.h"

#include "singleline/HersheySimplex.h"

namespace singleline {

void CreateMLFFromBuildInFont(FontStore& store)
{
    constexpr double kUnit = 30.0;
    store.clearGlyphs();
    for (int code = kHersheyFirstCode; code <= kHersheyLastCode; ++code) {
        const std::int32_t* row = hersheyRow(code);
        const int n = row[0];
        FontStore::Glyph& glyph = store.buchstaben(code);
        // The first point after a lift only moves the pen: points (0,0), (−1,−1), (3,3), (6,0)
        // give a single segment.
        bool penDown = false;
        double px = 0;
        double py = 0;
        for (int i = 0; i < n; ++i) {
            const int x = row[2 + 2 * i];
            const int y = row[3 + 2 * i];
            if (x == -1 && y == -1) {
                penDown = false;
                continue;
            }
            // A table x of 15 becomes 0.5, and a table y of −30 becomes 1.0.
            const double fx = x / kUnit;
            const double fy = -y / kUnit + 0.0; // no negative zero on the baseline
            if (penDown)
                glyph.push_back(lineSeg(px, py, fx, fy));
            px = fx;
            py = fy;
            penDown = true;
        }
        store.setBuchstabenbreitea(code, 0);
        store.setBuchstabenbreitebc(code, row[1] / kUnit);
    }
}

} // namespace singleline
