#include "dxf/DxfThinLines.h"

#include "common/SegmentClip.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace {

// x × a / 256 in each of the four bytes, a in 0 … 256.
inline std::uint32_t scaled256(std::uint32_t x, std::uint32_t a)
{
    const std::uint32_t rb = (((x & 0xff00ffu) * a) >> 8) & 0xff00ffu;
    const std::uint32_t ag = (((x >> 8) & 0xff00ffu) * a) & 0xff00ff00u;
    return ag | rb;
}

// A sum of opposite infinities is not a number, so one test covers all
// four; coordinates beyond 1e307 that add up to infinity are far off
// screen anyway.
bool finite(double a, double b, double c, double d) { return std::isfinite(a + b + c + d); }

} // namespace

std::optional<DxfThinLines> DxfThinLines::forPainter(QPainter& painter, Store* store)
{
    if (!painter.isActive() || !painter.paintEngine() || painter.paintEngine()->type() != QPaintEngine::Raster)
        return std::nullopt;
    QPaintDevice* device = painter.device();
    if (!device || device->devType() != QInternal::Image)
        return std::nullopt;
    auto* image = static_cast<QImage*>(device);
    if (image->format() != QImage::Format_ARGB32_Premultiplied && image->format() != QImage::Format_RGB32)
        return std::nullopt;
    // The painter writes to the image's own pixels only while nothing else
    // shares them.
    if (!image->isDetached())
        return std::nullopt;
    if (!painter.deviceTransform().isIdentity() || painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        painter.opacity() != 1.0 || !painter.testRenderHint(QPainter::Antialiasing))
        return std::nullopt;
    QRect clip = image->rect();
    if (painter.hasClipping()) {
        const QRegion region = painter.clipRegion();
        if (region.rectCount() > 1)
            return std::nullopt;
        clip &= region.boundingRect();
    }
    return DxfThinLines(*image, clip, store);
}

DxfThinLines::DxfThinLines(QImage& image, const QRect& clip, Store* store)
    : pixels_(reinterpret_cast<std::uint32_t*>(image.bits())), stride_(image.bytesPerLine() / 4),
      device_(image.rect()), clip_(clip & image.rect())
{
    const bool kept = store != nullptr;
    if (!store) {
        own_ = std::make_unique<Store>();
        store = own_.get();
    }
    store_ = store;
    store_->bands.resize(std::size_t((device_.height() + kBandRows - 1) / kBandRows));
    for (auto& band : store_->bands) {
        band.clear();
        // A store kept for the repaints of a screen gets room that the
        // system hands out only as it is written: growing instead would
        // copy a crowded band's lines over and over on the first repaints.
        if (kept && band.capacity() == 0)
            band.reserve(kBandRoom);
    }
    setReach();
}

void DxfThinLines::setPen(QRgb color, bool caps)
{
    const Pen pen{qPremultiply(color), caps};
    if (pens_.back().color != pen.color || pens_.back().caps != pen.caps) {
        if (pens_.size() >= kMaxPens)
            flush();
        pens_.push_back(pen);
    }
}

void DxfThinLines::setClip(const QRect& clip)
{
    flush();
    clip_ = clip & device_;
    setReach();
}

void DxfThinLines::setReach()
{
    if (clip_.isEmpty()) {
        reach_[0] = reach_[1] = 1;
        reach_[2] = reach_[3] = 0;
        return;
    }
    reach_[0] = clip_.left() - 4.0;
    reach_[1] = clip_.top() - 4.0;
    reach_[2] = clip_.right() + 5.0;
    reach_[3] = clip_.bottom() + 5.0;
}

void DxfThinLines::clipAndKeep(double x1, double y1, double x2, double y2, bool cap1, bool cap2)
{
    if (!finite(x1, y1, x2, y2) || clip_.isEmpty())
        return;
    const double left = reach_[0], top = reach_[1], right = reach_[2], bottom = reach_[3];
    if ((x1 < left && x2 < left) || (x1 > right && x2 > right) || (y1 < top && y2 < top) ||
        (y1 > bottom && y2 > bottom))
        return;
    const double dx = x2 - x1, dy = y2 - y1;
    double t0, t1;
    if (!clipSegment(x1, y1, dx, dy, left, top, right, bottom, t0, t1))
        return;
    // A cut end is beyond the border: its cap cannot show.
    keep(x1 + t0 * dx, y1 + t0 * dy, x1 + t1 * dx, y1 + t1 * dy, cap1, cap2);
}

