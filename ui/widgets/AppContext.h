#pragma once

#include "common/Folders.h"
#include "ui/widgets/UserPrompts.h"

class SettingsStore;
class TextTable;

// What every window needs from the running program, handed to its
// constructor: the folders, the text table, the settings store and the
// message boxes. Owned by the program entry; outlives every window.
struct AppContext {
    AppFolders folders;
    TextTable& texts;
    SettingsStore& settings;
    // Set for a command-line job: no window is shown and dialogs are skipped.
    bool commandLine = false;
    // Message boxes; tests put an answering stand-in here.
    UserPrompts* prompts = nullptr;

    // Real message boxes, used when no stand-in is set.
    UserPrompts defaultPrompts{};

    UserPrompts& ask() { return prompts ? *prompts : defaultPrompts; }
};
