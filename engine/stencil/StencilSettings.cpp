/*
 * Keeps stencil settings within the ranges of the page's controls, and finds a character's bridge
 * shift, first from the individual shift rows and otherwise from the page value.
 */
#include "stencil/StencilSettings.h"

#include <algorithm>
#include <cmath>

namespace stencil {

namespace {

double clampFinite(double value, double low, double high, double fallback)
{
    // std::clamp passes NaN through unchanged, so non-finite values take the fallback instead.
    return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

} // namespace

StencilSettings clampedSettings(const StencilSettings& settings)
{
    // Default-constructed settings supply the fallbacks for non-finite doubles.
    const StencilSettings defaults;
    StencilSettings s = settings;
    s.lineSpacing = std::clamp(s.lineSpacing, -100000, 100000);
    s.subdivision = std::clamp(s.subdivision, 0, 9);
    s.screenResolution = std::clamp(s.screenResolution, 10, 10000);
    s.outputResolution = std::clamp(s.outputResolution, 100, 32000);
    s.bridgeWidth = std::clamp(s.bridgeWidth, 1, 100);
    s.bridgeShift = std::clamp(s.bridgeShift, -1000, 1000);
    s.charSpacing = std::clamp(s.charSpacing, -100000, 100000);
    s.fontHeight = clampFinite(s.fontHeight, 0.001, 32000, defaults.fontHeight);
    s.penWidth = std::clamp(s.penWidth, 1, 100);
    // Only the shifts of the rows are bounded; their characters are left as they are.
    for (BridgeShiftRow& row : s.shiftRows)
        row.shift = std::clamp(row.shift, -1000, 1000);
    s.borderDistance = clampFinite(s.borderDistance, 0, 10000000, defaults.borderDistance);
    return s;
}

int bridgeShiftFor(const StencilSettings& settings, char32_t code)
{
    const QString character = QString::fromUcs4(&code, 1);
    // Rows are searched in order, so a character listed in several rows takes the first row's
    // shift.
    for (const BridgeShiftRow& row : settings.shiftRows) {
        if (row.characters.contains(character))
            return row.shift;
    }
    return settings.bridgeShift;
}

} // namespace stencil