void DxfThinLines::dot(double x, double y) { line(x, y, x, y); }

void DxfThinLines::flush()
{
    if (kept_ == 0)
        return;
    for (std::size_t b = 0; b < store_->bands.size(); ++b) {
        std::vector<Line>& lines = store_->bands[b];
        const QRect band = clip_ & QRect(device_.left(), int(b) * kBandRows, device_.width(), kBandRows);
        for (const Line& l : lines)
            draw(l, band);
        lines.clear();
    }
    kept_ = 0;
    pens_.erase(pens_.begin(), pens_.end() - 1);
}

namespace {

// Whole part of v below and above, for |v| < 2^31: on the baseline
// instruction set the library's floor and ceil are calls, and a screen of
// short lines takes several of them per line.
inline int floorToInt(double v)
{
    const int i = int(v);
    return i - int(v < double(i));
}
inline int ceilToInt(double v)
{
    const int i = int(v);
    return i + int(v > double(i));
}
// Nearest whole number, halves away from zero as std::lround.
inline int roundToInt(double v) { return v >= 0 ? floorToInt(v + 0.5) : -floorToInt(0.5 - v); }

// Source over: the covered share of the colour, and the pixel keeps what
// that share's alpha leaves of it, (255 − alpha) / 255 taken in 256ths, so
// that a fully covered opaque pen replaces the pixel exactly.
inline void blendPixel(std::uint32_t& d, std::uint32_t color, std::uint32_t coverage)
{
    const std::uint32_t s = scaled256(color, coverage);
    const std::uint32_t sa = s >> 24;
    d = s + scaled256(d, 256 - sa - (sa >> 7));
}

inline void blend(std::uint32_t* pixels, qsizetype stride, const QRect& clip, int x, int y, std::uint32_t color,
                  std::uint32_t coverage)
{
    if (unsigned(x - clip.left()) >= unsigned(clip.width()) || unsigned(y - clip.top()) >= unsigned(clip.height()) ||
        coverage == 0)
        return;
    blendPixel(pixels[y * stride + x], color, coverage);
}

constexpr double kShortSpan = 16; // pixels

template <bool Steep, bool Checked>
inline void spanStep(std::uint32_t* pixels, qsizetype stride, const QRect& clip, std::uint32_t color, int c, double m,
                     std::uint32_t total)
{
    const int r = floorToInt(m);
    const auto far = std::uint32_t((m - r) * total + 0.5);
    const std::uint32_t near = total - far;
    if constexpr (Checked) {
        if (Steep) {
            blend(pixels, stride, clip, r, c, color, near);
            blend(pixels, stride, clip, r + 1, c, color, far);
        } else {
            blend(pixels, stride, clip, c, r, color, near);
            blend(pixels, stride, clip, c, r + 1, color, far);
        }
    } else {
        std::uint32_t* p = Steep ? pixels + qsizetype(c) * stride + r : pixels + qsizetype(r) * stride + c;
        if (near)
            blendPixel(*p, color, near);
        if (far)
            blendPixel(Steep ? p[1] : p[stride], color, far);
    }
}

// The pixels of a span from major coordinate from to to (first and last
// pixel partly covered). The line's minor coordinate at the first pixel's
// centre, less half a pixel, is m; it steps by slope. Its whole part is the
// nearer pixel above (left), its fraction the share of the one below
// (right).
template <bool Steep, bool Checked>
void spanPixels(std::uint32_t* pixels, qsizetype stride, const QRect& clip, std::uint32_t color, double from,
                double to, double m, double slope)
{
    const int first = floorToInt(from);
    const int last = ceilToInt(to) - 1;
    if (first == last) {
        spanStep<Steep, Checked>(pixels, stride, clip, color, first, m, std::uint32_t((to - from) * 256 + 0.5));
        return;
    }
    spanStep<Steep, Checked>(pixels, stride, clip, color, first, m, std::uint32_t((first + 1 - from) * 256 + 0.5));
    for (int c = first + 1; c < last; ++c) {
        m += slope;
        spanStep<Steep, Checked>(pixels, stride, clip, color, c, m, 256);
    }
    m += slope;
    spanStep<Steep, Checked>(pixels, stride, clip, color, last, m, std::uint32_t((to - last) * 256 + 0.5));
}

} // namespace

