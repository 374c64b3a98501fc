#include "outline/Fixed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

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

TEST(Fixed, MidpointIntegerPartIsThatOfTheEncodedMidpoint)
{
    auto check = [](Fixed a, Fixed b) {
        ASSERT_EQ(fixedMidpointIntegerPart(a, b), fixedIntegerPart(fixedMidpoint(a, b))) << a << " " << b;
    };
    // Fractions whose sum lies at the step where the rounding reaches the
    // next whole number, with odd and even integer sums of both signs.
    for (const std::int64_t ia : {-70001, -3, -1, 0, 1, 2, 5, 70000, (1 << 28) - 1, -(1 << 28) + 1, 1 << 28})
        for (const std::int64_t ib : {-4, -1, 0, 1, 6, 12345})
            for (std::int64_t sum : {0, 1, 2, 32767, 32768, 65533, 65534, 65535, 65536, 98303, 131068, 131069, 131070})
                for (const std::int64_t fa : {std::int64_t(0), sum / 2, std::min<std::int64_t>(sum, 65535)}) {
                    const std::int64_t fb = sum - fa;
                    if (fb < 0 || fb > 65535)
                        continue;
                    check(ia * 65536 + fa, ib * 65536 + fb);
                }
    // Random values from glyph sizes to the far end of the range.
    std::uint64_t state = 7;
    auto next = [&state] {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return state >> 11;
    };
    for (int i = 0; i < 200000; ++i) {
        const int bits = 17 + int(next() % 46);
        const std::int64_t span = std::int64_t{1} << bits;
        const Fixed a = Fixed(next() % (std::uint64_t(span) * 2)) - span;
        const Fixed b = i % 3 == 0 ? a + Fixed(next() % 131072) - 65536 : Fixed(next() % (std::uint64_t(span) * 2)) - span;
        check(a, b);
    }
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
