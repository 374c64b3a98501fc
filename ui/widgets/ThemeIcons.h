#pragma once

#include <QIcon>

// Icons from the desktop's icon theme by their freedesktop names
// ("document-open", "zoom-in", …), with drawings of our own where the theme
// has none: every name used has a fallback among the program's icons, so a
// tool bar never falls back to words.
namespace themeicons {

// The theme's icon of that name, else ours; null only for a name we do not
// ship.
QIcon icon(const QString& name);

// Whether the program ships a drawing of that name.
bool hasFallback(const QString& name);

// The program's own icon ("lettrax" in the hicolor theme when installed).
QIcon applicationIcon();

} // namespace themeicons
