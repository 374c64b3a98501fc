/*
 * Covers hex text parsing, byte searches forward and backward over a BlockStore larger than
 * several search windows, cancelling a search, and the document's findNext, replaceNext and
 * replaceAll with their undo steps.
 */
#include "editor/EditorDocument.h"
#include "editor/TextSearch.h"

#include <gtest/gtest.h>

namespace {

QByteArray text(EditorDocument& doc)
{
    return doc.mem().getdata(0, doc.size());
}

TEST(TextSearch, HexText)
{
    struct Case {
        const char* in;
        QByteArray bytes;
        bool valid;
        char invalid;
    };
    // A bad character is reported while the digits around it still parse ("0G41" gives 00 41), and
    // an odd last digit becomes its own byte ("414" gives 41 04).
    const Case cases[] = {
        {"0D0A", QByteArray("\r\n"), true, 0},
        {"00ff41", QByteArray("\0\xff" "A", 3), true, 0},
        {"0G41", QByteArray("\0A", 2), false, 'G'},
        {"0D 0A", QByteArray("\r\0\x0a", 3), false, ' '},
        {"414", QByteArray("A\x04"), true, 0},
    };
    for (const Case& c : cases) {
        const HexBytes h = parseHexBytes(QString::fromLatin1(c.in));
        EXPECT_EQ(h.bytes, c.bytes) << c.in;
        EXPECT_EQ(h.valid, c.valid) << c.in;
        if (!c.valid)
            EXPECT_EQ(h.firstInvalid, QChar::fromLatin1(c.invalid)) << c.in;
    }
}

TEST(TextSearch, ForwardBackwardAcrossChunksAndBlocks)
{
    // Big enough for several search windows; small blocks.
    BlockStore mem(7);
    QByteArray content(3 * (1 << 20) + 123, 'x');
    const qint64 a = (1 << 20) - 2; // straddles the first window end
    const qint64 b = 2 * (1 << 20) + 50;
    // The two copies differ from the needle only in letter case; the embedded NUL needs explicit
    // lengths.
    content.replace(a, 5, QByteArray("M\0tCH", 5));
    content.replace(b, 5, QByteArray("m\0Tch", 5));
    mem.insertdata(0, content);
    const QByteArray needle("M\0TCH", 5);
    EXPECT_EQ(searchForward(mem, needle, 0, false), a);
    EXPECT_EQ(searchForward(mem, needle, a + 1, false), b);
    // With the case flag set neither copy matches; the exact bytes at a do.
    EXPECT_EQ(searchForward(mem, needle, 0, true), -1);
    EXPECT_EQ(searchForward(mem, QByteArray("M\0tCH", 5), 0, true), a);
    EXPECT_EQ(searchBackward(mem, needle, mem.size(), false), b);
    // The copy at b would end at b+5, past the bound, so a is found.
    EXPECT_EQ(searchBackward(mem, needle, b + 4, false), a); // must end before the bound
    EXPECT_EQ(searchBackward(mem, needle, a + 4, false), -1);
    EXPECT_EQ(searchForward(mem, QByteArray(), 0, false), -1);
    EXPECT_EQ(upperCp1252(0xE4), 0xC4); // ä

    bool cancelled = false;
    // A progress callback returning false stops the search with -1 and sets cancelled.
    EXPECT_EQ(searchForward(mem, "nothere", 0, true, [](qint64, qint64) { return false; }, &cancelled), -1);
    EXPECT_TRUE(cancelled);
}

TEST(DocumentSearch, FindSelectsAndReplaceAllIsOneUndo)
{
    EditorDocument doc;
    const QByteArray original("G01 X1\r\nG01 X2\r\ng01 X3\r\n");
    doc.insertText(original);
    doc.setCaret(0);
    ASSERT_TRUE(doc.findNext("\r\n", true, false));
    EXPECT_EQ(doc.markx(), 6);
    // A forward find leaves the mark at the match start and the caret at its end.
    EXPECT_EQ(doc.curx(), 8);
    ASSERT_TRUE(doc.findNext("G01", false, true)); // backward from the selection start
    EXPECT_EQ(doc.curx(), 0);
    // Backward the caret is at the match start and the mark at its end; case is then matched, so
    // "g01" does not count.
    EXPECT_EQ(doc.markx(), 3);

    doc.setCaret(0);
    // Matching without case replaces both "G01" and the "g01", and a single Undo restores all of
    // it.
    EXPECT_EQ(doc.replaceAll("g01", "G1", false), 3);
    EXPECT_EQ(text(doc), QByteArray("G1 X1\r\nG1 X2\r\nG1 X3\r\n"));
    EXPECT_TRUE(doc.Undo());
    EXPECT_EQ(text(doc), original);
    EXPECT_EQ(doc.undoList().undone(), 1u);

    // A replacement that contains the search text ends.
    doc.setCaret(0);
    // Inserted "XX" is not searched again, so three replacements, not a loop.
    EXPECT_EQ(doc.replaceAll("X", "XX", true), 3);
    doc.setCaret(0);
    ASSERT_TRUE(doc.replaceNext("XX1", "Y", true));
    EXPECT_EQ(doc.markx(), 4);
    // The replacement "Y" is left selected at 4..5.
    EXPECT_EQ(doc.curx(), 5);
    doc.Undo();
    // Undo reverts only the replaceNext, keeping the earlier replaceAll.
    EXPECT_EQ(text(doc), QByteArray("G01 XX1\r\nG01 XX2\r\ng01 XX3\r\n"));
}

} // namespace

namespace {

// Replace-all over several search windows agrees with a plain replace, for
// longer, shorter and self-containing replacements.
TEST(DocumentSearch, ReplaceAllAcrossWindowsMatchesAPlainReplace)
{
    QByteArray content;
    // Grows past 3 MiB with "ab" in every seventh piece and runs of dots between.
    for (int i = 0; content.size() < 3 * (1 << 20); ++i)
        content += (i % 7 == 0 ? "ab" : "xyz") + QByteArray(i % 50, '.');
    struct Case {
        const char* pattern;
        const char* replacement;
    };
    for (const Case c : {Case{"ab", "ABC"}, Case{"ab", ""}, Case{"ab", "abab"}, Case{"yz.", "Q"}}) {
        EditorDocument doc(4096);
        doc.insertText(content);
        doc.setCaret(0);
        QByteArray expected = content;
        // QByteArray::replace and count give the expected text and number.
        expected.replace(c.pattern, c.replacement);
        const qint64 n = doc.replaceAll(c.pattern, c.replacement, true);
        EXPECT_EQ(n, content.count(c.pattern)) << c.pattern;
        EXPECT_TRUE(doc.mem().getdata(0, doc.size()) == expected) << c.pattern << " -> " << c.replacement;
        doc.Undo();
        EXPECT_TRUE(doc.mem().getdata(0, doc.size()) == content);
    }
}

} // namespace
