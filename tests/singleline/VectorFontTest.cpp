/*
 * Tests the built-in Hershey font, its row table, and the reading and conversion of .fon vector
 * fonts into a FontStore. Files are built in memory by buildFon from a FonLayout and often
 * corrupted at fixed byte offsets. The refusal tests share one rule: a refused file leaves the
 * store as it was, which filledStore's single 'x' segment shows. The default-character tests check
 * that codes outside a font's range share one glyph until written to, and that saving such a font
 * as .mlf is refused.
 */
#include "FonBuilder.h"
#include "TestSupport.h"
#include "singleline/BuiltInFont.h"
#include "singleline/FonFile.h"
#include "singleline/HersheySimplex.h"
#include "singleline/MlfFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace singleline;

namespace {

// Checks the segment is a line and compares each end point within 1e-12.
void expectLine(const TSeg& s, double x1, double y1, double x2, double y2)
{
    EXPECT_EQ(s.kind, kLineSeg);
    EXPECT_NEAR(s.x1, x1, 1e-12);
    EXPECT_NEAR(s.y1, y1, 1e-12);
    EXPECT_NEAR(s.x2, x2, 1e-12);
    EXPECT_NEAR(s.y2, y2, 1e-12);
}

// A marker font: one segment on 'x'. A refused load must leave that segment in place.
FontStore filledStore()
{
    FontStore store;
    store.buchstaben('x') = {lineSeg(0, 0, 1, 1)};
    store.setBuchstabenbreitebc('x', 0.5);
    return store;
}

} // namespace

TEST(BuiltInFont, AIsThreeLinesAndOnlyCodes32To126HaveGlyphs)
{
    FontStore store;
    // A glyph on code 200 before loading; the later count of filled codes shows it was cleared.
    store.buchstaben(200) = {lineSeg(0, 0, 1, 0)};
    CreateMLFFromBuildInFont(store);
    const FontStore::Glyph& a = store.buchstaben('A');
    ASSERT_EQ(a.size(), 3u);
    // Built-in coordinates are Hershey units divided by 30; y is negative above the baseline.
    expectLine(a[0], 0.3, -0.7, 1.0 / 30, 0);
    expectLine(a[1], 0.3, -0.7, 17.0 / 30, 0);
    expectLine(a[2], 4.0 / 30, -7.0 / 30, 14.0 / 30, -7.0 / 30);
    // The baseline must be +0, not -0; signbit tells the two apart where == would not.
    EXPECT_FALSE(std::signbit(a[0].y2)) << "the baseline is +0";
    EXPECT_EQ(store.buchstabenbreitea('A'), 0.0);
    EXPECT_DOUBLE_EQ(store.buchstabenbreitebc('A'), 18.0 / 30);
    // The blank has a width but no strokes, which is why it is left out of the 94 filled codes.
    EXPECT_DOUBLE_EQ(store.buchstabenbreitebc(' '), 16.0 / 30);
    EXPECT_TRUE(store.buchstaben(' ').empty());
    const std::vector<int> codes = store.filledCodes();
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.front(), '!');
    EXPECT_EQ(codes.back(), '~');
    EXPECT_EQ(codes.size(), 94u) << "every printable character but the blank";
}

TEST(BuiltInFont, TableRowsMatchThePublishedForm)
{
    const std::int32_t* bang = hersheyRow('!');
    const std::vector<int> expected{8, 10, 5, 21, 5, 7, -1, -1, 5, 2, 4, 1, 5, 0, 6, 1, 5, 2, -1};
    EXPECT_EQ(std::vector<int>(bang, bang + expected.size()), expected);
    // '@' is code 64, so "row of index 32" means rows are indexed by code minus 32; codes outside
    // the table fall back to that row.
    EXPECT_EQ(hersheyRow(1000), hersheyRow('@')) << "other codes use the row of index 32";
    EXPECT_EQ(hersheyRow(31), hersheyRow('@'));
    for (int i = 0; i < kHersheyGlyphCount; ++i) {
        // The first value of each row is a count n; everything after the first 2 + 2n values must
        // be -1 padding, and that length must fit in a row.
        const int n = kHersheySimplex[i][0];
        ASSERT_LE(2 + 2 * n, kHersheyRowLength);
        for (int k = 2 + 2 * n; k < kHersheyRowLength; ++k)
            ASSERT_EQ(kHersheySimplex[i][k], -1) << i;
    }
}

