/*
 * Copies a line without the spaces outside bracket comments. The brackets and everything between
 * them are kept, and a line with no space is returned as it is.
 */
#include "cnc/RemoveBlanks.h"

QString removeBlanks(const QString& line, const CommentStyle& style)
{
    if (!line.contains(QLatin1Char(' ')))
        return line;
    QString out;
    out.reserve(line.size());
    bool inComment = false;
    for (const QChar c : line) {
        if (inComment) {
            if (c == QLatin1Char(style.close))
                inComment = false;
        } else if (c == QLatin1Char(style.open)) {
            inComment = true;
        } else if (c == QLatin1Char(' ')) {
            continue;
        }
        out.append(c);
    }
    return out;
}

void removeBlanks(QStringList& lines, const CommentStyle& style)
{
    for (QString& line : lines)
        line = removeBlanks(line, style);
}
