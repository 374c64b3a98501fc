/*
 * Keeps the folder list free of duplicates by storing every entry in one form, normalized, which
 * both add and load use.
 */
#include "cncfiles/PreferredFolders.h"

#include "cncfiles/ListFile.h"

#include <QDir>

#include <limits>

QString PreferredFolders::normalized(const QString& folder)
{
    if (folder.isEmpty())
        return {};
    // cleanPath drops a trailing slash and resolves "." parts, so "/a/./b/" becomes "/a/b" and
    // then "/a/b/".
    QString clean = QDir::cleanPath(folder);
    if (!clean.endsWith(QLatin1Char('/')))
        clean += QLatin1Char('/');
    return clean;
}

bool PreferredFolders::add(const QString& folder)
{
    if (!listfile::fitsOnOneLine(folder))
        return false;
    const QString entry = normalized(folder);
    if (entry.isEmpty())
        return false;
    // Removing first and then prepending leaves exactly one copy of the entry, at the front.
    folders_.removeAll(entry);
    folders_.prepend(entry);
    return true;
}

bool PreferredFolders::remove(int index)
{
    if (index < 0 || index >= folders_.size())
        return false;
    folders_.removeAt(index);
    return true;
}

bool PreferredFolders::load(const QString& path)
{
    folders_.clear();
    QStringList lines;
    const bool read = listfile::readLines(path, std::numeric_limits<int>::max(), lines);
    for (const QString& line : lines) {
        const QString entry = normalized(line);
        if (!entry.isEmpty())
            folders_ << entry;
    }
    // Returns true whenever the file could be opened, even if no folder came from it.
    return read;
}

bool PreferredFolders::save(const QString& path) const { return listfile::writeLines(path, folders_); }
