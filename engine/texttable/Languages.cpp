/*
 * Maps a text table column to its language header, or "language" plus the number.
 */
#include "texttable/Languages.h"

QString columnHeader(int column)
{
    if (column >= 0 && column < int(kLanguages.size()))
        return QString::fromUtf16(kLanguages[column].columnHeader);
    return QStringLiteral("language") + QString::number(column);
}
