#pragma once

#include "dxf/DxfTexts.h"

#include <QString>
#include <QStringList>

#include <vector>

class DxfDrawing;

namespace dxftexts {
inline constexpr char16_t kLayerExists[] = u"Es existiert bereits eine Ebene mit diesem Namen.";
inline constexpr char16_t kNoLayerName[] = u"Sie haben keinen Namen für die neue Ebene eingegeben.";
inline constexpr char16_t kNoLineTypeName[] = u"Sie haben leider keinen korrekten Namen für den Linienstil eingegeben.";
inline constexpr char16_t kNoPattern[] = u"Sie haben die Längen nicht korrekt eingegeben.";
inline constexpr char16_t kLineTypeExists[] = u"Es existiert leider schon ein Linienstil mit diesem Namen.";
} // namespace dxftexts

// A layer's row as the layer dialog leaves it.
struct DxfLayerRow {
    int colornr = 7; // negative: switched off
    int flag = 0;    // bit value 4: locked
    QString ltname;
    int lineweight = 0; // 1/100 mm
};

// Writes every value of rows (one per layer, in table order) that differs
// from the layer's into the group the layer already has, as one undo group
// (groups the layer lacks are not added). Re-reads when anything was
// written; the drawing is marked changed either way. True when something
// was written.
bool dxfApplyLayerRows(DxfDrawing& d, const std::vector<DxfLayerRow>& rows);

// Checks name for a new layer (empty, or the name of a layer already there,
// trimmed and case-insensitive).
DxfStatus dxfCheckNewLayerName(const DxfDrawing& d, const QString& name);
// A new LAYER table entry before the table's ENDTAB (nothing when the table
// has no entry), one undo step, re-read.
DxfStatus dxfAddNewLayer(DxfDrawing& d, const QString& name, const QString& ltname, int lineweight, int colornr);

// The pattern lines of the line-type dialog: each line that is a number
// (decimal comma allowed) is one element, others are skipped.
std::vector<double> dxfParseLinePattern(const QStringList& lines);
// Checks the dialog's input and adds the LTYPE entry (nothing when the
// table has no entry), one undo step, re-read.
DxfStatus dxfAddLineType(DxfDrawing& d, const QString& name, const QString& description, const QStringList& patternLines);

// The line-weight list of the boxes: value in 1/100 mm of each entry after
// the first ("Wie Ebene"/"Standard", −3).
const std::vector<int>& dxfLineWeights();

// The four boxes of the property bar.
enum class DxfProperty { Colour, LineType, Layer, LineWeight };
// Gives the selected, visible, unlocked entities of the current tab the
// property value: an entity's own group is rewritten, a missing one inserted
// after its type pair. One undo group; re-read when anything changed.
// Line weights are refused in release-12 drawings.
DxfStatus dxfSetProperty(DxfDrawing& d, DxfProperty property, const QString& value);
