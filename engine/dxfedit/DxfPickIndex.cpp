/*
 * Builds a uniform grid over the bounding box of every entity outline, so picking, snapping and
 * selection test only nearby entities. build sizes the grid from the overall extent, and insert
 * files each box into the cells it overlaps, or into large_ when it overlaps too many. detach and
 * attach replace individual entities after an edit without moving the grid. candidates gathers,
 * without repeats, the entities whose boxes meet a query and returns them in entity order.
 */
#include "dxfedit/DxfPickIndex.h"

#include "dxf/DxfDrawing.h"

#include <algorithm>
#include <cmath>

void DxfTabPoints::read(const DxfDrawing& d, int i)
{
    d.poly(i, poly);
    // Members of a layout block are drawn with the block's base point at
    // the origin.
    dx = poly.isblock ? -poly.blockbasex : 0;
    dy = poly.isblock ? -poly.blockbasey : 0;
}

void DxfPickIndex::clear()
{
    boxes_.clear();
    cells_.clear();
    large_.clear();
    inLarge_.clear();
    built_ = false;
}

namespace {

// A box around every point of a computed arc run without computing them:
// its end points and the circle's extremes it sweeps over. cos and sin are
// at most 1, so no computed point lies beyond an extreme; the rest lie
// between the end points and the extremes, with a hair to spare for rounding.
void addArcRun(DxfBox& box, const Tmypoi& proto, double radius, int count, double dx, double dy)
{
    // An empty run adds nothing to the box.
    if (count <= 0)
        return;
    const Tmypoi first = DxfPointList::arcPoint(proto, radius, count, 0);
    const Tmypoi last = DxfPointList::arcPoint(proto, radius, count, count - 1);
    DxfBox arc;
    arc.add(first.x, first.y);
    arc.add(last.x, last.y);
    const double a0 = proto.winkel1;
    // With a single point the range shrinks to winkel1 alone.
    const double a1 = count > 1 ? proto.winkel1 + (count - 1) * (proto.winkel2 - proto.winkel1) / (count - 1) : a0;
    const double lo = std::min(a0, a1), hi = std::max(a0, a1);
    constexpr double kQuarter = 1.5707963267948966;
    // A sweep of a full turn or more, or a non-finite angle, takes the square around the whole
    // circle.
    if (!std::isfinite(lo) || !std::isfinite(hi) || hi - lo >= 4 * kQuarter) {
        arc.add(proto.centerx - radius, proto.centery - radius);
        arc.add(proto.centerx + radius, proto.centery + radius);
    } else {
        // Each multiple of a quarter turn inside [lo, hi] adds one extreme: k 0 is +x, 1 is +y, 2
        // is −x and 3 is −y, and the sign fix keeps negative angles in range. Example: lo 0.2 and
        // hi 2.0 visit only q = π/2, which adds the top point.
        for (double q = std::ceil(lo / kQuarter) * kQuarter; q <= hi; q += kQuarter) {
            const long turn = std::lround(q / kQuarter) % 4;
            const int k = int(turn < 0 ? turn + 4 : turn);
            arc.add(proto.centerx + (k == 0 ? radius : k == 2 ? -radius : 0),
                    proto.centery + (k == 1 ? radius : k == 3 ? -radius : 0));
        }
    }
    if (!arc.valid)
        return;
    // The margin grows with the size of the coordinates, so rounding at large values is still
    // covered.
    const double hair = 1e-12 * (std::abs(proto.centerx) + std::abs(proto.centery) + std::abs(radius) + 1);
    box.add(arc.minx - hair + dx, arc.miny - hair + dy);
    box.add(arc.maxx + hair + dx, arc.maxy + hair + dy);
}

} // namespace

DxfBox DxfPickIndex::boxOf(const tpoly& poly)
{
    // As DxfTabPoints places them.
    const double dx = poly.isblock ? -poly.blockbasex : 0;
    const double dy = poly.isblock ? -poly.blockbasey : 0;
    DxfBox box;
    poly.ps.forEachPiece([&](const Tmypoi& q) { box.add(q.x + dx, q.y + dy); },
                         [&](const Tmypoi& proto, double radius, int count) {
                             addArcRun(box, proto, radius, count, dx, dy);
                         });
    for (const Tmypoi& q : poly.snap)
        box.add(q.x + dx, q.y + dy);
    return box;
}

void DxfPickIndex::build(const DxfDrawing& d)
{
    clear();
    const int n = d.index().anzpoly();
    boxes_.resize(std::size_t(n));
    inLarge_.assign(std::size_t(n), 0);
    tpoly poly;
    DxfBox all;
    for (int i = 0; i < n; ++i) {
        d.outline(i, poly);
        boxes_[std::size_t(i)] = boxOf(poly);
        all.add(boxes_[std::size_t(i)]);
    }
    // About one entity per cell; the grid covers the drawing's extents and
    // its border cells hold whatever lies beyond.
    const int side = std::clamp(int(std::sqrt(double(std::max(n, 1)))), 1, 2048);
    if (all.valid) {
        minx_ = all.minx;
        miny_ = all.miny;
        const double span = std::max(all.maxx - all.minx, all.maxy - all.miny);
        // Cells are square and sized by the longer side of the extent; a zero or non-finite span
        // falls back to 1. Without any valid box, the origin and cell size keep their earlier
        // values.
        cell_ = span > 0 && std::isfinite(span) ? span / side : 1;
        if (!(cell_ > 0) || !std::isfinite(cell_))
            cell_ = 1;
    }
    nx_ = ny_ = side;
    cells_.assign(std::size_t(nx_) * std::size_t(ny_), {});
    for (int i = 0; i < n; ++i)
        insert(i);
    built_ = true;
}

