/*
 * Paints a DXF scene with a QPainter, on screen by dxfPaintScreen and on paper by dxfPrintPage.
 * Each builds a DxfPainterSink and hands it to the walk (dxfDrawList over a cached walk list, or
 * dxfDrawTab), which calls back drawPath, drawText, drawPoint, pushClip and popClip. The sink
 * queues hairlines and faint texts as line batches, or sends them to the thin-line store when it
 * draws directly, and flushes those queues before any other painter call and in its destructor, so
 * ink lands in walk order. DxfScreenCache keeps one walk list per scene, generation and tab, and
 * follow lets a one-step edit update that list's boxes instead of rebuilding it. DxfTextCache
 * keeps laid-out static texts keyed by pixel size and text.
 */
#include "dxf/DxfPainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPaintEngine>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

QColor color(QRgb rgb) { return QColor::fromRgb(rgb); }

// Each entry of path.starts opens a sub-path that runs to the next start, or to the end of pts for
// the last one, and empty runs are skipped; with starts {0,3} and 5 points the sub-paths are
// points 0..2 and 3..4. pts must hold the mapped points of path.
QPainterPath toPath(const DxfPolyPath& path, const std::vector<QPointF>& pts)
{
    QPainterPath out;
    for (std::size_t s = 0; s < path.starts.size(); ++s) {
        const std::size_t from = std::size_t(path.starts[s]);
        const std::size_t to = s + 1 < path.starts.size() ? std::size_t(path.starts[s + 1]) : pts.size();
        if (from >= to)
            continue;
        out.moveTo(pts[from]);
        for (std::size_t k = from + 1; k < to; ++k)
            out.lineTo(pts[k]);
        if (path.closed)
            out.closeSubpath();
    }
    return out;
}

// The marker needs about 80 pixels to the right of and above the origin for its arrows and labels;
// when the origin's screen position leaves no room, the marker goes to the fixed corner (15,
// height - 16). With a view 800 wide, an origin at x 750 is past 720 and is moved.
void originMarker(QPainter& painter, const DxfView& view)
{
    double ox = std::round(view.toScreenX(0)), oy = std::round(view.toScreenY(0));
    if (ox > view.width - 80 || oy < 80 || ox < 5 || oy > view.height - 5) {
        ox = 15;
        oy = view.height - 16;
    }
    // save and restore keep the marker's pen, brush, font and antialiasing off the drawing that
    // follows.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(ox - 5, oy - 5, 10, 10));
    painter.drawLine(QPointF(ox, oy), QPointF(ox + 47, oy));
    painter.drawLine(QPointF(ox, oy), QPointF(ox, oy - 47));
    painter.setBrush(Qt::black);
    // The arrowhead tips sit 60 pixels out, and their bases sit at 47, where the axis lines end.
    painter.drawPolygon(QPolygonF({QPointF(ox + 60, oy), QPointF(ox + 47, oy - 5), QPointF(ox + 47, oy + 5)}));
    painter.drawPolygon(QPolygonF({QPointF(ox, oy - 60), QPointF(ox - 5, oy - 47), QPointF(ox + 5, oy - 47)}));
    painter.setPen(QPen(QColor(155, 155, 155), 1));
    painter.drawLine(QPointF(ox + 47, oy + 7), QPointF(ox + 60, oy + 2));
    painter.drawLine(QPointF(ox + 7, oy - 47), QPointF(ox + 2, oy - 60));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(20);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(ox + 65, oy + 7), QStringLiteral("X"));
    painter.drawText(QPointF(ox - 6, oy - 65), QStringLiteral("Y"));
    painter.restore();
}

// The box's top edge maxy gives the first corner and miny the second, so the rectangle runs from
// top left to bottom right on screen; the ends are rounded to whole pixels for the unantialiased
// one-pixel pens it is drawn with.
QRectF screenRect(const DxfBox& box, const DxfView& view)
{
    const double x1 = std::round(view.toScreenX(box.minx)), x2 = std::round(view.toScreenX(box.maxx));
    const double y1 = std::round(view.toScreenY(box.maxy)), y2 = std::round(view.toScreenY(box.miny));
    return QRectF(QPointF(x1, y1), QPointF(x2, y2));
}

} // namespace

