/*
 * Tests the MLF font reader and writer against the byte layout they share. A file is a four-byte
 * header, then for each code from 32 to 65535 a record count followed by that many 104-byte
 * segment records, then a table of first widths and a table of second widths as doubles, then a
 * length-prefixed name. sampleFont builds a store that touches every stored field, odd values and
 * the highest code. The tests save that store, load it back, cut it short or corrupt it, and check
 * what the store holds afterwards. readMlf and writeMlf work on bytes, OpenMLFontFile and
 * SaveMLFontFile on files, and a final test covers FontStore's lazy glyph lists.
 */
#include "TestSupport.h"
#include "singleline/MlfFile.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

using namespace singleline;

namespace {

// The reader gives the font this name when the file carries none, as the older-format and
// truncated cases check.
const QString kUnknown = QStringLiteral("Unbekannt");

// Builds a segment whose stored fields all differ from their defaults, including the extreme
// 1e-300 and a negative zero that only a bitwise comparison tells apart from 0.0.
TSeg fullSeg(double base, std::int32_t kind)
{
    TSeg s = curveSeg(kind, base, base + 0.5, base + 1, base - 1, base * 3, -base);
    s.sel1 = true;
    s.sel2 = false;
    s.selc = true; // not stored
    s.bx1 = 1.25;
    s.by1 = -2.5;
    s.bx2 = 1e-300;
    s.by2 = -0.0;
    s.bcx = 12345.678;
    s.bcy = 9;
    return s;
}

// Compares each field the file stores by bit pattern rather than by value, so -0.0 must come back
// as -0.0; selc is left out because the file does not keep it.
bool sameStored(const TSeg& a, const TSeg& b)
{
    auto bits = [](double v) {
        quint64 u;
        std::memcpy(&u, &v, 8);
        return u;
    };
    return bits(a.x1) == bits(b.x1) && bits(a.y1) == bits(b.y1) && bits(a.x2) == bits(b.x2)
           && bits(a.y2) == bits(b.y2) && bits(a.cx) == bits(b.cx) && bits(a.cy) == bits(b.cy) && a.kind == b.kind
           && a.sel1 == b.sel1 && a.sel2 == b.sel2 && bits(a.bx1) == bits(b.bx1) && bits(a.by1) == bits(b.by1)
           && bits(a.bx2) == bits(b.bx2) && bits(a.by2) == bits(b.by2) && bits(a.bcx) == bits(b.bcx)
           && bits(a.bcy) == bits(b.bcy);
}

// A font that exercises the format: three segment kinds under 'A', a zero-length point, the last
// code 65535, and the unknown kind 7 under code 300. Widths are set on every 97th code from 32
// (32, 129, 226, ...), which never reaches 65535. The second width of 65535 is then set alone to
// 0.75, so truncation tests can tell whether the last width entry was read. The name holds
// non-ASCII letters.
FontStore sampleFont()
{
    FontStore font;
    font.buchstaben('A') = {fullSeg(0.1, kLineSeg), fullSeg(0.2, kBezierSeg), fullSeg(0.3, kArcSeg)};
    font.buchstaben('.') = {lineSeg(0.2, -0.1, 0.2, -0.1)}; // a point
    font.buchstaben(65535) = {fullSeg(-7, kBezierSeg)};
    font.buchstaben(300) = {fullSeg(4, 7)}; // an unknown kind is kept as it is
    for (int code = 32; code <= 65535; code += 97) {
        font.setBuchstabenbreitea(code, code / 1000.0);
        font.setBuchstabenbreitebc(code, -code / 3.0);
    }
    font.setBuchstabenbreitebc(65535, 0.75);
    font.setBuchstabenbreite(QStringLiteral("Arial Ünïcödé"));
    return font;
}

// Little-endian bytes of a 32-bit integer, the form the file uses for counts and name lengths.
QByteArray int32le(qint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    return QByteArray(b, 4);
}

// Little-endian bytes of a double, taken through its bit pattern, so the test can build file bytes
// without the writer.
QByteArray float64le(double v)
{
    quint64 u;
    std::memcpy(&u, &v, 8);
    char b[8];
    qToLittleEndian(u, b);
    return QByteArray(b, 8);
}

} // namespace

