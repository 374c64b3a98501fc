#pragma once

#include <QString>
#include <QStringList>
#include <functional>

struct AppFolders;

// Generated G-code reaches the CNC editor through a file in the data folder.
struct HandOffTarget {
    // Loads the file into the editor's text control; false when it cannot.
    std::function<bool(const QString& path)> loadIntoControl;
    // Opens the file through the editor window's file-open operation.
    std::function<bool(const QString& path)> openFile;
};

inline constexpr char16_t kHandOffFileName[] = u"tempout.cnc";

// Program lines as the hand-off file holds them: Windows-1252, each line
// ended by CR LF.
QByteArray handOffFileContents(const QStringList& lines);

// Writes lines to tempout.cnc and loads it. When that fails and the file
// exists (another program may hold it), tempout0.cnc and then tempout1.cnc
// are tried and opened instead; when it does not exist, tempout.cnc is tried
// once more. Returns the file the editor got, or an empty string when every
// attempt failed — the caller reports that rather than leaving the editor
// silently empty.
QString loadProgramIntoEditor(const AppFolders& folders, const QStringList& lines, const HandOffTarget& target);
