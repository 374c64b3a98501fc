/*
 * Turns the bytes of a CSV file into a DataTable in one pass. decode picks the encoding,
 * separatorOf picks the separator from the header line, and readDataTable runs a character loop
 * whose endRow step files each finished row either as the header or as a data row. The table is
 * built in a local and moved into the caller's only when every check passes, so a refused file
 * leaves the caller's table untouched.
 */
#include "designer/DataTable.h"

#include "common/Cp1252.h"

#include <QFile>
#include <QSet>
#include <QStringDecoder>

namespace designer {

namespace {

QString decode(QByteArray bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // A single invalid sequence anywhere sends the whole input through fromCp1252, never a mix of
    // the two.
    if (utf8.hasError())
        text = fromCp1252(bytes);
    return text;
}

// The separator the header line holds most of, outside quotes (a comma
// when it holds none: a table of one field).
QChar separatorOf(const QString& text)
{
    int commas = 0, semicolons = 0, tabs = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == u'\n' || c == u'\r')
            break;
        else if (c == u',')
            ++commas;
        else if (c == u';')
            ++semicolons;
        else if (c == u'\t')
            ++tabs;
    }
    // Commas win every tie: "a,b;c" gives ','. Semicolons win a tie with tabs: "a;b\tc" gives ';'.
    if (semicolons > commas && semicolons >= tabs)
        return u';';
    if (tabs > commas && tabs > semicolons)
        return u'\t';
    return u',';
}

// A line such as ",," is three empty cells, not blank, so it counts as a row and is checked
// against the header.
bool isBlank(const QStringList& cells) { return cells.size() == 1 && cells.front().trimmed().isEmpty(); }

} // namespace

bool readDataTable(const QByteArray& bytes, DataTable& table, DataMessage* error)
{
    const auto fail = [error](const char16_t* text, QStringList args = {}) {
        if (error)
            *error = {QString::fromUtf16(text), std::move(args)};
        return false;
    };
    const QString text = decode(bytes);
    const QChar separator = separatorOf(text);

    DataTable read;
    QStringList cells;
    QString cell;
    qint64 line = 1;
    // line counts every physical line, breaks inside quoted cells included; rowLine keeps the line
    // the current row began on, which the messages report.
    qint64 rowLine = 1;
    bool quoted = false;
    bool header = true;
    const auto endRow = [&]() -> bool {
        cells.append(cell);
        cell.clear();
        if (!isBlank(cells)) {
            if (header) {
                for (QString& name : cells)
                    name = name.trimmed();
                read.fields = cells;
                header = false;
            } else if (cells.size() != read.fields.size()) {
                return fail(DataError::kCellCount, {QString::number(rowLine), QString::number(cells.size()),
                                                    QString::number(read.fields.size())});
            } else {
                read.rows.push_back(cells);
                read.rowLines.push_back(rowLine);
            }
        }
        cells.clear();
        return true;
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < n && text[i + 1] == u'"') {
                    cell += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                // CR LF is counted once, at its LF, so a quoted break adds one line whatever its
                // form.
                if (c == u'\n' || (c == u'\r' && !(i + 1 < n && text[i + 1] == u'\n')))
                    ++line;
                cell += c;
            }
        } else if (c == u'"' && cell.isEmpty()) {
            // A quote opens a quoted field only at the start of a cell; anywhere else it is kept
            // as text. Text after a closing quote is appended, so "ab"cd reads as abcd.
            quoted = true;
        } else if (c == separator) {
            cells.append(cell);
            cell.clear();
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            if (!endRow())
                return false;
            rowLine = ++line;
        } else {
            cell += c;
        }
    }
    if (quoted)
        return fail(DataError::kOpenQuote, {QString::number(rowLine)});
    // A last line without a line end is still pending here; when the text ends with a line break,
    // both are empty and no extra row is made.
    if (!cell.isEmpty() || !cells.isEmpty()) {
        if (!endRow())
            return false;
    }
    if (header)
        return fail(DataError::kNoHeader);
    // Names are compared after trimming, so " a" and "a" clash. A wrong cell count in any row is
    // reported before a duplicate name.
    QSet<QString> names;
    for (const QString& name : read.fields) {
        if (names.contains(name))
            return fail(DataError::kDuplicateField, {name});
        names.insert(name);
    }
    if (read.rows.empty())
        return fail(DataError::kNoRows);
    table = std::move(read);
    return true;
}

bool loadDataTable(const QString& path, DataTable& table, DataMessage* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = {QString::fromUtf16(DataError::kCannotRead), {file.errorString()}};
        return false;
    }
    return readDataTable(file.readAll(), table, error);
}

} // namespace designer
