#pragma once

#include "dxf/DxfScene.h"

#include <vector>

class DxfDrawing;

// The points of one entity as the tab shows them: every point of its outline
// and grips (ps) and its snap points, shifted by the owning block's base
// point when it lives in a layout block.
struct DxfTabPoints {
    tpoly poly;
    double dx = 0, dy = 0; // added to the entity's own coordinates
    void read(const DxfDrawing& d, int i);
    double x(const Tmypoi& p) const { return p.x + dx; }
    double y(const Tmypoi& p) const { return p.y + dy; }
};

// A grid over the boxes of every entity's points, so that a click asks only
// the entities near it. The boxes hold every point, grips and snap points
// (an arc's points by the extremes of its circle it sweeps), so the entities
// a query leaves out are only those that no test within the box could hit:
// the result of a pick is that of a walk over the whole list.
class DxfPickIndex {
public:
    void clear();
    bool built() const { return built_; }
    void build(const DxfDrawing& d);
    // After edits that changed only these entities' values.
    void update(const DxfDrawing& d, const std::vector<int>& entities);
    // The same in two steps, for entities read elsewhere: detach them all,
    // then attach each as read (DxfDrawing::outline).
    void detach(const std::vector<int>& entities);
    void attach(int i, const tpoly& poly);

    int size() const { return int(boxes_.size()); }
    const DxfBox& box(int i) const { return boxes_[std::size_t(i)]; }
    // Entities whose box meets box, in list order (out is replaced).
    void candidates(const DxfBox& box, std::vector<int>& out) const;

private:
    struct CellRange {
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        int count() const { return x1 < x0 || y1 < y0 ? 0 : (x1 - x0 + 1) * (y1 - y0 + 1); }
    };
    static constexpr int kMaxCellsPerEntity = 64;

    static DxfBox boxOf(const tpoly& poly);
    CellRange cellsOf(const DxfBox& box) const;
    void insert(int i);

    std::vector<DxfBox> boxes_;
    std::vector<std::vector<int>> cells_;
    std::vector<int> large_; // entities spanning too many cells, always asked
    std::vector<char> inLarge_;
    double minx_ = 0, miny_ = 0, cell_ = 1;
    int nx_ = 1, ny_ = 1;
    bool built_ = false;
    mutable std::vector<char> seen_;
    std::vector<char> gone_, cellDone_; // scratch of detach
};
