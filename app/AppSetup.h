#pragma once

#include "common/Folders.h"
#include "frame/SettingsStore.h"
#include "texttable/TextTable.h"

#include <memory>

// What the program loads before any work: folders, the text table and the
// settings store. Needs a QCoreApplication (for the executable's folder).
struct AppSetup {
    AppFolders folders;
    TextTable texts;
    std::unique_ptr<SettingsStore> settings;

    static std::unique_ptr<AppSetup> load();
};

inline constexpr char16_t kSettingsFileName[] = u"settings.ini";
