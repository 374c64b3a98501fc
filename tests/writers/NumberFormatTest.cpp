/*
 * Pins the writers' number texts: DxfNumber's 15-digit general form with its fixed fallback, and
 * formatGeneral15 and formatFixed writing into a caller buffer of kNumberBufferSize. It also
 * covers FixedNumber and GCodeNumberFormat with half-to-even rounding, EssiNumber's signed
 * truncation, and lineNumberPrefix. The last test checks the fast digit paths against references
 * built on std::to_chars, over edge values, random magnitudes and near-ties.
 */
#include "writers/NumberFormat.h"

#include "TestSupport.h"

#include <QLocale>
#include <charconv>
#include <random>
#include <string>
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
    // Wherever the general form would use an exponent (below 1e-5, or 16 integer digits), fixed
    // notation with 20 decimals and trailing zeros removed is written instead; 1e-25 leaves "0."
    // and 1e15 keeps its point. Cutting to 15 significant digits hides 1400/1000's binary error,
    // and -0, NaN and infinity write "0".
    for (const auto& c : cases)
        EXPECT_EQ(DxfNumber(c.value), QString::fromLatin1(c.text)) << c.value;
}

TEST(NumberFormat, GeneralFormSwitchesToExponentBelowOneHundredThousandth)
{
    char buf[kNumberBufferSize];
    // The exponent form uses "E" with no "+" and no padding. 1e-5 stays fixed but 1.5e-6 does not,
    // and fifteen nines stay fixed while 1e15 switches.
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
    // Exact binary ties (2.5, 3.5, 0.125, 0.375) go to the even digit. Results that round to zero
    // lose their minus sign, whereas -1.0 keeps it.
    for (const auto& c : cases)
        EXPECT_EQ(FixedNumber(c.value, c.decimals), QString::fromLatin1(c.text)) << c.value << " " << c.decimals;

    // The brace argument is the decimal count. Without it, 12.4 is written as is; with 2, the
    // integer -3 gets padded decimals.
    EXPECT_EQ(GCodeNumberFormat{0}(12.4), "12");
    EXPECT_EQ(GCodeNumberFormat{}(12.4), "12.4");
    EXPECT_EQ(GCodeNumberFormat{2}(-3), "-3.00");
}

TEST(NumberFormat, EssiNumbersTruncateTowardZeroWithTheirSign)
{
    // A NaN gives "+0". A value as large as 1e300 still yields a positive number, of which only
    // the leading "+9" is pinned.
    EXPECT_EQ(EssiNumber(0.7) + EssiNumber(-0.2), "+0+0");
    EXPECT_EQ(EssiNumber(-12.9), "-12");
    EXPECT_EQ(EssiNumber(120.99), "+120");
    EXPECT_EQ(EssiNumber(-35), "-35");
    EXPECT_EQ(EssiNumber(std::numeric_limits<double>::quiet_NaN()), "+0");
    EXPECT_TRUE(EssiNumber(1e300).startsWith("+9"));
}

TEST(NumberFormat, LineNumbersHaveAtLeastTwoDigits)
{
    // Numbers are padded to two digits and followed by a space, and use three digits from 100 on.
    EXPECT_EQ(lineNumberPrefix(0), "N00 ");
    EXPECT_EQ(lineNumberPrefix(9), "N09 ");
    EXPECT_EQ(lineNumberPrefix(10), "N10 ");
    EXPECT_EQ(lineNumberPrefix(99), "N99 ");
    EXPECT_EQ(lineNumberPrefix(100), "N100 ");
}

TEST(NumberFormat, IndependentOfTheLocale)
{
    const QLocale before;
    // German writes a decimal comma in both Qt and the C library, yet the output must keep the
    // point. Both defaults are reset afterwards so later tests see C and the former Qt locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    EXPECT_EQ(DxfNumber(1.5), "1.5");
    EXPECT_EQ(FixedNumber(1234.5, 1), "1234.5");
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(before);
}

