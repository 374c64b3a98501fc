#pragma once

#include <QImage>

// One-pixel lines written straight into a 32-bit image: the backplot draws
// millions of short lines, far more than a general painter handles in the
// time of one frame. Dashed pens keep their pattern phase from one line to
// the next, as along a polyline.
class PixelLines {
public:
    explicit PixelLines(QImage& image);

    // pattern: bit i set = pixel i of a period of length is drawn.
    void setPen(quint32 rgb, quint32 pattern, int length);
    // Where the pattern stands: a drawing continued later with a new
    // PixelLines on the same pen goes on with the same gaps.
    int phase() const { return phase_; }
    void setPhase(int phase) { phase_ = phase >= 0 && phase < length_ ? phase : 0; }
    void line(int x0, int y0, int x1, int y1)
    {
        // Most lines of a tool path are a step to a neighbouring pixel:
        // their two pixels as the general loop would set them.
        if (inside(x0, y0) && inside(x1, y1) && unsigned(x1 - x0 + 1) <= 2u && unsigned(y1 - y0 + 1) <= 2u) {
            step(x0, y0);
            if (x0 != x1 || y0 != y1)
                step(x1, y1);
            return;
        }
        anyLine(x0, y0, x1, y1);
    }
    // The outline of the square from (x − 3, y − 3) to (x + 3, y + 3), solid.
    void mark(int x, int y);

private:
    void anyLine(int x0, int y0, int x1, int y1);
    // One pixel of a line (inside the image) under the pen's pattern.
    void step(int x, int y)
    {
        if ((pattern_ >> phase_) & 1u)
            reinterpret_cast<quint32*>(bits_ + qsizetype(y) * stride_)[x] = color_;
        if (++phase_ >= length_)
            phase_ = 0;
    }
    bool clip(int& x0, int& y0, int& x1, int& y1) const;
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    void plot(int x, int y)
    {
        if (x >= 0 && y >= 0 && x < width_ && y < height_)
            reinterpret_cast<quint32*>(bits_ + qsizetype(y) * stride_)[x] = color_;
    }

    uchar* bits_;
    qsizetype stride_;
    int width_, height_;
    quint32 color_ = 0xFF000000u;
    quint32 pattern_ = 1;
    int length_ = 1;
    int phase_ = 0;
};
