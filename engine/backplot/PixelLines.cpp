#include "backplot/PixelLines.h"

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
    length_ = length < 1 ? 1 : (length > 32 ? 32 : length);
    phase_ = 0;
}

bool PixelLines::clip(int& x0, int& y0, int& x1, int& y1) const
{
    // Liang–Barsky, so a line far off screen costs nothing and one crossing
    // the screen only its visible pixels.
    const double fx0 = x0, fy0 = y0, ddx = double(x1) - x0, ddy = double(y1) - y0;
    double t0 = 0, t1 = 1;
    const double p[4] = {-ddx, ddx, -ddy, ddy};
    const double q[4] = {fx0, double(width_ - 1) - fx0, fy0, double(height_ - 1) - fy0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            if (t > t1)
                return false;
            if (t > t0)
                t0 = t;
        } else {
            if (t < t0)
                return false;
            if (t < t1)
                t1 = t;
        }
    }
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

void PixelLines::line(int x0, int y0, int x1, int y1)
{
    int ax = x0, ay = y0, bx = x1, by = y1;
    if (!inside(x0, y0) || !inside(x1, y1)) {
        if (!clip(ax, ay, bx, by))
            return;
    }
    const int dx = std::abs(bx - ax), dy = -std::abs(by - ay);
    const int sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
    int err = dx + dy;
    // Members in locals: a pixel store could alias them, which would keep
    // the phase in memory on every step.
    const quint32 color = color_, pattern = pattern_;
    const int length = length_;
    int phase = phase_;
    const bool solid = length == 1 && (pattern & 1u);
    uchar* const bits = bits_;
    const qsizetype stride = stride_;
    const unsigned width = unsigned(width_), height = unsigned(height_);
    for (;;) {
        if ((solid || ((pattern >> phase) & 1u)) && unsigned(ax) < width && unsigned(ay) < height)
            reinterpret_cast<quint32*>(bits + qsizetype(ay) * stride)[ax] = color;
        if (++phase >= length)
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
    phase_ = phase;
}

void PixelLines::mark(int x, int y)
{
    for (int i = -3; i <= 3; ++i) {
        plot(x + i, y - 3);
        plot(x + i, y + 3);
        plot(x - 3, y + i);
        plot(x + 3, y + i);
    }
}
