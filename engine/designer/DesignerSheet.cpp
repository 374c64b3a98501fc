/*
 * Holds the designer page's objects and edits them from mouse clicks, keeping bounded undo and
 * redo stacks of whole-list snapshots. Each editing method hands record the list as it stood
 * before the change. record deselects that copy, pushes it onto the undo stack, trims the stack
 * and clears redo. undo and redo trade the current list with the top of the opposite stack. Hit
 * tests use the width and res that the last painting stored in each object.
 */
#include "designer/DesignerSheet.h"

#include <algorithm>

namespace designer {

void DesignerSheet::record(std::vector<DesignerObject> before)
{
    // The history keeps the list unselected, as it was before the press.
    for (DesignerObject& object : before)
        object.selected = false;
    undo_.push_back(std::move(before));
    // Past kUndoDepth the oldest snapshot goes, so with 100 the 101st edit forgets the first.
    if (undo_.size() > kUndoDepth)
        undo_.erase(undo_.begin());
    // A new edit leaves nothing to redo, since redo snapshots follow a state the edit has just
    // replaced.
    redo_.clear();
}

void DesignerSheet::add(DesignerObject object, const DesignerView& view, int pixelX, int pixelY)
{
    record(objects_);
    object.x = view.sheetX(pixelX);
    object.y = view.sheetY(pixelY);
    object.selected = false;
    // Single-line objects carry no style, so bold and italic are cleared.
    if (object.objectKind() == ObjectKind::SingleLine)
        object.bold = object.italic = false;
    objects_.push_back(std::move(object));
}

int DesignerSheet::selectAt(const DesignerView& view, int pixelX, int pixelY)
{
    // Adds to any earlier selection; the count covers only the objects under this pixel,
    // overlapping ones included.
    int count = 0;
    for (DesignerObject& object : objects_)
        if (hits(object, view, pixelX, pixelY)) {
            object.selected = true;
            ++count;
        }
    return count;
}

bool DesignerSheet::hasSelection() const
{
    return std::any_of(objects_.begin(), objects_.end(), [](const DesignerObject& o) { return o.selected; });
}

void DesignerSheet::moveSelected(const DesignerView& view, int travelX, int travelY)
{
    // A travel of zero records nothing but still deselects below.
    if (travelX != 0 || travelY != 0)
        record(objects_);
    for (DesignerObject& object : objects_) {
        if (!object.selected)
            continue;
        // Pixels become sheet units through the zoom: 10 pixels at zoom 200 move the object by 5.
        object.x += view.sheetDelta(travelX);
        object.y += view.sheetDelta(travelY);
        object.selected = false;
    }
}

int DesignerSheet::deleteAt(const DesignerView& view, int pixelX, int pixelY)
{
    // Clears earlier marks so that only the objects under this pixel are removed.
    for (DesignerObject& object : objects_)
        object.selected = false;
    if (selectAt(view, pixelX, pixelY) == 0)
        return 0;
    // The copy is taken while the hit objects are marked; record deselects it, so undo brings them
    // back unselected.
    std::vector<DesignerObject> before = objects_;
    // remove_if keeps the survivors in creation order.
    const auto end = std::remove_if(objects_.begin(), objects_.end(), [](const DesignerObject& o) { return o.selected; });
    const int removed = int(objects_.end() - end);
    objects_.erase(end, objects_.end());
    record(std::move(before));
    return removed;
}

void DesignerSheet::edit(std::size_t index, const DesignerObject& changed)
{
    // An index past the end or an unchanged object makes no undo step.
    if (index >= objects_.size() || objects_[index] == changed)
        return;
    record(objects_);
    objects_[index] = changed;
}

void DesignerSheet::replaceAll(std::vector<DesignerObject> objects)
{
    objects_ = std::move(objects);
    undo_.clear();
    redo_.clear();
}

void DesignerSheet::undo()
{
    if (undo_.empty())
        return;
    redo_.push_back(std::move(objects_));
    objects_ = std::move(undo_.back());
    undo_.pop_back();
}

void DesignerSheet::redo()
{
    if (redo_.empty())
        return;
    undo_.push_back(std::move(objects_));
    objects_ = std::move(redo_.back());
    redo_.pop_back();
}

} // namespace designer
