#pragma once

#include "dxf/DxfTexts.h"

#include <QString>

#include <vector>

class DxfDrawing;

// The edit operations on a list of entities (the operable selection, in list
// order). Each changes lines of the drawing text as one undo group and
// leaves the re-read to the caller (DxfEditor). An operation that refuses
// changes nothing and says why.

enum class DxfTransformMode { Rotate = 0, Mirror = 1, Scale = 2 };

// Loeschen: the lines of each entity, from the last to the first.
DxfStatus dxfDeleteEntities(DxfDrawing& d, const std::vector<int>& entities);
// MoveObjects: every point group moved by (dx, dy); vectors stay.
DxfStatus dxfMoveEntities(DxfDrawing& d, const std::vector<int>& entities, double dx, double dy);
// CopyObjects: translated copies with new handles, inserted where the
// originals live (the ENTITIES section or their layout block). Positions
// are kept up to date, so copies can follow before one re-read.
DxfStatus dxfCopyEntities(DxfDrawing& d, const std::vector<int>& entities, double dx, double dy);
// RotateObjects about pivot P with target T: rotate by the direction of
// T − P, mirror across the line P–T, or scale by |T − P|.
DxfStatus dxfTransformEntities(DxfDrawing& d, const std::vector<int>& entities, DxfTransformMode mode, double px,
                               double py, double tx, double ty);

// MakeArray: copies for every cell but (0, 0) of columns × rows, spaced and
// turned by rotation degrees; one undo group.
struct DxfArraySpec {
    int columns = 4, rows = 4;
    double columnSpacing = 4, rowSpacing = 4;
    double rotation = 0; // degrees
    long long copies(std::size_t entities) const;
};
// Above this many new entities the array is refused.
inline constexpr long long kMaxArrayCopies = 200000;
// Above this many the user is asked first.
inline constexpr long long kAskArrayCopies = 10000;
DxfStatus dxfMakeArray(DxfDrawing& d, const std::vector<int>& entities, const DxfArraySpec& grid);

// MovePoint: the grip (index among the entity's points) dragged by (dx, dy).
DxfStatus dxfMovePoint(DxfDrawing& d, int entity, int grip, double dx, double dy);

// The values of a viewport's dialog and frame.
struct DxfViewportValues {
    double width = 0, height = 0, centerx = 0, centery = 0, viewx = 0, viewy = 0, viewheight = 0;
};
DxfViewportValues dxfViewportValues(const DxfDrawing& d, int entity);
// Writes the values that changed into the viewport's groups it has.
DxfStatus dxfSetViewportValues(DxfDrawing& d, int entity, const DxfViewportValues& v);
// Grip 7 of a viewport opens its dialog instead of dragging.
inline constexpr int kViewportDialogGrip = 7;

// ChangeText: the text (lines joined with "\P") into the entity's groups.
DxfStatus dxfChangeText(DxfDrawing& d, int entity, const QStringList& lines);
// The text of a TEXT/MTEXT as the dialog shows it: "\P" as line breaks.
QStringList dxfTextLines(const DxfDrawing& d, int entity);
