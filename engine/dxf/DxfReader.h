#pragma once

#include "dxf/DxfModel.h"

class DxfText;

// One pass over the drawing text: rebuilds the entity index, the layer and
// line-type tables, the layouts (sorted into tab order), the blocks and the
// insertion positions. Deterministic and read-only on the text. cadver is
// set by a $ACADVER in the text and otherwise keeps its value.
void processdxf(const DxfText& text, DxfIndex& index, int& cadver);

// Sorts layouts into tab order and names the tabs: by their order group, with
// a layout named "Model" always first; "Model" and "Layout1" without layouts.
void sortLayouts(DxfIndex& index);
