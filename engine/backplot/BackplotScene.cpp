/*
 * Keeps a backplot path projected to pixels and draws it piece by piece into a 32-bit image.
 * update() projects only the records added since the last call into fixed-size chunks, and starts
 * over when the view matrix, the path object or its revision changes. draw() and drawMore() walk
 * the path's runs from a saved cursor, so pen, dash phase and last pixel carry over between calls.
 * pick() and caretSegment() answer queries from the same pixels, and each query first checks
 * current(), so a changed or shortened path gives no answer until update() runs again.
 */
#include "backplot/BackplotScene.h"

#include "backplot/PixelLines.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Colours are stored as 0xRRGGBB; adding full alpha makes them opaque, so 0x0000FF becomes opaque
// blue.
QColor rgb(quint32 c) { return QColor(QRgb(0xFF000000u | c)); }

// Dotted sets only bit 0 of a 3-pixel period, so one pixel in three is drawn; Solid leaves the
// switch for a 1-pixel period that is always on.
void setPixelPen(PixelLines& out, quint32 color, PenStyle style)
{
    switch (style) {
    case PenStyle::Dotted:
        out.setPen(color, 0b001u, 3);
        return;
    case PenStyle::DashDotDot:
        // Bits 0 to 5, 9 and 13 of a 17-pixel period: a dash of six pixels, then two single dots,
        // each followed by a gap of three.
        out.setPen(color, 0b10001000111111u, 17);
        return;
    case PenStyle::Solid:
        break;
    }
    out.setPen(color, 1u, 1);
}

// Exact comparison: any change of the view, even by rounding, makes update() reproject everything.
bool sameMatrix(const Mat4& a, const Mat4& b)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (a.m[i][j] != b.m[i][j])
                return false;
    return true;
}

// t is the point's projection onto the segment, clamped to [0, 1]; a zero-length segment keeps t =
// 0. Example: (1, 1) against (0, 0)–(2, 0) gives t = 0.5 and distance 1.
double distanceToSegment(double px, double py, double x0, double y0, double x1, double y1)
{
    const double dx = x1 - x0, dy = y1 - y0;
    const double len2 = dx * dx + dy * dy;
    double t = 0;
    if (len2 > 0)
        t = std::clamp(((px - x0) * dx + (py - y0) * dy) / len2, 0.0, 1.0);
    const double ex = x0 + t * dx - px, ey = y0 + t * dy - py;
    return std::sqrt(ex * ex + ey * ey);
}

} // namespace

// Drops the chunks too, so memoryBytes() falls to zero and the next update() starts from record 0.
void BackplotScene::invalidate()
{
    chunks_.clear();
    count_ = 0;
    path_ = nullptr;
    valid_ = false;
    cursor_ = Cursor{};
    caretAnswer_ = CaretAnswer{};
}

bool BackplotScene::current() const
{
    // A shorter path than was projected means records went away, so the projection no longer
    // applies.
    return path_ && path_->revision() == revision_ && path_->size() >= count_;
}

bool BackplotScene::update(const BackplotPath& path, const Mat4& M)
{
    bool kept = true;
    // Any of these forces a full reprojection; the draw cursor and the caret cache refer to old
    // pixels, so they are reset with it.
    if (!valid_ || &path != path_ || !current() || !sameMatrix(M, matrix_)) {
        count_ = 0;
        cursor_ = Cursor{};
        caretAnswer_ = CaretAnswer{};
        matrix_ = M;
        path_ = &path;
        revision_ = path.revision();
        valid_ = true;
        kept = false;
    }
    if (count_ == path.size())
        return kept;
    // Chunks needed, rounded up: with kChunk = 65536, 65537 records need 2 chunks. Chunks are
    // appended and never moved, so projected pixels stay in place.
    const qint64 needed = (path.size() + kChunk - 1) >> kChunkBits;
    while (qint64(chunks_.size()) < needed)
        chunks_.push_back(std::make_unique_for_overwrite<Pixel[]>(std::size_t(kChunk)));
    Pixel* chunk = chunks_[std::size_t(count_ >> kChunkBits)].get();
    qint64 at = count_ & (kChunk - 1);
    qint64 n = count_;
    // Only the x and y columns are kept, because the scene stores screen x and y only.
    double map[4][2];
    for (int i = 0; i < 4; ++i) {
        map[i][0] = M.m[i][0];
        map[i][1] = M.m[i][1];
    }
    path.forEachMapped(
        map,
        [&](double sx, double sy) {
            // A full chunk moves on to the next one, which the loop above has already allocated
            // for every record up to path.size().
            if (at == kChunk) {
                chunk = chunks_[std::size_t(n >> kChunkBits)].get();
                at = 0;
            }
            chunk[at++] = {clampPixel(sx), clampPixel(sy)};
            ++n;
        },
        count_);
    count_ = n;
    return kept;
}

