/*
 * Derives the program and data folders once and looks files up in them: the data folder first,
 * then the shipped folders in order.
 */
#include "common/Folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

AppFolders AppFolders::forExecutable(const QString& executableDir)
{
    AppFolders folders;
    folders.programDir = QDir::cleanPath(executableDir);
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // With no writable location, dataDir equals programDir, which the other methods check for.
    folders.dataDir = base.isEmpty() ? folders.programDir
                                     : QDir::cleanPath(base + QStringLiteral("/Veltrop/Lettrax"));
    return folders;
}

QString AppFolders::dataFolder(bool create) const
{
    // No folder is made when the data folder fell back to the program folder.
    if (create && dataDir != programDir)
        QDir().mkpath(dataDir);
    return dataDir;
}

QStringList AppFolders::shippedFolders() const
{
    return {programDir, QDir::cleanPath(programDir + QStringLiteral("/../share/lettrax"))};
}

QString AppFolders::findShipped(const QString& fileName) const
{
    for (const QString& folder : shippedFolders()) {
        const QString path = folder + QLatin1Char('/') + fileName;
        // isFile passes over missing paths and directories that carry the file's name.
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

QString AppFolders::findReadable(const QString& fileName) const
{
    const QString own = dataDir + QLatin1Char('/') + fileName;
    if (QFileInfo(own).isFile())
        return own;
    return findShipped(fileName);
}

QString AppFolders::writablePath(const QString& fileName) const
{
    // Makes the data folder on every call, so a caller may write at once.
    return dataFolder(true) + QLatin1Char('/') + fileName;
}
