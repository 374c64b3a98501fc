#pragma once

#include "stencil/StencilSettings.h"

class SettingsStore;
struct AppFolders;

namespace stencil {

// The stencil values kept from one run to the next, under the names the
// windows store them: "Keine Stege setzen bei:" and "Schrifthöhe in der DXF
// Datei:" with the main window, the ten rows of "Steg individuell
// verschieben..." and the two values of "Umrandung" with their dialogs.
// The subdivision choice lives in options.dat (the third entry).
inline constexpr char16_t kShiftFormSection[] = u"TStegVerschiebenForm";
inline constexpr char16_t kBorderFormSection[] = u"TUmrandungForm";
inline constexpr char16_t kNoBridgesProperty[] = u"keinestege.Text";
inline constexpr char16_t kFontHeightProperty[] = u"FontHeight3Ed.Value";
inline constexpr char16_t kBorderProperty[] = u"UmrandungCheck.Checked";
inline constexpr char16_t kBorderDistanceProperty[] = u"AbstandEd.Value";
// Row n (1 … 10) of the shift dialog.
QString shiftCharactersProperty(int row);
QString shiftValueProperty(int row);

// The page's defaults with the stored values (and the options.dat
// subdivision) read over them; unreadable values keep their defaults.
StencilSettings readStoredStencilSettings(const SettingsStore& store, const AppFolders& folders);

} // namespace stencil
