/*
 * Exercises BlockStore on files in a temporary directory: lazy reads counted by fileReads and
 * bytesReadFromFile, loading a block only when it is edited, deleting untouched ranges, random
 * edits compared with a QByteArray, splitting long insertions, a file that shrinks after opening,
 * and an open failure.
 */
#include "editor/BlockStore.h"

#include "TestSupport.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Deterministic letters, so the same n always rebuilds the same content for comparison.
QByteArray pattern(qint64 n)
{
    QByteArray out(n, Qt::Uninitialized);
    for (qint64 i = 0; i < n; ++i)
        out[i] = char('a' + (i * 7 + i / 26) % 26);
    return out;
}

struct Store {
    QTemporaryDir dir;
    std::unique_ptr<BlockStore> mem;

    // mem is null if opening fails, with the reason in error.
    Store(const QByteArray& content, qint64 blockSize)
    {
        const QString path = dir.filePath(QStringLiteral("doc.nc"));
        testsupport::writeFile(path, content);
        QString error;
        mem = BlockStore::openFile(path, &error, blockSize);
        EXPECT_TRUE(mem) << error.toStdString();
    }
};

TEST(Memory, OpeningReadsNothingAndAllocatesNoBlockMemory)
{
    Store s(pattern(100000), 4096);
    EXPECT_EQ(s.mem->size(), 100000);
    // 100000 / 4096 rounds up to 25 blocks; the last holds 1696 bytes.
    EXPECT_EQ(s.mem->numbufs(), 25);
    EXPECT_EQ(s.mem->fileReads(), 0);
    EXPECT_EQ(s.mem->allocatedBlockBytes(), 0);

    // Reading is lazy and does not load: the same bytes are read again.
    EXPECT_EQ(s.mem->getdata(5000, 10), pattern(100000).mid(5000, 10));
    EXPECT_EQ(s.mem->bytesReadFromFile(), 10);
    EXPECT_FALSE(s.mem->isLoaded(1));
    s.mem->getdata(5000, 10);
    // The second read of the same 10 bytes adds another 10, so nothing was kept.
    EXPECT_EQ(s.mem->bytesReadFromFile(), 20);
    EXPECT_EQ(s.mem->allocatedBlockBytes(), 0);

    // A read over several untouched blocks is one file read.
    const qint64 reads = s.mem->fileReads();
    // 100..20100 covers blocks 0 to 4 yet counts as one read.
    EXPECT_EQ(s.mem->getdata(100, 20000), pattern(100000).mid(100, 20000));
    EXPECT_EQ(s.mem->fileReads(), reads + 1);

    // Editing loads (and allocates) only the edited block.
    s.mem->setdata(4096 * 3 + 1, "X");
    EXPECT_TRUE(s.mem->isLoaded(3));
    EXPECT_FALSE(s.mem->isLoaded(2));
    EXPECT_EQ(s.mem->allocatedBlockBytes(), 4096);
}

TEST(Memory, DeletingWholeUnreadBlocksReadsNothing)
{
    const QByteArray content = pattern(4096 * 4);
    Store s(content, 4096);
    // Removes all of block 1; the next two deletions are at a block head and near a block tail.
    s.mem->deletedata(4096, 4096);
    s.mem->deletedata(0, 10);          // head of a block
    s.mem->deletedata(4096 * 2 - 20, 10); // tail of a block
    EXPECT_EQ(s.mem->bytesReadFromFile(), 0);
    EXPECT_EQ(s.mem->allocatedBlockBytes(), 0);
    QByteArray expected = content;
    expected.remove(4096, 4096);
    expected.remove(0, 10);
    // The model applies the same deletions in the same order, so the later offsets refer to the
    // shifted text.
    expected.remove(4096 * 2 - 20, 10);
    EXPECT_EQ(s.mem->getdata(0, s.mem->size()), expected);
}

TEST(Memory, NewDocumentAndEmptyFile)
{
    BlockStore fresh;
    EXPECT_EQ(fresh.size(), 0);
    EXPECT_EQ(fresh.numbufs(), 1);
    EXPECT_TRUE(fresh.isLoaded(0));
    fresh.insertdata(0, "G01");
    fresh.insertdata(3, " X1");
    fresh.insertdata(0, "N1 ");
    EXPECT_EQ(fresh.getdata(0, 100), QByteArray("N1 G01 X1"));
    EXPECT_EQ(fresh.getdata(9, 1), QByteArray());
    // Past the end getdata returns nothing and byteAt returns -1.
    EXPECT_EQ(fresh.byteAt(9), -1);

    Store s(QByteArray(), 4096);
    EXPECT_EQ(s.mem->size(), 0);
    EXPECT_EQ(s.mem->numbufs(), 1);
    s.mem->insertdata(0, "abc");
    EXPECT_EQ(s.mem->getdata(0, 3), QByteArray("abc"));
}

