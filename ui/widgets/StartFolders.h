#pragma once

#include <QString>

struct AppContext;

// Where a file dialog starts: the folder last used for that kind of file,
// kept in the settings store, so the next dialog of the kind opens there
// even after a restart. The first time (or when that folder is gone): the
// shipped font folder for fonts to load, the data folder (where the font
// list reads them) for fonts to save, the user's documents for output.
namespace startfolders {

enum class Kind { FontsToLoad, FontsToSave, Output };

QString folder(AppContext& context, Kind kind);

// Remembers the folder of a chosen file (nothing for an empty name).
void remember(AppContext& context, Kind kind, const QString& chosenFile);

} // namespace startfolders
