#pragma once

#include <QString>
#include <QStringList>

// A list of preferred folders of a CNC editor file page, most recent first.
// Folders are kept with a trailing "/", so "/a/b" and "/a/b/" are one entry.
class PreferredFolders {
public:
    const QStringList& folders() const { return folders_; }
    int count() const { return int(folders_.size()); }
    QString at(int index) const { return folders_.value(index); }

    // Puts folder first, taking out an equal entry. Empty folders and folders
    // with line breaks are not recorded; false then.
    bool add(const QString& folder);
    // False when index is out of range.
    bool remove(int index);
    void clear() { folders_.clear(); }

    // One folder per line, empty lines skipped. A missing file leaves the list
    // empty and returns false.
    bool load(const QString& path);
    // False when the file could not be written.
    bool save(const QString& path) const;

    // The stored form: a cleaned path ending in "/".
    static QString normalized(const QString& folder);

private:
    QStringList folders_;
};
