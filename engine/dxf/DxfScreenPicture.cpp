/*
 * Keeps the paint box's picture between repaints and redraws only what changed. paint() draws
 * everything again when the scene, its generation, the view or the pixel ratio differ; otherwise
 * it redraws the marked tiles. changed() marks the tiles each entity covered before and covers
 * now, using its item box widened by a per-shape Reach. paintTiles() picks every list item whose
 * widened pixels touch a marked tile, paints them onto a scratch copy, and copies back only the
 * marked tiles. DxfDirtyTiles keeps the marks on an 8-pixel grid, with prefix sums built lazily
 * for touch tests.
 */
#include "dxf/DxfScreenPicture.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Reaches of a 1-pixel anti-aliased pen, its round caps and the rounding of
// a point to its pixel, with one to spare.
constexpr int kPenPixels = 3;
// The walk's arrowheads reach this far from their tip (own units), and its
// dimension texts are this high.
constexpr double kArrowReach = 0.2;
constexpr double kDimensionTextHeight = 0.3;
// A glyph is at most this many pixel heights wide.
constexpr double kGlyphWidth = 1.25;

// The largest factor by which the plane part of t stretches a length.
double largestStretch(const DxfTransform& t)
{
    // This is the largest singular value of the 2×2 part (entries 0, 1, 4, 5 of m): the square
    // root of the larger eigenvalue of MᵀM. Example: a=2, d=1, b=c=0 gives sum 5, det 2, root of
    // 25−16 is 3, (5+3)/2 = 4, result 2. The max with 0 keeps rounding from taking the root of a
    // negative number.
    const double a = t.m[0], b = t.m[1], c = t.m[4], d = t.m[5];
    const double sum = a * a + b * b + c * c + d * d, det = a * d - b * c;
    return std::sqrt((sum + std::sqrt(std::max(0.0, sum * sum - 4 * det * det))) / 2);
}

int screenCoordinate(double v, int limit)
{
    // Far outside the screen is as good as just outside; keeps the cast sound.
    return int(std::clamp(v, -64.0, double(limit) + 64));
}

} // namespace

void DxfDirtyTiles::reset(int width, int height)
{
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    // Ceiling division, so a partly covered last column counts: a width of 801 gives 101 columns.
    cols_ = (width_ + kTile - 1) / kTile;
    rows_ = (height_ + kTile - 1) / kTile;
    tiles_.assign(std::size_t(cols_) * std::size_t(rows_), 0);
    marked_ = 0;
    // Any earlier prefix sums are for the old grid.
    summed_ = false;
}

void DxfDirtyTiles::mark(const QRect& r)
{
    if (r.isEmpty())
        return;
    const int c0 = std::max(0, r.left() / kTile), c1 = std::min(cols_ - 1, r.right() / kTile);
    const int r0 = std::max(0, r.top() / kTile), r1 = std::min(rows_ - 1, r.bottom() / kTile);
    // Division truncates toward zero, so a rectangle wholly left of the screen (right = −3) would
    // still give column 0. This check drops it. With zero columns c1 is −1 and the loops do
    // nothing.
    if (r.right() < 0 || r.bottom() < 0)
        return;
    for (int row = r0; row <= r1; ++row) {
        char* t = tiles_.data() + std::size_t(row) * std::size_t(cols_);
        for (int col = c0; col <= c1; ++col) {
            // Each tile is counted once, so marked_ is the number of distinct tiles and share()
            // stays within 0 … 1. A new mark makes the sums stale.
            if (!t[col]) {
                t[col] = 1;
                ++marked_;
                summed_ = false;
            }
        }
    }
}

double DxfDirtyTiles::share() const { return tiles_.empty() ? 0 : double(marked_) / double(tiles_.size()); }

