#include "editor/TextSearch.h"

#include "editor/TMemory.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>

namespace {

constexpr qint64 kChunk = 1 << 20;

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

// Finds pattern in [first, last): memchr for one byte, Boyer-Moore-Horspool
// otherwise.
class Finder {
public:
    explicit Finder(QByteArrayView pattern) : pattern_(pattern)
    {
        const qint64 m = pattern_.size();
        shift_.fill(m);
        for (qint64 i = 0; i + 1 < m; ++i)
            shift_[static_cast<unsigned char>(pattern_[i])] = m - 1 - i;
    }

    const char* find(const char* first, const char* last) const
    {
        const qint64 m = pattern_.size();
        if (last - first < m)
            return nullptr;
        if (m == 1)
            return static_cast<const char*>(std::memchr(first, pattern_[0], size_t(last - first)));
        const char lastByte = pattern_[m - 1];
        const char* p = first;
        while (last - p >= m) {
            const char c = p[m - 1];
            if (c == lastByte && std::memcmp(p, pattern_.data(), size_t(m - 1)) == 0)
                return p;
            p += shift_[static_cast<unsigned char>(c)];
        }
        return nullptr;
    }

private:
    QByteArrayView pattern_;
    std::array<qint64, 256> shift_;
};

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
    for (qsizetype i = 0; i < text.size(); i += 2) {
        int value = 0;
        const qsizetype digits = std::min<qsizetype>(2, text.size() - i);
        for (qsizetype k = 0; k < digits; ++k) {
            int d = hexDigit(text[i + k]);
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

qint64 searchForward(TMemory& mem, QByteArrayView pattern, qint64 from, bool caseSensitive,
                     const SearchProgress& progress, bool* cancelled)
{
    if (cancelled)
        *cancelled = false;
    const qint64 m = pattern.size();
    const qint64 size = mem.size();
    from = std::max<qint64>(0, from);
    if (m == 0 || from + m > size)
        return -1;
    const QByteArray pat = preparePattern(pattern, caseSensitive);
    const Finder finder(pat);
    const qint64 want = kChunk + m - 1;
    std::unique_ptr<char[]> buf(new char[size_t(want)]);
    qint64 pos = from;
    while (pos + m <= size) {
        const qint64 n = mem.read(pos, want, buf.get());
        if (n < m)
            break;
        if (!caseSensitive)
            upcase(buf.get(), n);
        if (const char* hit = finder.find(buf.get(), buf.get() + n))
            return pos + (hit - buf.get());
        if (pos + n >= size)
            break;
        pos += n - (m - 1);
        if (progress && !progress(pos - from, size - from)) {
            if (cancelled)
                *cancelled = true;
            return -1;
        }
    }
    return -1;
}

qint64 searchBackward(TMemory& mem, QByteArrayView pattern, qint64 before, bool caseSensitive,
                      const SearchProgress& progress, bool* cancelled)
{
    if (cancelled)
        *cancelled = false;
    const qint64 m = pattern.size();
    qint64 end = std::min(before, mem.size());
    if (m == 0 || end < m)
        return -1;
    const QByteArray pat = preparePattern(pattern, caseSensitive);
    const Finder finder(pat);
    const qint64 want = kChunk + m - 1;
    std::unique_ptr<char[]> buf(new char[size_t(want)]);
    const qint64 total = end;
    while (end >= m) {
        const qint64 start = std::max<qint64>(0, end - want);
        const qint64 n = mem.read(start, end - start, buf.get());
        if (!caseSensitive)
            upcase(buf.get(), n);
        const char* last = nullptr;
        for (const char* hit = finder.find(buf.get(), buf.get() + n); hit;
             hit = finder.find(hit + 1, buf.get() + n))
            last = hit;
        if (last)
            return start + (last - buf.get());
        if (start == 0)
            break;
        end = start + m - 1;
        if (progress && !progress(total - end, total)) {
            if (cancelled)
                *cancelled = true;
            return -1;
        }
    }
    return -1;
}