namespace {

// The general form written from the standard library's correctly rounded
// 15-digit scientific form: the reference for the fast digit path.
std::string referenceGeneral15(double value)
{
    // Zero, and -0.0 since it compares equal, returns "0" before the sign is read, so no "-0"
    // appears.
    if (value == 0)
        return "0";
    char sci[40];
    // A precision of 14 after the point gives 15 significant digits, correctly rounded by
    // to_chars; 1/3 becomes "3.33333333333333e-01".
    const auto result = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific, 14);
    const char* p = sci;
    std::string sign;
    if (*p == '-') {
        sign = "-";
        ++p;
    }
    std::string digits;
    for (; p < result.ptr && *p != 'e'; ++p) {
        if (*p != '.')
            digits += *p;
    }
    const int exponent = std::stoi(std::string(p + 1, static_cast<const char*>(result.ptr)));
    // Trailing zeros go but one digit stays, so 1e14 leaves digits "1".
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const int count = int(digits.size());
    // These are the same thresholds as formatGeneral15: 1.5e-6 has exponent -6 and becomes
    // "1.5E-6".
    if (exponent < -5 || exponent >= 15)
        return sign + digits.substr(0, 1) + (count > 1 ? "." + digits.substr(1) : "") + "E"
               + std::to_string(exponent);
    if (exponent < 0)
        return sign + "0." + std::string(std::size_t(-exponent - 1), '0') + digits;
    // The integer part is the first exponent + 1 digits, zero-padded when digits run out, and the
    // rest follows the point. 123.45 splits into "123" and ".45", and 1e14 becomes "1" with 14
    // zeros and no point.
    std::string whole = digits.substr(0, std::size_t(std::min(count, exponent + 1)));
    whole += std::string(std::size_t(std::max(0, exponent + 1 - count)), '0');
    return sign + whole + (count > exponent + 1 ? "." + digits.substr(std::size_t(exponent + 1)) : "");
}

std::string referenceFixed(double value, int decimals)
{
    char buf[400];
    // 400 characters hold the longest fixed double, over 300 integer digits, plus the few decimals
    // used here.
    const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    std::string text(buf, result.ptr);
    // A minus sign before nothing but zeros is dropped, to match FixedNumber.
    if (text[0] == '-' && text.find_first_of("123456789") == std::string::npos)
        text.erase(0, 1);
    return text;
}

} // namespace

TEST(NumberFormat, FastDigitsEqualTheCorrectlyRoundedOnes)
{
    // The fixed seed gives the same values on every run.
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_int_distribution<int> power(-12, 18);
    std::uniform_int_distribution<std::uint64_t> bits;
    char buf[kNumberBufferSize];
    std::vector<double> values{0.5, 1.5, 2.5, 0.125, 1e-5, 9.99999999999999e-6, 1e15, 999999999999999.5,
                               99999999999999.95, 0.1, 0.3, 1.0 / 3, 123456.789012345678, 1e14, 1e-4};
    // Factors in (-1, 1) times 10^-12 to 10^18 cross both exponent thresholds of the general form.
    for (int i = 0; i < 200000; ++i)
        values.push_back(unit(random) * std::pow(10.0, power(random)));
    for (int i = 0; i < 20000; ++i) {
        // Numbers a few units in the last place from a decimal tie.
        const double tie = (double(bits(random) % 1000000000000000ULL) + 0.5) / 1e3;
        values.push_back(std::nextafter(tie, 0.0));
        values.push_back(tie);
        values.push_back(std::nextafter(tie, 1e300));
    }
    for (double v : values) {
        // ASSERT stops at the first mismatch and prints that value.
        ASSERT_EQ(std::string(buf, formatGeneral15(v, buf)), referenceGeneral15(v)) << v;
        for (int decimals : {0, 2, 4})
            ASSERT_EQ(std::string(buf, formatFixed(v, decimals, buf)), referenceFixed(v, decimals)) << v;
    }
}
