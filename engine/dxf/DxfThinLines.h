#pragma once

#include <QRect>
#include <QRgb>

#include <cstdint>
#include <optional>

class QImage;
class QPainter;

// Anti-aliased lines one pixel wide, blended straight into a 32-bit image.
// A screen full of a large drawing is mostly such lines, a few pixels long
// each; going through the painter costs several times the blending itself.
// The picture is that of the painter's thin anti-aliased pen: each line
// covers a pixel's width across, its coverage split between the two pixels
// nearest its centre, a cap reaches half a pixel past each end.
class DxfThinLines {
public:
    // The image the painter draws on, when this can stand in for its thin
    // pen: a raster image of 32-bit pixels, no transformation, source-over,
    // full opacity, anti-aliasing on, and no clip or one rectangle.
    static std::optional<DxfThinLines> forPainter(QPainter& painter);
    DxfThinLines(QImage& image, const QRect& clip);

    // Colour (not premultiplied, alpha kept) and whether ends get caps.
    void setPen(QRgb color, bool caps);
    // Limits drawing to clip as well (a viewport frame on the screen).
    void setClip(const QRect& clip);
    const QRect& clip() const { return clip_; }

    void line(double x1, double y1, double x2, double y2);
    // A point: the pixel it rounds to, fully covered.
    void dot(double x, double y);

private:
    void blend(int x, int y, std::uint32_t coverage); // coverage 0 … 256
    void span(double a0, double b0, double a1, double b1, bool steep);

    std::uint32_t* pixels_ = nullptr;
    qsizetype stride_ = 0; // pixels a row
    QRect device_;
    QRect clip_;
    std::uint32_t color_ = 0xff000000; // premultiplied
    double cap_ = 0.5;
};
