/*
 * Implements the block store: a vector of blocks, plus a Fenwick tree over their lengths for
 * looking up positions. Each block is either a range of the backing file or a malloc'd loaded
 * copy. Reads copy loaded blocks and fetch the others from the file, merging neighbours that lie
 * back to back there. Writes, inserts and most deletes load only the blocks they touch, while a
 * delete at an unloaded block's head or tail just shrinks its file range. Every length change goes
 * through addLength or buildIndex, so tree_ stays the prefix sums of blocks_. A failed file read
 * is zero-filled and recorded rather than thrown.
 */
#include "editor/BlockStore.h"

#include <QFile>
#include <QIODevice>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

// A block size below 1 is raised to 1, so the divisions and the split loop never work with zero.
BlockStore::BlockStore(qint64 blockSize) : blockSize_(std::max<qint64>(1, blockSize))
{
    // The single empty loaded block lets insertdata find a block even when the size is 0.
    blocks_.resize(1);
    blocks_[0].loaded = true;
    buildIndex();
}

BlockStore::~BlockStore()
{
    // Blocks that were never loaded still hold null data, which free accepts.
    for (Block& b : blocks_)
        std::free(b.data);
}

std::unique_ptr<BlockStore> BlockStore::openFile(const QString& path, QString* error, qint64 blockSize)
{
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = file->errorString();
        return nullptr;
    }
    // A sequential device cannot seek, and readFile seeks before every read.
    if (file->isSequential()) {
        if (error)
            *error = QStringLiteral("not a regular file");
        return nullptr;
    }
    auto mem = std::make_unique<BlockStore>(blockSize);
    const qint64 n = file->size();
    const qint64 bs = mem->blockSize_;
    // count is at least 1, so an empty file gets one zero-length block. Example: 10000 bytes at
    // 4096 per block gives blocks of 4096, 4096 and 1808.
    const qint64 count = std::max<qint64>(1, (n + bs - 1) / bs);
    mem->blocks_.clear();
    // A block table too large for memory is reported as an error instead of propagating the
    // exception.
    try {
        mem->blocks_.resize(size_t(count));
    } catch (const std::bad_alloc&) {
        if (error)
            *error = QStringLiteral("not enough memory");
        return nullptr;
    }
    for (qint64 i = 0; i < count; ++i) {
        Block& b = mem->blocks_[size_t(i)];
        b.fileOffset = i * bs;
        b.length = std::min(bs, n - i * bs);
        if (b.length < 0)
            b.length = 0;
    }
    mem->size_ = n;
    // fileSize_ keeps the length at opening, so reopenFile can notice a changed file.
    mem->fileSize_ = n;
    mem->file_ = std::move(file);
    mem->buildIndex();
    return mem;
}

// Builds the tree in O(n): each node adds its sum into its parent, i + lowbit(i). topBit_ becomes
// the largest power of two not above the block count and is the first step in find; 5 blocks give
// 4.
void BlockStore::buildIndex()
{
    const size_t n = blocks_.size();
    tree_.assign(n + 1, 0);
    for (size_t i = 1; i <= n; ++i) {
        tree_[i] += blocks_[i - 1].length;
        // For unsigned i, ~i + 1 equals -i, so i & -i is the lowest set bit.
        const size_t parent = i + (i & (~i + 1));
        if (parent <= n)
            tree_[parent] += tree_[i];
    }
    topBit_ = 1;
    while (topBit_ * 2 <= qint64(n))
        topBit_ *= 2;
}

void BlockStore::addLength(qint64 block, qint64 delta)
{
    const size_t n = blocks_.size();
    // Walks up from the block's 1-based node, touching O(log n) nodes.
    for (size_t i = size_t(block) + 1; i <= n; i += i & (~i + 1))
        tree_[i] += delta;
}