PixelExtents BackplotScene::draw(QImage& image, const BackplotStyle& style)
{
    // A fresh cursor restarts at record 0 with no pen set, so the whole projection is drawn again.
    cursor_ = Cursor{};
    PixelExtents extents;
    drawMore(image, style, extents);
    return extents;
}

void BackplotScene::drawMore(QImage& image, const BackplotStyle& style, PixelExtents& extents)
{
    // Returns without drawing for another image depth, a stale projection, or when every projected
    // record is already drawn.
    if (image.depth() != 32 || image.isNull() || !current() || cursor_.next >= count_)
        return;
    // Works on a copy and stores it at the end, so the next drawMore() resumes with this pen,
    // phase and last pixel.
    Cursor c = cursor_;
    PixelLines out(image);
    if (c.penSet) {
        setPixelPen(out, c.color, c.style);
        out.setPhase(c.phase);
    }
    int minx = INT_MAX, miny = INT_MAX, maxx = INT_MIN, maxy = INT_MIN;
    const BackplotPath& path = *path_;
    // Each run is cut at count_, because later records are not projected yet.
    for (std::size_t run = path.runAt(c.next); run < path.runCount() && c.next < count_; ++run) {
        const qint64 end = std::min(path.runStart(run + 1), count_);
        if (end <= c.next)
            continue;
        const BackplotPath::Attributes& a = path.runAttributes(run);
        // Invisible runs draw nothing but move the pen to their last pixel, so the next visible
        // line starts there.
        if (!a.visible) {
            const Pixel& p = pixel(end - 1);
            c.penX = p.x;
            c.penY = p.y;
            c.next = end;
            continue;
        }
        const bool mark = style.marks == EndpointMarks::All
                          || (style.marks == EndpointMarks::RapidOnly && a.penStyle == PenStyle::Dotted);
        // Keeping an identical pen lets its dash phase run on into this run; setPixelPen() would
        // reset it to 0.
        bool penReady = c.penSet && c.color == a.penColor && c.style == a.penStyle;
        for (qint64 i = c.next; i < end; ++i) {
            const Pixel& p = pixel(i);
            // A segment that starts and ends on the last drawn pixel adds nothing and is skipped,
            // unless it gets a mark.
            const bool dot = c.penX == p.x && c.penY == p.y && c.lastX == p.x && c.lastY == p.y;
            if (!dot || mark) {
                if (!penReady) {
                    setPixelPen(out, a.penColor, a.penStyle);
                    c.penSet = penReady = true;
                    c.color = a.penColor;
                    c.style = a.penStyle;
                }
                out.line(c.penX, c.penY, p.x, p.y);
                if (mark)
                    out.mark(p.x, p.y);
                c.lastX = p.x;
                c.lastY = p.y;
            }
            // Only block records (textStart ≥ 0) widen the extents, whether they were drawn or
            // skipped.
            if (a.textStart >= 0) {
                minx = std::min(minx, p.x);
                maxx = std::max(maxx, p.x);
                miny = std::min(miny, p.y);
                maxy = std::max(maxy, p.y);
            }
            c.penX = p.x;
            c.penY = p.y;
        }
        c.next = end;
    }
    if (minx <= maxx) {
        extents.add({minx, miny});
        extents.add({maxx, maxy});
    }
    c.phase = out.phase();
    cursor_ = c;
}

const BackplotPath::Attributes* BackplotScene::attributes(qint64 index) const
{
    if (!current() || index < 0 || index >= count_)
        return nullptr;
    return &path_->runAttributes(path_->runAt(index));
}

qint64 BackplotScene::textStart(qint64 index) const
{
    const BackplotPath::Attributes* a = attributes(index);
    return a ? a->textStart : -1;
}

qint64 BackplotScene::textEnd(qint64 index) const
{
    const BackplotPath::Attributes* a = attributes(index);
    return a ? a->textEnd : -1;
}

