/*
 * Finds a byte pattern in a BlockStore document, forward or backward, reading it in windows of
 * about a MiB so a caller can stop between windows. BytePattern holds the pattern, upper-cased
 * through one shared table when case does not count, and scans bytes prepared the same way.
 * SearchRun owns the read buffer and keeps next_, done_ and total_ between step calls, so it can
 * be resumed. searchForward and searchBackward drive a run to its end and ask the progress
 * callback between budgets.
 */
#include "editor/TextSearch.h"

#include "editor/BlockStore.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>

namespace {

// New bytes per window and per step budget; windows overlap by pattern length minus one.
constexpr qint64 kChunk = 1 << 20;

// Identity first, then a–z and 0xE0..0xFE except 0xF7 map to the byte 32 below, then four pairs
// are set by hand.
std::array<unsigned char, 256> makeUpperTable()
{
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[size_t(c)] = static_cast<unsigned char>(c);
    for (int c = 'a'; c <= 'z'; ++c)
        t[size_t(c)] = static_cast<unsigned char>(c - 32);
    for (int c = 0xE0; c <= 0xFE; ++c) {
        if (c != 0xF7)
            t[size_t(c)] = static_cast<unsigned char>(c - 32);
    }
    t[0x9A] = 0x8A; // š
    t[0x9C] = 0x8C; // œ
    t[0x9E] = 0x8E; // ž
    t[0xFF] = 0x9F; // ÿ
    return t;
}

const std::array<unsigned char, 256>& upperTable()
{
    // Built once on first use and shared by upcase and upperCp1252.
    static const std::array<unsigned char, 256> table = makeUpperTable();
    return table;
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

// Pattern and document windows pass through the same table, so a case-blind match is then a plain
// byte comparison.
void upcase(char* data, qint64 n)
{
    const auto& t = upperTable();
    for (qint64 i = 0; i < n; ++i)
        data[i] = static_cast<char>(t[static_cast<unsigned char>(data[i])]);
}

QByteArray preparePattern(QByteArrayView pattern, bool caseSensitive)
{
    QByteArray p = pattern.toByteArray();
    if (!caseSensitive)
        upcase(p.data(), p.size());
    return p;
}

} // namespace

unsigned char upperCp1252(unsigned char c)
{
    return upperTable()[c];
}

HexBytes parseHexBytes(QStringView text)
{
    HexBytes out;
    // Two characters per byte; a lone last digit is a byte by itself, so "ABC" gives 0xAB, 0x0C.
    for (qsizetype i = 0; i < text.size(); i += 2) {
        int value = 0;
        const qsizetype digits = std::min<qsizetype>(2, text.size() - i);
        for (qsizetype k = 0; k < digits; ++k) {
            int d = hexDigit(text[i + k]);
            // Only the first bad character is kept; later ones still count as 0.
            if (d < 0) {
                if (out.valid) {
                    out.valid = false;
                    out.firstInvalid = text[i + k];
                }
                d = 0;
            }
            value = value * 16 + d;
        }
        out.bytes.append(char(value));
    }
    return out;
}

BytePattern::BytePattern(QByteArrayView pattern, bool caseSensitive)
    : pattern_(preparePattern(pattern, caseSensitive)), caseSensitive_(caseSensitive)
{
    const qint64 m = pattern_.size();
    // Shift is the distance from a byte's last occurrence before the final position to the pattern
    // end, m for absent bytes: for "abcab" a→1, c→2, b→3, the rest 5.
    shift_.fill(std::max<qint64>(1, m));
    for (qint64 i = 0; i + 1 < m; ++i)
        shift_[static_cast<unsigned char>(pattern_[i])] = m - 1 - i;
}

void BytePattern::prepare(char* data, qint64 n) const
{
    if (!caseSensitive_)
        upcase(data, n);
}

// Boyer-Moore-Horspool; memchr for a single byte.
const char* BytePattern::find(const char* first, const char* last) const
{
    const qint64 m = pattern_.size();
    // An empty pattern never matches.
    if (m == 0 || last - first < m)
        return nullptr;
    if (m == 1)
        return static_cast<const char*>(std::memchr(first, pattern_[0], size_t(last - first)));
    const char lastByte = pattern_[m - 1];
    const char* p = first;
    while (last - p >= m) {
        // The shift is keyed by the window's last byte whether or not the memcmp matched.
        const char c = p[m - 1];
        if (c == lastByte && std::memcmp(p, pattern_.constData(), size_t(m - 1)) == 0)
            return p;
        p += shift_[static_cast<unsigned char>(c)];
    }
    return nullptr;
}

SearchRun::SearchRun(BlockStore& mem, QByteArrayView pattern, qint64 from, bool caseSensitive, bool backward)
    : mem_(mem), pattern_(pattern, caseSensitive), backward_(backward)
{
    const qint64 m = pattern_.size();
    const qint64 size = mem.size();
    // from is clamped into the document; the run is finished at once when the pattern cannot fit
    // on the chosen side.
    next_ = std::clamp<qint64>(from, 0, size);
    if (backward) {
        total_ = next_;
        finished_ = m == 0 || next_ < m;
    } else {
        total_ = size - next_;
        finished_ = m == 0 || next_ + m > size;
    }
    if (!finished_) {
        // No more room than the bytes to look at.
        bufSize_ = std::min(kChunk + m - 1, total_);
        buf_.reset(new char[size_t(bufSize_)]);
    }
}

SearchRun::~SearchRun() = default;

bool SearchRun::step(qint64 budget)
{
    qint64 looked = 0;
    while (!finished_ && looked < budget) {
        const qint64 before = done_;
        finished_ = backward_ ? stepBackward() : stepForward();
        // Counting at least 1 per call keeps the loop ending even when done_ does not move.
        looked += std::max<qint64>(1, done_ - before);
    }
    return finished_;
}

bool SearchRun::stepForward()
{
    const qint64 m = pattern_.size();
    const qint64 size = mem_.size();
    if (next_ + m > size)
        return true;
    const qint64 n = mem_.read(next_, bufSize_, buf_.get());
    // A short read of fewer than m bytes cannot hold a match.
    if (n < m)
        return true;
    pattern_.prepare(buf_.get(), n);
    if (const char* hit = pattern_.find(buf_.get(), buf_.get() + n)) {
        result_ = next_ + (hit - buf_.get());
        done_ = total_;
        return true;
    }
    // The window reached the document end, so nothing is left to scan.
    if (next_ + n >= size) {
        done_ = total_;
        return true;
    }
    // The next window starts m - 1 bytes before this one's end so a match across the boundary is
    // inside it; with n = 1 MiB + 3 and m = 4 it advances exactly 1 MiB.
    next_ += n - (m - 1);
    done_ = std::min(total_, done_ + n - (m - 1));
    return false;
}

bool SearchRun::stepBackward()
{
    const qint64 m = pattern_.size();
    const qint64 end = next_;
    if (end < m)
        return true;
    // Windows go downward from next_; every hit found ends at or before end.
    const qint64 start = std::max<qint64>(0, end - bufSize_);
    const qint64 n = mem_.read(start, end - start, buf_.get());
    pattern_.prepare(buf_.get(), n);
    const char* last = nullptr;
    // find returns the first hit, so it is called again from hit + 1 until none is left; the last
    // one is nearest to from.
    for (const char* hit = pattern_.find(buf_.get(), buf_.get() + n); hit;
         hit = pattern_.find(hit + 1, buf_.get() + n))
        last = hit;
    if (last) {
        result_ = start + (last - buf_.get());
        done_ = total_;
        return true;
    }
    if (start == 0) {
        done_ = total_;
        return true;
    }
    // The next window ends m - 1 bytes past this one's start, keeping an overlap; progress adds
    // only the new bytes.
    next_ = start + m - 1;
    done_ = std::min(total_, done_ + (end - next_));
    return false;
}

namespace {

// Progress is asked only after a step that left the run unfinished; a false answer returns -1 with
// *cancelled set.
qint64 runToEnd(SearchRun& run, const SearchProgress& progress, bool* cancelled)
{
    if (cancelled)
        *cancelled = false;
    while (!run.step(kChunk)) {
        if (progress && !progress(run.done(), run.total())) {
            if (cancelled)
                *cancelled = true;
            return -1;
        }
    }
    return run.result();
}

} // namespace

qint64 searchForward(BlockStore& mem, QByteArrayView pattern, qint64 from, bool caseSensitive,
                     const SearchProgress& progress, bool* cancelled)
{
    // A negative from becomes 0; the backward search passes before unchanged and the constructor
    // clamps it.
    SearchRun run(mem, pattern, std::max<qint64>(0, from), caseSensitive, false);
    return runToEnd(run, progress, cancelled);
}

qint64 searchBackward(BlockStore& mem, QByteArrayView pattern, qint64 before, bool caseSensitive,
                      const SearchProgress& progress, bool* cancelled)
{
    SearchRun run(mem, pattern, before, caseSensitive, true);
    return runToEnd(run, progress, cancelled);
}