void DxfThinLines::draw(const Line& l, const QRect& clip)
{
    const Pen& pen = pens_[l.penAndCaps & kPenMask];
    const double x1 = l.x1, y1 = l.y1, x2 = l.x2, y2 = l.y2;
    const double dx = x2 - x1, dy = y2 - y1;
    if (dx == 0 && dy == 0) {
        blend(pixels_, stride_, clip, roundToInt(x1), roundToInt(y1), pen.color, 256);
        return;
    }
    const double cap1 = l.penAndCaps & kCap1 ? 0.5 : 0, cap2 = l.penAndCaps & kCap2 ? 0.5 : 0;
    // Along the major axis, from its lower end.
    const bool steep = std::abs(dx) < std::abs(dy);
    double a0 = steep ? y1 : x1, b0 = steep ? x1 : y1, a1 = steep ? y2 : x2, b1 = steep ? x2 : y2;
    const bool back = a1 < a0;
    const double ta = a0, tb = b0;
    a0 = back ? a1 : a0;
    b0 = back ? b1 : b0;
    a1 = back ? ta : a1;
    b1 = back ? tb : b1;
    const double capLo = back ? cap2 : cap1, capHi = back ? cap1 : cap2;
    if (steep)
        span<true>(a0, b0, a1, b1, clip, pen.color, capLo, capHi);
    else
        span<false>(a0, b0, a1, b1, clip, pen.color, capLo, capHi);
}

// Along the major axis a (x, or y for a steep line) from a0 to a1 > a0, the
// minor coordinate b moving at most one pixel a pixel: each pixel step
// along a covers the two pixels across that the line's centre falls
// between, in proportion to its distance from each.
template <bool Steep>
void DxfThinLines::span(double a0, double b0, double a1, double b1, const QRect& clip, std::uint32_t color,
                        double cap0, double cap1)
{
    const double slope = (b1 - b0) / (a1 - a0);
    const int majorLo = Steep ? clip.top() : clip.left();
    const int majorHi = (Steep ? clip.bottom() : clip.right()) + 1;
    const int minorLo = Steep ? clip.left() : clip.top();
    const int minorHi = (Steep ? clip.right() : clip.bottom()) + 1;
    double from = a0 - cap0, to = a1 + cap1;
    // Most lines lie well within the clip: every pixel of theirs is inside it.
    if (from >= majorLo && to <= majorHi && std::min(b0, b1) - 3 >= minorLo && std::max(b0, b1) + 2 < minorHi) {
        const double m = b0 + (floorToInt(from) + 0.5 - a0) * slope - 0.5;
        spanPixels<Steep, false>(pixels_, stride_, clip, color, from, to, m, slope);
        return;
    }
    // Others only where they are across the clip's minor range (with a
    // pixel to spare each way), each pixel checked.
    from = std::max(from, double(majorLo));
    to = std::min(to, double(majorHi));
    if (!(from < to))
        return;
    // A short line is stepped whole, its pixels checked one by one; a long
    // one first loses its steps that are all outside.
    if (slope != 0 && to - from > kShortSpan) {
        double t0 = a0 + (minorLo - 1 - b0) / slope, t1 = a0 + (minorHi + 1 - b0) / slope;
        if (t0 > t1)
            std::swap(t0, t1);
        from = std::max(from, floorToInt(std::clamp(t0, from - 2, to + 2)) - 1.0);
        to = std::min(to, ceilToInt(std::clamp(t1, from - 2, to + 2)) + 1.0);
    } else if (slope == 0 && (b0 < minorLo - 1 || b0 > minorHi + 1)) {
        return;
    }
    if (!(from < to))
        return;
    const double m = b0 + (floorToInt(from) + 0.5 - a0) * slope - 0.5;
    spanPixels<Steep, true>(pixels_, stride_, clip, color, from, to, m, slope);
}
