/*
 * Writes the data through QSaveFile, so the target changes only when commit succeeds. Each failure
 * reports errorString when asked.
 */
#include "common/SaveFile.h"

#include <QSaveFile>

bool saveFileAtomically(const QString& path, const QByteArray& data, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (file.write(data) != data.size()) {
        if (error)
            *error = file.errorString();
        // Discards the temporary file so partial data never replaces the target.
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
