#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Number conversion of DXF text, independent of the locale: reading of group
// codes and values, and the editor's real formatter for written values.

// Leading and trailing bytes up to and including blank are cut. Inline:
// reading a drawing trims every line.
inline QByteArrayView dxfTrim(QByteArrayView text)
{
    const char* b = text.data();
    const char* e = b + text.size();
    while (b < e && static_cast<unsigned char>(*b) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(e[-1]) <= ' ')
        --e;
    return QByteArrayView(b, e - b);
}

// The group code of a trimmed code line. Codes are compared as text, so only
// the canonical spelling ("0", "10", "330", "-1") has a number; any other
// text gives kNoGroupCode.
inline constexpr int kNoGroupCode = -100000;
int dxfGroupCode(QByteArrayView trimmed);

// Value parsers; false (and out unchanged) when the text does not convert.
bool dxfParseInt(QByteArrayView trimmed, int& out);
bool dxfParseReal(QByteArrayView trimmed, double& out);
bool dxfParseHandle(QByteArrayView trimmed, qint64& out);

// Shortest decimal form with up to 15 significant digits; values that form
// would show with an exponent are written in fixed notation with 20
// decimals. Never an exponent, never a comma.
QByteArray dxfReal(double value);
// Uppercase hexadecimal, at least two digits.
QByteArray dxfHandle(qint64 handle);
// Fixed notation with the given decimals ("%.4f"), locale independent.
QByteArray dxfFixed(double value, int decimals);
