#pragma once

#include "common/Folders.h"

class SettingsStore;
class TextTable;

// What every window needs from the running program, handed to its
// constructor: the folders, the text table and the settings store. Owned by
// the program entry; outlives every window.
struct AppContext {
    AppFolders folders;
    TextTable& texts;
    SettingsStore& settings;
    // Set for a command-line job: no window is shown and dialogs are skipped.
    bool commandLine = false;
};
