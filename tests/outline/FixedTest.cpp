#include "outline/Fixed.h"

#include <gtest/gtest.h>

using namespace outline;

TEST(Fixed, DecodesFractionOver65535)
{
    EXPECT_DOUBLE_EQ(fixedToDouble(integerToFixed(3)), 3.0);
    EXPECT_DOUBLE_EQ(fixedToDouble(3 * 65536 + 32768), 3.0 + 32768.0 / 65535.0);
    // The integer part of a negative value is its floor: −0.5 is −1 + 32768/65535.
    const Fixed minusHalf = doubleToFixed(-0.5);
    EXPECT_EQ(minusHalf, -32768);
    EXPECT_EQ(fixedIntegerPart(minusHalf), -1);
    EXPECT_DOUBLE_EQ(fixedToDouble(minusHalf), -1.0 + 32768.0 / 65535.0);
    // Wider than 16 bits: no wrap at high resolutions.
    EXPECT_EQ(fixedIntegerPart(integerToFixed(40000)), 40000);
    EXPECT_EQ(fixedIntegerPart(integerToFixed(-40000)), -40000);
}

TEST(Fixed, MidpointDecodesAveragesAndEncodes)
{
    // 3 and 4 meet at 3.5, encoded as 3 + 32768/65536; decoding that gives a
    // hair more than 3.5, which a later rounding sees.
    const Fixed m = fixedMidpoint(integerToFixed(3), integerToFixed(4));
    EXPECT_EQ(m, 3 * 65536 + 32768);
    EXPECT_GT(fixedToDouble(m), 3.5);
    EXPECT_EQ(roundToInt(fixedToDouble(fixedMidpoint(integerToFixed(2), integerToFixed(3)))), 3);
}

TEST(Fixed, RoundsHalfToEvenAndTruncatesTowardZero)
{
    struct Case {
        double in;
        double rounded;
        double truncated;
    };
    const Case cases[] = {{0.5, 0, 0},   {1.5, 2, 1},    {2.5, 2, 2},     {-0.5, 0, 0},    {-1.5, -2, -1},
                          {-2.5, -2, -2}, {2.4999, 2, 2}, {-2.6, -3, -2}, {1e300, 4503599627370496.0, 4503599627370496.0}};
    for (const Case& c : cases) {
        EXPECT_EQ(double(roundToInt(c.in)), c.rounded) << c.in;
        EXPECT_EQ(double(truncToInt(c.in)), c.truncated) << c.in;
    }
    EXPECT_EQ(roundToInt(std::nan("")), 0);
}
