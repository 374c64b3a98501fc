#include "backplot/ViewMatrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(PixelRounding, HalvesGoAwayFromZeroLikeLround)
{
    // Around every half the neighbours a few ulps off must fall on the
    // right side; the fast rounding of the view adds, so sums that round
    // up in floating point are where it could go wrong.
    for (const double base : {0.0, 1.0, 2.0, 3.0, 7.0, 1000.0, 65535.0, 134217727.0, 268435454.0}) {
        for (const double sign : {1.0, -1.0}) {
            double v = sign * (base + 0.5);
            for (int i = 0; i < 4; ++i)
                v = std::nextafter(v, 0.0);
            for (int i = 0; i < 9; ++i, v = std::nextafter(v, sign * 1e300))
                ASSERT_EQ(clampPixel(v), int(std::lround(v))) << std::hexfloat << v;
        }
    }
    for (const double v : {0.49999999999999994, -0.49999999999999994, 1.4999999999999998, 2.4999999999999996,
                           0.0, -0.0, 1e-300, -1e-300, 0.5, -0.5, 1.5, -2.5, 268435455.5, -268435455.5})
        EXPECT_EQ(clampPixel(v), int(std::lround(v))) << std::hexfloat << v;
    // Pseudo-random values over the whole range.
    unsigned state = 12345u;
    for (int i = 0; i < 200000; ++i) {
        state = state * 1664525u + 1013904223u;
        const double v = (double(state) / 4294967296.0 - 0.5) * std::ldexp(1.0, 1 + i % 29);
        ASSERT_EQ(clampPixel(v), int(std::lround(v))) << std::hexfloat << v;
    }
}

TEST(PixelRounding, FarAndInvalidValuesStayInRange)
{
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(clampPixel(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(clampPixel(inf), 268435456);
    EXPECT_EQ(clampPixel(-inf), -268435456);
    EXPECT_EQ(clampPixel(1e20), 268435456);
    EXPECT_EQ(clampPixel(-268435456.4), -268435456);
}
