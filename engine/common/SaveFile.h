#pragma once

#include <QByteArray>
#include <QString>

// Writes data to path through a temporary file and a rename, so a failed or
// interrupted save leaves the previous file as it was. Returns false on any
// failure; error (when given) then says why.
bool saveFileAtomically(const QString& path, const QByteArray& data, QString* error = nullptr);
