// Line access of the editor document: the interpreter and the text
// operations walk and rewrite the program through this, independent of the
// caret.
#include "editor/EditorDocument.h"

#include <algorithm>

namespace {
// Small, because every change of the text drops it.
constexpr qint64 kCacheBytes = 4096;
}

int EditorDocument::cachedByte(qint64 pos, bool forward)
{
    if (pos < 0 || pos >= size())
        return -1;
    if (cachePos_ < 0 || pos < cachePos_ || pos >= cachePos_ + cache_.size()) {
        cachePos_ = forward ? pos : std::max<qint64>(0, pos - kCacheBytes + 1);
        cache_ = mem_->getdata(cachePos_, kCacheBytes);
    }
    return static_cast<unsigned char>(cache_[pos - cachePos_]);
}

void EditorDocument::FirstLine()
{
    lpos_ = olpos_ = 0;
    line_.clear();
    alinenr_ = -1;
}

bool EditorDocument::NextLine()
{
    const qint64 n = size();
    if (lpos_ >= n)
        return false;
    olpos_ = lpos_;
    line_.clear();
    qint64 p = olpos_;
    int b = -1;
    while (p < n) {
        b = cachedByte(p, true);
        if (b == '\r' || b == '\n')
            break;
        if (b != 0)
            line_.append(char(b));
        ++p;
    }
    if (p < n) {
        if (b == '\r' && cachedByte(p + 1, true) == '\n')
            p += 2;
        else
            p += 1;
    }
    lpos_ = p;
    ++alinenr_;
    return true;
}

bool EditorDocument::PrevLine()
{
    if (alinenr_ <= 0 || olpos_ <= 0)
        return false;
    const qint64 end = olpos_;
    qint64 start = end;
    if (start > 0 && cachedByte(start - 1, false) == '\n')
        --start;
    if (start > 0 && cachedByte(start - 1, false) == '\r')
        --start;
    const qint64 contentEnd = start;
    while (start > 0) {
        const int b = cachedByte(start - 1, false);
        if (b == '\r' || b == '\n')
            break;
        --start;
    }
    line_.clear();
    for (qint64 p = start; p < contentEnd; ++p) {
        const int b = cachedByte(p, true);
        if (b != 0)
            line_.append(char(b));
    }
    olpos_ = start;
    lpos_ = end;
    --alinenr_;
    return true;
}

void EditorDocument::ReplaceLine(const QByteArray& text)
{
    const QByteArray replacement = text + "\r\n";
    const qint64 from = olpos_;
    const qint64 len = lpos_ - olpos_;
    const QByteArray removed = mem_->getdata(from, len);
    undo_.StartUndoGroup();
    if (len > 0) {
        undo_.recordRangeDeletion(from, removed, posy_);
        mem_->deletedata(from, len);
    }
    undo_.recordInsertion(from, replacement, posy_);
    mem_->insertdata(from, replacement);
    undo_.EndUndoGroup();
    shiftPositions(from, len, replacement.size());
    lpos_ = from + replacement.size();
    line_ = text;
    edited();
}

void EditorDocument::DeleteLine()
{
    const qint64 from = olpos_;
    const qint64 len = lpos_ - olpos_;
    if (len > 0) {
        const QByteArray removed = mem_->getdata(from, len);
        undo_.recordRangeDeletion(from, removed, posy_);
        mem_->deletedata(from, len);
        shiftPositions(from, len, 0);
    }
    lpos_ = from;
    line_.clear();
    if (len > 0)
        edited();
}

void EditorDocument::MarkLine()
{
    setSelection(olpos_, lpos_);
}
