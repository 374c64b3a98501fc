#pragma once

#include <string>
#include <string_view>

// The one number format of macro values: wherever a value is written into
// program text (substitution, expression results, the variables window, the
// tool-path DXF), it goes through formatMacroNumber.
//
// General format with 15 significant digits; a value that would need an
// exponent (at or above 1e15, below 1e-5) is written in fixed notation with
// 20 decimals instead; trailing zeros after the decimal point are dropped.
std::string formatMacroNumber(double value);
void appendMacroNumber(std::string& out, double value);

// A decimal number with "." as separator: optional sign, digits with an
// optional point, an optional exponent. Anything else (empty text, stray
// characters, "INF", out of range) fails.
bool parseMacroNumber(std::string_view text, double& value);

// Round to nearest, halves to even.
double roundHalfEven(double value);
