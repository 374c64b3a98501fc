#include "writers/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace writers {

namespace {

bool onlyZeroDigits(const char* text, int length)
{
    for (int i = 0; i < length; ++i) {
        if (text[i] >= '1' && text[i] <= '9')
            return false;
    }
    return true;
}

// A "-" before a text of zeros only ("-0", "-0.00") goes.
int dropSignOfZero(char* buf, int length)
{
    if (length > 1 && buf[0] == '-' && onlyZeroDigits(buf + 1, length - 1)) {
        std::memmove(buf, buf + 1, std::size_t(length - 1));
        return length - 1;
    }
    return length;
}

int copyText(const char* text, char* buf)
{
    const int length = int(std::strlen(text));
    std::memcpy(buf, text, std::size_t(length));
    return length;
}

constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                              1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// round(a × 10^k) with ties to even, for a ≥ 0 and 10^k exact (k ≤ 22),
// as long as the result stays below 2^53. The product's rounding error is
// recovered exactly (fma), so the decision at .5 is the one of the exact
// decimal value.
bool scaledRound(double a, int k, std::uint64_t& n)
{
    const double p = kPow10[k];
    const double m = a * p;
    if (!(m < 9007199254740992.0))
        return false;
    const double r = std::fma(a, p, -m);
    const double whole = std::floor(m);
    const double frac = (m - whole) + r;
    n = std::uint64_t(whole);
    if (frac > 0.5 || (frac == 0.5 && (n & 1)))
        ++n;
    return true;
}

// The decimal digits of n, most significant first; returns their count.
int integerDigits(std::uint64_t n, char* out)
{
    char tmp[24];
    int count = 0;
    do {
        tmp[count++] = char('0' + n % 10);
        n /= 10;
    } while (n != 0);
    for (int i = 0; i < count; ++i)
        out[i] = tmp[count - 1 - i];
    return count;
}

// The 15 significant digits of a (1e-5 ≤ a < 1e15) and the decimal exponent
// of the first; false where the value is too close to the range's ends.
bool significant15(double a, char (&digits)[15], int& exponent)
{
    int e = 14;
    while (e > -8 && a < (e >= 0 ? kPow10[e] : 1.0 / kPow10[-e]))
        --e;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int k = 14 - e;
        if (k < 0 || k > 22)
            return false;
        if (a * kPow10[k] < 1e14) {
            --e; // the power of ten the search compared with was not exact
            continue;
        }
        std::uint64_t n = 0;
        if (!scaledRound(a, k, n))
            return false;
        if (n >= 1000000000000000ULL) {
            // Rounded up to the next power of ten.
            if (n != 1000000000000000ULL)
                return false;
            n = 100000000000000ULL;
            ++e;
        }
        integerDigits(n, digits);
        exponent = e;
        return true;
    }
    return false;
}

int fixedDigits(double value, int decimals, char* buf)
{
    const auto result = std::to_chars(buf, buf + kNumberBufferSize, value, std::chars_format::fixed, decimals);
    return int(result.ptr - buf);
}

} // namespace

int formatGeneral15(double value, char* buf)
{
    if (std::isnan(value))
        return copyText("NAN", buf);
    if (std::isinf(value))
        return copyText(value > 0 ? "INF" : "-INF", buf);
    if (value == 0)
        return copyText("0", buf);

    const bool negative = value < 0;
    char digits[15];
    int count = 15;
    int exponent = 0;
    if (!significant15(std::fabs(value), digits, exponent)) {
        // d.ddddddddddddddde±x: the value rounded to 15 significant digits.
        char sci[40];
        const auto result = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific, 14);
        const char* p = sci + (negative ? 1 : 0);
        count = 0;
        for (; p < result.ptr && *p != 'e'; ++p) {
            if (*p != '.')
                digits[count++] = *p;
        }
        std::from_chars(p + 1 + (p[1] == '+'), result.ptr, exponent);
    }
    while (count > 1 && digits[count - 1] == '0')
        --count;

    char* out = buf;
    if (negative)
        *out++ = '-';
    if (exponent < -5 || exponent >= 15) {
        *out++ = digits[0];
        if (count > 1) {
            *out++ = '.';
            std::memcpy(out, digits + 1, std::size_t(count - 1));
            out += count - 1;
        }
        *out++ = 'E';
        out = std::to_chars(out, buf + kNumberBufferSize, exponent).ptr;
        return int(out - buf);
    }
    if (exponent < 0) {
        *out++ = '0';
        *out++ = '.';
        for (int i = 0; i < -exponent - 1; ++i)
            *out++ = '0';
        std::memcpy(out, digits, std::size_t(count));
        out += count;
        return int(out - buf);
    }
    for (int i = 0; i <= exponent; ++i)
        *out++ = i < count ? digits[i] : '0';
    if (count > exponent + 1) {
        *out++ = '.';
        std::memcpy(out, digits + exponent + 1, std::size_t(count - exponent - 1));
        out += count - exponent - 1;
    }
    return int(out - buf);
}

