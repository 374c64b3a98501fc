/*
 * Checks PixelLines against a reference that steps Bresenham one pixel at a time with a dashed pen
 * whose phase carries on from line to line. A seeded generator walks a point over a 64x48 picture.
 * It draws mostly one-step or zero-length lines and every seventh a longer one, and it changes
 * among three pens every 500 lines. After each line both drawers must hold the same phase. On
 * every 997th line the drawer is replaced by a new one that is given the pen and phase back. At
 * the end the two pictures must be equal pixel for pixel.
 */
#include "backplot/PixelLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Plain Bresenham, one pixel at a time, the pattern running on from line
// to line: what every shortcut of PixelLines must come back to.
struct NaiveLines {
    QImage& image;
    quint32 color = 0, pattern = 1;
    int length = 1, phase = 0;

    void setPen(quint32 c, quint32 p, int l)
    {
        color = 0xFF000000u | c;
        pattern = p;
        length = l;
        // A new pen always starts its dash pattern at bit 0.
        phase = 0;
    }
    void line(int ax, int ay, int bx, int by)
    {
        // dy is kept negative so a single error term err = dx + dy tracks both axes; from (0,0) to
        // (3,1) dx is 3, dy is -1 and err starts at 2, and the loop then visits (0,0), (1,0),
        // (2,1) and (3,1).
        const int dx = std::abs(bx - ax), dy = -std::abs(by - ay);
        const int sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            // Each point of the line, both ends included, takes one phase step, whether it is
            // drawn, left blank by the pattern or off the picture; a zero-length line still
            // advances the phase by one, and a chain of lines counts each shared joint twice.
            if (((pattern >> phase) & 1u) && ax >= 0 && ay >= 0 && ax < image.width() && ay < image.height())
                image.setPixel(ax, ay, color);
            phase = (phase + 1) % length;
            if (ax == bx && ay == by)
                break;
            const int e2 = 2 * err;
            // Both branches can fire in one pass, which gives a diagonal step.
            if (e2 >= dy) {
                err += dy;
                ax += sx;
            }
            if (e2 <= dx) {
                err += dx;
                ay += sy;
            }
        }
    }
};

} // namespace

TEST(PixelLines, ShortAndLongLinesInsideThePictureMatchPlainBresenham)
{
    QImage fast(64, 48, QImage::Format_RGB32), plain(64, 48, QImage::Format_RGB32);
    fast.fill(Qt::black);
    plain.fill(Qt::black);
    PixelLines out(fast);
    NaiveLines ref{plain};
    struct Pen {
        quint32 color, pattern;
        int length;
    };
    // Length 1 with pattern 1 is a solid line; 0b001 over length 3 sets every third point.
    const Pen pens[] = {{0xFFFFFF, 1u, 1}, {0x00ACFF, 0b001u, 3}, {0xFF0000, 0b10001000111111u, 17}};
    // A fixed seed makes every run draw the same lines.
    unsigned state = 777u;
    auto next = [&state](int n) {
        state = state * 1103515245u + 12345u;
        return int((state >> 8) % unsigned(n));
    };
    int x = 30, y = 20;
    for (int i = 0; i < 6000; ++i) {
        if (i % 500 == 0) {
            const Pen& p = pens[(i / 500) % 3];
            out.setPen(p.color, p.pattern, p.length);
            ref.setPen(p.color, p.pattern, p.length);
        }
        // Mostly steps to a neighbour or onto the same pixel, some longer.
        const int reach = i % 7 == 0 ? 20 : 1;
        // reach 1 gives an offset of -1, 0 or 1 and reach 20 an offset of -20..20; clamping keeps
        // both ends inside the picture.
        const int nx = std::clamp(x + next(2 * reach + 1) - reach, 0, 63);
        const int ny = std::clamp(y + next(2 * reach + 1) - reach, 0, 47);
        out.line(x, y, nx, ny);
        ref.line(x, y, nx, ny);
        // The phase is compared after every line, so a failure names the first line index i that
        // differs.
        ASSERT_EQ(out.phase(), ref.phase) << i;
        x = nx;
        y = ny;
        // This also fires at i == 0, straight after the first pen is set.
        if (i % 997 == 0) {
            // A drawing taken up again by a new PixelLines on the same pen.
            const int phase = out.phase();
            out = PixelLines(fast);
            const Pen& p = pens[(i / 500) % 3];
            out.setPen(p.color, p.pattern, p.length);
            out.setPhase(phase);
        }
    }
    EXPECT_TRUE(fast == plain);
}