// Random edits across block boundaries compared with a plain byte array.
TEST(Memory, RandomEditsMatchAPlainBuffer)
{
    // Block sizes 1, 3 and 7 make nearly every edit cross block boundaries; the seed from block
    // and file size makes each run repeat exactly.
    for (const qint64 blockSize : {1, 3, 7, 64, 4096}) {
        for (const qint64 fileSize : {0, 1, 5, 100, 5000}) {
            QByteArray model = pattern(fileSize);
            Store s(model, blockSize);
            QRandomGenerator rng(quint32(blockSize * 1000 + fileSize));
            for (int step = 0; step < 300; ++step) {
                const qint64 size = model.size();
                const int op = rng.bounded(4);
                // pos ranges over 0..size and len over 1..39.
                const qint64 pos = size ? rng.bounded(size + 1) : 0;
                const qint64 len = rng.bounded(1, 40);
                if (op == 0) {
                    const QByteArray bytes = QByteArray(len, char('0' + step % 10));
                    s.mem->insertdata(pos, bytes);
                    model.insert(pos, bytes);
                } else if (op == 1) {
                    s.mem->deletedata(pos, len);
                    model.remove(pos, len);
                } else if (op == 2 && pos < size) {
                    const qint64 n = std::min(len, size - pos);
                    const QByteArray bytes(n, char('A' + step % 26));
                    s.mem->setdata(pos, bytes);
                    model.replace(pos, n, bytes);
                } else {
                    EXPECT_EQ(s.mem->getdata(pos, len), model.mid(pos, len));
                }
                ASSERT_EQ(s.mem->size(), model.size()) << blockSize << " " << fileSize << " " << step;
            }
            EXPECT_EQ(s.mem->getdata(0, model.size()), model) << blockSize << " " << fileSize;
            // The block count never drops below that of the opened file, and is at least 1.
            EXPECT_GE(s.mem->numbufs(), std::max<qint64>(1, (fileSize + blockSize - 1) / blockSize));
            EXPECT_FALSE(s.mem->hasReadError());
        }
    }
}

TEST(Memory, LongInsertionsAreCutIntoBlocks)
{
    Store s(pattern(10000), 4096);
    const QByteArray paste(100000, 'P');
    s.mem->insertdata(5000, paste);
    // 10000 bytes fill 3 blocks; the 100000-byte paste adds 25 more.
    EXPECT_EQ(s.mem->numbufs(), 3 + 25);
    for (qint64 i = 0; i < s.mem->numbufs(); ++i)
        EXPECT_LE(s.mem->blockLength(i), 4096 * BlockStore::kSplitFactor);
    QByteArray expected = pattern(10000);
    expected.insert(5000, paste);
    EXPECT_EQ(s.mem->getdata(0, s.mem->size()), expected);
    // The edited block was loaded once, the others read for the check.
    EXPECT_EQ(s.mem->bytesReadFromFile(), 10000);
}

TEST(Memory, ShortReadIsReportedAndReadsAsZero)
{
    Store s(pattern(10000), 4096);
    // The file is cut to 5000 bytes after opening, so reading 4990..5010 gets 10 real bytes and 10
    // zero bytes.
    testsupport::writeFile(s.dir.filePath(QStringLiteral("doc.nc")), pattern(5000));
    const QByteArray tail = s.mem->getdata(4990, 20);
    EXPECT_EQ(tail.size(), 20);
    EXPECT_EQ(tail.left(10), pattern(5000).mid(4990, 10));
    EXPECT_EQ(tail.mid(10), QByteArray(10, '\0'));
    EXPECT_TRUE(s.mem->hasReadError());
    // takeReadError returns a message and clears the flag.
    EXPECT_FALSE(s.mem->takeReadError().isEmpty());
    EXPECT_FALSE(s.mem->hasReadError());
}

TEST(Memory, OpenFailure)
{
    QString error;
    // A path in a missing directory gives nullptr and an error text.
    EXPECT_EQ(BlockStore::openFile(QStringLiteral("/nonexistent/dir/x.nc"), &error), nullptr);
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
