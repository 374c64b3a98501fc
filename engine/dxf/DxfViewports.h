#pragma once

#include "dxf/DxfTexts.h"
#include "dxf/DxfView.h"

class DxfDrawing;

// The values of the viewport dialog.
struct DxfViewportFields {
    double width = 0, height = 0;   // frame size (paper units)
    double centerx = 0, centery = 0; // frame centre
    double viewx = 0, viewy = 0;     // model point shown at the centre
    double viewheight = 0;           // model height shown
};

// Model-space extents (the first tab's entities, references included, each
// coordinate rounded; all 0 for an empty model).
DxfBox dxfModelExtents(const DxfDrawing& d);

// The viewport the editor proposes: the printable page less 12 mm on every
// side, showing the whole model twice as high as it is.
DxfViewportFields dxfDefaultViewport(const DxfDrawing& d, const DxfPageSetup& setup, const DxfPaper& paper);

// Writes the viewport into the current tab (DxfDrawing::tab) and re-reads.
DxfStatus dxfAddViewport(DxfDrawing& d, bool sheet, const DxfViewportFields& f);

// On entering layout tab d.tab (> 0): adds the sheet viewport when the tab
// lives in a layout block and has none, and a default viewport when the tab
// has no other. Returns how many were added.
int dxfEnsureLayoutViewports(DxfDrawing& d, const DxfPageSetup& setup, const DxfPaper& paper);
