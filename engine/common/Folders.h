#pragma once

#include <QString>
#include <QStringList>

// The two folders the program works in. The program folder holds what ships
// with the program (text table, fonts, templates) and is only read; the data
// folder holds what the program writes (settings, learned texts, hand-off
// files) and is read first, so a user's copy wins over the shipped one.
struct AppFolders {
    QString programDir; // folder of the executable
    QString dataDir;    // ~/.local/share/Veltrop/Lettrax (or an override)

    // Folders for the running program: XDG data home + "Veltrop/Lettrax".
    // When no data location can be had, the program folder stands in.
    static AppFolders forExecutable(const QString& executableDir);

    // The data folder; with create set, it and its missing parents are made.
    QString dataFolder(bool create) const;

    // Where shipped files are looked for, in order: the executable's folder,
    // then ../share/lettrax beside it (build tree and installed layout).
    QStringList shippedFolders() const;

    // First existing copy of fileName: data folder, then the shipped folders.
    // Empty when there is none.
    QString findReadable(const QString& fileName) const;

    // The shipped copy only (data folder skipped). Empty when there is none.
    QString findShipped(const QString& fileName) const;

    // Path in the data folder (created) for writing fileName.
    QString writablePath(const QString& fileName) const;
};
