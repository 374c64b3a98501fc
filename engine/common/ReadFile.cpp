#include "common/ReadFile.h"

#include "common/LargeMemory.h"

#include <QFile>

#include <algorithm>

namespace {

std::size_t sizeOf(const QByteArray& b) { return std::size_t(b.size()); }
std::size_t sizeOf(const LargeBytes& b) { return b.size(); }
void resizeTo(QByteArray& b, std::size_t n) { b.resize(qsizetype(n)); }
void resizeTo(LargeBytes& b, std::size_t n) { b.resize(n); }

template <class Bytes>
ReadStatus readInto(QFile& file, qint64 limit, Bytes& bytes)
{
    bytes.clear();
    constexpr qint64 kPiece = qint64(1) << 20;
    // A file is read in one piece of its size and a byte more, so that a
    // short read tells its end; a file that grows meanwhile and a device
    // are read in pieces, counted against the limit.
    const bool sized = !file.isSequential();
    qint64 want = kPiece;
    if (sized) {
        if (file.size() > limit)
            return ReadStatus::TooLarge;
        want = file.size() + 1;
    }
    for (;;) {
        want = std::min(want, limit + 1 - qint64(sizeOf(bytes)));
        const std::size_t had = sizeOf(bytes);
        resizeTo(bytes, had + std::size_t(want));
        const qint64 got = file.read(bytes.data() + had, want);
        if (got < 0) {
            bytes.clear();
            return ReadStatus::Failed;
        }
        resizeTo(bytes, had + std::size_t(got));
        if (qint64(sizeOf(bytes)) > limit) {
            bytes.clear();
            return ReadStatus::TooLarge;
        }
        // A device's read waits for data: nothing is its end.
        if (got == 0 || (sized && got < want))
            return ReadStatus::Read;
        want = kPiece;
    }
}

} // namespace

ReadStatus readWholeFile(QFile& file, qint64 limit, QByteArray& bytes) { return readInto(file, limit, bytes); }

ReadStatus readWholeFile(QFile& file, qint64 limit, LargeBytes& bytes) { return readInto(file, limit, bytes); }
