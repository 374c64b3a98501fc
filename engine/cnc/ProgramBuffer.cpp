/*
 * Indexes the start of every line of an in-memory program once. After that it serves any line by
 * copying the bytes between two neighbouring starts into line_. current_ is -1 before the first
 * line.
 */
#include "cnc/ProgramBuffer.h"

#include <cstring>

ProgramBuffer::ProgramBuffer(QByteArray text) : text_(std::move(text))
{
    const qint64 size = text_.size();
    const char* data = text_.constData();
    qint64 i = 0;
    while (i < size) {
        starts_.push_back(i);
        while (i < size && data[i] != '\r' && data[i] != '\n')
            ++i;
        // CR LF counts as one line end, and so does a lone CR or LF. For example, "A\r\nB" gives
        // starts {0, 3, 4}, which is two lines; a final line end adds no empty line.
        if (i < size)
            i += (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n') ? 2 : 1;
    }
    starts_.push_back(size);
}

void ProgramBuffer::FirstLine()
{
    current_ = -1;
    line_.clear();
}

void ProgramBuffer::load(qint64 n)
{
    current_ = n;
    const qint64 from = starts_[std::size_t(n)];
    qint64 to = starts_[std::size_t(n) + 1];
    const char* data = text_.constData();
    // The line end is cut off, so line() holds only the text, while lpos still points past it.
    while (to > from && (data[to - 1] == '\r' || data[to - 1] == '\n'))
        --to;
    line_.resize(to - from);
    if (to > from)
        memcpy(line_.data(), data + from, std::size_t(to - from));
    if (line_.contains('\0'))
        line_.replace('\0', QByteArray());
}

bool ProgramBuffer::NextLine()
{
    if (current_ + 1 >= qint64(starts_.size()) - 1)
        return false;
    load(current_ + 1);
    return true;
}

bool ProgramBuffer::PrevLine()
{
    if (current_ <= 0)
        return false;
    load(current_ - 1);
    return true;
}

bool ProgramBuffer::GetLinenr(qint64 n)
{
    if (n < 0 || n >= qint64(starts_.size()) - 1)
        return false;
    load(n);
    return true;
}
