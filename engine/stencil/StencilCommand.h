#pragma once

#include <QStringList>
#include <QTextStream>

class SettingsStore;
struct AppFolders;

namespace outline {
class FontEngineInterface;
}

namespace stencil {

// lettrax --stencil FONT HEIGHT OUT.dxf TEXT...: the text (one line per
// TEXT argument) as stencil DXF in the font, HEIGHT drawing units per letter
// height, with the stored stencil values (bridges, shifts, border). Errors
// go to err; returns 0 when written, 1 when it could not be, 2 for wrong
// arguments.
int runStencilCommand(const QStringList& args, outline::FontEngineInterface& fonts, const SettingsStore& store,
                      const AppFolders& folders, QTextStream& err);

} // namespace stencil