// The key holds only the font's pixel size and the text. A full cache is emptied as a whole rather
// than one entry at a time, which bounds it at kMaxEntries.
const QStaticText& DxfTextCache::get(const QString& text, const QFont& font)
{
    const Key key{font.pixelSize(), text};
    auto it = texts_.find(key);
    if (it != texts_.end())
        return *it;
    if (texts_.size() >= kMaxEntries)
        texts_.clear();
    QStaticText laid(text);
    laid.setTextFormat(Qt::PlainText);
    laid.setPerformanceHint(QStaticText::AggressiveCaching);
    // Laying out once with an identity transform lets every later drawStaticText reuse the glyphs;
    // drawText applies rotation through the painter's transform instead.
    laid.prepare(QTransform(), font);
    return *texts_.insert(key, laid);
}

// The list is rebuilt when the scene object, its generation or the tab differs from the last
// build, and itemOf_ is dropped because item indices change. A null return means dxfCollectTab
// found the tab unusable as a list, and the caller walks the tab directly.
const DxfWalkList* DxfScreenCache::list(const DxfScene& scene, int tab)
{
    if (scene_ != &scene || generation_ != scene.generation() || tab_ != tab) {
        scene_ = &scene;
        generation_ = scene.generation();
        tab_ = tab;
        DxfWalkOptions o;
        o.tab = tab;
        usable_ = dxfCollectTab(scene, o, list_);
        ++collections_;
        itemOf_.clear();
    }
    return usable_ ? &list_ : nullptr;
}

// A null scene_ and tab -1 make the next list call rebuild whatever it is given.
void DxfScreenCache::clear()
{
    texts.clear();
    thinLines = {};
    list_ = DxfWalkList();
    scene_ = nullptr;
    tab_ = -1;
    usable_ = false;
    itemOf_.clear();
}

// Keeps the cached list across an edit of the given entities. It succeeds only for the same scene
// and tab with a usable list whose generation is current or exactly one step behind. items then
// gets each entity's item index, or kNoItem, and before gets that item's old box. Any failure sets
// scene_ to null, so the next list call rebuilds.
bool DxfScreenCache::follow(const DxfScene& scene, int tab, const std::vector<int>& entities, std::vector<int>& items,
                            std::vector<DxfBox>& before)
{
    items.clear();
    before.clear();
    const bool current = generation_ == scene.generation();
    if (scene_ != &scene || tab_ != tab || !usable_ || (!current && generation_ + 1 != scene.generation())) {
        scene_ = nullptr;
        return false;
    }
    const auto& shapes = scene.shapes();
    // The shape-to-item index is built once per list, sized to the shape count.
    if (itemOf_.size() != shapes.size()) {
        itemOf_.assign(shapes.size(), kNoItem);
        for (std::size_t k = 0; k < list_.items.size(); ++k) {
            const DxfWalkList::Item& item = list_.items[k];
            if (item.shape < 0 || std::size_t(item.shape) >= shapes.size())
                continue;
            int& slot = itemOf_[std::size_t(item.shape)];
            // The first item of a shape at placement 0 claims the slot; a second item, or a first
            // at another placement, marks the shape kManyItems. With shape 7 drawn by item 2 at
            // placement 0 and item 9, the slot goes 2, then kManyItems.
            slot = slot == kNoItem && item.placement == 0 ? int(k) : kManyItems;
        }
    }
    for (int i : entities) {
        // A reference or a viewport draws items of other shapes.
        if (i < 0 || std::size_t(i) >= shapes.size() || itemOf_[std::size_t(i)] == kManyItems ||
            shapes[std::size_t(i)].insert >= 0 || shapes[std::size_t(i)].viewport >= 0) {
            scene_ = nullptr;
            return false;
        }
        const int item = itemOf_[std::size_t(i)];
        items.push_back(item);
        // An entity with no item keeps kNoItem and an empty, invalid box.
        before.push_back(item >= 0 ? list_.items[std::size_t(item)].box : DxfBox{});
    }
    // Boxes are recomputed only when the scene has moved on one step; at the same generation the
    // stored boxes stand.
    if (!current) {
        for (std::size_t k = 0; k < entities.size(); ++k) {
            if (items[k] >= 0)
                list_.items[std::size_t(items[k])].box = dxfItemBox(shapes[std::size_t(entities[k])]);
        }
        generation_ = scene.generation();
    }
    return true;
}

