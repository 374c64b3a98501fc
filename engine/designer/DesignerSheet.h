#pragma once

#include "designer/DesignerView.h"

#include <vector>

namespace designer {

// The objects of the designer page in creation order, with the edits of its
// tools and an undo history of them. Every edit records the list as it was,
// so undo and redo restore it exactly.
class DesignerSheet {
public:
    const std::vector<DesignerObject>& objects() const { return objects_; }
    // For the painting, which stores each object's measured width and res.
    std::vector<DesignerObject>& measuredObjects() { return objects_; }

    // Appends an object placed by a click at the pixel.
    void add(DesignerObject object, const DesignerView& view, int pixelX, int pixelY);

    // Marks every object whose box holds the pixel; returns how many.
    int selectAt(const DesignerView& view, int pixelX, int pixelY);
    bool hasSelection() const;
    // Moves every selected object by the mouse travel and deselects it.
    // A travel of nothing only deselects (no undo step).
    void moveSelected(const DesignerView& view, int travelX, int travelY);
    // Deletes every object whose box holds the pixel; returns how many.
    int deleteAt(const DesignerView& view, int pixelX, int pixelY);
    // Replaces one object's text, font, height and style.
    void edit(std::size_t index, const DesignerObject& changed);
    // Replaces the whole list (a project was opened). Not an undo step: the
    // history is cleared.
    void replaceAll(std::vector<DesignerObject> objects);

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    void undo();
    void redo();

    static constexpr std::size_t kUndoDepth = 100;

private:
    void record(std::vector<DesignerObject> before);

    std::vector<DesignerObject> objects_;
    std::vector<std::vector<DesignerObject>> undo_;
    std::vector<std::vector<DesignerObject>> redo_;
};

} // namespace designer
