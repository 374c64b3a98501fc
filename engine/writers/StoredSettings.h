#pragma once

#include "outline/TrueTypeText.h"
#include "writers/ProgramSettings.h"

#include <QString>

class SettingsStore;
struct AppFolders;

namespace writers {

// The settings-store sections of the two dialogs and of the main window.
inline constexpr char16_t kGCodeFormSection[] = u"TGCodeForm";
inline constexpr char16_t kEssiFormSection[] = u"TESSIForm";
inline constexpr char16_t kMainFormSection[] = u"TMainForm";

// The stored property of the menu option "Keine geschlossenen Polylines
// erzeugen, sondern einzelne Linien".
inline constexpr char16_t kNoClosedPolylinesProperty[] =
    u"KeinegeschlossenenPolylineserzeugensonderneinzelneLinien1.Checked";

// The dialogs' values as their windows store them (the windows keep the
// same property names); a missing or unreadable value keeps its default.
GCodeSettings readGCodeSettings(const SettingsStore& store);
EssiSettings readEssiSettings(const SettingsStore& store);

// What a command-line job takes over from the main window: the stored
// TrueType page values ("Kreisbögen erzeugen", "Schrifthöhe in der DXF
// Datei:") and the subdivision choice of options.dat; the rest are the
// page's defaults.
struct MainWindowValues {
    outline::TrueTypeSettings trueType;
    bool noClosedPolylines = false;
};
MainWindowValues readMainWindowValues(const SettingsStore& store, const AppFolders& folders);

} // namespace writers
