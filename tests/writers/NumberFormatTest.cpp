#include "writers/NumberFormat.h"

#include "TestSupport.h"

#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>

using namespace writers;

TEST(NumberFormat, DxfNumberRule)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1.5, "1.5"},
        {2, "2"},
        {0.00001, "0.00001"},
        {0.000001, "0.000001"},       // exponent form → 20 decimals, zeros stripped
        {1.25e-7, "0.000000125"},
        {1e-25, "0."},                // 20 decimals of zeros leave the point
        {std::tan(std::numbers::pi / 8), "0.414213562373095"},
        {1.0 / 3, "0.333333333333333"},
        {-2.5, "-2.5"},
        {100, "100"},
        {123456789012345, "123456789012345"},
        {1e15, "1000000000000000."},  // 16 digits: exponent form → fixed
        {-0.0, "0"},
        {1400.0 / 1000, "1.4"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
        {std::numeric_limits<double>::infinity(), "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DxfNumber(c.value), QString::fromLatin1(c.text)) << c.value;
}

TEST(NumberFormat, GeneralFormSwitchesToExponentBelowOneHundredThousandth)
{
    char buf[kNumberBufferSize];
    EXPECT_EQ(std::string(buf, formatGeneral15(0.00001, buf)), "0.00001");
    EXPECT_EQ(std::string(buf, formatGeneral15(0.0000015, buf)), "1.5E-6");
    EXPECT_EQ(std::string(buf, formatGeneral15(1e15, buf)), "1E15");
    EXPECT_EQ(std::string(buf, formatGeneral15(999999999999999, buf)), "999999999999999");
}

TEST(NumberFormat, FixedDecimalsRoundHalfToEvenAndCarryNoNegativeZero)
{
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {12.4, 0, "12"}, {2.5, 0, "2"},       {3.5, 0, "4"},       {0.125, 2, "0.12"}, {0.375, 2, "0.38"},
        {1, 3, "1.000"}, {-0.001, 2, "0.00"}, {-0.4, 0, "0"},      {-1.005, 1, "-1.0"}, {-12.56, 1, "-12.6"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FixedNumber(c.value, c.decimals), QString::fromLatin1(c.text)) << c.value << " " << c.decimals;

    EXPECT_EQ(GCodeNumberFormat{0}(12.4), "12");
    EXPECT_EQ(GCodeNumberFormat{}(12.4), "12.4");
    EXPECT_EQ(GCodeNumberFormat{2}(-3), "-3.00");
}

TEST(NumberFormat, EssiNumbersTruncateTowardZeroWithTheirSign)
{
    EXPECT_EQ(EssiNumber(0.7) + EssiNumber(-0.2), "+0+0");
    EXPECT_EQ(EssiNumber(-12.9), "-12");
    EXPECT_EQ(EssiNumber(120.99), "+120");
    EXPECT_EQ(EssiNumber(-35), "-35");
    EXPECT_EQ(EssiNumber(std::numeric_limits<double>::quiet_NaN()), "+0");
    EXPECT_TRUE(EssiNumber(1e300).startsWith("+9"));
}

TEST(NumberFormat, LineNumbersHaveAtLeastTwoDigits)
{
    EXPECT_EQ(lineNumberPrefix(0), "N00 ");
    EXPECT_EQ(lineNumberPrefix(9), "N09 ");
    EXPECT_EQ(lineNumberPrefix(10), "N10 ");
    EXPECT_EQ(lineNumberPrefix(99), "N99 ");
    EXPECT_EQ(lineNumberPrefix(100), "N100 ");
}

TEST(NumberFormat, IndependentOfTheLocale)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    EXPECT_EQ(DxfNumber(1.5), "1.5");
    EXPECT_EQ(FixedNumber(1234.5, 1), "1234.5");
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(before);
}
