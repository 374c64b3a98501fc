/*
 * Keeps the drawing text, its scene, the edit scope and the pick index in step across selection
 * changes, edits and undo. Each operation goes through run(), which compares undo depth before and
 * after; a new group leads to afterChange, where valueOnlyEntities chooses between refreshing only
 * the touched entities and a full re-read. Selection and refresh paths append entity numbers to
 * lookChanged_, while rebuilds set wholeChanged_, and takeLookChanges hands either to the caller
 * and resets both. Every scene change drops the pick index, and pickIndex rebuilds it on first
 * use.
 */
#include "dxfedit/DxfEditor.h"

#include "dxf/DxfDrawing.h"
#include "dxf/DxfNumbers.h"
#include "dxf/DxfScene.h"
#include "dxf/DxfWalk.h"

#include "dxfedit/DxfEditTexts.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Groups the reader's index pass takes from an entity (or a text it does not
// know as a code at all): changing one needs a full re-read.
bool indexGroup(int code)
{
    switch (code) {
    case 0:
    case 5:
    case 8:
    case 67:
    case 69:
    case 102:
    case 105:
    case 330:
    case kNoGroupCode:
        return true;
    default:
        return false;
    }
}

} // namespace

const DxfPickIndex& DxfEditor::pickIndex()
{
    // The index is rebuilt when it is not built, for example after sceneChanged cleared it, or
    // when its size differs from the drawing's entity count.
    if (!index_.built() || index_.size() != d_.index().anzpoly())
        index_.build(d_);
    return index_;
}

void DxfEditor::reread()
{
    // The order matters: the text is re-read into the index first, the scene is built from that
    // index, and the scope is then built from the new scene.
    d_.processdxf();
    scene_.rebuild(d_);
    sceneChanged();
}

void DxfEditor::rebuildScene()
{
    scene_.rebuild(d_);
    sceneChanged();
}

void DxfEditor::sceneChanged()
{
    // The pick index is only cleared here; the next pick, snap or selection rebuilds it through
    // pickIndex.
    scope_.rebuild(scene_, d_.tab);
    index_.clear();
    changedWhole();
}

void DxfEditor::changedWhole()
{
    wholeChanged_ = true;
    lookChanged_.clear();
}

void DxfEditor::capLookChanges()
{
    // Nobody asked for a long time: the whole picture is as quick.
    if (lookChanged_.size() > std::size_t(d_.index().anzpoly()) + 1024)
        changedWhole();
}

