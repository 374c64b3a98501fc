#pragma once

#include <QString>

namespace platform {

// Opens a web address or a document with the desktop's default program.
// False when the desktop could not start one.
bool openExternally(const QString& urlOrPath);

} // namespace platform
