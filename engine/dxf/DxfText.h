#pragma once

#include "common/LargeMemory.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <cstdint>
#include <vector>

// The drawing as it is stored: an ordered list of text lines, each kept as
// the bytes of the file without its line end. A line of the loaded file is
// the offset of its first byte in the file's bytes (4 bytes per line), so a
// drawing of millions of lines costs little more than its file; lines that
// edits create are owned one by one. Line indexes are 0-based.
//
// A file line followed in the list by another file line is followed by the
// next line of the file: it ends where that one's line end begins, found
// without reading the line. Edits keep this so (a line whose next line of
// the file is taken away becomes owned).
class DxfText {
public:
    // Largest file accepted; larger ones are refused before anything is held.
    static constexpr qint64 kMaxFileSize = qint64(1) << 30;

    DxfText() = default;

    // Replaces the text by the lines of bytes. Lines end with CR LF, LF or a
    // lone CR; a last line without an end is kept. More than kMaxFileSize
    // bytes are refused: the text is then empty and the result false.
    bool setBytes(QByteArray bytes);
    bool setBytes(LargeBytes bytes);
    void clear();

    int size() const { return int(refs_.size()); }
    bool isEmpty() const { return refs_.empty(); }

    QByteArrayView line(int i) const
    {
        const std::uint32_t r = refs_[std::size_t(i)];
        if (r & kOwned)
            return owned_[std::size_t(r & ~kOwned)];
        const char* b = base_ + r;
        const std::size_t next = std::size_t(i) + 1;
        if (next < refs_.size() && !(refs_[next] & kOwned)) {
            const char* e = base_ + refs_[next] - 1; // LF or a lone CR
            if (*e == '\n' && e > b && e[-1] == '\r')
                --e;
            return QByteArrayView(b, e - b);
        }
        return QByteArrayView(b, lineEnd(b) - b);
    }
    QByteArray lineBytes(int i) const { return line(i).toByteArray(); }
    QList<QByteArray> lines(int from, int count) const;

    void insertLines(int pos, const QList<QByteArray>& lines);
    // Removes count lines at pos and returns them.
    QList<QByteArray> takeLines(int pos, int count);
    // Replaces line i and returns its old text.
    QByteArray replaceLine(int i, const QByteArray& text);

    // All lines, each followed by CR LF.
    QByteArray toBytes() const;
    qint64 byteSize() const; // of toBytes()

    // Bytes held beyond the line list itself (file bytes and owned lines).
    qint64 memoryUse() const;

private:
    static constexpr std::uint32_t kOwned = std::uint32_t(1) << 31;
    static_assert(kMaxFileSize <= qint64(kOwned), "file offsets must leave the owned bit free");

    std::uint32_t own(const QByteArray& text);
    void releaseOwned(std::uint32_t ref);
    // The first CR or LF from b on, or the end of the file.
    const char* lineEnd(const char* b) const;

    LargeBytes file_;
    const char* base_ = nullptr;
    const char* end_ = nullptr;
    std::vector<QByteArray> owned_;
    std::vector<std::uint32_t> freeOwned_;
    LargeVector<std::uint32_t> refs_;
};

// True when bytes start like a binary DXF file.
bool isBinaryDxf(QByteArrayView bytes);
