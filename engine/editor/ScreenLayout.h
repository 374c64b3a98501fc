#pragma once

#include <QByteArray>

#include <vector>

class BlockStore;

// The cell map of the editor's screen: which document byte sits in which
// character cell. Painting, the caret, cursor keys and mouse hits are all
// answered from it. Rows end at CR, at an LF that does not follow a CR, and
// after `pw` columns; a tab fills the cells up to the next multiple of 8.
class ScreenLayout {
public:
    static constexpr int kTabWidth = 8;
    // Bytes looked at from the first displayed byte.
    static constexpr qint64 kWindowBytes = 10240;
    // The UTF-8 byte-order mark at the start of a document: laid out without
    // a cell.
    static constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
    static constexpr int kByteOrderMarkSize = 3;
    // Where the document's text starts: after a byte-order mark.
    static qint64 textStart(BlockStore& mem);

    // Lays out the document from top (a row start) for a screen of pw map
    // columns and maxRows rows.
    void build(BlockStore& mem, qint64 top, int pw, int maxRows);
    // The same over bytes already read (data starts at document offset top;
    // atEnd says the document ends after data).
    void build(const QByteArray& data, qint64 top, int pw, int maxRows, bool atEnd);

    int pw() const { return pw_; }
    int maxRows() const { return maxRows_; }
    qint64 top() const { return top_; }
    // Rows holding at least one byte (or the end-of-document cell).
    int rows() const { return int(rowStart_.size()); }
    qint64 rowStart(int row) const { return rowStart_[size_t(row)]; }
    // Offset after the last byte laid out.
    qint64 end() const { return end_; }
    // The document ends inside the screen: the end position has a cell.
    bool showsDocumentEnd() const { return showsEnd_; }
    const QByteArray& bytes() const { return data_; }

    // Document offset in a cell, or -1 for an empty cell (or outside).
    qint64 cell(int row, int col) const;
    // The cell a caret at pos is drawn in; false when pos is not on screen.
    bool cellOf(qint64 pos, int* row, int* col) const;
    // Caret position for a cell: the cell's byte, else the nearest filled
    // cell to its left; -1 for a row without any.
    qint64 positionAt(int row, int col) const;
    // Last filled cell of a row and its position.
    int lastColumn(int row) const;
    qint64 rowEndPosition(int row) const;

    // Offset of the first byte of the row that contains pos, laying out
    // from the start of pos's line (searched at most `limit` bytes back).
    static qint64 rowStartOf(BlockStore& mem, qint64 pos, int pw, qint64 limit = 65536);
    // Row start n rows above top (fewer at the document start).
    static qint64 rowsBack(BlockStore& mem, qint64 top, int rows, int pw);
    // Start of the line that holds pos.
    static qint64 lineStartOf(BlockStore& mem, qint64 pos, qint64 limit = 65536);

private:
    int pw_ = 1;
    int maxRows_ = 0;
    qint64 top_ = 0;
    qint64 end_ = 0;
    bool showsEnd_ = false;
    QByteArray data_;
    std::vector<qint64> cells_;      // maxRows * pw, -1 empty
    std::vector<qint64> rowStart_;
    std::vector<int> firstCell_;     // per laid-out byte (+1 for the end), -1 none
};