TEST(MlfFile, SavedFontLoadsBackWithEveryStoredField)
{
    const FontStore font = sampleFont();
    QTemporaryDir dir;
    const QString path = dir.filePath("font.mlf");
    ASSERT_TRUE(SaveMLFontFile(path, font));

    FontStore loaded;
    loaded.buchstaben('Z') = {lineSeg(0, 0, 1, 1)}; // replaced by the load
    const MlfReadResult result = OpenMLFontFile(path, loaded, kUnknown);
    EXPECT_EQ(result.status, MlfStatus::Loaded);
    EXPECT_FALSE(result.olderFormat);
    EXPECT_TRUE(result.nameRead);
    // The glyph placed before loading is gone, so a load replaces the store's glyphs instead of
    // merging with them.
    EXPECT_TRUE(loaded.buchstaben('Z').empty());
    EXPECT_EQ(loaded.filledCodes(), font.filledCodes());
    for (int code : font.filledCodes()) {
        ASSERT_EQ(loaded.buchstaben(code).size(), font.buchstaben(code).size()) << code;
        for (std::size_t i = 0; i < font.buchstaben(code).size(); ++i) {
            EXPECT_TRUE(sameStored(loaded.buchstaben(code)[i], font.buchstaben(code)[i])) << code << " " << i;
            EXPECT_FALSE(loaded.buchstaben(code)[i].selc);
        }
    }
    // Both widths of every code must match exactly, including the codes the sample never set.
    for (int code = 32; code <= 65535; ++code) {
        ASSERT_EQ(loaded.buchstabenbreitea(code), font.buchstabenbreitea(code)) << code;
        ASSERT_EQ(loaded.buchstabenbreitebc(code), font.buchstabenbreitebc(code)) << code;
    }
    EXPECT_EQ(loaded.buchstabenbreite(), font.buchstabenbreite());
    EXPECT_TRUE(loaded.buchstaben('.').front().isPoint());
    // And the file written from the loaded font is the same file.
    EXPECT_EQ(writeMlf(loaded), testsupport::readFile(path));
}

TEST(MlfFile, EmptyFontIsTheCountsWidthsAndName)
{
    FontStore font;
    font.setBuchstabenbreite(QStringLiteral("Arial"));
    const QByteArray data = writeMlf(font);
    // 1310088 = 4 header bytes + 65504 codes × 4 count bytes + 65504 × 2 widths × 8 bytes + 4
    // bytes of name length. The empty font has no records, and "Arial" adds its 5 name bytes.
    EXPECT_EQ(data.size(), 1310088 + 5);
    EXPECT_EQ(data.left(4), QByteArray("\x6D\x55\x36\x1B", 4));
    // The file ends with the name's length and then its bytes, with no terminator.
    EXPECT_EQ(data.right(9), int32le(5) + QByteArray("Arial"));
}

TEST(MlfFile, RecordLayoutIsFixed)
{
    FontStore font;
    TSeg s = curveSeg(kArcSeg, 1, 2, 3, 4, 5, 6);
    s.sel2 = true;
    s.bcy = -1;
    font.buchstaben(32) = {s};
    const QByteArray data = writeMlf(font);
    // Offset 4 holds the count of code 32, the first code, so its single record starts at offset
    // 8.
    EXPECT_EQ(data.mid(4, 4), int32le(1));
    // Within a record, the first coordinate (1) sits at offset 0 and the sixth (6) at 40. The kind
    // is a 32-bit integer at 48, followed by four flag bytes, of which the second carries sel2.
    // The remaining doubles run to byte 103, with bcy last at 96.
    const QByteArray record = data.mid(8, 104);
    EXPECT_EQ(record.mid(0, 8), float64le(1));
    EXPECT_EQ(record.mid(40, 8), float64le(6));
    // The arc kind is written as the integer 2.
    EXPECT_EQ(record.mid(48, 4), int32le(2));
    EXPECT_EQ(record.mid(52, 4), QByteArray("\0\1\0\0", 4));
    EXPECT_EQ(record.mid(96, 8), float64le(-1));
    EXPECT_EQ(data.mid(112, 4), int32le(0)) << "the count of code 33 follows";
}

