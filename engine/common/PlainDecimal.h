#pragma once

// Plain (not scientific) notation of a number given as its significant
// digits and the decimal exponent of the first one, written into a buffer
// of the caller's: number formatters build these by the ten thousand, so no
// heap text is made. out needs room for n + max(exponent + 1, -exponent) + 3
// characters; returns how many were written.
inline int writePlainDecimal(const char* digits, int n, int exponent, bool negative, char* out)
{
    int m = 0;
    if (negative)
        out[m++] = '-';
    if (exponent < 0) {
        out[m++] = '0';
        out[m++] = '.';
        for (int k = 0; k < -exponent - 1; ++k)
            out[m++] = '0';
        for (int k = 0; k < n; ++k)
            out[m++] = digits[k];
        return m;
    }
    const int intDigits = exponent + 1;
    for (int k = 0; k < n && k < intDigits; ++k)
        out[m++] = digits[k];
    for (int k = n; k < intDigits; ++k)
        out[m++] = '0';
    if (n > intDigits) {
        out[m++] = '.';
        for (int k = intDigits; k < n; ++k)
            out[m++] = digits[k];
    }
    return m;
}