TEST(FonFile, ConvertsStrokesWidthsAndTheDefaultCharacter)
{
    // twoGlyphFont holds 'A' and 'B', with 'B' as the default character.
    const FonFile font(buildFon(twoGlyphFont()));
    ASSERT_TRUE(font.IsValidVectorFont());
    EXPECT_EQ(font.faceName(), QStringLiteral("Test Vector"));
    // Starting from the marker store shows that a successful conversion replaces 'x' with the
    // default glyph.
    FontStore store = filledStore();
    convertVectorFont(font, store);

    const FontStore::Glyph& a = store.buchstaben('A');
    ASSERT_EQ(a.size(), 2u);
    expectLine(a[0], 0, 0, 10.0 / 30, -24.0 / 30);
    expectLine(a[1], 10.0 / 30, -24.0 / 30, 20.0 / 30, 0);
    EXPECT_DOUBLE_EQ(store.buchstabenbreitebc('A'), 20.0 / 30);
    EXPECT_EQ(store.buchstabenbreitea('A'), 0.0);

    const FontStore::Glyph& b = store.buchstaben('B');
    // 'B' has more stroke data after its end mark; only the two segments before it count.
    ASSERT_EQ(b.size(), 2u) << "reading stops at the end mark";
    // A zero-length segment, both ends equal.
    EXPECT_TRUE(b[0].isPoint());
    expectLine(b[0], 5.0 / 30, 12.0 / 30 - 0.8, 5.0 / 30, 12.0 / 30 - 0.8);
    expectLine(b[1], 5.0 / 30, 12.0 / 30 - 0.8, 8.0 / 30, 12.0 / 30 - 0.8);

    // Outside first…last: the default character (relative to the first).
    for (int code : {32, int('C'), int('x'), 0x20AC, 65535}) {
        ASSERT_EQ(store.buchstaben(code).size(), 2u) << code;
        EXPECT_TRUE(store.buchstaben(code)[0].isPoint()) << code;
        EXPECT_DOUBLE_EQ(store.buchstabenbreitebc(code), 0.5) << code;
    }
}

TEST(FonFile, VersionTwoReadsItsTableAfterTheLongerHeader)
{
    FonLayout layout = twoGlyphFont();
    // Version 0x200 has a longer header; the character table must still be found after it.
    layout.version = 0x200;
    const FonFile font(buildFon(layout));
    ASSERT_TRUE(font.IsValidVectorFont());
    FontStore store;
    convertVectorFont(font, store);
    EXPECT_EQ(store.buchstaben('A').size(), 2u);
    EXPECT_DOUBLE_EQ(store.buchstabenbreitebc('A'), 20.0 / 30);
}

TEST(FonFile, BrokenOrForeignFilesAreRefusedAndKeepTheFont)
{
    const QByteArray good = buildFon(twoGlyphFont());
    FonLayout raster = twoGlyphFont();
    raster.type = 0;
    FonLayout version3 = twoGlyphFont();
    version3.version = 0x300;
    FonLayout farShift = twoGlyphFont();
    farShift.shift = 20;
    QByteArray badNe = good;
    put32(badNe, 60, 0x7FFFFFF0);
    QByteArray badTable = good;
    put16(badTable, 64 + 36, 0xFFF0);
    // Entries are checked against the file's size, so a count that runs past the end is refused.
    QByteArray endless = good; // a resource record that claims 65535 entries
    put16(endless, 128 + 4, 0xFFFF);

    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("MZ"),
        QByteArray("PK\3\4 a zip file, not a font"),
        good.left(300),
        good.left(512 + 60),
        buildFon(raster),
        buildFon(version3),
        buildFon(farShift),
        badNe,
        badTable,
    };
    QTemporaryDir dir;
    int n = 0;
    for (const QByteArray& bytes : cases) {
        // n is incremented inside arg, so the failure messages below report the case number from
        // 1.
        const QString path = dir.filePath(QStringLiteral("bad%1.fon").arg(n++));
        testsupport::writeFile(path, bytes);
        FontStore store = filledStore();
        // Every case, from an empty file to corrupt header fields, gives NotAVectorFont, not
        // CannotOpen.
        EXPECT_EQ(CreateMLFFromFon(store, path), FonStatus::NotAVectorFont) << n;
        EXPECT_EQ(store.buchstaben('x').size(), 1u) << n;
    }
    FontStore store = filledStore();
    // A missing file is a different status from a file that is not a font.
    EXPECT_EQ(CreateMLFFromFon(store, dir.filePath("missing.fon")), FonStatus::CannotOpen);
    EXPECT_EQ(store.buchstaben('x').size(), 1u);
    // Entries that run past the end of the file are not read.
    EXPECT_FALSE(FonFile(endless).IsValidVectorFont());
    EXPECT_EQ(store.buchstaben('x').size(), 1u);
}