int formatDxfNumber(double value, char* buf)
{
    // Not a number, or beyond every range: the rule's "NAN" case.
    if (!std::isfinite(value))
        return copyText("0", buf);
    int length = formatGeneral15(value, buf);
    if (std::memchr(buf, 'E', std::size_t(length)))
        length = fixedDigits(value, 20, buf);
    if (std::memchr(buf, '.', std::size_t(length))) {
        while (length >= 2 && buf[length - 1] == '0')
            --length;
    }
    return dropSignOfZero(buf, length);
}

QString DxfNumber(double value)
{
    char buf[kNumberBufferSize];
    return QString::fromLatin1(buf, formatDxfNumber(value, buf));
}

void appendDxfNumber(QByteArray& out, double value)
{
    char buf[kNumberBufferSize];
    out.append(buf, formatDxfNumber(value, buf));
}

int formatFixed(double value, int decimals, char* buf)
{
    if (!std::isfinite(value))
        return copyText("0", buf);
    decimals = decimals < 0 ? 0 : (decimals > 20 ? 20 : decimals);
    std::uint64_t n = 0;
    if (!scaledRound(std::fabs(value), decimals, n))
        return dropSignOfZero(buf, fixedDigits(value, decimals, buf));
    char digits[24];
    int count = integerDigits(n, digits);
    char* out = buf;
    if (value < 0 && n != 0)
        *out++ = '-';
    // At least one digit before the point.
    const int leading = count > decimals ? count - decimals : 0;
    if (leading == 0)
        *out++ = '0';
    std::memcpy(out, digits, std::size_t(leading));
    out += leading;
    if (decimals > 0) {
        *out++ = '.';
        for (int i = count; i < decimals; ++i)
            *out++ = '0';
        const int rest = count - leading;
        std::memcpy(out, digits + leading, std::size_t(rest));
        out += rest;
    }
    return int(out - buf);
}

QString FixedNumber(double value, int decimals)
{
    char buf[kNumberBufferSize];
    return QString::fromLatin1(buf, formatFixed(value, decimals, buf));
}

QString GCodeNumberFormat::operator()(double value) const
{
    char buf[kNumberBufferSize];
    const int length = decimals ? formatFixed(value, *decimals, buf) : formatDxfNumber(value, buf);
    return QString::fromLatin1(buf, length);
}

std::int64_t essiInteger(double value)
{
    constexpr double limit = 9.2e18; // inside the 64-bit range
    if (!(value == value))
        return 0;
    const double t = std::trunc(value);
    if (t >= limit)
        return std::int64_t(limit);
    if (t <= -limit)
        return -std::int64_t(limit);
    return std::int64_t(t);
}

QString EssiNumber(double value)
{
    const std::int64_t t = essiInteger(value);
    return t >= 0 ? QLatin1Char('+') + QString::number(t) : QString::number(t);
}

QString lineNumberPrefix(std::int64_t counter)
{
    QString prefix = QString::number(counter);
    if (prefix.size() < 2)
        prefix.prepend(QLatin1Char('0'));
    return QLatin1Char('N') + prefix + QLatin1Char(' ');
}

} // namespace writers
