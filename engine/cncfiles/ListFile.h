#pragma once

#include <QString>
#include <QStringList>

// The small one-entry-per-line text lists of the CNC editor (recent files,
// preferred folders): UTF-8, CR LF when written, CR LF or LF when read.
namespace listfile {

// Reads at most maxLines lines of path. A missing or unreadable file gives
// an empty list and false. A line too long to be a path is read as an empty
// line, so the lines after it keep their places.
bool readLines(const QString& path, int maxLines, QStringList& lines);

// Writes the lines atomically; false when the file could not be written.
bool writeLines(const QString& path, const QStringList& lines);

// A line break inside an entry would split it into two entries of the file.
bool fitsOnOneLine(const QString& entry);

} // namespace listfile
