/*
 * Walks a program text line by line. olpos and lpos bracket the current line and alinenr counts
 * it. The base class builds line lookup and resuming from FirstLine and NextLine alone.
 * TextLineSource walks a byte array and edits it in place, keeping the positions consistent after
 * each change.
 */
#include "common/LineSource.h"

#include <algorithm>

bool LineSource::GetLinenr(qint64 n)
{
    FirstLine();
    while (alinenr() < n) {
        if (!NextLine())
            return false;
    }
    // n = -1 gives true with the iterator before the first line; below -1 gives false.
    return alinenr() == n;
}

void LineSource::resumeAt(qint64 pos, qint64 line)
{
    // A generic source can only rescan from the start until lpos reaches pos, so the line number
    // comes from that walk.
    if (lpos() == pos && alinenr() == line)
        return;
    FirstLine();
    while (lpos() < pos && NextLine()) {
    }
}

void TextLineSource::resumeAt(qint64 pos, qint64 line)
{
    // The text is in memory, so it jumps straight there, with pos clamped into the text.
    lpos_ = olpos_ = std::clamp<qint64>(pos, 0, text_.size());
    alinenr_ = line;
    line_.clear();
}

TextLineSource::TextLineSource(QByteArray text) : text_(std::move(text)) {}

void TextLineSource::setText(QByteArray text)
{
    text_ = std::move(text);
    FirstLine();
}

void TextLineSource::FirstLine()
{
    line_.clear();
    alinenr_ = -1;
    olpos_ = 0;
    lpos_ = 0;
}

void TextLineSource::collectLine(qint64 from, qint64 to)
{
    line_.clear();
    for (qint64 i = from; i < to; ++i) {
        const char c = text_[i];
        // The ranges passed in end before the line end; NUL bytes are dropped from line().
        if (c != '\r' && c != '\n' && c != '\0')
            line_.append(c);
    }
}

bool TextLineSource::NextLine()
{
    const qint64 size = text_.size();
    if (lpos_ >= size)
        return false;
    olpos_ = lpos_;
    qint64 end = olpos_;
    while (end < size && text_[end] != '\r' && text_[end] != '\n')
        ++end;
    collectLine(olpos_, end);
    if (end < size) {
        // CR LF is one two-byte line end. For "a\r\nb", line "a" gets lpos 3.
        if (text_[end] == '\r' && end + 1 < size && text_[end + 1] == '\n')
            end += 2;
        else
            end += 1;
    }
    lpos_ = end;
    ++alinenr_;
    return true;
}

bool TextLineSource::PrevLine()
{
    // olpos_ 0 means the current line is the first, so there is none before it.
    if (alinenr_ <= 0 || olpos_ <= 0)
        return false;
    // The previous line ends at olpos_; step over its line end, then back to
    // the end of the line before it.
    qint64 end = olpos_;
    qint64 start = end;
    if (start > 0 && text_[start - 1] == '\n')
        --start;
    if (start > 0 && text_[start - 1] == '\r')
        --start;
    qint64 contentEnd = start;
    while (start > 0 && text_[start - 1] != '\r' && text_[start - 1] != '\n')
        --start;
    collectLine(start, contentEnd);
    olpos_ = start;
    lpos_ = end;
    --alinenr_;
    return true;
}

void TextLineSource::ReplaceLine(const QByteArray& newText)
{
    // The new line always ends in CR LF. Replacing "a\n" in "a\nb" by "x" gives "x\r\nb" with lpos
    // 3.
    const QByteArray replacement = newText + "\r\n";
    text_.replace(olpos_, lpos_ - olpos_, replacement);
    lpos_ = olpos_ + replacement.size();
    line_ = newText;
}

void TextLineSource::DeleteLine()
{
    // lpos falls back to olpos, so the next NextLine reads the line that followed the deleted one.
    text_.remove(olpos_, lpos_ - olpos_);
    lpos_ = olpos_;
    line_.clear();
}
