#pragma once

// Number rules of the outline engine: the font engine's 16.16 fixed-point
// values, rounding half to even and truncation toward zero, with results
// saturated so that no input can make a conversion undefined.

#include <cmath>
#include <cstdint>
#include <limits>

namespace outline {

// A fixed-point value with a 16-bit fraction. The integer part has 48 bits
// rather than 16, so outlines at high resolutions or far from the origin do
// not wrap around; the arithmetic of the 16.16 format is otherwise kept.
using Fixed = std::int64_t;

struct PointFx {
    Fixed x = 0;
    Fixed y = 0;
};

struct PointD {
    double x = 0;
    double y = 0;
};

inline bool operator==(const PointD& a, const PointD& b) { return a.x == b.x && a.y == b.y; }
inline bool operator==(const PointFx& a, const PointFx& b) { return a.x == b.x && a.y == b.y; }

// Largest magnitude the engine converts to an integer; far beyond any
// drawable coordinate and still exact in a double.
inline constexpr double kIntegerLimit = 4503599627370496.0; // 2^52

// Nearest integer, halves to the even neighbour (independent of the
// floating-point rounding mode).
inline double roundHalfEven(double v)
{
    // From 2^52 on every double is a whole number (NaN and infinities pass).
    if (!(std::abs(v) < 4503599627370496.0))
        return v;
    const double down = std::floor(v);
    const double diff = v - down;
    if (diff < 0.5)
        return down;
    if (diff > 0.5)
        return down + 1.0;
    return (static_cast<std::int64_t>(down) & 1) == 0 ? down : down + 1.0;
}

// A double as a 64-bit integer, clamped to ±2^52; NaN gives 0.
inline std::int64_t saturatedInt(double v)
{
    if (!(v == v))
        return 0;
    if (v > kIntegerLimit)
        return static_cast<std::int64_t>(kIntegerLimit);
    if (v < -kIntegerLimit)
        return -static_cast<std::int64_t>(kIntegerLimit);
    return static_cast<std::int64_t>(v);
}

inline std::int64_t roundToInt(double v) { return saturatedInt(roundHalfEven(v)); }
inline std::int64_t truncToInt(double v) { return saturatedInt(std::trunc(v)); }

// The signed integer part (the value field; for negative values the floor).
inline std::int64_t fixedIntegerPart(Fixed f) { return f >> 16; }
inline std::uint32_t fixedFraction(Fixed f) { return static_cast<std::uint32_t>(f & 0xFFFF); }

// Decoding divides the fraction by 65535, as the outline engine always has.
inline double fixedToDouble(Fixed f)
{
    return static_cast<double>(fixedIntegerPart(f)) + static_cast<double>(fixedFraction(f)) / 65535.0;
}

inline Fixed doubleToFixed(double v) { return roundToInt(v * 65536.0); }

inline Fixed integerToFixed(std::int64_t v)
{
    constexpr std::int64_t limit = std::int64_t{1} << 46;
    v = v > limit ? limit : (v < -limit ? -limit : v);
    return v * 65536;
}

// Midpoint of two fixed values: decode both, average, encode.
inline Fixed fixedMidpoint(Fixed a, Fixed b) { return doubleToFixed((fixedToDouble(a) + fixedToDouble(b)) / 2.0); }

inline PointFx fixedMidpoint(const PointFx& a, const PointFx& b)
{
    return {fixedMidpoint(a.x, b.x), fixedMidpoint(a.y, b.y)};
}

} // namespace outline