qint64 BlockStore::blockStart(qint64 block) const
{
    // Node block (1-based) ends the prefix at blocks 0..block-1, so the sum is where this block
    // starts.
    qint64 sum = 0;
    for (size_t i = size_t(block); i > 0; i -= i & (~i + 1))
        sum += tree_[i];
    return sum;
}

std::pair<qint64, qint64> BlockStore::find(qint64 pos) const
{
    // Largest index whose prefix sum is <= pos: zero-length blocks never
    // contain a position and are stepped over.
    qint64 index = 0;
    qint64 rest = pos;
    const qint64 n = qint64(blocks_.size());
    // The descent takes each step whose node sum still fits into rest. Example: lengths 4096,
    // 4096, 1808 and pos 5000. Step 2 sums 8192, which is more than 5000, so it is skipped. Step 1
    // sums 4096, which fits, giving index 1 and rest 904.
    for (qint64 step = topBit_; step > 0; step >>= 1) {
        if (index + step <= n && tree_[size_t(index + step)] <= rest) {
            index += step;
            rest -= tree_[size_t(index)];
        }
    }
    return {index, rest};
}

void BlockStore::readFile(qint64 offset, qint64 len, char* out)
{
    qint64 got = 0;
    if (file_ && file_->isOpen() && file_->seek(offset)) {
        // read may return fewer bytes than asked, so it is called until len is reached or it stops
        // giving data; each call is counted.
        while (got < len) {
            const qint64 r = file_->read(out + got, len - got);
            ++fileReads_;
            if (r <= 0)
                break;
            got += r;
        }
    }
    bytesRead_ += got;
    // A short read is zero-filled, so callers always get len bytes. The message names the file,
    // with the device error or a shorter-than-expected file.
    if (got < len) {
        std::memset(out + got, 0, size_t(len - got));
        ++readErrorCount_;
        const QString name = file_ ? file_->fileName() : QString();
        const QString why = file_ && file_->isOpen() && file_->error() != QFileDevice::NoError
                                ? file_->errorString()
                                : QStringLiteral("the file is shorter than expected");
        readError_ = name + QStringLiteral(": ") + why;
    }
}

void BlockStore::reserve(Block& block, qint64 capacity)
{
    // Memory only ever grows. If realloc fails, the block keeps its old memory and bad_alloc is
    // thrown.
    if (capacity <= block.capacity)
        return;
    char* grown = static_cast<char*>(std::realloc(block.data, size_t(capacity)));
    if (!grown)
        throw std::bad_alloc();
    allocated_ += capacity - block.capacity;
    block.data = grown;
    block.capacity = capacity;
}

void BlockStore::ensureLoaded(Block& block)
{
    if (block.loaded)
        return;
    // Memory comes with the first load, not with the opening.
    reserve(block, block.length);
    if (block.length > 0)
        readFile(block.fileOffset, block.length, block.data);
    block.loaded = true;
}

QByteArray BlockStore::getdata(qint64 pos, qint64 len)
{
    if (pos < 0 || pos >= size_ || len <= 0)
        return {};
    // The buffer is sized for the clamped length, then cut to what read actually copied.
    len = std::min(len, size_ - pos);
    QByteArray out(len, Qt::Uninitialized);
    out.truncate(read(pos, len, out.data()));
    return out;
}

