#pragma once

#include <QRect>
#include <QRgb>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QImage;
class QPainter;

// Anti-aliased lines one pixel wide, blended straight into a 32-bit image.
// A screen full of a large drawing is mostly such lines, a few pixels long
// each; going through the painter costs several times the blending itself.
// The picture is that of the painter's thin anti-aliased pen: each line
// covers a pixel's width across, its coverage split between the two pixels
// nearest its centre, a cap reaches half a pixel past each end.
//
// Lines are kept until flush() and then drawn band by band of the image, in
// their order within each band: every pixel sees the same blends in the
// same order as if each line were drawn at once, while the pixels being
// blended stay in the processor's cache.
class DxfThinLines {
public:
    // A kept line on the image, clipped to a little beyond the clip.
    struct Line {
        float x1, y1, x2, y2;
        // Index into the pens of the flush, and whether each end gets a cap.
        std::uint32_t penAndCaps;
    };
    static constexpr std::uint32_t kCap1 = std::uint32_t(1) << 30, kCap2 = std::uint32_t(1) << 31;
    static constexpr std::uint32_t kPenMask = kCap1 - 1;
    // The kept lines, by band of the image; kept between repaints so that
    // the memory is had once.
    struct Store {
        std::vector<std::vector<Line>> bands;
    };

    // The image the painter draws on, when this can stand in for its thin
    // pen: a raster image of 32-bit pixels, no transformation, source-over,
    // full opacity, anti-aliasing on, and no clip or one rectangle.
    static std::optional<DxfThinLines> forPainter(QPainter& painter, Store* store = nullptr);
    DxfThinLines(QImage& image, const QRect& clip, Store* store = nullptr);

    // Colour (not premultiplied, alpha kept) and whether ends get caps.
    void setPen(QRgb color, bool caps);
    // Limits drawing to clip (within the image); draws what was kept first.
    void setClip(const QRect& clip);
    const QRect& clip() const { return clip_; }

    void line(double x1, double y1, double x2, double y2) { line(x1, y1, x2, y2, true, true); }
    // A piece of a run of lines: only the run's own ends get caps, so that
    // where two pieces meet the pixel is not covered twice.
    void line(double x1, double y1, double x2, double y2, bool cap1, bool cap2);
    // A point: the pixel it rounds to, fully covered.
    void dot(double x, double y);
    // Draws the kept lines; call before anything else draws on the image.
    void flush();

private:
    struct Pen {
        std::uint32_t color; // premultiplied
        bool caps;
    };
    static constexpr int kBandRows = 32;
    // A whole screen's lines are drawn in one go: a pixel is then brought
    // into the cache once, not once for every line that touches it.
    static constexpr std::size_t kMaxKept = std::size_t(1) << 22;
    static constexpr std::size_t kMaxPens = kPenMask;

    void draw(const Line& l, const QRect& clip);
    template <bool Steep>
    void span(double a0, double b0, double a1, double b1, const QRect& clip, std::uint32_t color, double cap0,
              double cap1);

    std::uint32_t* pixels_ = nullptr;
    qsizetype stride_ = 0; // pixels a row
    QRect device_;
    QRect clip_;
    std::vector<Pen> pens_{{0xff000000u, true}}; // the last is the current one
    std::unique_ptr<Store> own_;
    Store* store_ = nullptr;
    std::size_t kept_ = 0;
};
