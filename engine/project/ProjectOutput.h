#pragma once

#include "designer/DesignerOutput.h"
#include "project/ProjectFile.h"

#include <QStringList>
#include <QTextStream>

class SettingsStore;
class TextTable;
struct AppFolders;

namespace project {

// The pages' settings the designer's objects are written with, as the
// project sets them on the pages: a value outside a control's range is
// brought into it, an unknown subdivision index leaves the default.
designer::DesignerSettings designerSettings(const ProjectState& state, bool noClosedPolylines);

// lettrax --project-out PROJECT.spr OUT.(dxf|nc) [--data ROWS.csv --names
// PATTERN]: the designer sheet of a project as one DXF drawing or G-code
// program (the stored G-code settings); with --data, one file per row into
// OUT's folder, named by PATTERN (OUT's name when none is given) and of
// OUT's kind. Messages go to err in the program's language; returns 0 when
// written, 1 when it could not be, 2 for wrong arguments.
int runProjectOut(const QStringList& args, outline::FontEngineInterface& trueTypeFonts, const SettingsStore& store,
                  const AppFolders& folders, TextTable& texts, QTextStream& out, QTextStream& err);

} // namespace project
