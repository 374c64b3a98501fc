#include "dxf/DxfText.h"

#include <QtGlobal>

#include <bit>
#include <cstring>

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;

// The high bit set in exactly those bytes of v that are zero.
constexpr std::uint64_t zeroBytes(std::uint64_t v)
{
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    return ~(((v & kLow7) + kLow7) | v | kLow7);
}

// Calls f(p) for every CR and LF in [p, end), in order, eight bytes at a time.
template <class F>
void forEachBreak(const char* p, const char* end, F&& f)
{
    if constexpr (std::endian::native == std::endian::little) {
        for (; end - p >= 8; p += 8) {
            std::uint64_t w;
            std::memcpy(&w, p, 8);
            std::uint64_t m = zeroBytes(w ^ (kOnes * '\n')) | zeroBytes(w ^ (kOnes * '\r'));
            for (; m != 0; m &= m - 1)
                f(p + std::countr_zero(m) / 8);
        }
    }
    for (; p < end; ++p) {
        if (*p == '\n' || *p == '\r')
            f(p);
    }
}

// Calls line(first byte) for every line of [start, end): lines end with
// CR LF, LF or a lone CR; a last line without an end counts.
template <class F>
void forEachLine(const char* start, const char* end, F&& line)
{
    const char* from = start;
    forEachBreak(start, end, [&](const char* p) {
        if (*p == '\r' && p + 1 < end && p[1] == '\n')
            return; // its LF ends the line
        line(from);
        from = p + 1;
    });
    if (from < end)
        line(from);
}

// The lines forEachLine finds: an LF ends one, so does a CR that no LF
// follows, and the end of an open line. Eight bytes at a time.
std::size_t countLines(const char* start, const char* end)
{
    if (start == end)
        return 0;
    std::size_t breaks = 0, pairs = 0;
    bool crBefore = false; // the byte before p is a CR
    const char* p = start;
    if constexpr (std::endian::native == std::endian::little) {
        for (; end - p >= 8; p += 8) {
            std::uint64_t w;
            std::memcpy(&w, p, 8);
            const std::uint64_t lf = zeroBytes(w ^ (kOnes * '\n')), cr = zeroBytes(w ^ (kOnes * '\r'));
            breaks += std::size_t(std::popcount(lf | cr));
            pairs += std::size_t(std::popcount(cr & (lf >> 8))) + std::size_t(crBefore && (lf & 0x80));
            crBefore = (cr >> 63) != 0;
        }
    }
    for (; p < end; ++p) {
        breaks += std::size_t(*p == '\n' || *p == '\r');
        pairs += std::size_t(crBefore && *p == '\n');
        crBefore = *p == '\r';
    }
    const char last = end[-1];
    return breaks - pairs + std::size_t(last != '\n' && last != '\r');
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
    clear();
    if (bytes.size() > kMaxFileSize)
        return false;
    file_ = std::move(bytes);
    base_ = file_.constData();
    end_ = base_ + file_.size();
    const std::size_t lines = countLines(base_, end_);
    refs_.reserve(lines);
    forEachLine(base_, end_, [&](const char* from) { refs_.push_back(std::uint32_t(from - base_)); });
    Q_ASSERT(refs_.size() == lines);
    return true;
}

std::uint32_t DxfText::own(const QByteArray& text)
{
    std::uint32_t slot;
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
    if (!(ref & kOwned))
        return;
    const std::uint32_t slot = ref & ~kOwned;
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
    refs_.insert(refs_.begin() + pos, added.begin(), added.end());
}

QList<QByteArray> DxfText::takeLines(int pos, int count)
{
    QList<QByteArray> out = lines(pos, count);
    for (int i = pos; i < pos + count; ++i)
        releaseOwned(refs_[std::size_t(i)]);
    refs_.erase(refs_.begin() + pos, refs_.begin() + pos + count);
    return out;
}

QByteArray DxfText::replaceLine(int i, const QByteArray& text)
{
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
    qint64 n = file_.capacity();
    for (const QByteArray& l : owned_)
        n += l.capacity() + qint64(sizeof(QByteArray));
    return n + qint64(refs_.capacity() * sizeof(std::uint32_t));
}

bool isBinaryDxf(QByteArrayView bytes)
{
    static constexpr char kSentinel[] = "AutoCAD Binary DXF";
    return bytes.startsWith(QByteArrayView(kSentinel, qsizetype(sizeof(kSentinel) - 1)));
}
