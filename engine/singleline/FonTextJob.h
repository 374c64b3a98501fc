#pragma once

#include <QStringList>
#include <QTextStream>
#include <optional>

class SettingsStore;
struct AppFolders;

namespace singleline {

struct VectorFontEntry;

// A vector font named on the command line: a .fon file that exists, else
// the face of that name (case ignored) among the vector fonts the program
// offers. None when neither is found.
std::optional<VectorFontEntry> findVectorFont(const QString& nameOrPath, const AppFolders& folders);

// lettrax --fon-text FONT OUT.dxf TEXT... [--height H]
// The text of the ".fon Vektor Schriften" page as single-line DXF: the
// vector font converted, one line per TEXT, the page's default layout with
// the DXF font height H (default 2) and the main window's stored
// "Keine geschlossenen Polylines erzeugen" option. Errors go to err;
// returns 0 when the file was written, else non-zero and nothing is written.
int runFonText(const QStringList& args, const SettingsStore& store, const AppFolders& folders, QTextStream& err);

} // namespace singleline