qint64 BlockStore::read(qint64 pos, qint64 len, char* out)
{
    if (pos < 0 || pos >= size_ || len <= 0)
        return 0;
    len = std::min(len, size_ - pos);
    auto [index, offset] = find(pos);
    qint64 copied = 0;
    const size_t count = blocks_.size();
    while (copied < len && size_t(index) < count) {
        Block& b = blocks_[size_t(index)];
        const qint64 n = std::min(len - copied, b.length - offset);
        // Zero-length blocks left by deletes are stepped over here.
        if (n <= 0) {
            ++index;
            offset = 0;
            continue;
        }
        if (b.loaded) {
            std::memcpy(out + copied, b.data + offset, size_t(n));
            copied += n;
            ++index;
            offset = 0;
            continue;
        }
        // Neighbouring unloaded blocks that still lie back to back in the
        // file are read with one call.
        const qint64 fileStart = b.fileOffset + offset;
        qint64 run = n;
        qint64 fileEnd = b.fileOffset + b.length;
        size_t next = size_t(index) + 1;
        while (copied + run < len && next < count) {
            const Block& nb = blocks_[next];
            if (nb.length == 0) {
                ++next;
                continue;
            }
            // A run stops at a loaded block or at a gap in the file, such as one a delete left.
            if (nb.loaded || nb.fileOffset != fileEnd)
                break;
            const qint64 take = std::min(len - copied - run, nb.length);
            run += take;
            fileEnd = nb.fileOffset + nb.length;
            // A partial take means the request ends inside this block.
            if (take < nb.length)
                break;
            ++next;
        }
        // readFile always fills run bytes (zeros on failure), so copied advances by run even after
        // an error.
        readFile(fileStart, run, out + copied);
        copied += run;
        // Continue with the block where the run stopped.
        const qint64 resume = pos + copied;
        // The next block is found again by position, which also passes over zero-length blocks
        // inside the run.
        if (copied < len) {
            auto located = find(resume);
            index = located.first;
            offset = located.second;
        }
    }
    return copied;
}

int BlockStore::byteAt(qint64 pos)
{
    char c;
    if (read(pos, 1, &c) != 1)
        return -1;
    return static_cast<unsigned char>(c);
}

void BlockStore::setdata(qint64 pos, QByteArrayView bytes)
{
    // Lengths never change here, so the tree stays as it is. Bytes past the end are dropped, not
    // appended.
    if (pos < 0 || pos >= size_)
        return;
    qint64 len = std::min<qint64>(bytes.size(), size_ - pos);
    auto [index, offset] = find(pos);
    qint64 done = 0;
    while (done < len && size_t(index) < blocks_.size()) {
        Block& b = blocks_[size_t(index)];
        const qint64 n = std::min(len - done, b.length - offset);
        if (n > 0) {
            // The block is loaded first, so its untouched bytes keep the file's content.
            ensureLoaded(b);
            std::memcpy(b.data + offset, bytes.data() + done, size_t(n));
            done += n;
        }
        ++index;
        offset = 0;
    }
}

void BlockStore::insertdata(qint64 pos, QByteArrayView bytes)
{
    const qint64 len = bytes.size();
    if (len <= 0)
        return;
    // A position past the end means append. find cannot locate size_, so the last block is used at
    // its end. An insert at a block boundary goes to the start of the following block.
    pos = std::clamp<qint64>(pos, 0, size_);
    qint64 index;
    qint64 offset;
    if (pos < size_) {
        std::tie(index, offset) = find(pos);
    } else {
        index = qint64(blocks_.size()) - 1;
        offset = blocks_.back().length;
    }
    Block& b = blocks_[size_t(index)];
    ensureLoaded(b);
    const qint64 needed = b.length + len;
    // Capacity grows at least 1.5 times, so repeated inserts into one block are amortised.
    if (needed > b.capacity)
        reserve(b, std::max(needed, b.capacity + b.capacity / 2));
    std::memmove(b.data + offset + len, b.data + offset, size_t(b.length - offset));
    std::memcpy(b.data + offset, bytes.data(), size_t(len));
    b.length = needed;
    addLength(index, len);
    size_ += len;
    // With a block size of 4096, a block longer than 65536 bytes is split.
    if (b.length > kSplitFactor * blockSize_)
        split(index);
}

