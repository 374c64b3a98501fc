#pragma once

#include <QStringList>
#include <QTextStream>

struct AppFolders;
class SettingsStore;
class TextTable;

// lettrax --dxf-gcode DRAWING.dxf OUT.nc: the drawing's model space as a
// G-code program with the conversion options the CNC window stored (or the
// page's start values). The output is written whole or not at all.
int runDxfGcode(const QStringList& arguments, const SettingsStore& settings, const AppFolders& folders,
                TextTable& texts, QTextStream& err);
