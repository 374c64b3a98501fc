#include "editor/ScreenLayout.h"
#include "editor/BlockStore.h"

#include <gtest/gtest.h>

namespace {

// Renders the cell map as text: each cell shows the low digit of its
// offset, '.' for an empty cell; rows joined by '|'.
std::string map(const ScreenLayout& l)
{
    std::string out;
    for (int r = 0; r < l.maxRows(); ++r) {
        if (r)
            out += '|';
        std::string row;
        for (int c = 0; c < l.pw(); ++c) {
            const qint64 p = l.cell(r, c);
            row += p < 0 ? '.' : char('0' + p % 10);
        }
        while (!row.empty() && row.back() == '.')
            row.pop_back();
        out += row;
    }
    while (!out.empty() && out.back() == '|')
        out.pop_back();
    return out;
}

TEST(ScreenLayout, RowsTabsAndLineEnds)
{
    struct Case {
        const char* text;
        int pw;
        const char* expected;
    };
    const Case cases[] = {
        {"ab\r\ncd", 20, "012|45"},           // CR LF: the LF takes no cell
        {"ab\ncd\re", 20, "012|345|6"},       // lone LF, lone CR
        {"\tA", 20, "00000000" "1"},          // tab to column 8
        {"ab\tc", 20, "01222222" "3"},
        {"abcdefg", 3, "012|345|6"},          // wrap at pw
        {"ab\tc", 5, "01222|3"},              // a tab clipped at the row end
        {"\r\n\r\n", 20, "0|2"},
    };
    for (const Case& c : cases) {
        ScreenLayout l;
        l.build(QByteArray(c.text), 0, c.pw, 10, true);
        EXPECT_EQ(map(l), c.expected) << c.text;
    }
}

TEST(ScreenLayout, CaretCellsAndDocumentEnd)
{
    ScreenLayout l;
    l.build(QByteArray("ab\r\ncd\r\n"), 0, 20, 5, true);
    int row = -1;
    int col = -1;
    ASSERT_TRUE(l.cellOf(8, &row, &col)); // end after a final CR LF: next row
    EXPECT_EQ(row, 2);
    EXPECT_EQ(col, 0);
    EXPECT_EQ(l.rows(), 3);
    EXPECT_EQ(l.positionAt(0, 15), 2);   // beyond the row end: its CR
    EXPECT_EQ(l.positionAt(1, 0), 4);
    EXPECT_EQ(l.positionAt(2, 7), 8);
    EXPECT_EQ(l.rowEndPosition(1), 6);
    EXPECT_EQ(l.rowStart(1), 4);

    // Rows stop when the screen is full; the end is not shown then.
    l.build(QByteArray("a\nb\nc\nd"), 0, 20, 2, true);
    EXPECT_EQ(l.rows(), 2);
    EXPECT_EQ(l.end(), 4);
    EXPECT_FALSE(l.showsDocumentEnd());
    EXPECT_FALSE(l.cellOf(4, &row, &col));
}

TEST(ScreenLayout, RowSearchesInTheStore)
{
    BlockStore mem(5);
    mem.insertdata(0, "line one\r\nabcdefghij\nlast");
    // Wrapped at 4 columns: "abcd" "efgh" "ij\n" start at 10, 14, 18.
    EXPECT_EQ(ScreenLayout::lineStartOf(mem, 15), 10);
    EXPECT_EQ(ScreenLayout::lineStartOf(mem, 9), 0); // the LF of a CR LF
    EXPECT_EQ(ScreenLayout::rowStartOf(mem, 15, 4), 14);
    EXPECT_EQ(ScreenLayout::rowStartOf(mem, 20, 4), 18);
    EXPECT_EQ(ScreenLayout::rowStartOf(mem, 21, 4), 21);
    EXPECT_EQ(ScreenLayout::rowsBack(mem, 21, 1, 4), 18);
    EXPECT_EQ(ScreenLayout::rowsBack(mem, 21, 3, 4), 10);
    EXPECT_EQ(ScreenLayout::rowsBack(mem, 21, 4, 4), 8);   // "ne\r\n" of "line one"
    EXPECT_EQ(ScreenLayout::rowsBack(mem, 21, 100, 4), 0);

    BlockStore exact;
    exact.insertdata(0, "abcdef");
    EXPECT_EQ(ScreenLayout::rowStartOf(exact, 6, 3), 6); // the end after a full row
}

} // namespace
