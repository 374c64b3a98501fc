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

    // d.ddddddddddddddde±x: the value rounded to 15 significant digits.
    char sci[40];
    const auto result = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific, 14);
    const char* p = sci;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    char digits[15];
    int count = 0;
    for (; p < result.ptr && *p != 'e'; ++p) {
        if (*p != '.')
            digits[count++] = *p;
    }
    int exponent = 0;
    std::from_chars(p + 1 + (p[1] == '+'), result.ptr, exponent);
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
    return dropSignOfZero(buf, fixedDigits(value, decimals, buf));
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
