/*
 * Turns tab-separated translation text into records. Each line is checked for its cell count, and
 * each German key must be non-empty and free of outer whitespace. Parsing stops at the first
 * error, setting error and keeping the records before it. mergeTranslationSources then joins
 * several parsed sources in order, taking the error of the first bad source and rejecting any
 * German key that appears twice.
 */
#include "texttable/TranslationSource.h"

#include "texttable/Languages.h"

#include <QSet>
#include <QStringList>

namespace {

QString unescape(QStringView cell)
{
    QString out;
    out.reserve(cell.size());
    for (qsizetype i = 0; i < cell.size(); ++i) {
        // A backslash at the very end of a cell is copied as is. Any other escaped character
        // stands for itself, so "\\" gives a single backslash.
        if (cell[i] == QLatin1Char('\\') && i + 1 < cell.size()) {
            const QChar next = cell[++i];
            if (next == QLatin1Char('n'))
                out.append(QLatin1Char('\n'));
            else if (next == QLatin1Char('t'))
                out.append(QLatin1Char('\t'));
            else
                out.append(next);
        } else {
            out.append(cell[i]);
        }
    }
    return out;
}

} // namespace

TranslationSourceParse parseTranslationSource(const QString& text, const QString& sourceName)
{
    TranslationSourceParse result;
    // Splitting on LF and chopping a trailing CR accepts both LF and CR LF line ends.
    const QStringList lines = text.split(QLatin1Char('\n'));
    bool headerSeen = false;
    for (int n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Empty and comment lines are skipped before the header as well, so the first other line
        // is the header.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cells = line.split(QLatin1Char('\t'));
        // Line numbers are 1-based and count the skipped lines too, so they match the file.
        const QString where = sourceName + QLatin1Char(':') + QString::number(n + 1);
        if (!headerSeen) {
            headerSeen = true;
            // Only the cell count and the first name "de" are checked; the other header names are
            // not compared.
            if (cells.size() != int(kLanguages.size()) || cells[0] != QLatin1String("de")) {
                result.error = where + QStringLiteral(": header must name the 11 language columns de…cs");
                return result;
            }
            continue;
        }
        // A real tab inside a cell adds a cell, so it must be written as "\t".
        if (cells.size() != int(kLanguages.size())) {
            result.error = where + QStringLiteral(": expected 11 tab-separated cells, found ")
                           + QString::number(cells.size());
            return result;
        }
        TextRecord record;
        for (int c = 0; c < cells.size(); ++c)
            record.columns[c] = unescape(cells[c]);
        const QString& key = record.columns[0];
        // Checked after unescaping, and trimmed() removes any whitespace, so a key ending in an
        // escaped line break or tab is rejected too. The table looks up keys without blanks, so a
        // key with outer blanks here would not match.
        if (key.isEmpty() || key.trimmed() != key) {
            result.error = where + QStringLiteral(": the German text must be non-empty without outer blanks");
            return result;
        }
        result.records.push_back(std::move(record));
    }
    return result;
}

TranslationSourceParse mergeTranslationSources(const std::vector<TranslationSourceParse>& sources)
{
    TranslationSourceParse merged;
    QSet<QString> keys;
    for (const TranslationSourceParse& source : sources) {
        if (!source.error.isEmpty()) {
            // The first source that has an error decides, and its records are not merged.
            merged.error = source.error;
            return merged;
        }
        for (const TextRecord& record : source.records) {
            // Keys are compared exactly, so texts that differ only in case or blanks count as
            // different.
            if (keys.contains(record.columns[0])) {
                merged.error = QStringLiteral("German text given twice: ") + record.columns[0];
                return merged;
            }
            keys.insert(record.columns[0]);
            merged.records.push_back(record);
        }
    }
    return merged;
}
