#include "dxf/DxfText.h"

#include <cstring>

namespace {

// Counts the lines setBytes will make, so the line list is allocated once.
std::size_t countLines(const char* p, const char* end)
{
    std::size_t n = 0;
    while (p < end) {
        const void* nl = std::memchr(p, '\n', std::size_t(end - p));
        const char* stop = nl ? static_cast<const char*>(nl) : end;
        // Lone CRs inside the piece end lines too.
        for (const char* q = p; q < stop;) {
            const void* cr = std::memchr(q, '\r', std::size_t(stop - q));
            if (!cr)
                break;
            const char* c = static_cast<const char*>(cr);
            if (c + 1 < stop || !nl)
                ++n;
            q = c + 1;
        }
        ++n;
        if (!nl)
            break;
        p = stop + 1;
    }
    return n;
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
    const char* const start = base_;
    const char* const end = end_;
    refs_.reserve(countLines(start, end));

    auto add = [&](const char* from, const char*) { refs_.push_back(std::uint32_t(from - start)); };

    const char* p = start;
    while (p < end) {
        const void* nl = std::memchr(p, '\n', std::size_t(end - p));
        const char* stop = nl ? static_cast<const char*>(nl) : end;
        const char* lineStart = p;
        for (const char* q = p; q < stop;) {
            const void* cr = std::memchr(q, '\r', std::size_t(stop - q));
            if (!cr)
                break;
            const char* c = static_cast<const char*>(cr);
            if (c + 1 < stop || !nl) {
                add(lineStart, c);
                lineStart = c + 1;
            }
            q = c + 1;
        }
        const char* lineEnd = stop;
        if (nl && lineEnd > lineStart && lineEnd[-1] == '\r')
            --lineEnd;
        if (nl || lineStart < stop)
            add(lineStart, lineEnd);
        if (!nl)
            break;
        p = stop + 1;
    }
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
