#pragma once

#include <QRect>
#include <QRgb>

#include <algorithm>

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
    void line(double x1, double y1, double x2, double y2, bool cap1, bool cap2)
    {
        // Most lines of a screen lie wholly within reach of the clip (a
        // coordinate that is not a number fails these tests).
        if (x1 >= reach_[0] && x2 >= reach_[0] && x1 <= reach_[2] && x2 <= reach_[2] && y1 >= reach_[1] &&
            y2 >= reach_[1] && y1 <= reach_[3] && y2 <= reach_[3])
            keep(x1, y1, x2, y2, cap1, cap2);
        else
            clipAndKeep(x1, y1, x2, y2, cap1, cap2);
    }
    // A point: the pixel it rounds to, fully covered.
    void dot(double x, double y);
    // Draws the kept lines; call before anything else draws on the image.
    void flush();

private:
    struct Pen {
        std::uint32_t color; // premultiplied
        bool caps;
    };
    static constexpr int kBandRows = 64;
    static constexpr std::size_t kBandRoom = std::size_t(1) << 17; // lines
    // A whole screen's lines are drawn in one go: a pixel is then brought
    // into the cache once, not once for every line that touches it.
    static constexpr std::size_t kMaxKept = std::size_t(1) << 22;
    static constexpr std::size_t kMaxPens = kPenMask;

    void keep(double x1, double y1, double x2, double y2, bool cap1, bool cap2)
    {
        // Into every band its pixels may reach: a pixel across the line and
        // the cap along it, rounded up.
        constexpr double kPerRow = 1.0 / kBandRows;
        const int lastBand = int(store_->bands.size()) - 1;
        const int first = std::max(0, int((std::min(y1, y2) - 2) * kPerRow));
        const int last = std::min(lastBand, int((std::max(y1, y2) + 2) * kPerRow));
        const bool caps = pens_.back().caps;
        const Line kept{float(x1), float(y1), float(x2), float(y2),
                        std::uint32_t(pens_.size() - 1) | (caps && cap1 ? kCap1 : 0) | (caps && cap2 ? kCap2 : 0)};
        for (int b = first; b <= last; ++b)
            store_->bands[std::size_t(b)].push_back(kept);
        if (++kept_ >= kMaxKept)
            flush();
    }
    void clipAndKeep(double x1, double y1, double x2, double y2, bool cap1, bool cap2);
    void setReach();
    void draw(const Line& l, const QRect& clip);
    template <bool Steep>
    void span(double a0, double b0, double a1, double b1, const QRect& clip, std::uint32_t color, double cap0,
              double cap1);

    std::uint32_t* pixels_ = nullptr;
    qsizetype stride_ = 0; // pixels a row
    QRect device_;
    QRect clip_;
    // What can be seen: a few pixels beyond the clip each way (left, top,
    // right, bottom), in coordinates small enough to keep as floats.
    double reach_[4] = {1, 1, 0, 0};
    std::vector<Pen> pens_{{0xff000000u, true}}; // the last is the current one
    std::unique_ptr<Store> own_;
    Store* store_ = nullptr;
    std::size_t kept_ = 0;
};
