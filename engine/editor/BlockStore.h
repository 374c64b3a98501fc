#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QFile;
class QIODevice;

// The editor's document: a byte sequence kept in a fixed number of blocks.
// A store opened over a file starts with every block still in the file; a
// block gets memory of its own only when it is edited ("loaded"). Reading a
// block that is not loaded goes to the file each time, so opening costs the
// block table and nothing else, and only what is shown, searched or edited
// is read.
class BlockStore {
public:
    static constexpr qint64 kBlockSize = 4096;
    // A block that grows past this many block sizes is cut into blocks of
    // the block size, so edits never move more than a bounded amount.
    static constexpr qint64 kSplitFactor = 16;

    // An empty document: one loaded block of length 0.
    explicit BlockStore(qint64 blockSize = kBlockSize);
    ~BlockStore();
    BlockStore(const BlockStore&) = delete;
    BlockStore& operator=(const BlockStore&) = delete;

    // A store over the file at path, opened read-only; null (and error set)
    // when it cannot be opened.
    static std::unique_ptr<BlockStore> openFile(const QString& path, QString* error,
                                             qint64 blockSize = kBlockSize);

    qint64 size() const { return size_; }
    // Blocks: one per block size of the opened file; more only where
    // insertions made a block too long.
    qint64 numbufs() const { return qint64(blocks_.size()); }
    qint64 blockSize() const { return blockSize_; }

    // Up to len bytes from pos (fewer at the end of the document).
    QByteArray getdata(qint64 pos, qint64 len);
    // The same into out (room for len bytes); returns the number copied.
    qint64 read(qint64 pos, qint64 len, char* out);
    // Byte at pos, or -1 outside the document. For single looks; use read()
    // for runs.
    int byteAt(qint64 pos);

    // Overwrites bytes in place (only bytes inside the document).
    void setdata(qint64 pos, QByteArrayView bytes);
    void insertdata(qint64 pos, QByteArrayView bytes);
    void deletedata(qint64 pos, qint64 len);

    // Writes the whole document to out in order through a 1 MB buffer.
    // progress (done, total) may return false to cancel. False on a read or
    // write failure or a cancel; error says which.
    bool writeTo(QIODevice& out, const std::function<bool(qint64, qint64)>& progress, QString* error,
                 bool* cancelled = nullptr);

    // The file that backs not-loaded blocks.
    bool hasFile() const;
    QString fileName() const;
    void closeFile();
    bool reopenFile(QString* error);

    // A read of the backing file that failed or came short (the file changed
    // or vanished underneath). The missing bytes read as 0. The error stays
    // until taken.
    bool hasReadError() const { return !readError_.isEmpty(); }
    QString takeReadError();
    quint64 readErrorCount() const { return readErrorCount_; }

    // Figures for tests and benchmarks.
    qint64 fileReads() const { return fileReads_; }
    qint64 bytesReadFromFile() const { return bytesRead_; }
    qint64 allocatedBlockBytes() const { return allocated_; }
    bool isLoaded(qint64 block) const { return blocks_[size_t(block)].loaded; }
    qint64 blockLength(qint64 block) const { return blocks_[size_t(block)].length; }

private:
    struct Block {
        char* data = nullptr;
        qint64 capacity = 0;
        qint64 length = 0;
        // Where a not-loaded block's bytes start in the file.
        qint64 fileOffset = 0;
        bool loaded = false;
    };

    // Block containing pos (pos < size) and the offset inside it.
    std::pair<qint64, qint64> find(qint64 pos) const;
    qint64 blockStart(qint64 block) const;
    void addLength(qint64 block, qint64 delta);
    void buildIndex();

    void ensureLoaded(Block& block);
    void split(qint64 block);
    void reserve(Block& block, qint64 capacity);
    void readFile(qint64 offset, qint64 len, char* out);

    qint64 blockSize_;
    qint64 size_ = 0;
    std::vector<Block> blocks_;
    // Fenwick tree of block lengths, 1-based: finding a position and
    // changing a length are O(log blocks).
    std::vector<qint64> tree_;
    qint64 topBit_ = 1;
    std::unique_ptr<QFile> file_;
    qint64 fileSize_ = 0;

    QString readError_;
    quint64 readErrorCount_ = 0;
    qint64 fileReads_ = 0;
    qint64 bytesRead_ = 0;
    qint64 allocated_ = 0;
};
