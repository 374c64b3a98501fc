#pragma once

#include "dxf/DxfTexts.h"
#include "singleline/SingleLineLayout.h"

#include <QString>
#include <QStringList>

struct AppFolders;

namespace writers {
struct RunProgress;
}

namespace singleline {

// "Als DXF mit Splines speichern...": the text laid out at S = R with y
// flipped and divided by D (R over "Schrifthöhe in der DXF Datei:"), added
// to the newer DXF template through the DXF editor's writers: lines as
// two-point polylines, Bezier segments as cubic Bezier curves (exact degree
// elevation), arcs as ARC entities through the fitted point (their chord
// where no arc can be fitted), then saved under fileName. A cancelled run
// throws writers::RunCancelled and writes nothing.
DxfStatus savefileasSplineDXF(const FontStore& font, const SingleLineSettings& settings, const QStringList& lines,
                              const AppFolders& folders, const QString& fileName,
                              writers::RunProgress* progress = nullptr);

// The divisor of the single-line DXF files: R / H, or R / 2 when H is 0.
double singleLineDivisor(const SingleLineSettings& settings);

} // namespace singleline
