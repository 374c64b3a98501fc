/*
 * Holds the recent list at kCount names. Each add removes one entry before it prepends, so the
 * size never changes.
 */
#include "cncfiles/RecentFiles.h"

#include "cncfiles/ListFile.h"

RecentFiles::RecentFiles() : fav_(kCount) {}

void RecentFiles::add(const QString& name)
{
    if (name.isEmpty() || !listfile::fitsOnOneLine(name))
        return;
    const qsizetype found = fav_.indexOf(name);
    // Either way the entries above the freed slot move one place down.
    fav_.removeAt(found >= 0 ? found : kCount - 1);
    fav_.prepend(name);
}

bool RecentFiles::load(const QString& path)
{
    QStringList lines;
    const bool read = listfile::readLines(path, kCount, lines);
    while (lines.size() < kCount)
        lines << QString();
    // The list is replaced even when reading fails, and it is padded with empty names first.
    fav_ = lines;
    return read;
}

bool RecentFiles::save(const QString& path) const { return listfile::writeLines(path, fav_); }
