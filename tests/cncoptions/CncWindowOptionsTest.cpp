/*
 * Checks that CncWindowOptions writes and reads a fixed 64-byte little-endian file: five 32-bit
 * port indexes, a 32-bit zero, then five doubles. The bytes written are compared with encoded(),
 * which builds the same layout on its own with QDataStream, so a change on either side shows up as
 * a byte mismatch. The other tests cover truncated and over-long files, a missing file, non-finite
 * doubles in the file, and paths that cannot be written.
 */
#include "cncoptions/CncWindowOptions.h"

#include "PrintOptions.h"
#include "TestSupport.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Values unlike the defaults in every field.
CncWindowOptions stored()
{
    CncWindowOptions o;
    o.portIndexes = {3, 7, 2, 1, 4};
    o.sicher = 5.25;
    o.tiefe = -0.75;
    o.vorschub = 1200;
    o.langschn = 2.5;
    o.langschnkreis = 3.125;
    return o;
}

// The layout written by an independent encoder.
QByteArray encoded(const CncWindowOptions& o)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.setFloatingPointPrecision(QDataStream::DoublePrecision);
    for (int index : o.portIndexes)
        out << qint32(index);
    // The zero after the indexes brings the integer part to 24 bytes, and five 8-byte doubles add
    // 40 more, which gives the 64 bytes the first test expects.
    out << qint32(0);
    out << o.sicher << o.tiefe << o.vorschub << o.langschn << o.langschnkreis;
    return bytes;
}

} // namespace

TEST(CncWindowOptions, WritesTheSixtyFourByteLayoutAndReadsItBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("cncoptions.dat");
    ASSERT_TRUE(stored().write(path));
    EXPECT_EQ(testsupport::readFile(path), encoded(stored()));
    EXPECT_EQ(testsupport::readFile(path).size(), 64);

    CncWindowOptions read;
    ASSERT_TRUE(read.read(path));
    EXPECT_EQ(read, stored());
}

TEST(CncWindowOptions, APartialFileGivesOnlyTheFieldsItHoldsCompletely)
{
    const CncWindowOptions full = stored();
    const CncWindowOptions start;
    struct Case {
        qsizetype size;
        int ports;  // indexes taken
        int values; // doubles taken
    };
    // Each row traces one cut. With 10 bytes, two whole 4-byte indexes fit. With 24, the file ends
    // right after the integer part. With 40, 24 + 16 bytes hold two doubles. With 47 and 63, the
    // file stops one byte short of the next double. With 100, the 0x7f tail must be ignored. Even
    // a size of 0 counts as a successful read.
    const Case cases[] = {
        {0, 0, 0},  {10, 2, 0}, {20, 5, 0}, {24, 5, 0}, {30, 5, 0}, {40, 5, 2},
        {47, 5, 2}, {48, 5, 3}, {56, 5, 4}, {63, 5, 4}, {64, 5, 5}, {100, 5, 5},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        // The 0x7f bytes appended after the layout make the longer cuts carry data that belongs to
        // no field.
        QByteArray bytes = encoded(full) + QByteArray(64, '\x7f');
        bytes.truncate(c.size);
        const QString path = dir.filePath(QStringLiteral("cut%1.dat").arg(c.size));
        testsupport::writeFile(path, bytes);

        CncWindowOptions read;
        ASSERT_TRUE(read.read(path)) << c.size;
        for (int i = 0; i < 5; ++i) {
            const auto& from = i < c.ports ? full : start;
            EXPECT_EQ(read.portIndexes[size_t(i)], from.portIndexes[size_t(i)]) << c.size << " port " << i;
        }
        // Member pointers, listed in file order, let one loop compare the five doubles against
        // whichever source the row selects.
        const double CncWindowOptions::*values[] = {&CncWindowOptions::sicher, &CncWindowOptions::tiefe,
                                                    &CncWindowOptions::vorschub, &CncWindowOptions::langschn,
                                                    &CncWindowOptions::langschnkreis};
        for (int i = 0; i < 5; ++i) {
            const auto& from = i < c.values ? full : start;
            EXPECT_EQ(read.*values[i], from.*values[i]) << c.size << " value " << i;
        }
    }
}

TEST(CncWindowOptions, AMissingFileOrANonNumberLeavesTheCurrentValues)
{
    QTemporaryDir dir;
    CncWindowOptions read = stored();
    EXPECT_FALSE(read.read(dir.filePath("missing.dat")));
    EXPECT_EQ(read, stored());

    CncWindowOptions foreign = stored();
    // NaN and infinity in the file are rejected field by field. Those fields keep the reader's
    // default, while the finite fields around them are still taken.
    foreign.sicher = std::numeric_limits<double>::quiet_NaN();
    foreign.vorschub = std::numeric_limits<double>::infinity();
    const QString path = dir.filePath("foreign.dat");
    testsupport::writeFile(path, encoded(foreign));
    CncWindowOptions current;
    ASSERT_TRUE(current.read(path));
    EXPECT_EQ(current.sicher, CncWindowOptions{}.sicher);
    EXPECT_EQ(current.vorschub, CncWindowOptions{}.vorschub);
    EXPECT_EQ(current.tiefe, foreign.tiefe);
    EXPECT_EQ(current.langschnkreis, foreign.langschnkreis);
}

TEST(CncWindowOptions, AFileThatCannotBeWrittenReportsFalseAndKeepsTheOldOne)
{
    QTemporaryDir dir;
    // A folder where the file should be, and a file where a folder should be.
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken"));
    testsupport::writeFile(dir.filePath("plain"), "x");
    // Writing where a folder stands, and writing below a plain file, must both return false. The
    // plain file still holds "x" afterwards.
    EXPECT_FALSE(stored().write(dir.filePath("taken")));
    EXPECT_FALSE(stored().write(dir.filePath("plain/cncoptions.dat")));
    EXPECT_EQ(testsupport::readFile(dir.filePath("plain")), QByteArray("x"));
}
