#include "cncfiles/ListFile.h"

#include "common/SaveFile.h"

#include <QFile>

namespace listfile {

namespace {
// Far beyond any path the system accepts.
constexpr qint64 kMaxLineBytes = 64 * 1024;
} // namespace

bool readLines(const QString& path, int maxLines, QStringList& lines)
{
    lines.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    while (lines.size() < maxLines && !file.atEnd()) {
        QByteArray line = file.readLine(kMaxLineBytes);
        if (!line.endsWith('\n') && !file.atEnd()) {
            // Skip the rest of an overlong line.
            line.clear();
            char c = 0;
            while (file.getChar(&c) && c != '\n') {
            }
        }
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        lines << QString::fromUtf8(line);
    }
    return true;
}

bool writeLines(const QString& path, const QStringList& lines)
{
    QByteArray data;
    for (const QString& line : lines) {
        data += line.toUtf8();
        data += "\r\n";
    }
    return saveFileAtomically(path, data);
}

bool fitsOnOneLine(const QString& entry)
{
    return !entry.contains(QLatin1Char('\n')) && !entry.contains(QLatin1Char('\r'));
}

} // namespace listfile
