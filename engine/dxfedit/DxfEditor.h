#pragma once

#include "dxf/DxfTexts.h"
#include "dxf/DxfView.h"
#include "dxf/DxfWriter.h"
#include "dxfedit/DxfEditOps.h"
#include "dxfedit/DxfEditScope.h"
#include "dxfedit/DxfPickIndex.h"
#include "dxfedit/DxfSelection.h"
#include "dxfedit/DxfSnap.h"

#include <optional>
#include <vector>

class DxfDrawing;
class DxfScene;

// The editing side of a drawing and its scene: what the mouse reaches on
// the current tab, the selection, snapping, and the operations, each
// followed by the re-read and the refreshed scene. An operation that only
// rewrote values the index does not depend on (coordinates, angles, sizes,
// colours) refreshes just the entities it touched; the result is that of a
// full re-read.
class DxfEditor {
public:
    DxfEditor(DxfDrawing& drawing, DxfScene& scene) : d_(drawing), scene_(scene) {}

    DxfDrawing& drawing() { return d_; }
    const DxfScene& scene() const { return scene_; }
    const DxfEditScope& scope() const { return scope_; }
    // Built when first asked for after a re-read.
    const DxfPickIndex& pickIndex();

    // The text was replaced or changed in its structure: a full re-read.
    void reread();
    // The scene was rebuilt by someone else (or the tab changed).
    void sceneChanged();
    // The writers re-read the text themselves: the scene follows.
    void rebuildScene();

    // Selection.
    DxfPickResult pick(const DxfView& view, double sx, double sy, bool shift);
    bool massSelect(DxfBox rect, bool shift);
    bool selectAll();
    bool selectNone();
    bool anySelected() const;
    std::vector<int> selection() const { return scope_.selected(d_); }
    int textAt(const DxfView& view, double sx, double sy);

    DxfSnapResult snap(const DxfView& view, double sx, double sy, std::optional<DxfScreenXY> reference, bool noSnap);

    // The operations on the operable selection, each one undo group and a
    // re-read. Nothing selected: nothing recorded.
    DxfStatus Loeschen();
    DxfStatus CopyObjects(double dx, double dy);
    DxfStatus MoveObjects(double dx, double dy);
    DxfStatus RotateObjects(DxfTransformMode mode, double px, double py, double tx, double ty);
    // The keyboard forms: a rotation by degrees clockwise (any finite angle,
    // a full turn and more taken as its remainder), a scale by a factor.
    DxfStatus rotateBy(double px, double py, double degreesClockwise);
    DxfStatus scaleBy(double px, double py, double factor);
    DxfStatus MakeArray(const DxfArraySpec& grid);
    DxfStatus MovePoint(int entity, int grip, double dx, double dy);
    DxfStatus setViewport(int entity, const DxfViewportValues& values);
    DxfStatus ChangeText(int entity, const QStringList& lines);
    // Runs op; then re-reads when it recorded a change.
    template <class Op>
    DxfStatus run(Op&& op)
    {
        const std::size_t before = undoDepth();
        const DxfStatus status = op();
        if (undoDepth() != before)
            afterChange();
        return status;
    }

    // The outlines of the first limit operable selected entities moved by
    // (dx, dy), in drawing units: the preview of a drag move. Entities that
    // draw no lines (texts, points) show their box.
    std::vector<std::vector<DxfPoint>> movedOutlines(double dx, double dy, std::size_t limit) const;

    // "Rückgängig": the last operation back whole.
    void undo();

    // The entities whose look changed since the last call (values
    // refreshed, selection changed), without repeats; nothing when the scene
    // was rebuilt and any of it may have changed.
    std::optional<std::vector<int>> takeLookChanges();

private:
    std::size_t undoDepth() const;
    // The entities an undo group touched when it only replaced value lines
    // the index is not built from; nothing when a full re-read is needed.
    std::optional<std::vector<int>> valueOnlyEntities(std::size_t group) const;
    void afterChange();
    void refresh(const std::vector<int>& entities);
    void clearSelection();
    void changedWhole();
    void capLookChanges();

    std::vector<int> lookChanged_;
    bool wholeChanged_ = true;

    DxfDrawing& d_;
    DxfScene& scene_;
    DxfEditScope scope_;
    DxfPickIndex index_;
};
