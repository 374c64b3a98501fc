/*
 * Checks EditorDocument's line iteration against TextLineSource over the same bytes, walking
 * forward and then back, and checks line replacements and deletions made inside one
 * BeginUpdate/EndUpdate pair. After that pair, line numbering, MarkLine and a single Undo are
 * verified.
 */
#include "editor/EditorDocument.h"

#include <gtest/gtest.h>

namespace {

// The document's line access must agree with the plain in-memory source.
TEST(DocumentLines, IterationMatchesTheTextSource)
{
    // Mixed CR LF, LF and CR ends, blank lines, an embedded NUL (hence the explicit length 15), an
    // empty text, and one 70000-byte line.
    const QByteArray texts[] = {
        QByteArray("G01\r\nX1\nY2\rZ3"),
        QByteArray("\r\n\r\n"),
        QByteArray("a\0b\r\n\n\r\rlast\r\n", 15),
        QByteArray(),
        QByteArray(70000, 'L') + "\r\nshort",
    };
    for (const QByteArray& t : texts) {
        // A block size of 5 makes almost every line span several blocks.
        EditorDocument doc(5);
        doc.insertText(t);
        TextLineSource ref(t);
        doc.FirstLine();
        ref.FirstLine();
        while (true) {
            const bool more = ref.NextLine();
            // Both must agree on whether another line exists before line text, olpos, lpos and
            // alinenr are compared.
            ASSERT_EQ(doc.NextLine(), more);
            if (!more)
                break;
            EXPECT_EQ(doc.line(), ref.line());
            EXPECT_EQ(doc.olpos(), ref.olpos());
            EXPECT_EQ(doc.lpos(), ref.lpos());
            EXPECT_EQ(doc.alinenr(), ref.alinenr());
        }
        // The backward walk starts where the forward walk ended and does not compare alinenr.
        while (true) {
            const bool more = ref.PrevLine();
            ASSERT_EQ(doc.PrevLine(), more);
            if (!more)
                break;
            EXPECT_EQ(doc.line(), ref.line());
            EXPECT_EQ(doc.olpos(), ref.olpos());
            EXPECT_EQ(doc.lpos(), ref.lpos());
        }
    }
}

TEST(DocumentLines, ReplaceAndDeleteInOneUpdate)
{
    EditorDocument doc;
    doc.insertText("N10 G0\nN20 G1\r\nN30 G2");
    doc.BeginUpdate();
    doc.FirstLine();
    while (doc.NextLine()) {
        if (doc.line().startsWith("N20"))
            doc.DeleteLine();
        else
            doc.ReplaceLine(doc.line().toLower());
    }
    doc.EndUpdate();
    // Written lines end in CR LF: the first line's LF is replaced, and the last line, which had no
    // end, gains one.
    EXPECT_EQ(doc.mem().getdata(0, 100), QByteArray("n10 g0\r\nn30 g2\r\n"));
    ASSERT_TRUE(doc.GetLinenr(1));
    EXPECT_EQ(doc.line(), QByteArray("n30 g2"));
    doc.MarkLine();
    // MarkLine selects the line with its CR LF, 8..16.
    EXPECT_EQ(doc.selStart(), 8);
    EXPECT_EQ(doc.selEnd(), 16);
    EXPECT_FALSE(doc.GetLinenr(2));
    // One Undo reverts the whole update.
    doc.Undo();
    EXPECT_EQ(doc.mem().getdata(0, 100), QByteArray("N10 G0\nN20 G1\r\nN30 G2"));
}

} // namespace