std::optional<std::vector<int>> DxfEditor::takeLookChanges()
{
    // A whole change swallows the queued entities, and nullopt tells the caller to take the entire
    // picture as changed.
    if (wholeChanged_) {
        wholeChanged_ = false;
        lookChanged_.clear();
        return std::nullopt;
    }
    std::vector<int> out = std::move(lookChanged_);
    lookChanged_.clear();
    // The same entity can be queued by several picks and refreshes, so the list is sorted and
    // stripped of repeats.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::size_t DxfEditor::undoDepth() const { return d_.undos().size(); }

std::optional<std::vector<int>> DxfEditor::valueOnlyEntities(std::size_t group) const
{
    const auto& undos = d_.undos();
    if (group >= undos.size())
        return std::nullopt;
    const auto& polys = d_.index().polys;
    std::vector<int> touched;
    int last = -1; // the entity of the action before: an edit walks an entity's lines in order
    // Any action other than typ 2 makes the whole group need a full re-read.
    for (const taction& a : undos[group].actions) {
        if (a.typ != 2)
            return std::nullopt;
        // The entity holding the line: the last one starting at or before it.
        int entity = last;
        // The entity found for the previous action is reused while the line stays in its range,
        // which saves a binary search per line. Otherwise upper_bound finds the first entity
        // starting after the line, and the one before it is taken.
        if (entity < 0 || a.start < polys[std::size_t(entity)].linefrom || a.start > polys[std::size_t(entity)].linebis) {
            const auto it = std::upper_bound(polys.begin(), polys.end(), a.start,
                                             [](int line, const DxfEntity& e) { return line < e.linefrom; });
            // A line ahead of every entity belongs to none, so a full re-read is needed.
            if (it == polys.begin())
                return std::nullopt;
            entity = int(it - 1 - polys.begin());
        }
        const DxfEntity& e = polys[std::size_t(entity)];
        // The line lies past the end of the nearest entity, between entities, so a full re-read is
        // needed.
        if (a.start > e.linebis)
            return std::nullopt;
        const int codeLine = a.start - (a.start - e.linefrom) % 2;
        if (indexGroup(dxfGroupCode(dxfTrim(d_.text().line(codeLine)))))
            return std::nullopt;
        // When the changed line is itself a code line, its new text must be a code the index does
        // not read. An action with no new lines also forces the re-read.
        if (codeLine == a.start && (a.ustrs.isEmpty() || indexGroup(dxfGroupCode(dxfTrim(a.ustrs.front())))))
            return std::nullopt;
        // Consecutive actions on one entity push it once; the sort below removes repeats that
        // return after another entity.
        if (entity != last)
            touched.push_back(entity);
        last = entity;
    }
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    return touched;
}

void DxfEditor::clearSelection()
{
    for (int i = 0; i < d_.index().anzpoly(); ++i) {
        DxfEntity& e = d_.entity(i);
        // Every entity loses both marks, but only those that were selected are queued as look
        // changes.
        if (e.selected)
            lookChanged_.push_back(i);
        e.selected = false;
        e.massselected = false;
    }
}

void DxfEditor::refresh(const std::vector<int>& entities)
{
    // Every change drops the whole selection, and the previously selected entities are redrawn.
    clearSelection();
    // The pick index takes each entity as the scene reads it: one read
    // instead of two.
    index_.detach(entities);
    // scene_.refresh hands each entity's outline to attach as it reads it. A false result means
    // the scene could not refresh in place and is rebuilt instead.
    const bool refreshed = scene_.refresh(entities, [this](int i, const tpoly& p) { index_.attach(i, p); });
    if (refreshed) {
        lookChanged_.insert(lookChanged_.end(), entities.begin(), entities.end());
        capLookChanges();
    } else {
        scene_.rebuild(d_);
        changedWhole();
        // Only a rebuild can change what the tab shows: layer, space and
        // owner are groups a value edit never touches.
        scope_.rebuild(scene_, d_.tab);
    }
    // The entities detached above are attached again from the drawing's outlines when the scene
    // took the rebuild path, since the index kept its grid and the other entities.
    if (!refreshed && index_.built()) {
        tpoly p;
        for (int i : entities) {
            if (i >= 0 && i < index_.size()) {
                d_.outline(i, p);
                index_.attach(i, p);
            }
        }
    }
}

void DxfEditor::afterChange()
{
    d_.SetChanged();
    // run calls this only after the depth grew, so undoDepth() − 1 is the group the operation just
    // recorded.
    if (const auto touched = valueOnlyEntities(undoDepth() - 1))
        refresh(*touched);
    else
        reread();
}

void DxfEditor::undo()
{
    if (!d_.canUndo())
        return;
    // The top group is judged before Undo removes it. A value-only group takes Undo(false) and a
    // refresh of its entities; any other group takes Undo(true) and a full scene rebuild.
    if (const auto touched = valueOnlyEntities(undoDepth() - 1)) {
        d_.Undo(false);
        refresh(*touched);
    } else {
        d_.Undo(true);
        scene_.rebuild(d_);
        sceneChanged();
    }
}

DxfPickResult DxfEditor::pick(const DxfView& view, double sx, double sy, bool shift)
{
    // The picker appends the entities whose selection changed directly to lookChanged_;
    // capLookChanges then bounds the queue.
    const DxfPickResult r = dxfPick(d_, scope_, pickIndex(), view, sx, sy, shift, &lookChanged_);
    capLookChanges();
    return r;
}

bool DxfEditor::massSelect(DxfBox rect, bool shift)
{
    const bool changed = dxfMassSelect(d_, scope_, pickIndex(), rect, shift, &lookChanged_);
    capLookChanges();
    return changed;
}

bool DxfEditor::selectAll()
{
    const bool changed = dxfSelectAll(d_, scope_, &lookChanged_);
    capLookChanges();
    return changed;
}

bool DxfEditor::selectNone()
{
    const bool changed = dxfSelectNone(d_, &lookChanged_);
    capLookChanges();
    return changed;
}
bool DxfEditor::anySelected() const { return dxfAnySelected(d_, scope_); }
int DxfEditor::textAt(const DxfView& view, double sx, double sy)
{
    return dxfTextAt(d_, scope_, pickIndex(), view, sx, sy);
}

DxfSnapResult DxfEditor::snap(const DxfView& view, double sx, double sy, std::optional<DxfScreenXY> reference,
                              bool noSnap)
{
    return dxfSnap(d_, scope_, pickIndex(), view, sx, sy, reference, noSnap);
}

DxfStatus DxfEditor::Loeschen()
{
    return run([&] { return dxfDeleteEntities(d_, selection()); });
}

DxfStatus DxfEditor::CopyObjects(double dx, double dy)
{
    return run([&] { return dxfCopyEntities(d_, selection(), dx, dy); });
}

DxfStatus DxfEditor::MoveObjects(double dx, double dy)
{
    return run([&] { return dxfMoveEntities(d_, selection(), dx, dy); });
}

DxfStatus DxfEditor::RotateObjects(DxfTransformMode mode, double px, double py, double tx, double ty)
{
    return run([&] { return dxfTransformEntities(d_, selection(), mode, px, py, tx, ty); });
}

DxfStatus DxfEditor::MakeArray(const DxfArraySpec& grid)
{
    return run([&] { return dxfMakeArray(d_, selection(), grid); });
}

DxfStatus DxfEditor::MovePoint(int entity, int grip, double dx, double dy)
{
    return run([&] { return dxfMovePoint(d_, entity, grip, dx, dy); });
}

DxfStatus DxfEditor::setViewport(int entity, const DxfViewportValues& values)
{
    return run([&] { return dxfSetViewportValues(d_, entity, values); });
}

DxfStatus DxfEditor::ChangeText(int entity, const QStringList& lines)
{
    return run([&] { return dxfChangeText(d_, entity, lines); });
}

DxfStatus DxfEditor::rotateBy(double px, double py, double degreesClockwise)
{
    if (!std::isfinite(degreesClockwise))
        return DxfStatus::failure(dxfedittexts::kBadAngle);
    // Clockwise degrees become counter-clockwise radians, and the target lies one unit from the
    // pivot in that direction, because Rotate uses only the direction of T − P. Example: 90°
    // clockwise gives a = −π/2 and the target (px, py − 1); 450° is first reduced to 90°.
    const double a = -std::fmod(degreesClockwise, 360.0) * std::numbers::pi / 180;
    return RotateObjects(DxfTransformMode::Rotate, px, py, px + std::cos(a), py + std::sin(a));
}

DxfStatus DxfEditor::scaleBy(double px, double py, double factor)
{
    // !(factor > 0) also rejects NaN. The target lies factor units along x, so |T − P| equals the
    // factor.
    if (!(factor > 0) || !std::isfinite(factor))
        return DxfStatus::failure(dxfedittexts::kBadScale);
    return RotateObjects(DxfTransformMode::Scale, px, py, px + factor, py);
}

std::vector<std::vector<DxfPoint>> DxfEditor::movedOutlines(double dx, double dy, std::size_t limit) const
{
    std::vector<std::vector<DxfPoint>> out;
    const auto& shapes = scene_.shapes();
    for (int i : selection()) {
        // limit counts outline runs, not entities, and is checked once per entity, so an entity
        // with several runs can push the list past it.
        if (out.size() >= limit)
            break;
        if (std::size_t(i) >= shapes.size())
            continue;
        const DxfShape& s = shapes[std::size_t(i)];
        const std::size_t first = out.size();
        for (std::size_t k = 0; k < s.segs.size(); ++k) {
            const DxfSeg& g = s.segs[k];
            // A move segment, or the first segment, starts a new run at its own end point.
            if (g.move || k == 0) {
                out.push_back({{g.x + dx, g.y + dy, 0}});
                continue;
            }
            if (g.radius > 0) {
                // Sixteen pieces to a full turn are enough for a preview.
                const int n = std::clamp(int(std::ceil(std::abs(g.sweep) / (std::numbers::pi / 8))), 1, 16);
                for (int j = 1; j < n; ++j) {
                    const double a = g.start + g.sweep * j / n;
                    out.back().push_back({g.cx + g.radius * std::cos(a) + dx, g.cy + g.radius * std::sin(a) + dy, 0});
                }
            }
            out.back().push_back({g.x + dx, g.y + dy, 0});
        }
        if (s.closed && first < out.size() && out.back().size() > 2)
            out.back().push_back(out.back().front());
        // An entity that produced no run, or a single run of one point, is replaced by its box
        // drawn as a closed rectangle; an invalid box leaves nothing for that entity.
        if (out.size() == first || (out.size() == first + 1 && out.back().size() < 2)) {
            out.resize(first);
            const DxfBox b = dxfItemBox(s);
            if (b.valid)
                out.push_back({{b.minx + dx, b.miny + dy, 0},
                               {b.maxx + dx, b.miny + dy, 0},
                               {b.maxx + dx, b.maxy + dy, 0},
                               {b.minx + dx, b.maxy + dy, 0},
                               {b.minx + dx, b.miny + dy, 0}});
        }
    }
    return out;
}
