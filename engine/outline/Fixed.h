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

// fixedIntegerPart(fixedMidpoint(a, b)) in whole-number arithmetic where the
// result is certain: the outline walk uses no more of an implied point, and
// the two divisions of the decoding are the dearest part of its loop.
inline std::int64_t fixedMidpointIntegerPart(Fixed a, Fixed b)
{
    const std::int64_t ia = fixedIntegerPart(a);
    const std::int64_t ib = fixedIntegerPart(b);
    // Up to here the decoded values are exact to far below 2^-17, so their
    // encoded midpoint is within 1/128 of the true value times 65536.
    constexpr std::int64_t kRange = std::int64_t{1} << 28;
    if (ia < kRange && ia > -kRange && ib < kRange && ib > -kRange) {
        // The true midpoint times 65536 is (I >> 1)·65536 + y with I = ia + ib,
        // y = (I & 1)·32768 + F·32768/65535 and F the sum of the fractions;
        // its rounding reaches the next whole number from y = 65535.5 on.
        // d = (y − 65535.5)·2·65535, a whole number.
        const std::int64_t sum = ia + ib;
        const std::int64_t f = std::int64_t{fixedFraction(a)} + fixedFraction(b);
        const std::int64_t d = (sum & 1) * 65536 * 65535 + f * 65536 - std::int64_t{65535} * 131071;
        // At least half a unit from that step, no rounding can cross it.
        if (d >= 65535 || d <= -65535)
            return (sum >> 1) + (d > 0 ? 1 : 0);
    }
    return fixedIntegerPart(fixedMidpoint(a, b));
}

} // namespace outline
