/*
 * Draws one-pixel lines straight into a 32-bit image's memory. setPen() fixes the colour and dash
 * pattern and resets the phase. anyLine() clips only when an endpoint lies outside, then runs a
 * Bresenham loop built for whether the pen has a pattern and whether pixels need bounds checks.
 * The dash phase is carried on to the next line.
 */
#include "backplot/PixelLines.h"

#include "common/SegmentClip.h"

#include <cstdlib>

PixelLines::PixelLines(QImage& image)
    : bits_(image.bits()), stride_(image.bytesPerLine()), width_(image.width()), height_(image.height())
{
    Q_ASSERT(image.depth() == 32);
}

void PixelLines::setPen(quint32 rgb, quint32 pattern, int length)
{
    color_ = 0xFF000000u | rgb;
    pattern_ = pattern;
    // Held to 1…32 because the phase indexes bits of a 32-bit pattern.
    length_ = length < 1 ? 1 : (length > 32 ? 32 : length);
    phase_ = 0;
}

bool PixelLines::clip(int& x0, int& y0, int& x1, int& y1) const
{
    // Liang–Barsky, so a line far off screen costs nothing and one crossing
    // the screen only its visible pixels.
    const double fx0 = x0, fy0 = y0, ddx = double(x1) - x0, ddy = double(y1) - y0;
    double t0, t1;
    // Clips to the last pixel index, not the width, so the kept ends lie on the picture; an end is
    // moved only where t0 or t1 cut it.
    if (!clipSegment(fx0, fy0, ddx, ddy, 0, 0, width_ - 1, height_ - 1, t0, t1))
        return false;
    if (t0 > 0) {
        x0 = int(fx0 + t0 * ddx + 0.5);
        y0 = int(fy0 + t0 * ddy + 0.5);
    }
    if (t1 < 1) {
        x1 = int(fx0 + t1 * ddx + 0.5);
        y1 = int(fy0 + t1 * ddy + 0.5);
    }
    return true;
}

namespace {

struct Target {
    uchar* bits;
    qsizetype stride;
    unsigned width, height;
    quint32 color, pattern;
    int length;
};

// Bresenham from (ax, ay) to (bx, by); returns the phase after it. checked:
// the line was clipped, so its pixels are tested against the picture.
template <bool patterned, bool checked>
int bresenham(const Target& t, int ax, int ay, int bx, int by, int phase)
{
    const int dx = std::abs(bx - ax), dy = -std::abs(by - ay);
    const int sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        if ((!patterned || ((t.pattern >> phase) & 1u))
            && (!checked || (unsigned(ax) < t.width && unsigned(ay) < t.height)))
            reinterpret_cast<quint32*>(t.bits + qsizetype(ay) * t.stride)[ax] = t.color;
        // The phase moves on at every pixel, drawn or not, so gaps keep their length.
        if (patterned && ++phase >= t.length)
            phase = 0;
        if (ax == bx && ay == by)
            break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            ax += sx;
        }
        if (e2 <= dx) {
            err += dx;
            ay += sy;
        }
    }
    return phase;
}

} // namespace

void PixelLines::anyLine(int x0, int y0, int x1, int y1)
{
    int ax = x0, ay = y0, bx = x1, by = y1;
    // A line that lies fully inside is neither clipped nor checked pixel by pixel.
    const bool clipped = !inside(x0, y0) || !inside(x1, y1);
    if (clipped && !clip(ax, ay, bx, by))
        return;
    const Target t{bits_, stride_, unsigned(width_), unsigned(height_), color_, pattern_, length_};
    // A solid pen draws every pixel and its phase never leaves 0.
    const bool patterned = !(length_ == 1 && (pattern_ & 1u));
    if (patterned)
        phase_ = clipped ? bresenham<true, true>(t, ax, ay, bx, by, phase_)
                         : bresenham<true, false>(t, ax, ay, bx, by, phase_);
    else if (clipped)
        bresenham<false, true>(t, ax, ay, bx, by, 0);
    else
        bresenham<false, false>(t, ax, ay, bx, by, 0);
}

// The four 7-pixel edges share their corners, which are set twice; plot() skips pixels off the
// image and ignores the pattern.
void PixelLines::mark(int x, int y)
{
    for (int i = -3; i <= 3; ++i) {
        plot(x + i, y - 3);
        plot(x + i, y + 3);
        plot(x - 3, y + i);
        plot(x + 3, y + i);
    }
}
