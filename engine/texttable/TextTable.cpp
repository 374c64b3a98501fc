/*
 * Keeps the loaded records plus a 256-bucket index, where each bucket holds the trimmed German
 * keys whose first character shares a low byte, sorted so a lookup is a binary search. Translate
 * strips the input's outer blanks, looks the key up, and puts the same blanks back around the
 * translation. A key not found is learned: it is appended, inserted into its bucket in order, and
 * the whole table is saved. setCell on column 0 and removeRecord rebuild the index from scratch,
 * because the keys or the row numbers change under it.
 */
#include "texttable/TextTable.h"

#include "common/SaveFile.h"
#include "texttable/TextTableFile.h"

#include <algorithm>

namespace {

// The lower_bound comparator in findRecord, so a QStringView can be searched against stored
// QString keys without building a QString; it orders like QString's operator< used when sorting
// and inserting.
bool lessByKey(const QString& a, QStringView b) { return QStringView(a).compare(b) < 0; }

// The key a text is looked up by: without its leading and trailing blanks.
// A record whose German text has blanks of its own (written by hand or
// entered in the editor) answers for the same key, or it would be learned
// again as a record of its own.
QStringView withoutBlanks(QStringView text)
{
    // Only the space character counts as a blank; tabs and line breaks stay. Example: "  Datei "
    // gives lead 2, end 7, so the result is "Datei".
    qsizetype lead = 0;
    while (lead < text.size() && text[lead] == QLatin1Char(' '))
        ++lead;
    qsizetype end = text.size();
    // end never passes lead, so an all-blank text gives an empty view.
    while (end > lead && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(lead, end - lead);
}

} // namespace

int TextTable::bucketOf(QStringView key)
{
    // The bucket is the low byte of the first UTF-16 unit, so 'A' (0x41) and U+0141 share bucket
    // 0x41; the full key comparison in findRecord tells them apart.
    return key.isEmpty() ? 0 : key.front().unicode() & 0xFF;
}

void TextTable::setRecords(TextRecords records)
{
    records_ = std::move(records);
    rebuildIndex();
}

void TextTable::rebuildIndex()
{
    for (Bucket& bucket : buckets_)
        bucket.clear();
    for (int r = 0; r < int(records_.size()); ++r) {
        // The key is copied into the entry as a QString because records_ may reallocate. A record
        // whose German text is empty or all blanks is not indexed and is never found.
        const QStringView key = withoutBlanks(records_[r].columns[0]);
        if (!key.isEmpty())
            buckets_[bucketOf(key)].push_back({key.toString(), r});
    }
    // Stable, so among duplicate keys the earliest row answers.
    for (Bucket& bucket : buckets_) {
        // All three places that order a bucket (this sort, lower_bound in findRecord and
        // upper_bound in learn) must use the same ordering, or lookups miss.
        std::stable_sort(bucket.begin(), bucket.end(), [](const IndexEntry& a, const IndexEntry& b) {
            return a.key < b.key;
        });
    }
}

int TextTable::findRecord(QStringView key) const
{
    const Bucket& bucket = buckets_[bucketOf(key)];
    const auto it = std::lower_bound(bucket.begin(), bucket.end(), key,
                                     [](const IndexEntry& e, QStringView k) { return lessByKey(e.key, k); });
    // lower_bound gives the first entry not below key; without an equal key there the text is
    // unknown.
    if (it != bucket.end() && it->key == key)
        return it->record;
    return -1;
}

int TextTable::learn(const QString& key)
{
    TextRecord record;
    record.columns[0] = key;
    records_.push_back(std::move(record));
    const int number = int(records_.size()) - 1;
    Bucket& bucket = buckets_[bucketOf(key)];
    // Inserting at the upper bound keeps the bucket sorted, so no re-sort is needed.
    const auto at = std::upper_bound(bucket.begin(), bucket.end(), key,
                                     [](const QString& k, const IndexEntry& e) { return k < e.key; });
    bucket.insert(at, {key, number});
    // A failed save is ignored here; the learned record stays in memory and in the index.
    SaveTable();
    return number;
}

QString TextTable::Translate(QStringView text)
{
    const QStringView key = withoutBlanks(text);
    if (key.isEmpty())
        return text.toString();
    // key is a subview of text, so pointer differences give the blanks. Example: "  Datei " gives
    // lead 2 and trail 1.
    const qsizetype lead = key.data() - text.data();
    const qsizetype trail = text.size() - lead - key.size();
    // The observer sees the trimmed key before the lookup, unknown keys included.
    if (observer_)
        observer_(key.toString());

    const int record = findRecord(key);
    if (record < 0) {
        // After learning, the next call finds the row with empty language cells and also returns
        // the input.
        learn(key.toString());
        return text.toString();
    }
    if (language_ < 0 || language_ >= TextRecord::kColumns)
        return text.toString();
    // The translation's own blanks are trimmed so that only the input's blanks surround it.
    const QString translated = records_[record].columns[language_].trimmed();
    if (translated.isEmpty())
        return text.toString();
    // Example: "  Datei " with the translation "File" gives "  File ".
    return QString(lead, QLatin1Char(' ')) + translated + QString(trail, QLatin1Char(' '));
}

bool TextTable::SaveTable() const
{
    if (savePath_.isEmpty())
        return false;
    return saveFileAtomically(savePath_, serializeTextTable(records_));
}

void TextTable::setCell(int record, int column, const QString& text)
{
    // Rows or columns outside the table are ignored without notice.
    if (record < 0 || record >= int(records_.size()) || column < 0 || column >= TextRecord::kColumns)
        return;
    records_[record].columns[column] = text;
    // Only column 0 holds keys; the other columns are read at translation time, so they need no
    // index work.
    if (column == 0)
        rebuildIndex();
}

void TextTable::removeRecord(int record)
{
    if (record < 0 || record >= int(records_.size()))
        return;
    records_.erase(records_.begin() + record);
    // Erasing shifts every later row number down by one, which the stored entries would otherwise
    // still point past.
    rebuildIndex();
}
