#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace designer {

// A text with fields: every "{name}" whose name is a field of the data is
// replaced by that field's value of a row. Braces that enclose no name
// ("{}", an unclosed "{") stay as they are.
class FieldTemplate {
public:
    // False, with the first unknown name in missing, when the text names a
    // field the data does not have.
    bool parse(const QString& text, const QStringList& fields, QString* missing = nullptr);

    bool hasFields() const;
    // The text with the row's values (one per field, in field order).
    QString fill(const QStringList& values) const;

private:
    struct Piece {
        QString literal;
        int field = -1; // index into the row, or −1 for literal text
    };
    std::vector<Piece> pieces_;
};

// A file name a row's values cannot turn into a path: path separators,
// "..", control characters and the characters Windows forbids in names
// become "_", trailing dots and blanks go, an empty name becomes "_", a
// name too long for file systems is shortened, and suffix (".dxf", ".nc")
// is added unless the name already ends in it.
QString safeFileName(const QString& name, const QString& suffix);

} // namespace designer
