#pragma once

#include <QString>

#include <functional>

struct AppFolders;

// The shipped HTML help of the CNC editor. name is the help file named by
// the text table ("pathwright.chm"); the HTML file of the same base name is
// looked up in the user's language, then in English. Empty when none is
// there.
QString findHelpFile(const AppFolders& folders, const QString& name, int language);

class QObject;

// Hands the help file to the desktop's viewer. False when no viewer could be
// started; failed runs later when the viewer started but could not show the
// file (on Linux the opener ends with an error when no browser is
// installed, which the desktop service would not tell).
bool openHelpFile(const QString& path, QObject* owner, std::function<void()> failed);