DxfPainterSink::DxfPainterSink(QPainter& painter, const DxfView& view, DxfTextCache* texts,
                               DxfThinLines::Store* thinLines)
    : painter_(painter), texts_(texts ? texts : &ownTexts_), view_(view),
      thin_(DxfThinLines::forPainter(painter, thinLines)),
      font_(QStringLiteral("Arial"))
{
    // Culling uses the view's drawing-space box grown by 5000 / zoom units on each side, 50 at
    // zoom 100. Screen y runs down, so the bottom of the view gives the lower drawing y.
    const double border = 50 * 100 / view_.zoom;
    shown_.add(view_.toDrawingX(0) - border, view_.toDrawingY(view_.height) - border);
    shown_.add(view_.toDrawingX(view_.width) + border, view_.toDrawingY(0) + border);
}

// Queued lines would be lost without this flush; dxfPaintScreen and dxfPrintPage scope the sink so
// it runs before painter.restore.
DxfPainterSink::~DxfPainterSink() { flush(); }

void DxfPainterSink::drawBatch(std::vector<QLineF>& lines, const QPen& pen)
{
    if (lines.empty())
        return;
    painter_.setPen(pen);
    // On a raster device the lines go straight to drawLines.
    if (painter_.paintEngine() && painter_.paintEngine()->type() == QPaintEngine::Raster) {
        painter_.drawLines(lines.data(), int(lines.size()));
    } else {
        // A PDF or printer writes each line of drawLines as a path of its
        // own with its state around it; one path with the batch's runs as
        // sub-paths says the same in a fraction of the bytes.
        QPainterPath path;
        path.reserve(int(lines.size()) * 2);
        for (std::size_t k = 0; k < lines.size(); ++k) {
            // A new sub-path starts only where a line does not begin at the previous line's end:
            // A→B, B→C, D→E become moveTo A, lineTo B, lineTo C, moveTo D, lineTo E.
            if (k == 0 || lines[k].p1() != lines[k - 1].p2())
                path.moveTo(lines[k].p1());
            path.lineTo(lines[k].p2());
        }
        painter_.setBrush(Qt::NoBrush);
        painter_.drawPath(path);
    }
    lines.clear();
}

void DxfPainterSink::flush()
{
    // The thin store goes first, then the hairline batch with its pen, then the faint-text batch.
    if (thin_)
        thin_->flush();
    drawBatch(lines_, linesPen_);
    if (!faint_.empty())
        drawBatch(faint_, QPen(faintColor_, faintWidth_, Qt::SolidLine, Qt::FlatCap));
}

// A text no taller than faintTexts_ pixels is drawn as one line as long as its laid-out width
// instead of glyphs; a false return sends taller runs on to drawText.
bool DxfPainterSink::faintText(const DxfTextRun& run)
{
    if (run.height > faintTexts_)
        return false;
    const int pixels = std::max(1, int(std::lround(run.height)));
    if (fontPixels_ != pixels) {
        font_.setPixelSize(pixels);
        fontPixels_ = pixels;
        metrics_.reset();
    }
    const double width = widths_.get(*texts_, run.text, font_);
    // Along the run in screen space (y downwards), and across it downwards.
    // Most texts are upright: their turn is had without the library's calls.
    const double a = run.rotation * std::numbers::pi / 180;
    const double cosA = a == 0 ? 1.0 : std::cos(a), sinA = a == 0 ? 0.0 : std::sin(a);
    // At rotation 90 the along vector is (0, -1), up the screen; mirroring reverses it.
    const double ux = cosA * (run.mirror ? -1 : 1), uy = -sinA * (run.mirror ? -1 : 1);
    const double dx = sinA, dy = cosA;
    QPointF from = map({run.x, run.y});
    // The line sits half its pixel height below the anchor for top-aligned text, half above it for
    // baseline text and on it for centred text; at 1 pixel and top alignment it moves 0.5 along
    // (sinA, cosA).
    const double down = (run.top ? 0.5 : run.centred ? 0 : -0.5) * pixels;
    from += QPointF(dx * down, dy * down);
    if (run.centred)
        from -= QPointF(ux * width / 2, uy * width / 2);
    QColor c = color(run.color);
    c.setAlphaF(kFaintTextInk);
    // One-pixel faint lines skip the batch when the thin store draws directly.
    if (pixels == 1 && thinDirect()) {
        thin_->setPen(c.rgba(), false);
        thin_->line(from.x(), from.y(), from.x() + ux * width, from.y() + uy * width);
        return true;
    }
    // A batch holds one colour and width, so a change flushes the queued lines first; kLineBatch
    // caps the batch length.
    if (!faint_.empty() && (c != faintColor_ || pixels != faintWidth_))
        flush();
    faintColor_ = c;
    faintWidth_ = pixels;
    faint_.emplace_back(from, from + QPointF(ux * width, uy * width));
    if (faint_.size() >= kLineBatch)
        flush();
    return true;
}

