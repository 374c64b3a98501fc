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

// x × a / 255 in each of the four bytes, rounded, a in 0 … 255.
inline std::uint32_t scaled255(std::uint32_t x, std::uint32_t a)
{
    std::uint32_t rb = (x & 0xff00ffu) * a;
    rb = ((rb + ((rb >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
    std::uint32_t ag = ((x >> 8) & 0xff00ffu) * a;
    ag = (ag + ((ag >> 8) & 0xff00ffu) + 0x800080u) & 0xff00ff00u;
    return ag | rb;
}

bool finite(double a, double b, double c, double d)
{
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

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
    if (!store) {
        own_ = std::make_unique<Store>();
        store = own_.get();
    }
    store_ = store;
    store_->bands.resize(std::size_t((device_.height() + kBandRows - 1) / kBandRows));
    for (auto& band : store_->bands)
        band.clear();
}

void DxfThinLines::setPen(QRgb color, bool caps)
{
    const Pen pen{qPremultiply(color), caps};
    if (pens_.back().color != pen.color || pens_.back().caps != pen.caps)
        pens_.push_back(pen);
}

void DxfThinLines::setClip(const QRect& clip)
{
    flush();
    clip_ = clip & device_;
}

void DxfThinLines::line(double x1, double y1, double x2, double y2)
{
    if (!finite(x1, y1, x2, y2) || clip_.isEmpty())
        return;
    // The part within a few pixels of the clip: what can be seen, in
    // coordinates small enough to keep as floats.
    const double left = clip_.left() - 4.0, right = clip_.right() + 5.0;
    const double top = clip_.top() - 4.0, bottom = clip_.bottom() + 5.0;
    if ((x1 < left && x2 < left) || (x1 > right && x2 > right) || (y1 < top && y2 < top) ||
        (y1 > bottom && y2 > bottom))
        return;
    if (std::min(x1, x2) < left || std::max(x1, x2) > right || std::min(y1, y2) < top || std::max(y1, y2) > bottom) {
        const double dx = x2 - x1, dy = y2 - y1;
        double t0, t1;
        if (!clipSegment(x1, y1, dx, dy, left, top, right, bottom, t0, t1))
            return;
        // A cut end is beyond the border: its cap cannot show.
        const double nx1 = x1 + t0 * dx, ny1 = y1 + t0 * dy;
        x2 = x1 + t1 * dx;
        y2 = y1 + t1 * dy;
        x1 = nx1;
        y1 = ny1;
    }
    // Into every band its pixels may reach: a pixel across the line and the
    // cap along it, rounded up.
    const int bands = int(store_->bands.size());
    const int first = int(std::clamp((std::min(y1, y2) - 2) / kBandRows, 0.0, double(bands - 1)));
    const int last = int(std::clamp((std::max(y1, y2) + 2) / kBandRows, 0.0, double(bands - 1)));
    const Line kept{float(x1), float(y1), float(x2), float(y2), std::uint32_t(pens_.size() - 1)};
    for (int b = first; b <= last; ++b)
        store_->bands[std::size_t(b)].push_back(kept);
    if (++kept_ >= kMaxKept)
        flush();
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

inline void blend(std::uint32_t* pixels, qsizetype stride, const QRect& clip, int x, int y, std::uint32_t color,
                  std::uint32_t coverage)
{
    if (unsigned(x - clip.left()) >= unsigned(clip.width()) || unsigned(y - clip.top()) >= unsigned(clip.height()) ||
        coverage == 0)
        return;
    std::uint32_t& d = pixels[y * stride + x];
    const std::uint32_t s = scaled256(color, coverage);
    d = s + scaled255(d, 255 - (s >> 24));
}

} // namespace

void DxfThinLines::draw(const Line& l, const QRect& clip)
{
    const Pen& pen = pens_[l.pen];
    const double x1 = l.x1, y1 = l.y1, x2 = l.x2, y2 = l.y2;
    const double dx = x2 - x1, dy = y2 - y1;
    if (dx == 0 && dy == 0) {
        blend(pixels_, stride_, clip, int(std::lround(x1)), int(std::lround(y1)), pen.color, 256);
        return;
    }
    const double cap = pen.caps ? 0.5 : 0;
    if (std::abs(dx) >= std::abs(dy)) {
        if (x1 <= x2)
            span(x1, y1, x2, y2, false, clip, pen.color, cap);
        else
            span(x2, y2, x1, y1, false, clip, pen.color, cap);
    } else {
        if (y1 <= y2)
            span(y1, x1, y2, x2, true, clip, pen.color, cap);
        else
            span(y2, x2, y1, x1, true, clip, pen.color, cap);
    }
}

// Along the major axis a (x, or y for a steep line) from a0 to a1 > a0, the
// minor coordinate b moving at most one pixel a pixel: each pixel step
// along a covers the two pixels across that the line's centre falls
// between, in proportion to its distance from each.
void DxfThinLines::span(double a0, double b0, double a1, double b1, bool steep, const QRect& clip,
                        std::uint32_t color, double cap)
{
    const double slope = (b1 - b0) / (a1 - a0);
    const double majorLo = steep ? clip.top() : clip.left();
    const double majorHi = (steep ? clip.bottom() : clip.right()) + 1.0;
    const double minorLo = (steep ? clip.left() : clip.top()) - 1.0;
    const double minorHi = (steep ? clip.right() : clip.bottom()) + 2.0;
    double from = std::max(a0 - cap, majorLo);
    double to = std::min(a1 + cap, majorHi);
    // Only where the line is across the clip's minor range.
    if (slope != 0) {
        double t0 = a0 + (minorLo - b0) / slope, t1 = a0 + (minorHi - b0) / slope;
        if (t0 > t1)
            std::swap(t0, t1);
        from = std::max(from, std::floor(t0) - 1);
        to = std::min(to, std::ceil(t1) + 1);
    } else if (b0 < minorLo || b0 > minorHi) {
        return;
    }
    if (!(from < to))
        return;
    int c = int(std::floor(from));
    const int last = int(std::ceil(to)) - 1;
    // The line's minor coordinate at the pixel's centre, less half a pixel:
    // its whole part is the nearer pixel above (left), its fraction the
    // share of the one below (right).
    double m = b0 + (c + 0.5 - a0) * slope - 0.5;
    for (; c <= last; ++c, m += slope) {
        const double cover = std::min(to, c + 1.0) - std::max(from, double(c));
        const double whole = std::floor(m);
        const int r = int(whole);
        const auto total = std::uint32_t(cover * 256 + 0.5);
        const auto far = std::uint32_t((m - whole) * total + 0.5);
        if (steep) {
            blend(pixels_, stride_, clip, r, c, color, total - far);
            blend(pixels_, stride_, clip, r + 1, c, color, far);
        } else {
            blend(pixels_, stride_, clip, c, r, color, total - far);
            blend(pixels_, stride_, clip, c, r + 1, color, far);
        }
    }
}
