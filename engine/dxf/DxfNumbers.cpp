/*
 * Converts DXF text to numbers and numbers back to text without depending on the locale. Group
 * codes are read by a strict digit scan, integers and reals through std::from_chars, and handles
 * as hexadecimal. Written reals go through std::to_chars and then a plain-decimal builder, so no
 * exponent ever appears.
 */
#include "dxf/DxfNumbers.h"

#include "common/PlainDecimal.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

int dxfGroupCode(QByteArrayView t)
{
    qsizetype i = 0;
    bool negative = false;
    if (!t.isEmpty() && t[0] == '-') {
        negative = true;
        i = 1;
    }
    const qsizetype digits = t.size() - i;
    // A code is one to four digits with an optional minus and no leading zero. "10" gives 10,
    // while "010", "-0", "+5" and "12345" all give kNoGroupCode.
    if (digits < 1 || digits > 4 || (digits > 1 && t[i] == '0') || (negative && t[i] == '0'))
        return kNoGroupCode;
    int v = 0;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c < '0' || c > '9')
            return kNoGroupCode;
        v = v * 10 + (c - '0');
    }
    return negative ? -v : v;
}

bool dxfParseInt(QByteArrayView t, int& out)
{
    if (t.isEmpty())
        return false;
    const char* b = t.data();
    const char* e = b + t.size();
    // from_chars takes no plus sign, so one leading '+' is skipped here; "+-3" is refused so that
    // two signs are never accepted.
    if (*b == '+') {
        ++b;
        if (b < e && *b == '-')
            return false;
    }
    int v = 0;
    const auto r = std::from_chars(b, e, v, 10);
    if (r.ec != std::errc() || r.ptr != e || b == e)
        return false;
    out = v;
    return true;
}

bool dxfParseReal(QByteArrayView t, double& out)
{
    if (t.isEmpty())
        return false;
    const char* b = t.data();
    const char* e = b + t.size();
    // A lone "+" or "+-" is not skipped and then fails in from_chars.
    if (*b == '+' && e - b > 1 && b[1] != '-')
        ++b;
    double v = 0;
    const auto r = std::from_chars(b, e, v, std::chars_format::general);
    // Infinity, NaN and out-of-range text are refused, so a real that parses is always finite.
    if (r.ec != std::errc() || r.ptr != e || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

bool dxfParseHandle(QByteArrayView t, qint64& out)
{
    // At most 15 hex digits (60 bits) are accepted, which keeps v * 16 + d inside qint64.
    if (t.isEmpty() || t.size() > 15)
        return false;
    qint64 v = 0;
    for (char c : t) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        v = v * 16 + d;
    }
    out = v;
    return true;
}

QByteArray dxfFixed(double value, int decimals)
{
    // Non-finite values are written as 0, so no "inf" or "nan" text can reach the file.
    if (!std::isfinite(value))
        value = 0;
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    return QByteArray(buf, qsizetype(r.ptr - buf));
}

QByteArray dxfReal(double value)
{
    if (!std::isfinite(value) || value == 0)
        return QByteArrayLiteral("0");
    // Fifteen significant digits in scientific form give the digits and the
    // exponent after rounding; the plain form is built from them.
    char sci[40];
    // A precision of 14 after the point gives 15 significant digits; for example, 0.1 becomes
    // 1.00000000000000e-01, and the exponent after 'e' is parsed back.
    const auto r = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific, 14);
    const QByteArrayView s(sci, qsizetype(r.ptr - sci));
    const qsizetype ePos = s.indexOf('e');
    // from_chars takes a minus but no plus.
    const char* e = sci + ePos + 1;
    if (*e == '+')
        ++e;
    int exponent = 0;
    std::from_chars(e, r.ptr, exponent);
    // Exponents from -5 to 14 are built as plain decimals; others use fixed notation. For example,
    // 1e-7 prints as 0.00000010000000000000.
    if (exponent < -5 || exponent >= 15)
        return dxfFixed(value, 20);

    // Built in place: edits write tens of thousands of these at a time.
    char digits[24];
    int n = 0;
    // The mantissa's digits are collected without sign or point, and trailing zeros are cut. For
    // example, 1.50000000000000e+00 yields digits "15" with exponent 0 for writePlainDecimal.
    for (qsizetype i = 0; i < ePos; ++i) {
        if (s[i] >= '0' && s[i] <= '9')
            digits[n++] = s[i];
    }
    while (n > 1 && digits[n - 1] == '0')
        --n;

    char out[48];
    const int m = writePlainDecimal(digits, n, exponent, value < 0, out);
    return QByteArray(out, m);
}

QByteArray dxfHandle(qint64 handle)
{
    char buf[24];
    // %02llX pads to two digits, so 10 gives "0A"; a negative handle prints as its unsigned 64-bit
    // value.
    std::snprintf(buf, sizeof buf, "%02llX", static_cast<unsigned long long>(handle));
    return QByteArray(buf);
}
