#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QStringView>

#include <array>
#include <functional>
#include <memory>

class BlockStore;

// Called now and then with the bytes looked at so far; false cancels.
using SearchProgress = std::function<bool(qint64 done, qint64 total)>;

// Upper case of a Windows-1252 byte (a–z, the accented letters, š œ ž ÿ).
unsigned char upperCp1252(unsigned char c);

// A search text in hexadecimal: pairs of digits 0-9, A-F, a-f, one byte per
// pair (a lone last digit is a byte of its own). An invalid digit counts as
// 0; the first one is reported so the user can be told.
struct HexBytes {
    QByteArray bytes;
    bool valid = true;
    QChar firstInvalid;
};
HexBytes parseHexBytes(QStringView text);

// A search text ready for scanning: upper-cased when case does not count,
// with its Boyer-Moore-Horspool shift table. NUL is a byte like any other.
class BytePattern {
public:
    BytePattern(QByteArrayView pattern, bool caseSensitive);

    qint64 size() const { return pattern_.size(); }
    // Upper-cases document bytes in place when case does not count.
    void prepare(char* data, qint64 n) const;
    // First match in [first, last) of prepared bytes, or null.
    const char* find(const char* first, const char* last) const;

private:
    QByteArray pattern_;
    bool caseSensitive_;
    std::array<qint64, 256> shift_{};
};

// A search that can be run a piece at a time, so a window can show progress
// and offer to cancel while it walks a large document. Forward: the first
// match starting at or after from. Backward: the last match that ends at or
// before from. The document must not change while the run is unfinished.
class SearchRun {
public:
    SearchRun(BlockStore& mem, QByteArrayView pattern, qint64 from, bool caseSensitive, bool backward);
    ~SearchRun();

    // Looks at about budget more bytes; true once the run is finished.
    bool step(qint64 budget);
    bool finished() const { return finished_; }
    // Start of the match, -1 when there is none.
    qint64 result() const { return result_; }
    qint64 done() const { return done_; }
    qint64 total() const { return total_; }

private:
    bool stepForward();
    bool stepBackward();

    BlockStore& mem_;
    BytePattern pattern_;
    bool backward_;
    qint64 next_;   // forward: next window start; backward: next window end
    qint64 result_ = -1;
    qint64 done_ = 0;
    qint64 total_ = 0;
    bool finished_ = false;
    std::unique_ptr<char[]> buf_;
    qint64 bufSize_ = 0;
};

// First match starting at or after from; -1 when there is none (or the
// search was cancelled, which sets cancelled).
qint64 searchForward(BlockStore& mem, QByteArrayView pattern, qint64 from, bool caseSensitive,
                     const SearchProgress& progress = {}, bool* cancelled = nullptr);

// Last match that ends at or before `before`; -1 when there is none.
qint64 searchBackward(BlockStore& mem, QByteArrayView pattern, qint64 before, bool caseSensitive,
                      const SearchProgress& progress = {}, bool* cancelled = nullptr);
