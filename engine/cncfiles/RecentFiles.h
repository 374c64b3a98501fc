#pragma once

#include <QString>
#include <QStringList>

// The recent list of the CNC editor (`fav`): five program file names, most
// recent first; a slot without a name holds an empty text.
class RecentFiles {
public:
    static constexpr int kCount = 5;

    RecentFiles();

    // Always kCount names.
    const QStringList& names() const { return fav_; }
    QString at(int index) const { return fav_.value(index); }

    // Puts name first. A name already in the list (same text exactly) moves
    // up from its place; a new one pushes the others down and the fifth
    // drops out. Empty names and names with line breaks are not recorded.
    void add(const QString& name);

    // Reads up to five lines of path in order; a missing file leaves the list
    // empty and returns false.
    bool load(const QString& path);
    // Writes five lines, empty names as empty lines; false when it failed.
    bool save(const QString& path) const;

private:
    QStringList fav_;
};