void BlockStore::split(qint64 index)
{
    // Only loaded blocks reach this point, since insertdata loads before growing. The block keeps
    // its first blockSize_ bytes and the rest become new loaded blocks. Example: 70000 bytes gives
    // 17 pieces, the last one 368 bytes.
    Block& big = blocks_[size_t(index)];
    const qint64 length = big.length;
    std::vector<Block> pieces;
    pieces.reserve(size_t((length - 1) / blockSize_));
    for (qint64 from = blockSize_; from < length; from += blockSize_) {
        Block piece;
        piece.loaded = true;
        piece.length = std::min(blockSize_, length - from);
        reserve(piece, piece.length);
        std::memcpy(piece.data, big.data + from, size_t(piece.length));
        pieces.push_back(piece);
    }
    big.length = blockSize_;
    // If shrinking fails, the larger buffer is kept, and capacity stays true either way.
    if (char* shrunk = static_cast<char*>(std::realloc(big.data, size_t(blockSize_)))) {
        allocated_ -= big.capacity - blockSize_;
        big.data = shrunk;
        big.capacity = blockSize_;
    }
    // Inserting shifts the later blocks' indices, so the whole tree is rebuilt.
    blocks_.insert(blocks_.begin() + index + 1, pieces.begin(), pieces.end());
    buildIndex();
}

void BlockStore::deletedata(qint64 pos, qint64 len)
{
    if (pos < 0 || pos >= size_ || len <= 0)
        return;
    len = std::min(len, size_ - pos);
    while (len > 0) {
        // The block is looked up again on each pass because lengths change. Each pass removes at
        // least one byte, since find returns a block that contains pos.
        auto [index, offset] = find(pos);
        Block& b = blocks_[size_t(index)];
        const qint64 n = std::min(len, b.length - offset);
        if (!b.loaded && offset == 0) {
            // The head (or all) of a block still in the file: no read needed.
            b.fileOffset += n;
        } else if (!b.loaded && offset + n == b.length) {
            // Its tail: the same.
        } else {
            // A cut in the middle of a block, or any cut in a loaded block, loads the block and
            // closes the gap in memory.
            ensureLoaded(b);
            std::memmove(b.data + offset, b.data + offset + n, size_t(b.length - offset - n));
        }
        b.length -= n;
        addLength(index, -n);
        size_ -= n;
        len -= n;
    }
}

bool BlockStore::writeTo(QIODevice& out, const std::function<bool(qint64, qint64)>& progress, QString* error,
                      bool* cancelled)
{
    if (cancelled)
        *cancelled = false;
    constexpr qint64 kChunk = 1 << 20;
    std::unique_ptr<char[]> buffer(new char[kChunk]);
    const quint64 errorsBefore = readErrorCount_;
    for (qint64 pos = 0; pos < size_;) {
        const qint64 n = read(pos, std::min(kChunk, size_ - pos), buffer.get());
        // read reports success even when it filled zeros, so the error counter is compared
        // instead.
        if (readErrorCount_ != errorsBefore) {
            if (error)
                *error = readError_;
            return false;
        }
        if (out.write(buffer.get(), n) != n) {
            if (error)
                *error = out.errorString();
            return false;
        }
        pos += n;
        // Progress is reported after each chunk. A cancel leaves error unset.
        if (progress && !progress(pos, size_)) {
            if (cancelled)
                *cancelled = true;
            return false;
        }
    }
    return true;
}

bool BlockStore::hasFile() const
{
    return file_ != nullptr;
}

QString BlockStore::fileName() const
{
    return file_ ? file_->fileName() : QString();
}

void BlockStore::closeFile()
{
    if (file_)
        file_->close();
}

bool BlockStore::reopenFile(QString* error)
{
    // Having no file, or a file already open, counts as success.
    if (!file_)
        return true;
    if (file_->isOpen())
        return true;
    if (!file_->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = file_->errorString();
        return false;
    }
    // A different size means the blocks' fileOffsets may now point at other data, so the file is
    // closed again.
    if (file_->size() != fileSize_) {
        file_->close();
        if (error)
            *error = QStringLiteral("the file was changed by another program");
        return false;
    }
    return true;
}

QString BlockStore::takeReadError()
{
    // The text is cleared, but readErrorCount_ keeps counting.
    QString e = readError_;
    readError_.clear();
    return e;
}
