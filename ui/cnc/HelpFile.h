#pragma once

#include <QString>

struct AppFolders;

// The shipped HTML help of the CNC editor. name is the help file named by
// the text table ("pathwright.chm"); the HTML file of the same base name is
// looked up in the user's language, then in English. Empty when none is
// there.
QString findHelpFile(const AppFolders& folders, const QString& name, int language);
