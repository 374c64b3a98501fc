/*
 * Turns clicks and drag rectangles into selection changes. Each query asks the pick index for
 * candidates near the point or inside the rectangle, then reads each operable candidate's points
 * with the block offset added and tests them. dxfPick makes two passes over one candidate list,
 * grips first and then segments, and the screen points the first pass collects serve the second.
 */
#include "dxfedit/DxfSelection.h"

#include "dxf/DxfDrawing.h"
#include "dxfedit/DxfEditScope.h"
#include "dxfedit/DxfPickIndex.h"

#include <cmath>
#include <vector>

namespace {

// The drawing-space box a screen square of ±pixels around (sx, sy) covers,
// with a pixel to spare for rounding.
DxfBox screenSquare(const DxfView& view, double sx, double sy, double pixels)
{
    // With pixels 5 the square runs from sx-6 to sx+6 and from sy-6 to sy+6 before it is converted
    // to drawing units.
    DxfBox box;
    box.add(view.toDrawingX(sx - pixels - 1), view.toDrawingY(sy - pixels - 1));
    box.add(view.toDrawingX(sx + pixels + 1), view.toDrawingY(sy + pixels + 1));
    return box;
}

struct ScreenPoint {
    double x = 0, y = 0;
};

bool segmentHit(ScreenPoint a, ScreenPoint b, double sx, double sy)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len = std::hypot(dx, dy);
    const double da = std::hypot(sx - a.x, sy - a.y);
    const double db = std::hypot(sx - b.x, sy - b.y);
    // A segment of no length has no line through it: only its point counts.
    const double line = len > 0 ? std::abs(dy * (sx - a.x) - dx * (sy - a.y)) / len : da;
    return line < kSegmentTolerance && da <= len + kSegmentTolerance && db <= len + kSegmentTolerance;
}

} // namespace

DxfPickResult dxfPick(DxfDrawing& d, const DxfEditScope& scope, const DxfPickIndex& index, const DxfView& view,
                      double sx, double sy, bool shift, std::vector<int>* flipped)
{
    DxfPickResult r;
    const bool s = !shift;
    std::vector<int> near;
    // The larger grip tolerance makes the square cover the 3-pixel grip and segment tests as well.
    index.candidates(screenSquare(view, sx, sy, kGripToleranceSelected), near);
    // The selection as it was before this click decides about drags.
    std::vector<char> before(near.size());
    // This is copied before any change because hitStartsDrag sets selected: otherwise a first
    // click on an unselected entity would select it and start a drag at once.
    for (std::size_t k = 0; k < near.size(); ++k)
        before[k] = d.entity(near[k]).selected;

    // A hit sets the entity's selection; on one selected before (without
    // Shift) it starts a drag.
    auto hitStartsDrag = [&](std::size_t k) {
        DxfEntity& e = d.entity(near[k]);
        if (flipped && e.selected != s)
            flipped->push_back(near[k]);
        e.selected = s;
        e.massselected = false;
        r.hit = true;
        return before[k] && !shift;
    };
    DxfTabPoints t;
    std::vector<std::vector<ScreenPoint>> drawn(near.size());
    for (std::size_t k = 0; k < near.size(); ++k) {
        const int i = near[k];
        if (!scope.operable(i))
            continue;
        t.read(d, i);
        // Grips of an entity selected before the click answer within 5 pixels, those of other
        // entities within 3.
        const double tol = before[k] ? kGripToleranceSelected : kGripTolerance;
        bool gripHit = false;
        int hitIndex = -1;
        Tmypoi hitPoint;
        auto& pts = drawn[k];
        // Only points with linex above zero are grips, and the first one within the square wins.
        // Each point not marked donotdraw goes to drawn for the segment pass, whether or not a
        // grip was hit.
        t.poly.ps.forEach([&](int j, const Tmypoi& q) {
            const ScreenPoint p{view.toScreenX(t.x(q)), view.toScreenY(t.y(q))};
            if (!q.donotdraw)
                pts.push_back(p);
            if (!gripHit && q.linex > 0 && std::abs(p.x - sx) <= tol && std::abs(p.y - sy) <= tol) {
                gripHit = true;
                hitIndex = j;
                hitPoint = q;
            }
        });
        if (t.poly.isclosed && pts.size() > 1)
            pts.push_back(pts.front());
        if (!gripHit)
            continue;
        // A grip hit that starts no drag has still set the selection, and the loop goes on to the
        // next entities.
        if (hitStartsDrag(k)) {
            r.drag = DxfPickResult::Drag::Grip;
            r.entity = i;
            r.grip = hitIndex;
            r.gripx = hitPoint.x;
            r.gripy = hitPoint.y;
            return r;
        }
    }
    // This pass is reached only when no grip started a drag.
    for (std::size_t k = 0; k < near.size(); ++k) {
        const int i = near[k];
        if (!scope.operable(i))
            continue;
        const auto& pts = drawn[k];
        bool hit = false;
        for (std::size_t j = 1; j < pts.size() && !hit; ++j)
            hit = segmentHit(pts[j - 1], pts[j], sx, sy);
        if (!hit)
            continue;
        if (hitStartsDrag(k)) {
            r.drag = DxfPickResult::Drag::Move;
            return r;
        }
    }
    return r;
}