qint64 BackplotScene::pick(int x, int y) const
{
    if (!current() || count_ == 0)
        return -1;
    const BackplotPath& path = *path_;
    // Geometry first: the run (and its visibility) is looked at only for a
    // segment under the mouse.
    std::size_t run = path.runAt(count_ - 1);
    // Walks backwards, so the topmost segment wins; record 0 is tested as a single point.
    for (qint64 i = count_; i-- > 0;) {
        const Pixel& p = pixel(i);
        const Pixel& from = i > 0 ? pixel(i - 1) : p;
        // A quick test before the distance: skip when both ends lie more than 2 pixels from x on
        // the same side, for example x = 10 with ends at 13 and 20.
        if (std::abs(p.x - x) > 2 && std::abs(from.x - x) > 2 && (p.x - x > 0) == (from.x - x > 0))
            continue;
        if (distanceToSegment(x, y, from.x, from.y, p.x, p.y) > 1.5)
            continue;
        // run only moves back as i falls, so all lookups together make one pass over the runs.
        while (run > 0 && path.runStart(run) > i)
            --run;
        // An invisible segment under the mouse does not end the search, and an older visible one
        // below it can still be picked.
        if (path.runAttributes(run).visible)
            return i;
    }
    return -1;
}

qint64 BackplotScene::caretSegment(qint64 caret) const
{
    if (!current() || count_ == 0)
        return -1;
    // A new caret, or a cache that searched past count_ after a restart, begins again from record
    // 0.
    if (caretAnswer_.caret != caret || caretAnswer_.searched > count_)
        caretAnswer_ = CaretAnswer{caret, 0, -1};
    if (caretAnswer_.searched == count_)
        return caretAnswer_.found;
    const BackplotPath& path = *path_;
    const qint64 stop = caretAnswer_.searched;
    caretAnswer_.searched = count_;
    // Walks runs from the last one back, stopping at runs that end at or before records already
    // searched. A match among new records replaces the older answer; otherwise the older answer
    // stands.
    for (std::size_t run = path.runAt(count_ - 1) + 1; run-- > 0 && path.runStart(run + 1) > stop;) {
        const BackplotPath::Attributes& a = path.runAttributes(run);
        if (a.visible && a.textStart >= 0 && a.textStart <= caret && caret <= a.textEnd) {
            caretAnswer_.found = std::min(path.runStart(run + 1), count_) - 1;
            break;
        }
    }
    return caretAnswer_.found;
}

void drawAxisSymbol(QImage& image, const Mat4& orientation, const BackplotStyle& style)
{
    QPainter painter(&image);
    painter.setFont(style.labelFont);
    painter.setBackgroundMode(Qt::TransparentMode);
    const QFontMetrics metrics(style.labelFont);
    const int ax = 70, ay = image.height() - 70;
    // Axis ends are projected through the orientation only, as offsets from the projected origin,
    // so the symbol turns with the view but ignores zoom and pan.
    const ScreenPoint origin = projectModel(orientation, 0, 0, 0);
    struct Axis {
        double x, y, z;
        quint32 color;
        const char* label;
    };
    const Axis axes[] = {{50, 0, 0, style.colors.g3, "+X"},
                         {0, 50, 0, style.colors.g2, "+Y"},
                         {0, 0, 50, 0x0000FF, "+Z"}};
    for (const Axis& a : axes) {
        const ScreenPoint end = projectModel(orientation, a.x, a.y, a.z);
        const int dx = end.x - origin.x, dy = end.y - origin.y;
        painter.setPen(QPen(rgb(a.color), 2));
        painter.drawLine(ax, ay, ax + dx, ay + dy);
        const QString label = QString::fromLatin1(a.label);
        int lx = ax + dx, ly = ay + dy;
        // Labels that point left or up are moved by their width or height, so they sit beyond the
        // tip instead of over the line.
        if (dx < 0)
            lx -= metrics.horizontalAdvance(label);
        if (dy < 0)
            ly -= metrics.height();
        painter.setPen(rgb(style.labelColor));
        painter.drawText(QPoint(lx, ly + metrics.ascent()), label);
    }
}

void drawCaretMarker(QImage& image, ScreenPoint at, const QString& text, const BackplotStyle& style)
{
    QPainter painter(&image);
    painter.setPen(QPen(rgb(style.colors.g1), 2, Qt::SolidLine));
    const QPoint p(at.x, at.y);
    // The outline returns to its start: a closed triangle with its tip on the point and its body
    // above and to the right.
    const QPoint head[] = {p, p + QPoint(10, -10), p + QPoint(15, -3), p};
    painter.drawPolyline(head, 4);
    painter.setFont(style.labelFont);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setPen(rgb(style.labelColor));
    painter.drawText(QPoint(at.x + 20, at.y - 10 + QFontMetrics(style.labelFont).ascent()), text);
}