// The default character stands for 65,000 codes: it is kept once, reads and
// writes as before, and a code changed later gets a copy of its own.
TEST(FonFile, DefaultGlyphOfManyStrokesIsKeptOnceForAllCodes)
{
    FonLayout layout = twoGlyphFont();
    FonGlyph many;
    for (int i = 0; i < 300; ++i)
        many.strokes.insert(many.strokes.end(), {1, 1});
    many.width = 15;
    // Index 1 is 'B'.
    layout.glyphs[1] = many; // "B", the default character
    const FonFile fon(buildFon(layout));
    ASSERT_TRUE(fon.IsValidVectorFont());
    FontStore store = filledStore();
    ASSERT_TRUE(convertVectorFont(fon, store));

    // Reads go through a const reference, so they do not split a shared glyph apart.
    const FontStore& font = store; // reading, as the outputs do
    ASSERT_EQ(font.buchstaben('B').size(), 300u);
    for (int code : {32, int('x'), 0x20AC, 65535}) {
        ASSERT_EQ(font.buchstaben(code).size(), 300u) << code;
        // Equal data pointers show that these codes share one stored glyph.
        EXPECT_EQ(font.buchstaben(code).data(), font.buchstaben(65535).data()) << code << " shares the glyph";
        EXPECT_DOUBLE_EQ(font.buchstabenbreitebc(code), 0.5) << code;
    }
    EXPECT_NE(font.buchstaben('B').data(), font.buchstaben(65535).data()) << "B has its own entry";
    // 'A' holds 2 segments and every other code counts 300 through the shared glyph, so the count
    // reflects the font as read, not the memory used.
    EXPECT_EQ(store.segmentCount(), 2u + 300u * (FontStore::kCodeCount - 1));
    EXPECT_EQ(store.filledCodes().size(), std::size_t(FontStore::kCodeCount));

    // Changing one code leaves the others alone.
    store.buchstaben('x').resize(1);
    EXPECT_EQ(font.buchstaben('x').size(), 1u);
    EXPECT_EQ(font.buchstaben('y').size(), 300u);
    EXPECT_EQ(font.buchstaben('y').data(), font.buchstaben(65535).data());
    // A copy holds the same font.
    const FontStore copy = store;
    EXPECT_EQ(copy.buchstaben(0x20AC).size(), 300u);
    EXPECT_EQ(copy.buchstaben('x').size(), 1u);
    // As a font file it would repeat the strokes 65,000 times: 2 GB that the
    // program could not read back. Saving refuses it before making it.
    QTemporaryDir dir;
    QString error;
    // Saving checks the total size first, so it fails with a message and creates no file.
    EXPECT_FALSE(SaveMLFontFile(dir.filePath("huge.mlf"), store, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("huge.mlf")));
    store.clearGlyphs();
    // Clearing empties the shared glyph too, for every code that used it.
    EXPECT_TRUE(font.buchstaben(0x20AC).empty());
    EXPECT_EQ(store.segmentCount(), 0u);
}

TEST(FonFile, SharedDefaultGlyphWritesTheSameFontFile)
{
    const FonFile font(buildFon(twoGlyphFont()));
    FontStore shared;
    ASSERT_TRUE(convertVectorFont(font, shared));
    FontStore copies;
    // Assigning each code one by one gives copies a separate glyph for every code; the written
    // .mlf must still be byte for byte the same.
    for (int code = FontStore::kFirstCode; code <= FontStore::kLastCode; ++code) {
        copies.buchstaben(code) = shared.buchstaben(code);
        copies.setBuchstabenbreitebc(code, shared.buchstabenbreitebc(code));
    }
    EXPECT_EQ(writeMlf(shared), writeMlf(copies));
}

