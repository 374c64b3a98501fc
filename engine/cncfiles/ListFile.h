#pragma once

#include <QString>
#include <QStringList>

class QIODevice;

// The small one-entry-per-line text lists of the CNC editor (recent files,
// preferred folders): UTF-8, written with CR LF; read with CR LF, LF or a
// lone CR as line end.
namespace listfile {

// Reads at most maxLines lines of path. A missing or unreadable file gives
// an empty list and false. A line too long to be a path is read as an empty
// line, so the lines after it keep their places.
bool readLines(const QString& path, int maxLines, QStringList& lines);
QStringList readLines(QIODevice& device, int maxLines);

// Writes the lines atomically; false when the file could not be written.
bool writeLines(const QString& path, const QStringList& lines);

// A line break inside an entry would split it into two entries of the file.
bool fitsOnOneLine(const QString& entry);

} // namespace listfile
