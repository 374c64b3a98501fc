#include "TestSupport.h"
#include "dxf/DxfDrawing.h"
#include "dxf/DxfInfo.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace {

QStringList corpusFiles()
{
    const QDir dir(testsupport::corpusDir() + QStringLiteral("/dxf"));
    QStringList files;
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        if (name.endsWith(QLatin1String(".dxf"), Qt::CaseInsensitive))
            files << dir.filePath(name);
    }
    return files;
}

// The lines of a file, whatever its line ends.
QList<QByteArray> linesOf(const QByteArray& bytes)
{
    DxfText t;
    t.setBytes(bytes);
    return t.lines(0, t.size());
}

} // namespace

// Every real file loads, every entity of it can be read completely with
// finite points, and saving it unchanged keeps every line; binary files are
// refused with the message that says so.
TEST(DxfCorpus, EveryFileLoadsReadsAndSavesUnchanged)
{
    const QStringList files = corpusFiles();
    ASSERT_GT(files.size(), 40);
    QTemporaryDir tmp;
    int binaries = 0;
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const QByteArray original = testsupport::readFile(file);
        DxfDrawing d;
        const DxfStatus status = d.openfilewithname(file);
        if (isBinaryDxf(original)) {
            ++binaries;
            EXPECT_FALSE(status.ok);
            EXPECT_EQ(status.message, QString::fromUtf16(dxftexts::kBinaryRefused));
            continue;
        }
        ASSERT_TRUE(status.ok);
        EXPECT_FALSE(d.changed);
        tpoly p;
        for (int i = 0; i < d.index().anzpoly(); ++i) {
            d.poly(i, p);
            ASSERT_EQ(p.anzp, p.ps.size());
            bool finite = true;
            p.ps.forEach([&](int, const Tmypoi& q) { finite = finite && std::isfinite(q.x) && std::isfinite(q.y); });
            EXPECT_TRUE(finite) << "entity " << i << " at line " << p.linefrom;
            EXPECT_LE(p.linefrom, p.linebis);
        }
        const QString out = tmp.filePath(QStringLiteral("out.dxf"));
        ASSERT_TRUE(d.SaveFileUnder(out).ok);
        EXPECT_EQ(linesOf(testsupport::readFile(out)), linesOf(original));
    }
    EXPECT_EQ(binaries, 2);
}
