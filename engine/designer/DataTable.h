#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace designer {

// A message for the user: a German text of the text table with %1, %2 …
// filled in by args once it is translated.
struct DataMessage {
    QString text;
    QStringList args;

    bool isEmpty() const { return text.isEmpty(); }
};

// The rows of a CSV file whose first row names the fields: one value per
// field in every row.
struct DataTable {
    QStringList fields;
    std::vector<QStringList> rows;
    // The file line each row starts on (the header is line 1), for messages.
    std::vector<qint64> rowLines;
};

// German texts of the reader's refusals.
namespace DataError {
inline constexpr char16_t kNoHeader[] = u"Die Datendatei enthält keine Kopfzeile.";
inline constexpr char16_t kNoRows[] = u"Die Datendatei enthält keine Datenzeilen.";
inline constexpr char16_t kOpenQuote[] = u"Zeile %1 der Datendatei: ein Anführungszeichen wird nicht geschlossen.";
inline constexpr char16_t kCellCount[] = u"Zeile %1 der Datendatei hat %2 Felder, die Kopfzeile hat %3.";
inline constexpr char16_t kDuplicateField[] = u"Die Kopfzeile der Datendatei nennt das Feld „%1“ mehrmals.";
inline constexpr char16_t kCannotRead[] = u"Die Datendatei kann nicht gelesen werden: %1";
} // namespace DataError

// Reads CSV text: UTF-8 (a byte-order mark is skipped; text that is not
// UTF-8 is read as Windows-1252), fields separated by commas, semicolons or
// tabs (whichever the header holds most of outside quotes), quoted fields
// with "" for a quote and line breaks inside, CR LF, LF or CR line ends.
// Blank lines are skipped; header names are trimmed. False with a message
// when the file has no header, no rows, an unclosed quote, a row whose
// field count differs from the header's, or a field named twice.
bool readDataTable(const QByteArray& bytes, DataTable& table, DataMessage* error);
bool loadDataTable(const QString& path, DataTable& table, DataMessage* error);

} // namespace designer