bool dxfMassSelect(DxfDrawing& d, const DxfEditScope& scope, const DxfPickIndex& index, DxfBox rect, bool shift,
                   std::vector<int>* flipped)
{
    if (!rect.valid)
        return false;
    std::vector<int> near;
    index.candidates(rect, near);
    bool changed = false;
    DxfTabPoints t;
    for (int i : near) {
        if (!scope.operable(i))
            continue;
        t.read(d, i);
        bool inside = false;
        t.poly.ps.forEach([&](int, const Tmypoi& q) {
            if (inside || q.donotdraw)
                return;
            const double x = t.x(q), y = t.y(q);
            inside = x >= rect.minx && x <= rect.maxx && y >= rect.miny && y <= rect.maxy;
        });
        if (!inside)
            continue;
        DxfEntity& e = d.entity(i);
        // This is judged before the flags are set: true when the selection differs from the target
        // or the entity was not yet window-chosen.
        changed = changed || e.selected != !shift || !e.massselected;
        if (flipped && e.selected == shift)
            flipped->push_back(i);
        e.selected = !shift;
        e.massselected = true;
    }
    return changed;
}

bool dxfSelectAll(DxfDrawing& d, const DxfEditScope& scope, std::vector<int>* flipped)
{
    bool changed = false;
    for (int i = 0; i < d.index().anzpoly(); ++i) {
        if (scope.operable(i) && !d.entity(i).selected) {
            d.entity(i).selected = true;
            changed = true;
            if (flipped)
                flipped->push_back(i);
        }
    }
    return changed;
}

bool dxfSelectNone(DxfDrawing& d, std::vector<int>* flipped)
{
    bool changed = false;
    // Every entity is cleared without asking the scope, but changed counts only the selected
    // flags, not massselected.
    for (int i = 0; i < d.index().anzpoly(); ++i) {
        DxfEntity& e = d.entity(i);
        changed = changed || e.selected;
        if (flipped && e.selected)
            flipped->push_back(i);
        e.selected = false;
        e.massselected = false;
    }
    return changed;
}

bool dxfAnySelected(const DxfDrawing& d, const DxfEditScope& scope)
{
    const auto& polys = d.index().polys;
    for (std::size_t i = 0; i < polys.size(); ++i) {
        if (polys[i].selected && scope.operable(int(i)))
            return true;
    }
    return false;
}

int dxfTextAt(const DxfDrawing& d, const DxfEditScope& scope, const DxfPickIndex& index, const DxfView& view,
              double sx, double sy)
{
    std::vector<int> near;
    index.candidates(screenSquare(view, sx, sy, kGripToleranceSelected), near);
    DxfTabPoints t;
    // In list order, the first matching text wins.
    for (int i : near) {
        const DxfKind kind = d.index().polys[std::size_t(i)].kind;
        if (!scope.operable(i) || !d.index().polys[std::size_t(i)].selected ||
            (kind != DxfKind::Text && kind != DxfKind::MText))
            continue;
        t.read(d, i);
        const double x = view.toScreenX(t.poly.cx + t.dx), y = view.toScreenY(t.poly.cy + t.dy);
        if (std::abs(x - sx) <= kGripToleranceSelected && std::abs(y - sy) <= kGripToleranceSelected)
            return i;
    }
    return -1;
}
