#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The order of the folders under ui/ and the rule that keeps includes
// pointing downwards: a file may include its own folder and folders of lower
// rank; folders of equal rank (the pages) never include each other; a folder
// without a rank is an error until it is given one.
namespace layers {

// "widgets < editor < texttable, macro < ...", as written in the table.
QString uiOrder();

// The rank of a folder under ui/ (0 lowest), or -1 for a folder the order
// does not know.
int uiRank(const QString& folder);

// One message per include of content (a file at path, relative to the
// source root, e.g. "ui/writers/TextWriters.cpp") that breaks the order.
QStringList includeProblems(const QString& path, const QByteArray& content);

} // namespace layers
