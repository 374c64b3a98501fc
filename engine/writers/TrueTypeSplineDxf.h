#pragma once

#include "dxf/DxfTexts.h"
#include "writers/TrueTypeOutput.h"

struct AppFolders;

namespace writers {

// "Als DXF mit Splines speichern..." of the TrueType page: the newer DXF
// template filled through the DXF editor's writers — every straight piece of
// the outline as a two-point polyline, every quadratic piece (before it is
// cut) as the cubic Bezier curve of the same shape, both divided by the
// divisor, no arcs — then saved under fileName. A cancelled run throws
// RunCancelled and writes nothing.
DxfStatus saveTrueTypeSplineDxf(outline::FontEngineInterface& fonts, const TrueTypeText& text, double outdivisor,
                                const AppFolders& folders, const QString& fileName,
                                RunProgress* progress = nullptr);

} // namespace writers