DxfPickIndex::CellRange DxfPickIndex::cellsOf(const DxfBox& box) const
{
    CellRange r;
    if (!box.valid)
        return r;
    auto cx = [&](double x) {
        // Clamping puts anything outside the grid into the border cells. A box that grew beyond
        // the extents after an edit still lands in a cell.
        const double c = std::floor((x - minx_) / cell_);
        return int(std::clamp(c, 0.0, double(nx_ - 1)));
    };
    auto cy = [&](double y) {
        const double c = std::floor((y - miny_) / cell_);
        return int(std::clamp(c, 0.0, double(ny_ - 1)));
    };
    r.x0 = cx(box.minx);
    r.x1 = cx(box.maxx);
    r.y0 = cy(box.miny);
    r.y1 = cy(box.maxy);
    return r;
}

void DxfPickIndex::insert(int i)
{
    const CellRange r = cellsOf(boxes_[std::size_t(i)]);
    // A box spanning many cells goes into large_, which every query scans, instead of being filed
    // into each of those cells.
    if (r.count() > kMaxCellsPerEntity) {
        large_.push_back(i);
        inLarge_[std::size_t(i)] = 1;
        return;
    }
    for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x)
            cells_[std::size_t(y) * std::size_t(nx_) + std::size_t(x)].push_back(i);
}

void DxfPickIndex::update(const DxfDrawing& d, const std::vector<int>& entities)
{
    if (!built_)
        return;
    if (!built_)
        return;
    // The old boxes locate the cells to clear before attach replaces them from the fresh outlines.
    detach(entities);
    tpoly poly;
    for (int i : entities) {
        if (i < 0 || i >= size())
            continue;
        d.outline(i, poly);
        attach(i, poly);
    }
}

// Each cell that holds any of them is filtered once: removing one by one
// searches a crowded cell again for every entity in it.
void DxfPickIndex::detach(const std::vector<int>& entities)
{
    if (!built_)
        return;
    // gone_ and cellDone_ are scratch marks kept between calls. Each is reset to 0 before
    // returning, so every call starts from all zeros.
    gone_.resize(boxes_.size(), 0);
    cellDone_.resize(cells_.size(), 0);
    std::vector<std::size_t> cells;
    bool anyLarge = false;
    for (int i : entities) {
        if (i < 0 || i >= size())
            continue;
        gone_[std::size_t(i)] = 1;
        // Large entities sit in no cell, so only large_ has to be filtered for them.
        if (inLarge_[std::size_t(i)]) {
            anyLarge = true;
            inLarge_[std::size_t(i)] = 0;
            continue;
        }
        const CellRange r = cellsOf(boxes_[std::size_t(i)]);
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x) {
                const std::size_t c = std::size_t(y) * std::size_t(nx_) + std::size_t(x);
                if (!cellDone_[c]) {
                    cellDone_[c] = 1;
                    cells.push_back(c);
                }
            }
    }
    auto isGone = [&](int i) { return gone_[std::size_t(i)] != 0; };
    for (std::size_t c : cells) {
        auto& cell = cells_[c];
        cell.erase(std::remove_if(cell.begin(), cell.end(), isGone), cell.end());
        cellDone_[c] = 0;
    }
    if (anyLarge)
        large_.erase(std::remove_if(large_.begin(), large_.end(), isGone), large_.end());
    for (int i : entities)
        if (i >= 0 && i < size())
            gone_[std::size_t(i)] = 0;
}

void DxfPickIndex::attach(int i, const tpoly& poly)
{
    // The entity must have been detached first; otherwise insert files it into its cells a second
    // time.
    if (!built_ || i < 0 || i >= size())
        return;
    boxes_[std::size_t(i)] = boxOf(poly);
    insert(i);
}

void DxfPickIndex::candidates(const DxfBox& query, std::vector<int>& out) const
{
    out.clear();
    if (!query.valid)
        return;
    // An entity can lie in several visited cells, and seen_ takes it only once. The marks are
    // cleared again below, so the next query starts from zeros.
    seen_.resize(boxes_.size(), 0);
    auto take = [&](int i) {
        if (!seen_[std::size_t(i)] && boxes_[std::size_t(i)].intersects(query)) {
            seen_[std::size_t(i)] = 1;
            out.push_back(i);
        }
    };
    const CellRange r = cellsOf(query);
    for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x)
            for (int i : cells_[std::size_t(y) * std::size_t(nx_) + std::size_t(x)])
                take(i);
    for (int i : large_)
        take(i);
    for (int i : out)
        seen_[std::size_t(i)] = 0;
    // Sorting restores entity order, because cells and large_ yield entities in any order.
    std::sort(out.begin(), out.end());
}