bool DxfDirtyTiles::touches(const QRect& r) const
{
    if (!marked_ || r.isEmpty() || r.right() < 0 || r.bottom() < 0)
        return false;
    const int c0 = std::max(0, r.left() / kTile), c1 = std::min(cols_ - 1, r.right() / kTile);
    const int r0 = std::max(0, r.top() / kTile), r1 = std::min(rows_ - 1, r.bottom() / kTile);
    if (c0 > c1 || r0 > r1)
        return false;
    // The sum table has an extra leading zero row and column, so entry (row+1, col+1) counts the
    // marked tiles in rows 0…row and columns 0…col. It is rebuilt only when marks were added since
    // the last test.
    const std::size_t w = std::size_t(cols_) + 1;
    if (!summed_) {
        sums_.assign(w * (std::size_t(rows_) + 1), 0);
        for (int row = 0; row < rows_; ++row) {
            int run = 0;
            for (int col = 0; col < cols_; ++col) {
                run += tiles_[std::size_t(row) * std::size_t(cols_) + std::size_t(col)];
                sums_[(std::size_t(row) + 1) * w + std::size_t(col) + 1] = sums_[std::size_t(row) * w + std::size_t(col) + 1] + run;
            }
        }
        summed_ = true;
    }
    auto at = [&](int row, int col) { return sums_[std::size_t(row) * w + std::size_t(col)]; };
    // Inclusion–exclusion on the sums gives the number of marked tiles inside the clamped tile
    // range.
    return at(r1 + 1, c1 + 1) - at(r0, c1 + 1) - at(r1 + 1, c0) + at(r0, c0) > 0;
}

std::vector<QRect> DxfDirtyTiles::rects() const
{
    std::vector<QRect> out;
    for (int row = 0; row < rows_; ++row) {
        const char* t = tiles_.data() + std::size_t(row) * std::size_t(cols_);
        for (int col = 0; col < cols_;) {
            if (!t[col]) {
                ++col;
                continue;
            }
            const int first = col;
            while (col < cols_ && t[col])
                ++col;
            // The last column or row may extend past the screen. Example: width 801, column 100
            // spans 800…807 and is clipped to pixel 800.
            const QRect r(first * kTile, row * kTile, (col - first) * kTile, kTile);
            out.push_back(r.intersected(QRect(0, 0, width_, height_)));
        }
    }
    return out;
}

DxfScreenPicture::Reach DxfScreenPicture::reachOf(const DxfShape& s)
{
    Reach r;
    double units = 0;
    bool dimText = false;
    // units is the largest of half of any segment width and the arrow reach. Points outside the
    // segments are ignored.
    for (const DxfSeg& g : s.segs) {
        if (g.width > 0)
            units = std::max(units, double(g.width) / 2);
        if (g.arrowStart || g.arrowEnd)
            units = std::max(units, kArrowReach);
        dimText = dimText || g.dimText;
    }
    if (s.arrowhead)
        units = std::max(units, kArrowReach);
    r.units = float(units);
    if (s.text.isEmpty())
        return r;
    if (s.kind == DxfKind::Text || s.kind == DxfKind::MText) {
        r.textHeight = float(std::abs(s.height));
        r.textReach = float(std::abs(s.height) * double(s.text.size() + 2)); // as dxfItemBox
        // Each piece split off at \P counts as a line, and textChars is the length of the longest
        // one.
        const QStringList lines = s.text.split(QStringLiteral("\\P"));
        r.textLines = int(lines.size());
        for (const QString& l : lines)
            r.textChars = std::max(r.textChars, int(l.size()));
    } else if (dimText) {
        r.dimensionText = true;
        r.textChars = int(s.text.size());
        r.textLines = 1;
    }
    return r;
}

void DxfScreenPicture::computeReach(const DxfScene& scene)
{
    const auto& shapes = scene.shapes();
    reach_.resize(shapes.size());
    for (std::size_t i = 0; i < shapes.size(); ++i)
        reach_[i] = reachOf(shapes[i]);
    reachGeneration_ = scene.generation();
}

