#pragma once

#include <QString>

// Qt's own texts (message box buttons, file, colour and print dialogs) in
// the program's language, from Qt's translation catalogues
// (qt6-translations-l10n on Debian).
namespace qttranslations {

// The catalogue locale for a language id of the text table (0 German …
// 10 Czech); empty for English, which Qt speaks already, and for an id
// outside the table.
QString localeName(int language);

// Replaces the Qt translation in force by the one for the language; false
// when none could be loaded (English, or no catalogue installed), which
// leaves Qt's texts English. Needs a QCoreApplication.
bool apply(int language, const QString& folder = QString());

// The folder Qt's catalogues are read from unless one is given.
QString defaultFolder();

} // namespace qttranslations