TEST(MlfFile, OlderFormatFillsCodes32To255)
{
    QByteArray data;
    // Older files have no header and cover only codes 32 to 255: 224 counts with their records,
    // then 224 first widths and 224 second widths.
    for (int code = 32; code <= 255; ++code) {
        if (code == 'L') {
            data += int32le(1);
            TSeg s = lineSeg(0.1, 0, 0.1, -0.7);
            FontStore one;
            one.buchstaben(32) = {s};
            // Borrows the writer's record bytes: in a one-glyph file, the record of code 32 sits
            // after the 4-byte header and the 4-byte count.
            data += writeMlf(one).mid(8, 104);
        } else {
            data += int32le(0);
        }
    }
    for (int code = 32; code <= 255; ++code)
        data += float64le(0.05);
    for (int code = 32; code <= 255; ++code)
        data += float64le(code / 100.0);

    FontStore font;
    // A glyph outside the older range, which the load must clear.
    font.buchstaben(1000) = {lineSeg(0, 0, 1, 0)};
    const MlfReadResult result = readMlf(data, font, kUnknown);
    EXPECT_EQ(result.status, MlfStatus::Loaded);
    EXPECT_TRUE(result.olderFormat);
    EXPECT_EQ(font.filledCodes(), std::vector<int>{'L'});
    EXPECT_DOUBLE_EQ(font.buchstaben('L')[0].y2, -0.7);
    EXPECT_EQ(font.buchstabenbreitea(255), 0.05);
    // Code 200's second width was written as 200 / 100 = 2.0. Code 256 lies beyond the older
    // tables and reads 0.
    EXPECT_EQ(font.buchstabenbreitebc(200), 2.0);
    EXPECT_EQ(font.buchstabenbreitebc(256), 0.0);
    EXPECT_EQ(font.buchstabenbreite(), kUnknown);

    // A length-prefixed name appended after the tables gives the older file a name as well.
    data += int32le(3) + QByteArray("Abc");
    EXPECT_EQ(readMlf(data, font, kUnknown).status, MlfStatus::Loaded);
    EXPECT_EQ(font.buchstabenbreite(), QStringLiteral("Abc"));
}

TEST(MlfFile, FileWithoutTrailingNameLoadsAsUnknown)
{
    FontStore font = sampleFont();
    QByteArray data = writeMlf(font);
    data.chop(4 + 13); // the name is 13 Windows-1252 bytes
    FontStore loaded;
    const MlfReadResult result = readMlf(data, loaded, kUnknown);
    EXPECT_EQ(result.status, MlfStatus::Loaded);
    EXPECT_FALSE(result.nameRead);
    EXPECT_EQ(loaded.buchstabenbreite(), kUnknown);
    // The widths before the name are complete, so the last code's 0.75 still arrives.
    EXPECT_EQ(loaded.buchstabenbreitebc(65535), 0.75);
}

TEST(MlfFile, FileThatEndsEarlyKeepsWhatWasRead)
{
    const FontStore font = sampleFont();
    const QByteArray whole = writeMlf(font);
    // Cut inside the record of code 65535, in the widths, and inside the name.
    qsizetype glyphsEnd = 4;
    // Each code adds its 4-byte count plus 104 bytes per segment, so glyphsEnd is where the width
    // tables begin.
    for (int code = 32; code <= 65535; ++code)
        glyphsEnd += 4 + 104 * qsizetype(font.buchstaben(code).size());
    struct Cut {
        qsizetype size;
        bool lastGlyph;
        bool widthsOfLastCode;
    };
    // 50 bytes before glyphsEnd falls inside the single record of 65535. glyphsEnd + 800 is 100
    // doubles into the first width table, before any second width. Three bytes short of the end
    // falls inside the name, after all widths.
    const Cut cuts[] = {
        {glyphsEnd - 50, false, false},
        {glyphsEnd + 8 * 100, true, false},
        {whole.size() - 3, true, true},
    };
    for (const Cut& cut : cuts) {
        FontStore loaded;
        const MlfReadResult result = readMlf(QByteArrayView(whole).first(cut.size), loaded, kUnknown);
        // Each cut keeps everything read before it, and none of them yields the name.
        EXPECT_EQ(result.status, MlfStatus::Truncated) << cut.size;
        EXPECT_EQ(loaded.buchstaben('A').size(), 3u) << cut.size;
        EXPECT_EQ(loaded.buchstaben(65535).size(), cut.lastGlyph ? 1u : 0u) << cut.size;
        EXPECT_EQ(loaded.buchstabenbreitebc(65535) == 0.75, cut.widthsOfLastCode) << cut.size;
        EXPECT_EQ(loaded.buchstabenbreite(), kUnknown);
    }
}

