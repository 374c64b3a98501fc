#include "DxfTestUtil.h"
#include "TestSupport.h"
#include "dxf/DxfInfo.h"
#include "common/LargeMemory.h"
#include "common/ReadFile.h"

#include <QFile>

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dxftest;

namespace {

struct InfoRun {
    int code;
    QString out, err;
};

InfoRun info(const QStringList& args)
{
    QString out, err;
    QTextStream o(&out), e(&err);
    const int code = runDxfInfo(args, o, e);
    o.flush();
    e.flush();
    return {code, out, err};
}

} // namespace

TEST(DxfInfo, ListsVersionTypesLayersAndExtents)
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath(QStringLiteral("a.dxf"));
    const QByteArray blocks =
        text({"  0", "SECTION", "  2", "BLOCKS", "  0", "BLOCK", "  2", "B", "  3", "B", " 10", "1", " 20", "1", "  0",
              "LINE", " 10", "1", " 20", "1", " 11", "3", " 21", "2", "  0", "ENDBLK", "  0", "ENDSEC"});
    QByteArray bytes = drawing(text({"  0", "LINE", " 10", "0", " 20", "0", " 11", "10", " 21", "5", "  0", "LINE",
                                     " 10", "-3", " 20", "1", " 11", "0", " 21", "0", "  0", "XLINE", " 10", "0", " 20",
                                     "0", " 11", "1", " 21", "0", "  0", "CIRCLE", " 67", "1", " 10", "500", " 20", "0",
                                     " 40", "1", "  0", "INSERT", "  2", "B", " 10", "20", " 20", "20"}));
    bytes.insert(bytes.indexOf("  0\nSECTION\n  2\nENTITIES"), blocks);
    testsupport::writeFile(file, bytes);
    const InfoRun r = info({QStringLiteral("--dxf-info"), file});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, QStringLiteral("VERSION AC1015 (2000)\nCIRCLE 1\nINSERT 1\nLINE 3\nXLINE 1\nLAYERS 1\nLAYER Kontur\n"
                                    "EXTMIN -3 0\nEXTMAX 22 21\n"));
    EXPECT_TRUE(r.err.isEmpty());
}

TEST(DxfInfo, FilesItCannotReadGiveAnErrorAndANonZeroExit)
{
    QTemporaryDir tmp;
    const QString binary = tmp.filePath(QStringLiteral("b.dxf"));
    testsupport::writeFile(binary, QByteArray("AutoCAD Binary DXF\r\n\x1a\0", 22));
    const QString notDxf = tmp.filePath(QStringLiteral("n.dxf"));
    testsupport::writeFile(notDxf, "hello\nworld\n");
    const QString cut = tmp.filePath(QStringLiteral("c.dxf"));
    testsupport::writeFile(cut, text({"  0", "SECTION", "  2", "ENTITIES", "  0", "LINE", " 10"}));
    const struct {
        QStringList args;
        int code;
        const char* err;
    } cases[] = {
        {{}, 2, "usage"},
        {{binary, binary}, 2, "usage"},
        {{tmp.filePath(QStringLiteral("fehlt.dxf"))}, 1, "cannot open"},
        {{binary}, 1, "binary DXF"},
        {{notDxf}, 1, "not a DXF file"},
        {{cut}, 0, "truncated"},
    };
    for (const auto& c : cases) {
        const InfoRun r = info(c.args);
        EXPECT_EQ(r.code, c.code) << c.err;
        EXPECT_TRUE(r.err.contains(QLatin1String(c.err))) << r.err.toStdString();
    }
    EXPECT_TRUE(info({cut}).out.contains(QLatin1String("LINE 1\n")));
}

TEST(DxfInfo, PointsTooFarOutForNumbersAreLeftOutWithOneWarning)
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath(QStringLiteral("bulge.dxf"));
    const QByteArray bulged = text({"  0", "LWPOLYLINE", " 90", "3", " 10", "0", " 20", "0", " 42", "1e200", " 10",
                                    "10", " 20", "0", " 10", "10", " 20", "5"});
    testsupport::writeFile(file, drawing(bulged + bulged));
    const InfoRun r = info({file});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.endsWith(QStringLiteral("EXTMIN 0 0\nEXTMAX 10 5\n"))) << r.out.toStdString();
    EXPECT_EQ(r.err.count(QStringLiteral("warning")), 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("left out"))) << r.err.toStdString();
}

// A device or a pipe reports no size; what it gives is counted as it is read.
// Both kinds of buffer are read the same way.
template <class Bytes>
void readsDevicesWithTheSizeLimit()
{
    auto text = [](const Bytes& b) { return QByteArray(b.data(), qsizetype(b.size())); };
    QFile zero(QStringLiteral("/dev/zero"));
    ASSERT_TRUE(zero.open(QIODevice::ReadOnly));
    Bytes bytes;
    EXPECT_EQ(readWholeFile(zero, 3 << 20, bytes), ReadStatus::TooLarge);
    EXPECT_TRUE(text(bytes).isEmpty());
    QFile null(QStringLiteral("/dev/null"));
    ASSERT_TRUE(null.open(QIODevice::ReadOnly));
    EXPECT_EQ(readWholeFile(null, 10, bytes), ReadStatus::Read);
    EXPECT_TRUE(text(bytes).isEmpty());

    QTemporaryDir tmp;
    const QString file = tmp.filePath(QStringLiteral("ten"));
    testsupport::writeFile(file, "0123456789");
    for (const auto& [limit, status] : {std::pair{10, ReadStatus::Read}, std::pair{9, ReadStatus::TooLarge}}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(readWholeFile(f, limit, bytes), status) << limit;
        EXPECT_EQ(text(bytes), status == ReadStatus::Read ? QByteArray("0123456789") : QByteArray()) << limit;
    }
    // A file that tells no size (as those of /proc) is read in pieces all the same.
    QFile proc(QStringLiteral("/proc/self/status"));
    if (proc.open(QIODevice::ReadOnly)) {
        EXPECT_EQ(readWholeFile(proc, 1 << 20, bytes), ReadStatus::Read);
        EXPECT_TRUE(text(bytes).startsWith("Name:"));
    }
}

TEST(DxfInfo, DevicesAreReadWithTheSizeLimit)
{
    readsDevicesWithTheSizeLimit<QByteArray>();
    readsDevicesWithTheSizeLimit<LargeBytes>();
}

TEST(DxfInfo, CorpusFileMatchesItsContents)
{
    const InfoRun r = info({testsupport::corpusDir() + QStringLiteral("/dxf/entities.dxf")});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.startsWith(QLatin1String("VERSION AC1006\n")));
    EXPECT_TRUE(r.out.contains(QLatin1String("\nLINE 6\n")));
    EXPECT_TRUE(r.out.contains(QLatin1String("\nLAYER DEFPOINTS\n")));
}
