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

// The nearest doubles to 10^-8 … 10^15: where the decimal exponent of a
// value changes (the negative ones only nearly; the callers check).
constexpr int kLowestExponent = -8;
constexpr double kExponentSteps[] = {1e-8, 1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0,  1e1,  1e2,  1e3,
                                     1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// a × b = product + error exactly (Dekker), without relying on a fused
// multiply-add instruction.
double productError(double a, double b, double product)
{
    constexpr double split = 134217729.0; // 2^27 + 1
    const double ca = split * a;
    const double ah = ca - (ca - a);
    const double al = a - ah;
    const double cb = split * b;
    const double bh = cb - (cb - b);
    const double bl = b - bh;
    return ((ah * bh - product) + ah * bl + al * bh) + al * bl;
}

// round(a × 10^k) with ties to even, for a ≥ 0 and 10^k exact (k ≤ 22),
// as long as the result stays below 2^53. The product's rounding error is
// recovered exactly, so the decision at .5 is the one of the exact decimal
// value.
bool scaledRound(double a, int k, std::uint64_t& n)
{
    const double p = kPow10[k];
    const double m = a * p;
    if (!(m < 9007199254740992.0))
        return false;
    // Non-negative and below 2^53: truncation is the floor.
    n = std::uint64_t(m);
    const double whole = double(n);
    double frac = m - whole;
    // The product is off by at most half a unit in its last place; only a
    // fraction that close to one half needs the exact error.
    if (std::fabs(frac - 0.5) <= m * 0x1p-52)
        frac += productError(a, p, m);
    if (frac > 0.5 || (frac == 0.5 && (n & 1)))
        ++n;
    return true;
}

constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                          "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                          "8081828384858687888990919293949596979899";

// The decimal digits of n, most significant first; returns their count.
int integerDigits(std::uint64_t n, char* out)
{
    char tmp[24];
    char* p = tmp + sizeof tmp;
    while (n >= 100) {
        const unsigned pair = unsigned(n % 100);
        n /= 100;
        p -= 2;
        std::memcpy(p, kPairs + 2 * pair, 2);
    }
    if (n >= 10) {
        p -= 2;
        std::memcpy(p, kPairs + 2 * n, 2);
    } else {
        *--p = char('0' + n);
    }
    const int count = int(tmp + sizeof tmp - p);
    std::memcpy(out, p, std::size_t(count));
    return count;
}

// Exactly 15 digits of 10^14 ≤ n < 10^15.
void fifteenDigits(std::uint64_t n, char* out)
{
    const auto pair = [](char* at, std::uint32_t v) { std::memcpy(at, kPairs + 2 * v, 2); };
    const std::uint32_t high = std::uint32_t(n / 100000000); // 7 digits
    const std::uint32_t low = std::uint32_t(n % 100000000);  // 8 digits
    out[0] = char('0' + high / 1000000);
    pair(out + 1, high / 10000 % 100);
    pair(out + 3, high / 100 % 100);
    pair(out + 5, high % 100);
    pair(out + 7, low / 1000000);
    pair(out + 9, low / 10000 % 100);
    pair(out + 11, low / 100 % 100);
    pair(out + 13, low % 100);
}

// The 15 significant digits of a (10^-8 ≤ a < 10^15) and the decimal
// exponent of the first; false outside that range.
bool significant15(double a, char (&digits)[15], int& exponent)
{
    if (!(a >= kExponentSteps[0] && a < kExponentSteps[std::size(kExponentSteps) - 1]))
        return false;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &a, sizeof bits);
    const int binary = int((bits >> 52) & 0x7FF) - 1023;
    // floor(binary × log10 2): the exponent or one below it.
    int e = (binary * 78913) >> 18;
    if (e + 1 - kLowestExponent < int(std::size(kExponentSteps)) && a >= kExponentSteps[e + 1 - kLowestExponent])
        ++e;
    if (e < -8 || e > 14)
        return false;
    if (a * kPow10[14 - e] < 1e14)
        --e; // the step compared with was not exact
    const int k = 14 - e;
    if (k > 22)
        return false;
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
    fifteenDigits(n, digits);
    exponent = e;
    return true;
}

int fixedDigits(double value, int decimals, char* buf)
{
    const auto result = std::to_chars(buf, buf + kNumberBufferSize, value, std::chars_format::fixed, decimals);
    return int(result.ptr - buf);
}

} // namespace

int formatGeneral(double value, char* buf, bool& scientific);

int formatGeneral15(double value, char* buf)
{
    bool scientific = false;
    return formatGeneral(value, buf, scientific);
}

// The general form; scientific tells that it has an exponent (or is not a
// finite number).
int formatGeneral(double value, char* buf, bool& scientific)
{
    scientific = true;
    if (std::isnan(value))
        return copyText("NAN", buf);
    if (std::isinf(value))
        return copyText(value > 0 ? "INF" : "-INF", buf);
    scientific = false;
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
        scientific = true;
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
    bool scientific = false;
    int length = formatGeneral(value, buf, scientific);
    // The general form has no trailing zeros after its point and no "-0".
    if (!scientific)
        return length;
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
