/*
 * Reads lists byte by byte: each line is collected in a byte buffer and converted from UTF-8 when
 * a line end or the end of the device closes it. Writing joins the entries with CR LF and hands
 * the bytes to saveFileAtomically.
 */
#include "cncfiles/ListFile.h"

#include "common/SaveFile.h"

#include <QFile>

namespace listfile {

namespace {
// Far beyond any path the system accepts.
constexpr qsizetype kMaxLineBytes = 64 * 1024;
} // namespace

QStringList readLines(QIODevice& device, int maxLines)
{
    QStringList lines;
    QByteArray line;
    bool overlong = false;
    bool open = false; // a line has begun and not yet ended
    auto finish = [&] {
        lines << (overlong ? QString() : QString::fromUtf8(line));
        line.clear();
        overlong = false;
        open = false;
    };
    char c = 0;
    while (lines.size() < maxLines && device.getChar(&c)) {
        if (c == '\n' || c == '\r') {
            finish();
            char next = 0;
            // Peeking for an LF after a CR makes CR LF one line end instead of adding an extra
            // empty line.
            if (c == '\r' && device.peek(&next, 1) == 1 && next == '\n')
                device.getChar(&next);
            continue;
        }
        open = true;
        if (line.size() < kMaxLineBytes)
            line += c;
        else
            overlong = true;
    }
    // Only a line that has characters but no line end is closed here. So "a\n" gives one line, and
    // an empty device gives none.
    if (open && lines.size() < maxLines)
        finish();
    return lines;
}

bool readLines(const QString& path, int maxLines, QStringList& lines)
{
    lines.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    lines = readLines(file, maxLines);
    return true;
}

bool writeLines(const QString& path, const QStringList& lines)
{
    QByteArray data;
    for (const QString& line : lines) {
        data += line.toUtf8();
        // Every entry ends in CR LF, the last one included.
        data += "\r\n";
    }
    return saveFileAtomically(path, data);
}

bool fitsOnOneLine(const QString& entry)
{
    return !entry.contains(QLatin1Char('\n')) && !entry.contains(QLatin1Char('\r'));
}

} // namespace listfile
