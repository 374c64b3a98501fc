/*
 * Holds a DXF file's text as one byte buffer plus a 32-bit reference per line. A reference is
 * either an offset into the file or, with kOwned set, a slot in owned_ holding edited text. Line
 * starts are found 64 bytes at a time from bitmasks of LF and CR bytes. Edits only add, replace or
 * remove references and reuse freed slots. Output always ends every line with CR LF.
 */
#include "dxf/DxfText.h"

#include <QtGlobal>

#include <bit>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace {

// Bit k set where byte k of the 64 bytes at p is c.
std::uint64_t bytesEqual(const char* p, char c)
{
#if defined(__SSE2__) || defined(_M_X64)
    // Each 16-byte compare yields a 16-bit mask, placed at bits 16·k of the result. All 64 bytes
    // at p must be readable.
    const __m128i wanted = _mm_set1_epi8(c);
    std::uint64_t mask = 0;
    for (int k = 0; k < 4; ++k) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        mask |= std::uint64_t(std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted)))) << (16 * k);
    }
    return mask;
#else
    // Eight bytes at a time: the high bit of each byte that is c, gathered
    // into eight bits by one multiplication.
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    constexpr std::uint64_t kGather = 0x0102040810204080ULL;
    std::uint64_t mask = 0;
    for (int k = 0; k < 8; ++k) {
        std::uint64_t w = 0;
        for (int b = 0; b < 8; ++b)
            w |= std::uint64_t(static_cast<unsigned char>(p[8 * k + b])) << (8 * b);
        // Bytes equal to c become zero in v. The next line sets the high bit of exactly those
        // bytes, without a carry from one byte to the next.
        const std::uint64_t v = w ^ (kOnes * static_cast<unsigned char>(c));
        const std::uint64_t zero = ~(((v & kLow7) + kLow7) | v | kLow7);
        mask |= (((zero >> 7) * kGather) >> 56) << (8 * k);
    }
    return mask;
#endif
}

// Calls f(at, ends) for every 64 bytes from start + at that end lines: bit
// k of ends is set where byte at + k ends a line, an LF or a CR that no LF
// follows. The last bytes are looked at in a copy padded with zeros.
template <class F>
void forEachLineEnds(const char* start, const char* end, F&& f)
{
    auto block = [&](const char* p, bool lfNext, std::size_t at) {
        const std::uint64_t lf = bytesEqual(p, '\n'), cr = bytesEqual(p, '\r');
        // A CR counts as a line end only when the next byte is not LF; for bit 63 the next byte is
        // the following block's first. For example, CR at byte 10 and LF at 11 leave only bit 11
        // set.
        const std::uint64_t ends = lf | (cr & ~((lf >> 1) | (std::uint64_t(lfNext) << 63)));
        if (ends)
            f(at, ends);
    };
    const char* p = start;
    for (; end - p >= 64; p += 64)
        block(p, end - p > 64 && p[64] == '\n', std::size_t(p - start));
    if (p < end) {
        // Zero padding holds no LF or CR, so it adds no line ends, and nothing follows the tail.
        char tail[64] = {};
        std::memcpy(tail, p, std::size_t(end - p));
        block(tail, false, std::size_t(p - start));
    }
}

} // namespace

void DxfText::clear()
{
    refs_.clear();
    refs_.shrink_to_fit();
    owned_.clear();
    freeOwned_.clear();
    file_.clear();
    base_ = end_ = nullptr;
}

bool DxfText::setBytes(QByteArray bytes)
{
    // The limit is checked before copying, so an oversized input is never copied; the drawing is
    // left empty and false is returned.
    if (bytes.size() > kMaxFileSize) {
        clear();
        return false;
    }
    LargeBytes copy;
    copy.resize(std::size_t(bytes.size()));
    if (!bytes.isEmpty())
        std::memcpy(copy.data(), bytes.constData(), std::size_t(bytes.size()));
    return setBytes(std::move(copy));
}

bool DxfText::setBytes(LargeBytes bytes)
{
    // Clearing first means a refused file also leaves the text empty.
    clear();
    if (bytes.size() > std::size_t(kMaxFileSize))
        return false;
    file_ = std::move(bytes);
    base_ = file_.data();
    end_ = base_ + file_.size();
    // An empty file has no lines.
    if (base_ == end_)
        return true;
    // A line starts at the first byte and after every line end but the last
    // byte's.
    std::size_t lines = 1;
    forEachLineEnds(base_, end_, [&](std::size_t, std::uint64_t ends) { lines += std::size_t(std::popcount(ends)); });
    const char last = end_[-1];
    // For example, "A\r\nB\n" has ends at bytes 2 and 4, giving 1 + 2 − 1 = 2 lines.
    lines -= std::size_t(last == '\n' || last == '\r');
    refs_.resize(lines);
    std::uint32_t* out = refs_.data();
    *out++ = 0;
    std::uint32_t* const stop = refs_.data() + lines;
    // Each line start is one past a line end. The stop guard drops the start after the final line
    // end, which the count above left out.
    forEachLineEnds(base_, end_, [&](std::size_t at, std::uint64_t ends) {
        for (; ends != 0 && out != stop; ends &= ends - 1)
            *out++ = std::uint32_t(at + std::size_t(std::countr_zero(ends)) + 1);
    });
    Q_ASSERT(out == stop);
    return true;
}

