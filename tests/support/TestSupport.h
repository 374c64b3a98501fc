#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

// Root of the source tree (for fixtures under tests/).
QString sourceDir();
// The build's share folder: translate.dat and the other files the program ships.
QString shareDir();
// ../shared/corpus beside the repository: real files from other programs.
QString corpusDir();
// The lettrax executable of this build.
QString binaryPath();

QByteArray readFile(const QString& path);
void writeFile(const QString& path, const QByteArray& bytes);
// The names of a folder's files in plain code order (QDir may sort by
// locale).
QStringList fileNames(const QString& folder);

} // namespace testsupport

#include <ostream>

// Readable QString values in test failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
