#pragma once

#include "texttable/TextRecord.h"

#include <QString>
#include <QStringView>
#include <array>
#include <functional>
#include <vector>

// The table that turns a German UI text into the current language. The German
// text is the key; a key the table does not know is learned (appended and
// saved at once) so translators find it in the translation editor.
class TextTable {
public:
    static constexpr int kBuckets = 256;

    TextTable() = default;

    // Replaces the records and rebuilds the index.
    void setRecords(TextRecords records);
    const TextRecords& records() const { return records_; }

    // Where the table is saved when it learns a text or is edited. Empty
    // means the table is never written (for example in tests of lookups).
    void setSavePath(const QString& path) { savePath_ = path; }
    const QString& savePath() const { return savePath_; }

    // The column looked up; 0 is German, 1…10 the other languages.
    void setLanguage(int language) { language_ = language; }
    int language() const { return language_; }

    // The text in the current language with the input's leading and trailing
    // blanks kept; the input itself when there is no such text.
    QString Translate(QStringView text);
    QString Translate(const QString& text) { return Translate(QStringView(text)); }

    // Writes the table to the save path. False (and nothing changed on disk)
    // when it cannot be written.
    bool SaveTable() const;

    // Editing, for the translation editor. The index follows the records, so
    // lookups stay right without a restart.
    void setCell(int record, int column, const QString& text);
    void removeRecord(int record);

    // Called with every key Translate looks up (for the test that every text
    // the program shows has a translation).
    void setLookupObserver(std::function<void(const QString&)> observer)
    {
        observer_ = std::move(observer);
    }

    // Index of the record whose German text is key, or -1.
    int findRecord(QStringView key) const;

private:
    struct IndexEntry {
        QString key;
        int record;
    };
    using Bucket = std::vector<IndexEntry>;

    static int bucketOf(QStringView key);
    void rebuildIndex();
    int learn(const QString& key);

    TextRecords records_;
    std::array<Bucket, kBuckets> buckets_;
    QString savePath_;
    int language_ = 1;
    std::function<void(const QString&)> observer_;
};
