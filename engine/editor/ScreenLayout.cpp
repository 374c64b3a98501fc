/*
 * Maps document bytes to a grid of screen cells pw columns wide, and cells back to bytes. build
 * reads a window of bytes from the top byte and fills three tables: cells_ holds the byte shown in
 * each cell, or −1 when empty; rowStart_ holds the first byte of each row; firstCell_ holds each
 * byte's first cell. cell, cellOf, positionAt, lastColumn and rowEndPosition answer from these
 * tables without reading the store. Rows end at CR, LF or CR LF and wrap after pw columns, and
 * tabs advance to the next multiple of kTabWidth. lineStartOf, rowStartOf and rowsBack find row
 * starts in the store itself through walkRows, which follows the same row rules as build.
 */
#include "editor/ScreenLayout.h"

#include "editor/BlockStore.h"

#include <algorithm>

namespace {

// Walks bytes from a row start with the layout's row rules and reports the
// start of every row: shared by the painting map and the row searches.
// Returns true when the bytes end exactly at a row end.
template <typename OnRow>
bool walkRows(const char* data, qint64 n, qint64 base, int pw, OnRow onRow)
{
    int col = 0;
    bool rowOpen = false;
    qint64 i = 0;
    while (i < n) {
        if (!rowOpen) {
            // A row is reported when its first byte is reached. onRow returning false stops the
            // walk.
            if (!onRow(base + i))
                return false;
            rowOpen = true;
        }
        const char b = data[i];
        if (b == '\r') {
            i += (i + 1 < n && data[i + 1] == '\n') ? 2 : 1;
            col = 0;
            rowOpen = false;
        } else if (b == '\n') {
            ++i;
            col = 0;
            rowOpen = false;
        } else {
            // A tab jumps to the next multiple of kTabWidth. Reaching pw closes the row, so a tab
            // that crosses the edge does not carry its leftover width into the next row.
            col = b == '\t' ? (col / ScreenLayout::kTabWidth + 1) * ScreenLayout::kTabWidth : col + 1;
            ++i;
            if (col >= pw) {
                col = 0;
                rowOpen = false;
            }
        }
    }
    // rowOpen is false at the end when the last byte closed a row.
    return !rowOpen;
}

} // namespace

void ScreenLayout::build(BlockStore& mem, qint64 top, int pw, int maxRows)
{
    top = std::clamp<qint64>(top, 0, mem.size());
    // Reads enough bytes to fill every cell, plus 2 for a trailing CR LF, and never fewer than
    // kWindowBytes.
    const qint64 want = std::max<qint64>(kWindowBytes, qint64(std::max(pw, 1)) * std::max(maxRows, 0) + 2);
    const QByteArray data = mem.getdata(top, want);
    // atEnd tells the layout whether the window reaches the document end.
    build(data, top, pw, maxRows, top + data.size() >= mem.size());
}

void ScreenLayout::build(const QByteArray& data, qint64 top, int pw, int maxRows, bool atEnd)
{
    pw_ = std::max(pw, 1);
    maxRows_ = std::max(maxRows, 0);
    top_ = top;
    data_ = data;
    const qint64 n = data.size();
    cells_.assign(size_t(maxRows_) * size_t(pw_), -1);
    rowStart_.clear();
    // firstCell_ has one entry more than the data, for the position just after the last byte.
    firstCell_.assign(size_t(n) + 1, -1);

    int row = 0;
    int col = 0;
    qint64 i = 0;
    const char* d = data.constData();
    // The byte order mark is checked only when the window starts at the document start.
    if (top == 0 && n >= kByteOrderMarkSize && data.startsWith(kByteOrderMark)) {
        // The mark is kept in the file but is no text: it takes no cell, and
        // a caret before it stands where the text starts.
        for (; i < kByteOrderMarkSize; ++i)
            firstCell_[size_t(i)] = 0;
    }
    auto put = [&](int c, qint64 pos) { cells_[size_t(row) * size_t(pw_) + size_t(c)] = pos; };
    while (i < n && row < maxRows_) {
        // A row's start is recorded once, when its first byte lands in column 0.
        if (col == 0 && qint64(rowStart_.size()) == row)
            rowStart_.push_back(top + i);
        const char b = d[i];
        const qint64 pos = top + i;
        const int here = row * pw_ + col;
        firstCell_[size_t(i)] = here;
        if (b == '\t') {
            // A tab fills the cells up to the next tab stop, clipped at the row width. col may
            // pass pw_, and the check below then wraps the row.
            const int next = (col / kTabWidth + 1) * kTabWidth;
            for (int c = col; c < std::min(next, pw_); ++c)
                put(c, pos);
            col = next;
            ++i;
        } else if (b == '\r') {
            // A line end takes one cell so the caret can stand on it.
            put(col, pos);
            ++i;
            // The LF of a CR LF belongs to the CR's row and takes no cell.
            if (i < n && d[i] == '\n') {
                firstCell_[size_t(i)] = here;
                ++i;
            }
            ++row;
            col = 0;
            continue;
        } else if (b == '\n') {
            put(col, pos);
            ++i;
            ++row;
            col = 0;
            continue;
        } else {
            put(col, pos);
            ++col;
            ++i;
        }
        if (col >= pw_) {
            ++row;
            col = 0;
        }
    }
    end_ = top + i;
    // The end position is shown only when the whole window fit in the grid and the document ends
    // there with a row still free. It then gets the cell after the last byte, for the caret.
    showsEnd_ = atEnd && i == n && row < maxRows_;
    if (showsEnd_) {
        if (qint64(rowStart_.size()) == row)
            rowStart_.push_back(top + n);
        firstCell_[size_t(n)] = row * pw_ + col;
    }
}

