#pragma once

// The number texts of the text-geometry writers (DXF, G-code, ESSI) and of
// every later writer that shares their rules. Always "." as decimal
// separator, whatever the locale.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace writers {

// Room for any number these formatters write (a double in fixed notation
// with 20 decimals has at most 309 + 1 + 20 characters and a sign).
inline constexpr int kNumberBufferSize = 352;

// Shortest general form with up to 15 significant digits: fixed notation
// while the value is at least 0.00001 in magnitude and has at most 15
// digits before the point, otherwise scientific ("1.5E-6"). Writes into buf
// and returns the length.
int formatGeneral15(double value, char* buf);

// The DXF number rule: the general form; in fixed notation with 20 decimals
// where that form has an exponent; trailing zeros after the point removed;
// "0" for a value that is not a number. A negative zero is written "0".
int formatDxfNumber(double value, char* buf);
QString DxfNumber(double value);
void appendDxfNumber(QByteArray& out, double value);

// Fixed notation with exactly `decimals` decimals (0 … 20), rounded to
// nearest with ties to even; a result of zero carries no sign.
int formatFixed(double value, int decimals, char* buf);
QString FixedNumber(double value, int decimals);

// Numbers of a G-code program: fixed decimals with "Runden auf", else the
// DXF number rule.
struct GCodeNumberFormat {
    std::optional<int> decimals;

    QString operator()(double value) const;
};

// An ESSI number: the value truncated toward zero, "+" before a value of
// zero or more, "-" before a negative one (+120, -35, +0).
QString EssiNumber(double value);
std::int64_t essiInteger(double value);

// "N" + the counter with at least two digits + one blank ("N07 ", "N100 ").
QString lineNumberPrefix(std::int64_t counter);

} // namespace writers
