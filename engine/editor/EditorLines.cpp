// Line access of the editor document: the interpreter and the text
// operations walk and rewrite the program through this, independent of the
// caret.
#include "editor/EditorDocument.h"

#include <algorithm>

namespace {
// A window of the text the line walk reads through; replacing lines keeps it.
constexpr qint64 kCacheBytes = 64 * 1024;
}

// Returns the byte as 0–255, or −1 outside the document. A miss reloads up to 64 KiB. Forward
// reads start the window at pos and backward reads end it at pos, so a walk in either direction
// reloads once per window. Bytes before cacheValidFrom_ count as misses because a replacement made
// them stale.
int EditorDocument::cachedByte(qint64 pos, bool forward)
{
    if (pos < 0 || pos >= size())
        return -1;
    if (cachePos_ < 0 || pos < cachePos_ + cacheValidFrom_ || pos >= cachePos_ + cache_.size()) {
        cachePos_ = forward ? pos : std::max<qint64>(0, pos - kCacheBytes + 1);
        cache_ = mem_->getdata(cachePos_, kCacheBytes);
        cacheValidFrom_ = 0;
    }
    return static_cast<unsigned char>(cache_[pos - cachePos_]);
}

// alinenr_ −1 means the walk stands before the first line; the first NextLine makes it 0.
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
    // The bytes up to the next CR or LF form line_. NUL bytes are left out of it but still advance
    // p.
    while (p < n) {
        b = cachedByte(p, true);
        if (b == '\r' || b == '\n')
            break;
        if (b != 0)
            line_.append(char(b));
        ++p;
    }
    // CR LF, a lone CR and a lone LF each end a line, and lpos_ lands after the terminator.
    // Example: "ab\r\ncd" gives line "ab" with olpos_ 0 and lpos_ 4.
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

void EditorDocument::resumeAt(qint64 pos, qint64 line)
{
    // Both ends are set at pos, so the next NextLine reads the line that starts there and numbers
    // it line + 1.
    lpos_ = olpos_ = std::clamp<qint64>(pos, 0, size());
    alinenr_ = line;
    line_.clear();
}

bool EditorDocument::PrevLine()
{
    if (alinenr_ <= 0 || olpos_ <= 0)
        return false;
    const qint64 end = olpos_;
    qint64 start = end;
    // Steps back over the previous line's terminator, checking LF and then CR, so CR LF, LF and CR
    // each count once.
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
    // lpos_ takes the old olpos_, so the line includes its terminator, as NextLine leaves it.
    lpos_ = end;
    --alinenr_;
    return true;
}

void EditorDocument::replaceBytes(qint64 from, qint64 len, QByteArrayView replacement)
{
    const QByteArray removed = mem_->getdata(from, len);
    // Only the bytes that differ are rewritten in the store.
    qint64 prefix = 0;
    const qint64 common = std::min<qint64>(removed.size(), replacement.size());
    while (prefix < common && removed[prefix] == replacement[prefix])
        ++prefix;
    qint64 suffix = 0;
    // The limit common − prefix keeps prefix and suffix from overlapping within the shorter side.
    while (suffix < common - prefix
           && removed[removed.size() - 1 - suffix] == replacement[replacement.size() - 1 - suffix])
        ++suffix;
    // Inside an update bracket the change is one replacement record. Otherwise it is a deletion
    // and an insertion grouped into one undo step.
    if (updating_ > 0) {
        undo_.recordReplacement(from, removed, replacement, posy_);
    } else {
        undo_.StartUndoGroup();
        if (len > 0)
            undo_.recordRangeDeletion(from, removed, posy_);
        if (!replacement.isEmpty())
            undo_.recordInsertion(from, replacement, posy_);
        undo_.EndUndoGroup();
    }
    const qint64 removedMiddle = len - prefix - suffix;
    const QByteArrayView inserted = replacement.sliced(prefix, replacement.size() - prefix - suffix);
    if (removedMiddle > 0)
        mem_->deletedata(from + prefix, removedMiddle);
    if (!inserted.isEmpty())
        mem_->insertdata(from + prefix, inserted);
    // Positions shift by the full lengths, not by the trimmed ones.
    shiftPositions(from, len, replacement.size());
    // The bytes after the replaced ones only moved: the line window stays
    // valid behind them, so a pass over the program reads it once.
    if (cachePos_ >= 0 && from >= cachePos_ && from + len <= cachePos_ + cache_.size()) {
        const qint64 keepFrom = from + len - cachePos_;
        cachePos_ += replacement.size() - len;
        cacheValidFrom_ = std::max(cacheValidFrom_, keepFrom);
    } else {
        invalidateCache();
    }
}

void EditorDocument::ReplaceLine(const QByteArray& text)
{
    const QByteArray replacement = text + "\r\n";
    const qint64 from = olpos_;
    // The line and its old terminator are replaced by the text plus CR LF, whatever terminator it
    // had.
    replaceBytes(from, lpos_ - olpos_, replacement);
    // lpos_ moves past the new terminator, so the next NextLine continues with the following line.
    lpos_ = from + replacement.size();
    line_ = text;
    edited(true);
}

void EditorDocument::DeleteLine()
{
    const qint64 from = olpos_;
    const qint64 len = lpos_ - olpos_;
    if (len > 0)
        replaceBytes(from, len, {});
    // With lpos_ back at olpos_, the next NextLine reads the line that moved up into this place.
    lpos_ = from;
    line_.clear();
    if (len > 0)
        edited(true);
}

void EditorDocument::MarkLine()
{
    setSelection(olpos_, lpos_);
}