QRect DxfScreenPicture::pixels(const DxfBox& box, const Reach& reach, const DxfWalkList& list, int placement) const
{
    if (!box.valid)
        return {};
    const std::size_t p = std::size_t(placement);
    // Own units become list units through the placement's largest stretch, or 1 when the placement
    // is unknown. view_ and options_ are those of the last whole paint.
    const double units = reach.units * (p < stretch_.size() ? stretch_[p] : 1.0);
    double pad = kPenPixels;
    if (options_.showWeight)
        pad += dxfLineWeightPixels(211, options_.dpi) / 2; // the heaviest weight
    if (reach.textChars > 0) {
        // The text pad estimates the glyph extent in pixels, minus what the box already reaches
        // around the text's point, and is never negative. Example: height 2.5, zoom 100, scale 1
        // gives px 3. With 10 chars and 1 line that is 3·(12.5+1+1) = 43.5. textReach 30 at
        // squeeze 1 takes away 30, leaving 13.5 of pad.
        const double perUnit = view_.zoom * (p < list.scales.size() ? list.scales[p] : 1.0) / 100;
        const double height = reach.dimensionText ? kDimensionTextHeight : reach.textHeight;
        const double px = std::clamp(std::round(height * perUnit), 1.0, double(DxfPainterSink::kMaxTextPixels));
        // Measured from the text's point, whatever the rotation; the box
        // already reaches that far around it.
        const double squeeze = p < squeeze_.size() ? squeeze_[p] : 1.0;
        pad += std::max(0.0, px * (kGlyphWidth * reach.textChars + reach.textLines + 1) -
                                 reach.textReach * squeeze * view_.zoom / 100);
    }
    if (!std::isfinite(pad) || !std::isfinite(units))
        return QRect(0, 0, view_.width, view_.height);
    const double x1 = view_.toScreenX(box.minx - units), x2 = view_.toScreenX(box.maxx + units);
    // Screen y grows downward, so maxy gives the top edge.
    const double y1 = view_.toScreenY(box.maxy + units), y2 = view_.toScreenY(box.miny - units);
    const int left = screenCoordinate(std::floor(x1 - pad), view_.width);
    const int right = screenCoordinate(std::ceil(x2 + pad), view_.width);
    const int top = screenCoordinate(std::floor(y1 - pad), view_.height);
    const int bottom = screenCoordinate(std::ceil(y2 + pad), view_.height);
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

const QImage& DxfScreenPicture::paint(const DxfScene& scene, const DxfView& view, const DxfScreenOptions& options,
                                      qreal ratio)
{
    const QSize size(int(view.width * ratio), int(view.height * ratio));
    // changed() moves generation_ to the scene's, so a refresh still counts as the same picture
    // here. With no marks the kept image is returned as it is.
    const bool same = valid_ && scene_ == &scene && generation_ == scene.generation() && view.zoom == view_.zoom && view.h == view_.h &&
                      view.v == view_.v && view.width == view_.width && view.height == view_.height &&
                      ratio == ratio_ && image_.size() == size;
    lastPartial_ = false;
    if (!same || dirty_.share() > kWholeShare) {
        paintWhole(scene, view, options, ratio);
    } else if (dirty_.any()) {
        paintTiles(scene);
        lastPartial_ = true;
    }
    return image_;
}

void DxfScreenPicture::paintWhole(const DxfScene& scene, const DxfView& view, const DxfScreenOptions& options,
                                  qreal ratio)
{
    // The image is sized in device pixels. The device pixel ratio lets the painter work in view
    // pixels. The painter's scope ends painting before the state is recorded.
    image_ = QImage(QSize(int(view.width * ratio), int(view.height * ratio)), QImage::Format_ARGB32_Premultiplied);
    image_.setDevicePixelRatio(ratio);
    {
        QPainter p(&image_);
        report_ = dxfPaintScreen(p, scene, view, options, &cache_);
    }
    valid_ = true;
    scene_ = &scene;
    generation_ = scene.generation();
    view_ = view;
    options_ = options;
    ratio_ = ratio;
    dirty_.reset(view.width, view.height);
    // Reach is recomputed only for a new generation or a different shape count.
    if (reachGeneration_ != scene.generation() || reach_.size() != scene.shapes().size())
        computeReach(scene);
}

void DxfScreenPicture::syncPlacements(const DxfWalkList& list)
{
    // Placements are copied again only when the cache's collection count moved or the number of
    // transforms differs.
    if (listCollection_ == cache_.collections() && stretch_.size() == list.transforms.size())
        return;
    part_ = DxfWalkList();
    part_.transforms = list.transforms;
    part_.scales = list.scales;
    part_.clips = list.clips;
    part_.report = list.report;
    stretch_.clear();
    squeeze_.clear();
    for (const DxfTransform& t : list.transforms) {
        const double largest = largestStretch(t);
        // The product of the two singular values is |det|, so det/largest is the smallest stretch.
        // Example: x scaled by 2 and y by 1 gives largest 2, det 2, squeeze 1. A zero transform
        // gets 0.
        const double det = std::abs(t.m[0] * t.m[5] - t.m[1] * t.m[4]);
        stretch_.push_back(largest);
        squeeze_.push_back(largest > 0 ? det / largest : 0);
    }
    listCollection_ = cache_.collections();
}

void DxfScreenPicture::changed(const DxfScene& scene, const std::vector<int>& entities)
{
    if (!valid_ || scene_ != &scene || entities.empty())
        return;
    const quint64 g = scene.generation();
    // Reach is accepted if it matches this generation or the one before. Anything older, or a
    // shape count that differs, falls back to a whole repaint, as does a failed follow.
    const bool reachCurrent = reach_.size() == scene.shapes().size() &&
                              (reachGeneration_ == g || reachGeneration_ + 1 == g);
    if (!reachCurrent || !cache_.follow(scene, options_.tab, entities, items_, before_)) {
        invalidate();
        return;
    }
    const DxfWalkList* list = cache_.list(scene, options_.tab);
    if (!list) {
        invalidate();
        return;
    }
    syncPlacements(*list);
    for (std::size_t k = 0; k < entities.size(); ++k) {
        const std::size_t i = std::size_t(entities[k]);
        // items_[k] < 0 means the entity has no list item, so nothing is marked for it. The old
        // area is marked with the old reach before reach_[i] is replaced, and the new area with
        // the new reach. Both use placement 0.
        if (items_[k] >= 0)
            dirty_.mark(pixels(before_[k], reach_[i], *list, 0));
        reach_[i] = reachOf(scene.shapes()[i]);
        if (items_[k] >= 0)
            dirty_.mark(pixels(list->items[std::size_t(items_[k])].box, reach_[i], *list, 0));
    }
    reachGeneration_ = g;
    generation_ = g;
}

void DxfScreenPicture::paintTiles(const DxfScene& scene)
{
    const DxfWalkList* list = cache_.list(scene, options_.tab);
    // Without a list or with stale reach sizes, only a whole repaint is sound.
    if (!list || reach_.size() != scene.shapes().size()) {
        paintWhole(scene, view_, options_, ratio_);
        return;
    }
    syncPlacements(*list);
    // Everything that reaches into a marked tile, in the list's order, so
    // that every pixel there is blended as a whole repaint blends it.
    part_.items.clear();
    for (const DxfWalkList::Item& item : list->items) {
        // Items without a shape have no reach and are always drawn again.
        if (item.shape < 0 ||
            dirty_.touches(pixels(item.box, reach_[std::size_t(item.shape)], *list, item.placement)))
            part_.items.push_back(item);
    }
    const std::vector<QRect> rects = dirty_.rects();
    QRect bounds;
    for (const QRect& r : rects)
        bounds |= r;
    // The memcpy below needs the same size and format, so scratch_ is reallocated when either
    // differs.
    if (scratch_.size() != image_.size() || scratch_.format() != image_.format())
        scratch_ = QImage(image_.size(), image_.format());
    scratch_.setDevicePixelRatio(ratio_);
    std::memcpy(scratch_.bits(), image_.constBits(), std::size_t(image_.sizeInBytes()));
    {
        QPainter p(&scratch_);
        // Drawing clipped to a rectangle is quicker than to a region; what
        // lands outside the marked tiles is not taken anyway.
        p.setClipRect(bounds);
        dxfPaintScreen(p, scene, view_, options_, &cache_, &part_);
    }
    // Only the marked tiles are taken, whatever else the painting touched.
    const int bytes = 4;
    // Tiles are in view pixels. Their device rectangle floors the left and top edges and ceils the
    // far edge. Example: ratio 1.5 and columns 8…15 give device columns 12…23. Each ARGB32 pixel
    // is 4 bytes.
    for (const QRect& r : rects) {
        const QRect device = QRect(QPoint(int(std::floor(r.left() * ratio_)), int(std::floor(r.top() * ratio_))),
                                   QPoint(int(std::ceil((r.right() + 1) * ratio_)) - 1,
                                          int(std::ceil((r.bottom() + 1) * ratio_)) - 1))
                                 .intersected(image_.rect());
        for (int y = device.top(); y <= device.bottom(); ++y)
            std::memcpy(image_.scanLine(y) + device.left() * bytes, scratch_.constScanLine(y) + device.left() * bytes,
                        std::size_t(device.width()) * bytes);
    }
    // All marks are cleared once their tiles are copied back.
    dirty_.reset(view_.width, view_.height);
}