const char* DxfText::lineEnd(const char* b) const
{
    const char* e = b;
    // The line's bytes run up to the first LF or CR, or to the end of the file.
    while (e < end_ && *e != '\n' && *e != '\r')
        ++e;
    return e;
}

std::uint32_t DxfText::own(const QByteArray& text)
{
    std::uint32_t slot;
    // Freed slots are reused before owned_ grows.
    if (!freeOwned_.empty()) {
        slot = freeOwned_.back();
        freeOwned_.pop_back();
        owned_[slot] = text;
    } else {
        slot = std::uint32_t(owned_.size());
        owned_.push_back(text);
    }
    return kOwned | slot;
}

void DxfText::releaseOwned(std::uint32_t ref)
{
    // File references own nothing.
    if (!(ref & kOwned))
        return;
    const std::uint32_t slot = ref & ~kOwned;
    // The slot's text is released at once; the slot index waits for the next own call.
    owned_[slot] = QByteArray();
    freeOwned_.push_back(slot);
}

QList<QByteArray> DxfText::lines(int from, int count) const
{
    QList<QByteArray> out;
    out.reserve(count);
    for (int i = from; i < from + count; ++i)
        out.append(lineBytes(i));
    return out;
}

void DxfText::insertLines(int pos, const QList<QByteArray>& lines)
{
    std::vector<std::uint32_t> added;
    added.reserve(std::size_t(lines.size()));
    for (const QByteArray& l : lines)
        added.push_back(own(l));
    // Every inserted line is owned text; file bytes are never changed.
    refs_.insert(refs_.begin() + pos, added.begin(), added.end());
}

QList<QByteArray> DxfText::takeLines(int pos, int count)
{
    QList<QByteArray> out = lines(pos, count);
    // The line before now has another after it: unless that is its next
    // line in the file, it keeps its text as its own.
    QByteArray before;
    bool ownBefore = false;
    // The check applies only when both neighbours are file references and lines are actually
    // removed between them.
    if (count > 0 && pos > 0 && pos + count < size()) {
        const std::uint32_t r = refs_[std::size_t(pos) - 1], after = refs_[std::size_t(pos + count)];
        if (!((r | after) & kOwned)) {
            const QByteArrayView text = line(pos - 1);
            const char* e = text.data() + text.size();
            if (e < end_)
                e += (*e == '\r' && e + 1 < end_ && e[1] == '\n') ? 2 : 1;
            ownBefore = e != base_ + after;
            if (ownBefore)
                before = text.toByteArray();
        }
    }
    for (int i = pos; i < pos + count; ++i)
        releaseOwned(refs_[std::size_t(i)]);
    refs_.erase(refs_.begin() + pos, refs_.begin() + pos + count);
    // The slot is taken after the removed lines released theirs, so it may reuse one of them.
    if (ownBefore)
        refs_[std::size_t(pos) - 1] = own(before);
    return out;
}

QByteArray DxfText::replaceLine(int i, const QByteArray& text)
{
    // The previous text is returned to the caller.
    QByteArray old = lineBytes(i);
    releaseOwned(refs_[std::size_t(i)]);
    refs_[std::size_t(i)] = own(text);
    return old;
}

qint64 DxfText::byteSize() const
{
    qint64 n = 0;
    for (int i = 0; i < size(); ++i)
        n += line(i).size() + 2;
    return n;
}

QByteArray DxfText::toBytes() const
{
    QByteArray out;
    out.reserve(qsizetype(byteSize()));
    for (int i = 0; i < size(); ++i) {
        out.append(line(i));
        out.append("\r\n", 2);
    }
    return out;
}

qint64 DxfText::memoryUse() const
{
    // Counts buffer capacities rather than sizes, plus the QByteArray objects themselves.
    qint64 n = qint64(file_.capacity());
    for (const QByteArray& l : owned_)
        n += l.capacity() + qint64(sizeof(QByteArray));
    return n + qint64(refs_.capacity() * sizeof(std::uint32_t));
}

bool isBinaryDxf(QByteArrayView bytes)
{
    static constexpr char kSentinel[] = "AutoCAD Binary DXF";
    // Only the sentinel's characters are compared, not its terminating zero.
    return bytes.startsWith(QByteArrayView(kSentinel, qsizetype(sizeof(kSentinel) - 1)));
}
