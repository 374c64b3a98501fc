/*
 * Checks the DXF text that builtInFontDxf makes from lines of text by comparing entity records
 * item by item, and checks that savefileas2 writes a file ezdxf reads without audit errors and
 * reports failure on a path it cannot write.
 */
#include "Ezdxf.h"
#include "singleline/BuiltInFontDxf.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace singleline;

namespace {

QStringList entityLines(const QByteArray& dxf)
{
    // The DXF uses CRLF line ends, so splitting on "\r\n" gives one group code or value per item;
    // dropping the first 50 and the last 5 leaves a list that starts at the first POLYLINE record.
    QStringList lines = QString::fromLatin1(dxf).split("\r\n");
    return lines.mid(50, lines.size() - 55);
}

} // namespace

TEST(BuiltInFontDxf, StrokesAreVerticesAndPenLiftsStartNewPolylines)
{
    // A divisor of 1 keeps coordinates in font units, so the stem of "!" runs from (5, 21) to (5,
    // 7) and its dot is a separate closed run of five vertices.
    const QStringList lines = entityLines(builtInFontDxf({"!"}, 28, 1));
    const QStringList expected{
        "0", "POLYLINE", "8", "0", "66", "1",
        "0", "VERTEX", "8", "0", "10", "5", "20", "21",
        "0", "VERTEX", "8", "0", "10", "5", "20", "7",
        "0", "SEQEND",
        "0", "POLYLINE", "8", "0", "66", "1",
        "0", "VERTEX", "8", "0", "10", "5", "20", "2",
        "0", "VERTEX", "8", "0", "10", "4", "20", "1",
        "0", "VERTEX", "8", "0", "10", "5", "20", "0",
        "0", "VERTEX", "8", "0", "10", "6", "20", "1",
        "0", "VERTEX", "8", "0", "10", "5", "20", "2",
        "0", "SEQEND"};
    EXPECT_EQ(lines, expected);
}

TEST(BuiltInFontDxf, BlanksForeignCharactersAndLines)
{
    const QByteArray dxf = builtInFontDxf({QString::fromUtf8(" ä"), "A"}, 28, 72);
    const QStringList lines = entityLines(dxf);
    // The blank: a polyline without vertices.
    EXPECT_EQ(lines.mid(0, 8), (QStringList{"0", "POLYLINE", "8", "0", "66", "1", "0", "SEQEND"}));
    // "ä" is drawn as "@", 16 units to the right (the blank's advance).
    const QStringList at = entityLines(builtInFontDxf({"@"}, 28, 72));
    EXPECT_EQ(lines.mid(8, 6), at.mid(0, 6));
    // Index 11 is the first vertex's x value and 13 its y; multiplying by 72 undoes the scale, so
    // x must sit exactly 16 units right of the lone "@".
    EXPECT_DOUBLE_EQ(lines[8 + 11].toDouble() * 72, at[11].toDouble() * 72 + 16);
    EXPECT_EQ(lines[8 + 13], at[13]);
    // "A" of the second line, 28 units lower: its apex (9, 21 − 28) / 72.
    EXPECT_TRUE(dxf.contains("\r\n10\r\n0.125\r\n20\r\n-0.0972222222222222\r\n"));
}

TEST(BuiltInFontDxf, EzdxfReadsIt)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("intern.dxf");
    ASSERT_TRUE(savefileas2(file, {"Hallo Welt!", "2 x 3 = 6 \xb0"}, 28, 72));
    const QJsonObject read = readWithEzdxf({file}, dir.path())[file].toObject();
    EXPECT_TRUE(read["errors"].toArray().isEmpty()) << QJsonDocument(read["errors"].toArray()).toJson().toStdString();
    EXPECT_GT(countType(read, "POLYLINE"), 20);
    QString error;
    // A folder that does not exist makes the write fail and fills the error text.
    EXPECT_FALSE(savefileas2(dir.filePath("no/such/intern.dxf"), {"x"}, 28, 72, &error));
    EXPECT_FALSE(error.isEmpty());
}