TEST(MlfFile, ForeignOrLyingFilesAreRefusedAndKeepTheFont)
{
    QTemporaryDir dir;
    const QByteArray valid = writeMlf(sampleFont());
    QByteArray lyingCount = valid;
    // A count of 0x10000000 for code 32 promises 0x10000000 × 104 bytes of records, far more than
    // the file holds.
    qToLittleEndian<qint32>(0x10000000, lyingCount.data() + 4);
    QByteArray negativeCount = valid;
    // Offset 8 + 4·10 = 48 is the count of code 43. The sample has no records before '.' (46), so
    // the counts of codes from 32 on sit 4 bytes apart starting at offset 4.
    qToLittleEndian<qint32>(-1, negativeCount.data() + 8 + 4 * 10);
    // Empty bytes, two bytes, a header alone, other kinds of file and the two lying counts must
    // all be refused.
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("ab"),
        QByteArray("\x6D\x55\x36\x1B", 4),
        QByteArray("<?xml version=\"1.0\"?><svg/>"),
        QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
        lyingCount,
        negativeCount,
    };
    int n = 0;
    for (const QByteArray& bytes : cases) {
        const QString path = dir.filePath(QStringLiteral("bad%1.mlf").arg(n++));
        testsupport::writeFile(path, bytes);
        FontStore store = sampleFont();
        const MlfReadResult result = OpenMLFontFile(path, store, kUnknown);
        // A refused file leaves the store untouched: the sample's glyphs and name survive.
        EXPECT_EQ(result.status, MlfStatus::NotAFont) << n;
        EXPECT_EQ(store.buchstaben('A').size(), 3u) << n;
        EXPECT_EQ(store.buchstabenbreite(), sampleFont().buchstabenbreite()) << n;
    }
}

TEST(MlfFile, MissingFileCannotBeOpenedAndKeepsTheFont)
{
    FontStore store = sampleFont();
    // A path that cannot be opened gives CannotOpen, a status distinct from NotAFont, and the
    // store is still kept.
    EXPECT_EQ(OpenMLFontFile(QStringLiteral("/nonexistent/x.mlf"), store, kUnknown).status, MlfStatus::CannotOpen);
    EXPECT_EQ(store.buchstaben('A').size(), 3u);
}

TEST(MlfFile, SaveIntoMissingFolderFails)
{
    QString error;
    // Save reports failure both through its result and through a non-empty error text.
    EXPECT_FALSE(SaveMLFontFile(QStringLiteral("/nonexistent/folder/x.mlf"), sampleFont(), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(FontStore, GlyphListsCostNothingUntilWritten)
{
    FontStore font;
    // Asking the writable accessor for a code does not make it a filled code, so untouched codes
    // cost nothing.
    EXPECT_TRUE(font.buchstaben(40000).empty());
    EXPECT_TRUE(font.filledCodes().empty());
    // The const accessor answers an empty list for a code below 32.
    EXPECT_TRUE(std::as_const(font).buchstaben(31).empty()) << "codes below 32 have no glyph";
    font.buchstaben(40000).push_back(lineSeg(0, 0, 1, 0));
    font.buchstaben(40001).push_back(lineSeg(0, 0, 1, 0));
    font.setBuchstabenbreitea(50, 0.5);
    // The copy is taken before clearGlyphs, and clearing the original must not reach it.
    FontStore copy = font;
    font.clearGlyphs();
    EXPECT_TRUE(font.filledCodes().empty());
    EXPECT_EQ(font.buchstabenbreitea(50), 0.5) << "widths stay";
    EXPECT_EQ(copy.filledCodes(), (std::vector<int>{40000, 40001}));
    EXPECT_EQ(copy.segmentCount(), 2u);
}
