/*
 * Builds the table from the user's translate.dat in the data folder and the shipped copy. When the
 * user's copy exists it is read first and the shipped rows and cells are merged into it; otherwise
 * only the shipped copy is read. The merged records go to the table together with the save path.
 */
#include "texttable/TextTableLoad.h"

#include "common/Folders.h"
#include "texttable/TextTable.h"
#include "texttable/TextTableFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace {

TextTableParse readTable(const QString& path, bool& ok)
{
    // An empty path or a file that cannot be opened gives no records and leaves ok unchanged, so
    // only damaged contents are reported.
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    TextTableParse parse = parseTextTable(file.readAll());
    // ok collects the result of both reads; one damaged file makes LoadTable return false.
    ok = ok && parse.complete;
    return parse;
}

void mergeShipped(TextRecords& own, const TextRecords& shipped)
{
    QHash<QString, std::size_t> byKey;
    for (std::size_t r = 0; r < own.size(); ++r) {
        const QString& key = own[r].columns[0];
        // The first row holding a key wins, like the earliest row in the table's index. Keys are
        // compared as stored, untrimmed.
        if (!key.isEmpty() && !byKey.contains(key))
            byKey.insert(key, r);
    }
    for (const TextRecord& record : shipped) {
        const QString& key = record.columns[0];
        if (key.isEmpty())
            continue;
        const auto it = byKey.constFind(key);
        if (it == byKey.constEnd()) {
            // The appended row is indexed too, so a later shipped row with the same key fills it
            // instead of adding another row.
            byKey.insert(key, own.size());
            own.push_back(record);
            continue;
        }
        TextRecord& mine = own[*it];
        // Only empty cells are filled, so the user's own translations win; column 0, the key, is
        // left alone.
        for (int c = 1; c < TextRecord::kColumns; ++c) {
            if (mine.columns[c].isEmpty())
                mine.columns[c] = record.columns[c];
        }
    }
}

} // namespace

bool LoadTable(TextTable& table, const AppFolders& folders)
{
    const QString fileName = QString::fromUtf16(kTextTableFileName);
    const QString ownPath = folders.dataDir + QLatin1Char('/') + fileName;
    const QString shippedPath = folders.findShipped(fileName);

    bool ok = true;
    TextRecords records;
    if (QFileInfo(ownPath).isFile()) {
        records = readTable(ownPath, ok).records;
        // Comparing file infos keeps a file from being merged into itself when the shipped copy is
        // found in the data folder.
        if (!shippedPath.isEmpty() && QFileInfo(shippedPath) != QFileInfo(ownPath))
            mergeShipped(records, readTable(shippedPath, ok).records);
    } else {
        records = readTable(shippedPath, ok).records;
    }
    table.setRecords(std::move(records));
    table.setSavePath(folders.writablePath(fileName));
    return ok;
}