bool DxfPainterSink::visible(const DxfBox& box) const
{
    if (!box.valid || !shown_.intersects(box))
        return false;
    // The innermost clip box has already been cut down to its outer clips by pushClip.
    return clips_.empty() || clips_.back().intersects(box);
}

const QPen& DxfPainterSink::qpen(const DxfPen& pen)
{
    // Only the last pen is remembered; the returned reference is rewritten by the next call with a
    // different pen.
    if (havePen_ && pen.color == lastPen_.color && pen.width == lastPen_.width && pen.dashes == lastPen_.dashes)
        return lastQPen_;
    havePen_ = true;
    lastPen_ = pen;
    QPen& p = lastQPen_;
    p = QPen(color(pen.color), pen.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    if (!pen.dashes.empty()) {
        // Qt measures dashes in pen widths and wants on/off pairs.
        QList<qreal> pattern;
        // Dashes are divided by the pen width, both floored at 1, and an odd count is repeated to
        // make pairs: {4,2,1} at width 2 gives {2,1,0.5,2,1,0.5}.
        const double w = std::max(pen.width, 1.0);
        for (double d : pen.dashes)
            pattern.append(std::max(d, 1.0) / w);
        if (pattern.size() % 2)
            pattern.append(pattern);
        p.setDashPattern(pattern);
        // Round caps would lengthen every dash past its pattern length.
        p.setCapStyle(Qt::FlatCap);
    }
    return p;
}

void DxfPainterSink::drawPath(const DxfPolyPath& path, const DxfPen& pen, DxfFill fill, QRgb fillColor)
{
    if (path.points.empty())
        return;
    // Unfilled, undashed pens up to one pixel wide go to the thin store when it draws directly, to
    // the hairline batch otherwise, and every other path is drawn at once through a QPainterPath.
    if (fill == DxfFill::None && pen.dashes.empty() && pen.width <= 1 && thinDirect()) {
        thinPath(path, pen);
        return;
    }
    points_.resize(path.points.size());
    for (std::size_t k = 0; k < path.points.size(); ++k)
        points_[k] = map(path.points[k]);
    const QPen& p = qpen(pen);
    if (fill == DxfFill::None && pen.dashes.empty() && pen.width <= 1) {
        // The batch holds one pen, so a different pen or a full batch flushes it first.
        if (!lines_.empty() && (p != linesPen_ || lines_.size() >= kLineBatch))
            flush();
        linesPen_ = p;
        for (std::size_t s = 0; s < path.starts.size(); ++s) {
            const std::size_t from = std::size_t(path.starts[s]);
            const std::size_t to = s + 1 < path.starts.size() ? std::size_t(path.starts[s + 1]) : points_.size();
            for (std::size_t k = from + 1; k < to; ++k)
                lines_.emplace_back(points_[k - 1], points_[k]);
            // A closed run of three or more points gets its closing segment, and a one-point run
            // becomes a zero-length line so it is not dropped.
            if (path.closed && to > from + 2)
                lines_.emplace_back(points_[to - 1], points_[from]);
            else if (to == from + 1)
                lines_.emplace_back(points_[from], points_[from]);
        }
        return;
    }
    // Queued lines are drawn before this path so they stay beneath it, as the walk ordered them.
    flush();
    painter_.setPen(p);
    const QPainterPath qp = toPath(path, points_);
    switch (fill) {
    case DxfFill::None:
        painter_.setBrush(Qt::NoBrush);
        break;
    case DxfFill::Solid:
        painter_.setBrush(color(fillColor));
        break;
    case DxfFill::White:
        painter_.setBrush(Qt::white);
        break;
    case DxfFill::Hatch:
        // The hatch pattern only inks its diagonals, so a white fill is laid first and what lies
        // underneath does not show between them.
        painter_.fillPath(qp, Qt::white);
        painter_.setBrush(QBrush(color(fillColor), Qt::BDiagPattern));
        break;
    }
    painter_.drawPath(qp);
}

void DxfPainterSink::thinPath(const DxfPolyPath& path, const DxfPen& pen)
{
    // A pen narrower than a pixel covers that share of it.
    QRgb c = pen.color;
    // With width 0.5 and alpha 255 the alpha becomes 128.
    if (pen.width > 0 && pen.width < 1)
        c = qRgba(qRed(c), qGreen(c), qBlue(c), int(qAlpha(c) * pen.width + 0.5));
    thin_->setPen(c, true);
    // Most of a large drawing's points pass through here.
    const DxfView::ScreenMap screen = view_.screenMap();
    const auto mapped = [&](std::size_t k) { return QPointF(screen.x(path.points[k].x), screen.y(path.points[k].y)); };
    const std::size_t count = path.points.size();
    for (std::size_t s = 0; s < path.starts.size(); ++s) {
        const std::size_t from = std::size_t(path.starts[s]);
        const std::size_t to = s + 1 < path.starts.size() ? std::size_t(path.starts[s + 1]) : count;
        if (from >= to)
            continue;
        const QPointF start = mapped(from);
        if (to == from + 1) {
            thin_->dot(start.x(), start.y());
            continue;
        }
        // Points within half a pixel of the last one drawn to add nothing a
        // one-pixel line could show; the run's last point is always reached.
        // Only the ends of an open run get caps.
        const bool closed = path.closed && to > from + 2;
        QPointF at = start;
        bool first = true;
        for (std::size_t k = from + 1; k < to; ++k) {
            const QPointF q = mapped(k);
            const bool last = k + 1 == to;
            if (!last && std::abs(q.x() - at.x()) < kThinStep && std::abs(q.y() - at.y()) < kThinStep)
                continue;
            // Only the first and last segments of an open run get caps.
            thin_->line(at.x(), at.y(), q.x(), q.y(), first && !closed, last && !closed);
            at = q;
            first = false;
        }
        if (closed)
            thin_->line(at.x(), at.y(), start.x(), start.y(), false, false);
    }
}

void DxfPainterSink::drawPoint(double x, double y, QRgb rgb)
{
    // Queued lines are flushed first to keep drawing order, and the point is a 1 by 1 pixel square
    // at the rounded position.
    flush();
    const QPointF p = map({x, y});
    painter_.fillRect(QRectF(std::round(p.x()), std::round(p.y()), 1, 1), color(rgb));
}

void DxfPainterSink::drawText(const DxfTextRun& run)
{
    if (faintText(run))
        return;
    flush();
    // Text heights are clamped to 1..kMaxTextPixels pixels, and a new size drops the font metrics
    // that belong to the old one.
    const int pixels = int(std::clamp(run.height, 1.0, double(kMaxTextPixels)));
    if (pixels != fontPixels_) {
        font_.setPixelSize(pixels);
        fontPixels_ = pixels;
        metrics_.reset();
    }
    const QStaticText& laid = texts_->get(run.text, font_);
    // A static text is placed by its top left corner.
    if (!metrics_)
        metrics_ = std::make_unique<QFontMetricsF>(font_);
    // Baseline text moves up by the ascent, top-aligned text stays, and centred text moves left by
    // half its width and up by half of ascent plus descent.
    QPointF at(0, run.top ? 0 : -metrics_->ascent());
    if (run.centred)
        at = QPointF(-laid.size().width() / 2, -(metrics_->ascent() + metrics_->descent()) / 2);
    const QPointF origin = map({run.x, run.y});
    if (painter_.font() != font_)
        painter_.setFont(font_);
    if (painter_.pen().color().rgb() != run.color || painter_.pen().style() != Qt::SolidLine)
        painter_.setPen(color(run.color));
    if (run.rotation == 0 && !run.mirror) {
        painter_.drawStaticText(origin + at, laid);
        return;
    }
    const QTransform saved = painter_.transform();
    QTransform t = saved;
    t.translate(origin.x(), origin.y());
    // Screen y runs down, so the drawing's counter-clockwise rotation becomes a negative painter
    // rotation, applied about the anchor before any mirror flip.
    t.rotate(-run.rotation);
    if (run.mirror)
        t.scale(-1, 1);
    painter_.setTransform(t);
    painter_.drawStaticText(at, laid);
    painter_.setTransform(saved);
}

// Every pushClip must be paired with popClip, since each one saves the painter state. The
// polygon's drawing-space box is cut down to the outer clip, and where they do not overlap it
// becomes invalid, so visible rejects everything inside.
void DxfPainterSink::pushClip(const DxfPolyPath& polygon)
{
    flush();
    DxfBox box;
    for (const DxfXY& p : polygon.points)
        box.add(p.x, p.y);
    if (!clips_.empty()) {
        const DxfBox& outer = clips_.back();
        box.minx = std::max(box.minx, outer.minx);
        box.miny = std::max(box.miny, outer.miny);
        box.maxx = std::min(box.maxx, outer.maxx);
        box.maxy = std::min(box.maxy, outer.maxy);
        box.valid = box.valid && box.minx <= box.maxx && box.miny <= box.maxy;
    }
    clips_.push_back(box);
    points_.resize(polygon.points.size());
    for (std::size_t k = 0; k < polygon.points.size(); ++k)
        points_[k] = map(polygon.points[k]);
    if (thin_)
        pushThinClip();
    painter_.save();
    painter_.setClipPath(toPath(polygon, points_), Qt::IntersectClip);
}

void DxfPainterSink::pushThinClip()
{
    // A frame upright on the screen is a rectangle of whole pixels to the
    // painter's clip too; any other frame is left to the painter.
    bool upright = points_.size() == 4;
    for (std::size_t k = 0; upright && k < 4; ++k) {
        const QPointF& a = points_[k];
        const QPointF& b = points_[(k + 1) % 4];
        upright = std::isfinite(a.x()) && std::isfinite(a.y()) && (a.x() == b.x() || a.y() == b.y());
    }
    // The thin store's current clip is saved for popClip, together with whether this frame is left
    // to the painter alone.
    thinClips_.push_back({thin_->clip(), !upright});
    if (!upright) {
        ++complexClips_;
        return;
    }
    double x0 = points_[0].x(), x1 = x0, y0 = points_[0].y(), y1 = y0;
    for (const QPointF& p : points_) {
        x0 = std::min(x0, p.x());
        x1 = std::max(x1, p.x());
        y0 = std::min(y0, p.y());
        y1 = std::max(y1, p.y());
    }
    // Edges are clamped to ±1e9 before the int conversion, and QRect's far edge is inclusive, so 1
    // is taken off: x from 10.4 to 20.6 becomes columns 10..20.
    const double limit = 1e9;
    const auto edge = [&](double v) { return int(std::round(std::clamp(v, -limit, limit))); };
    thin_->setClip(thin_->clip() & QRect(QPoint(edge(x0), edge(y0)), QPoint(edge(x1) - 1, edge(y1) - 1)));
}

void DxfPainterSink::popClip()
{
    flush();
    // Without a clip there is no saved painter state, so nothing is restored.
    if (clips_.empty())
        return;
    clips_.pop_back();
    if (thin_ && !thinClips_.empty()) {
        complexClips_ -= thinClips_.back().complex ? 1 : 0;
        thin_->setClip(thinClips_.back().before);
        thinClips_.pop_back();
    }
    painter_.restore();
}

DxfWalkReport dxfPaintScreen(QPainter& painter, const DxfScene& scene, const DxfView& view,
                             const DxfScreenOptions& o, DxfScreenCache* cache, const DxfWalkList* only)
{
    // Layout tabs draw a black sheet with white outlines, and previews a white sheet with black
    // ones; both put the sheet on grey and draw the printable area dashed. Only a preview clips
    // the drawing to it, and the model view gets the origin marker instead.
    const bool layoutTab = o.tab > 0;
    const bool sheet = layoutTab || o.preview;
    painter.fillRect(QRectF(0, 0, view.width, view.height), sheet ? QColor(192, 192, 192) : QColor(Qt::white));
    painter.save();
    if (sheet) {
        const DxfPageRects page = dxfPageRects(o.page, o.paper);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(layoutTab ? QPen(Qt::white, 1) : QPen(Qt::black, 1));
        painter.setBrush(layoutTab ? QColor(Qt::black) : QColor(Qt::white));
        painter.drawRect(screenRect(page.sheet, view));
        QPen dashed(layoutTab ? Qt::white : Qt::black, 1, Qt::DashLine);
        painter.setPen(dashed);
        painter.setBrush(Qt::NoBrush);
        const QRectF printable = screenRect(page.printable, view);
        painter.drawRect(printable);
        if (o.preview)
            painter.setClipRect(printable, Qt::IntersectClip);
    } else {
        originMarker(painter, view);
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    DxfWalkReport report;
    {
        // The sink lives in this block so its destructor flushes before painter.restore.
        DxfPainterSink sink(painter, view, cache ? &cache->texts : nullptr, cache ? &cache->thinLines : nullptr);
        // Faint texts are used only when dots are drawn, for texts up to 1.5 pixels high.
        sink.setFaintTexts(o.dotPixels > 0 ? 1.5 : 0);
        DxfWalkOptions w;
        w.tab = o.tab;
        w.modelColors = !layoutTab;
        w.zoom = view.zoom;
        w.dpi = o.dpi;
        w.showWeight = o.showWeight;
        w.dotPixels = o.dotPixels;
        // Arc pieces a quarter pixel from the true arc: a one-pixel line
        // spreads its ink over two pixels across, and that shift is lost in
        // it, while a screen of small circles needs a tenth fewer pieces.
        w.arcTolerance = 0.25;
        // An explicit list wins, then the cache's list for the tab; with neither, or an unusable
        // cached list, the tab is walked directly.
        const DxfWalkList* list = only ? only : cache ? cache->list(scene, o.tab) : nullptr;
        report = list ? dxfDrawList(scene, *list, w, sink) : dxfDrawTab(scene, w, sink);
    }
    painter.restore();
    return report;
}

DxfWalkReport dxfPrintPage(QPainter& painter, const DxfScene& scene, int tab, const DxfPageSetup& setup,
                           const DxfPaper& paper, bool showWeight)
{
    const DxfView view = dxfPrintView(setup, paper);
    // The margin in device pixels is dpi times millimetres over millimetres per inch: 300 dpi and
    // a 10 mm margin give about 118, so the clip runs from 118 to width - 1 - 118.
    const double q = paper.dpi * setup.margin / kMillimetresPerInch;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setClipRect(QRectF(QPointF(std::round(q), std::round(q)),
                               QPointF(std::round(paper.width - 1 - q), std::round(paper.height - 1 - q))));
    DxfWalkReport report;
    {
        // Without caches the sink uses its own text cache and no thin-line store.
        DxfPainterSink sink(painter, view);
        // On paper, texts less than a tenth of a millimetre high are a grey
        // line to the eye, and arcs within a fiftieth of one are round.
        sink.setFaintTexts(std::max(1.5, 0.1 * paper.dpi / kMillimetresPerInch));
        DxfWalkOptions w;
        w.tab = tab;
        w.forPrint = true;
        w.modelColors = true;
        w.zoom = view.zoom;
        w.dpi = paper.dpi;
        w.showWeight = showWeight;
        w.dotPixels = 1;
        // At 300 dpi a fiftieth of a millimetre is about 0.24 pixels, and at 600 dpi about 0.47;
        // the floor is 0.2.
        w.arcTolerance = std::max(0.2, 0.02 * paper.dpi / kMillimetresPerInch);
        report = dxfDrawTab(scene, w, sink);
    }
    painter.restore();
    return report;
}