// Entries whose stroke ranges overlap let a small file claim millions of
// strokes; such a file is refused before anything is allocated for it.
TEST(FonFile, FontThatClaimsMoreStrokesThanAnyRealOneIsRefused)
{
    FonLayout layout;
    layout.first = 0;
    layout.last = 255;
    layout.defaultChar = 0;
    FonGlyph stroke{{1, 1}, 10};
    layout.glyphs.assign(256, stroke);
    // Glyph 0 is also the default character; its 60000 stroke values make the stroke data long
    // enough for the offsets written below.
    layout.glyphs[0].strokes.assign(60000, 1);
    QByteArray data = buildFon(layout);
    // Every even entry starts at the long glyph and ends where the next odd
    // one claims to start, near the end of the stroke data.
    const int tableAt = 512 + 117;
    // Each table entry is 4 bytes and put16 writes its first 16-bit field at tableAt + 4 * i.
    for (int i = 0; i < 256; i += 2) {
        put16(data, tableAt + 4 * i, 0);
        put16(data, tableAt + 4 * (i + 1), 59998);
    }
    QTemporaryDir dir;
    testsupport::writeFile(dir.filePath("overlap.fon"), data);
    FontStore store = filledStore();
    EXPECT_EQ(CreateMLFFromFon(store, dir.filePath("overlap.fon")), FonStatus::NotAVectorFont);
    EXPECT_EQ(store.buchstaben('x').size(), 1u) << "the font held stays";
    // The count of 1 shows that nothing from the refused file was added.
    EXPECT_EQ(store.segmentCount(), 1u);

    // The same table without the overlap is an ordinary font.
    layout.glyphs[0].strokes.assign(2000, 1);
    testsupport::writeFile(dir.filePath("plain.fon"), buildFon(layout));
    EXPECT_EQ(CreateMLFFromFon(store, dir.filePath("plain.fon")), FonStatus::Converted);
    EXPECT_EQ(store.buchstaben(0x20AC).size(), 1000u);
}

TEST(FonFile, TruncatedStrokeDataEndsTheGlyph)
{
    // The table claims more stroke bytes than the file holds.
    FonLayout layout = twoGlyphFont();
    QByteArray data = buildFon(layout);
    // Three 4-byte table entries after the table start.
    const int bitsAt = 512 + 117 + 4 * 3;
    data.truncate(bitsAt + 4); // pen-up move and half of the first line of "A"
    const FonFile font(data);
    ASSERT_TRUE(font.IsValidVectorFont());
    FontStore store;
    convertVectorFont(font, store);
    // A glyph whose strokes are cut off is left empty, but its width from the table is kept.
    EXPECT_TRUE(store.buchstaben('A').empty());
    EXPECT_DOUBLE_EQ(store.buchstabenbreitebc('A'), 20.0 / 30);
}

TEST(FonFile, FindAllFontsListsValidVectorFontsByFace)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("sub");
    testsupport::writeFile(dir.filePath("sub/modern.fon"), buildFon(twoGlyphFont()));
    FonLayout noFace = twoGlyphFont();
    noFace.face = "";
    // A font without a face name; the entry below shows it listed by its file name without
    // extension.
    testsupport::writeFile(dir.filePath("ROMAN.FON"), buildFon(noFace));
    FonLayout raster = twoGlyphFont();
    raster.type = 0;
    raster.face = "Raster";
    testsupport::writeFile(dir.filePath("raster.fon"), buildFon(raster));
    testsupport::writeFile(dir.filePath("junk.fon"), "junk");

    // Both the folder and its subfolder are searched; the raster and junk files are left out.
    const std::vector<VectorFontEntry> fonts = FindAllFonts({dir.path(), dir.path() + "/sub"});
    ASSERT_EQ(fonts.size(), 2u);
    EXPECT_EQ(fonts[0].face, QStringLiteral("ROMAN"));
    // The found file's path is kept next to its face name.
    EXPECT_EQ(fonts[1].face, QStringLiteral("Test Vector"));
    EXPECT_TRUE(fonts[1].path.endsWith("sub/modern.fon"));
}
