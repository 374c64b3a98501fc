/*
 * Checks the text table file format: a little-endian int32 column count and record count, then
 * every record's columns as length-prefixed UTF-16. The reader pads files with fewer columns,
 * reads and drops extra ones, and on damaged input keeps only whole records and reports the result
 * as incomplete. The writer always writes thirty columns.
 */
#include "texttable/TextTableFile.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Writes a 32-bit integer in little-endian byte order, as the file format does.
void appendInt(QByteArray& out, qint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

// Writes the length in UTF-16 code units, then each code unit in little-endian order.
void appendText(QByteArray& out, const QString& s)
{
    appendInt(out, qint32(s.size()));
    for (QChar c : s) {
        char b[2];
        qToLittleEndian<quint16>(c.unicode(), b);
        out.append(b, 2);
    }
}

// Fills the columns from 0 in the order given, and the rest stay empty.
TextRecord record(std::initializer_list<QString> columns)
{
    TextRecord r;
    int c = 0;
    for (const QString& s : columns)
        r.columns[c++] = s;
    return r;
}

} // namespace

TEST(TextTableFile, RoundTripKeepsEveryColumnAndNonLatinText)
{
    TextRecords records{record({QStringLiteral("Speichern"), QStringLiteral("Save")}), record({QStringLiteral("Ende"), QStringLiteral("Exit"), {}, {}, {}, {}, QStringLiteral("Выход")})};
    // Column 29 is the last of the thirty, so this value checks that the final column survives the
    // round trip.
    records[1].columns[29] = QStringLiteral("last");
    const QByteArray bytes = serializeTextTable(records);
    const TextTableParse parsed = parseTextTable(bytes);
    ASSERT_TRUE(parsed.complete);
    ASSERT_EQ(parsed.records.size(), 2u);
    EXPECT_EQ(parsed.records[1].columns[6], QStringLiteral("Выход"));
    EXPECT_EQ(parsed.records[1].columns[29], QStringLiteral("last"));
    // Serializing the parsed records again must reproduce the same bytes.
    EXPECT_EQ(serializeTextTable(parsed.records), bytes);
}

TEST(TextTableFile, LayoutIsCountsThenLengthPrefixedUtf16)
{
    const QByteArray bytes = serializeTextTable({record({QStringLiteral("Ab")})});
    QByteArray expected;
    // Counts of 30 and 1, then "Ab" as length 2 with two code units, then 29 empty columns: 8 + 8
    // + 116 = 132 bytes.
    appendInt(expected, 30);
    appendInt(expected, 1);
    appendText(expected, QStringLiteral("Ab"));
    for (int c = 1; c < 30; ++c)
        appendInt(expected, 0);
    EXPECT_EQ(bytes, expected);
}

// An eleven-column file leaves columns 11 to 29 empty, and it is written back with a column count
// of 30.
TEST(TextTableFile, ElevenColumnFileIsPaddedAndSavedWithThirty)
{
    QByteArray file;
    appendInt(file, 11);
    appendInt(file, 1);
    appendText(file, QStringLiteral("Ende"));
    appendText(file, QStringLiteral("Exit"));
    for (int c = 2; c < 11; ++c)
        appendText(file, {});
    const TextTableParse parsed = parseTextTable(file);
    ASSERT_TRUE(parsed.complete);
    ASSERT_EQ(parsed.records.size(), 1u);
    EXPECT_EQ(parsed.records[0].columns[1], QStringLiteral("Exit"));
    EXPECT_TRUE(parsed.records[0].columns[11].isEmpty());
    EXPECT_EQ(qFromLittleEndian<qint32>(serializeTextTable(parsed.records).constData()), 30);
}

// All 32 columns are read so the stream stays aligned with the next record. Columns 30 and 31 are
// discarded, so the second record still starts at "100".
TEST(TextTableFile, ExtraColumnsAreReadAndDropped)
{
    QByteArray file;
    appendInt(file, 32);
    appendInt(file, 2);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 32; ++c)
            appendText(file, QString::number(r * 100 + c));
    const TextTableParse parsed = parseTextTable(file);
    ASSERT_EQ(parsed.records.size(), 2u);
    EXPECT_EQ(parsed.records[1].columns[0], QStringLiteral("100"));
    EXPECT_EQ(parsed.records[1].columns[29], QStringLiteral("129"));
}

TEST(TextTableFile, DamagedFilesKeepWholeRecordsOnly)
{
    const QByteArray good = serializeTextTable({record({QStringLiteral("Eins")}), record({QStringLiteral("Zwei")})});
    struct Case {
        const char* name;
        QByteArray data;
        std::size_t records;
    };
    QByteArray lyingCount = good;
    // Offset 4 is the record count. Claiming two billion records while only two follow keeps both
    // of them, but the parse is marked incomplete.
    qToLittleEndian<qint32>(2'000'000'000, lyingCount.data() + 4);
    QByteArray foreign("PK\x03\x04 not a table at all");
    // Removing 3 bytes cuts into the second record's last text, so only the first record is kept.
    const Case cases[] = {
        {"truncated in the second record", good.left(good.size() - 3), 1},
        {"count larger than the data", lyingCount, 2},
        {"header only", good.left(8), 0},
        {"shorter than a header", good.left(5), 0},
        {"foreign bytes", foreign, 0},
    };
    for (const Case& c : cases) {
        const TextTableParse parsed = parseTextTable(c.data);
        EXPECT_FALSE(parsed.complete) << c.name;
        EXPECT_EQ(parsed.records.size(), c.records) << c.name;
    }
    // Empty input counts as a complete table with no records.
    EXPECT_TRUE(parseTextTable(QByteArray()).complete);
    EXPECT_TRUE(parseTextTable(QByteArray()).records.empty());
    QByteArray negative = good;
    // Offset 8 is the first record's first length. A negative length makes the parse incomplete.
    qToLittleEndian<qint32>(-1, negative.data() + 8);
    EXPECT_FALSE(parseTextTable(negative).complete);
}
