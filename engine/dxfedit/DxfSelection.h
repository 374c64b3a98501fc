#pragma once

#include "dxf/DxfView.h"

#include <vector>

class DxfDrawing;
class DxfEditScope;
class DxfPickIndex;

// Screen tolerances of picking, in pixels.
inline constexpr double kGripToleranceSelected = 5;
inline constexpr double kGripTolerance = 3;
inline constexpr double kSegmentTolerance = 3;

// What a left click in the paint box did to the selection.
struct DxfPickResult {
    enum class Drag { None, Move, Grip };
    bool hit = false; // some entity's selection changed
    Drag drag = Drag::None;
    int entity = -1;          // the grip's entity
    int grip = -1;            // index of the grip among the entity's points
    double gripx = 0, gripy = 0; // its position in the entity's own coordinates
    // Nothing was hit: the click is the first corner of a window selection.
    bool window() const { return !hit && drag == Drag::None; }
};

// A click at screen point (sx, sy): the grip test, then the segment test.
// shift deselects instead of selecting. A second click on a selected
// entity starts a drag: at a grip a grip drag, elsewhere a drag move.
// flipped, when given, gets the entities whose selection changed (also for
// the functions below).
DxfPickResult dxfPick(DxfDrawing& d, const DxfEditScope& scope, const DxfPickIndex& index, const DxfView& view,
                      double sx, double sy, bool shift, std::vector<int>* flipped = nullptr);

// Window selection in crossing mode on points: every operable entity with a
// drawn point inside the rectangle (drawing units, borders included). True
// when anything changed.
bool dxfMassSelect(DxfDrawing& d, const DxfEditScope& scope, const DxfPickIndex& index, DxfBox rect, bool shift,
                   std::vector<int>* flipped = nullptr);

// "Alles Auswählen": every operable entity of the tab. "Nichts auswählen":
// every entity. True when anything changed.
bool dxfSelectAll(DxfDrawing& d, const DxfEditScope& scope, std::vector<int>* flipped = nullptr);
bool dxfSelectNone(DxfDrawing& d, std::vector<int>* flipped = nullptr);
bool dxfAnySelected(const DxfDrawing& d, const DxfEditScope& scope);

// The selected text whose insertion point lies within 5 pixels of the
// click, for editing it; -1 when there is none.
int dxfTextAt(const DxfDrawing& d, const DxfEditScope& scope, const DxfPickIndex& index, const DxfView& view,
              double sx, double sy);
