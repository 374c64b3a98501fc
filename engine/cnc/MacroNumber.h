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
// Texts an evaluation wrote lately and the values they read back as: most
// numbers the evaluator parses are ones it has just written. Optional; the
// results are the same with or without it.
class NumberTextCache {
public:
    void remember(const char* text, std::size_t length, double value);
    bool recall(std::string_view text, double& value) const;

private:
    struct Entry {
        char text[32];
        std::size_t length = 0;
        double value = 0;
    };
    Entry entries_[8];
    unsigned next_ = 0;
};

std::string formatMacroNumber(double value, NumberTextCache* cache = nullptr);
void appendMacroNumber(std::string& out, double value, NumberTextCache* cache = nullptr);

// A decimal number with "." as separator: optional sign, digits with an
// optional point, an optional exponent. Anything else (empty text, stray
// characters, "INF", out of range) fails.
bool parseMacroNumber(std::string_view text, double& value, const NumberTextCache* cache = nullptr);

// What value written by appendMacroNumber reads back as with
// parseMacroNumber (finite values only).
double macroReadBack(double value);

// Round to nearest, halves to even.
double roundHalfEven(double value);