qint64 ScreenLayout::textStart(BlockStore& mem)
{
    // Text starts after the byte order mark when the document begins with one, else at 0.
    return mem.size() >= kByteOrderMarkSize && mem.getdata(0, kByteOrderMarkSize) == QByteArray(kByteOrderMark)
               ? kByteOrderMarkSize
               : 0;
}

qint64 ScreenLayout::cell(int row, int col) const
{
    if (row < 0 || row >= maxRows_ || col < 0 || col >= pw_)
        return -1;
    return cells_[size_t(row) * size_t(pw_) + size_t(col)];
}

bool ScreenLayout::cellOf(qint64 pos, int* row, int* col) const
{
    const qint64 i = pos - top_;
    // firstCell_ entries of −1 mark bytes that fell outside the grid.
    if (i < 0 || i >= qint64(firstCell_.size()) || firstCell_[size_t(i)] < 0)
        return false;
    const int c = firstCell_[size_t(i)];
    *row = c / pw_;
    *col = c % pw_;
    return true;
}

qint64 ScreenLayout::positionAt(int row, int col) const
{
    if (row < 0 || row >= rows())
        return -1;
    col = std::clamp(col, 0, pw_ - 1);
    int endRow = -1;
    int endCol = 0;
    if (showsEnd_)
        cellOf(top_ + data_.size(), &endRow, &endCol);
    // A click at or right of the document end's cell maps to the end itself.
    if (row == endRow && col >= endCol)
        return top_ + data_.size();
    // Otherwise the nearest filled cell to the left wins, so a click right of a short line hits
    // its line-end byte.
    for (int c = col; c >= 0; --c) {
        const qint64 p = cell(row, c);
        if (p >= 0)
            return p;
    }
    return -1;
}

int ScreenLayout::lastColumn(int row) const
{
    int endRow = -1;
    int endCol = 0;
    if (showsEnd_ && cellOf(top_ + data_.size(), &endRow, &endCol) && row == endRow)
        return endCol;
    for (int c = pw_ - 1; c >= 0; --c) {
        if (cell(row, c) >= 0)
            return c;
    }
    return 0;
}

qint64 ScreenLayout::rowEndPosition(int row) const
{
    return positionAt(row, pw_ - 1);
}

qint64 ScreenLayout::lineStartOf(BlockStore& mem, qint64 pos, qint64 limit)
{
    // Steps from an LF back onto its CR, so pos and the CR get the same line start.
    pos = std::clamp<qint64>(pos, 0, mem.size());
    // An LF after a CR belongs to the CR's line.
    if (pos > 0 && mem.byteAt(pos) == '\n' && mem.byteAt(pos - 1) == '\r')
        --pos;
    // Looks back at most limit bytes; if no CR or LF turns up, stop is returned.
    const qint64 stop = std::max<qint64>(0, pos - limit);
    // Lines are mostly short: look back a little first, then further.
    qint64 chunk = 256;
    char buf[16384];
    qint64 end = pos;
    while (end > stop) {
        const qint64 start = std::max(stop, end - chunk);
        const qint64 n = mem.read(start, end - start, buf);
        for (qint64 k = n - 1; k >= 0; --k) {
            if (buf[k] == '\r' || buf[k] == '\n')
                return start + k + 1;
        }
        end = start;
        // Reads grow 256, 512 and so on, up to the 16384-byte buffer.
        chunk = std::min<qint64>(chunk * 2, sizeof(buf));
    }
    return stop;
}

qint64 ScreenLayout::rowStartOf(BlockStore& mem, qint64 pos, int pw, qint64 limit)
{
    pos = std::clamp<qint64>(pos, 0, mem.size());
    const qint64 from = lineStartOf(mem, pos, limit);
    // Reads up to pos + 1 bytes so that a CR at pos sees its LF.
    const QByteArray data = mem.getdata(from, pos - from + 1);
    qint64 found = from;
    // The last row start at or before pos wins.
    const bool closed = walkRows(data.constData(), data.size(), from, std::max(pw, 1), [&](qint64 start) {
        if (start > pos)
            return false;
        found = start;
        return true;
    });
    // The document end after a full row opens a row of its own.
    if (closed && data.size() > 0 && from + data.size() == pos)
        found = pos;
    return found;
}

qint64 ScreenLayout::rowsBack(BlockStore& mem, qint64 top, int rows, int pw)
{
    qint64 result = std::clamp<qint64>(top, 0, mem.size());
    int remaining = rows;
    // Each pass collects the row starts of the line ending before result and steps back as many
    // rows as remain, up to all of that line's rows. Example: with 3 rows to go and a previous
    // line of 2 rows, result moves to that line's first row and 1 row is left for the line before.
    while (remaining > 0 && result > 0) {
        const qint64 from = lineStartOf(mem, result - 1);
        const QByteArray data = mem.getdata(from, result - from);
        std::vector<qint64> starts;
        walkRows(data.constData(), data.size(), from, std::max(pw, 1), [&](qint64 start) {
            starts.push_back(start);
            return true;
        });
        if (starts.empty())
            break;
        const int take = std::min<int>(remaining, int(starts.size()));
        result = starts[starts.size() - size_t(take)];
        remaining -= take;
    }
    return result;
}
