/*
 * Tests line splitting and editing in DxfText and the number formatting and parsing in DxfNumbers.
 * A text splits on CR LF, lone LF or lone CR; edits insert, take or replace whole lines; saving
 * writes CR LF after every line. The randomised tests use fixed seeds so a failure repeats, and
 * check the store against a plain list built alongside. The number tests show which texts convert
 * and that a failed parse leaves the target untouched.
 */
#include "dxf/DxfNumbers.h"
#include "dxf/DxfText.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace {

// A trailing line end adds no empty line: "a\n" gives {"a"}, while "\n" alone gives one empty
// line.
QList<QByteArray> split(const QByteArray& bytes)
{
    DxfText t;
    t.setBytes(bytes);
    return t.lines(0, t.size());
}

} // namespace

TEST(DxfText, SplitsEveryCommonLineEnd)
{
    using L = QList<QByteArray>;
    EXPECT_EQ(split("a\r\nb\r\n"), (L{"a", "b"}));
    EXPECT_EQ(split("a\nb\n"), (L{"a", "b"}));
    EXPECT_EQ(split("a\rb\r"), (L{"a", "b"}));
    EXPECT_EQ(split("a\r\nb\nc\rd"), (L{"a", "b", "c", "d"}));
    // Empty lines between ends are kept, and blanks inside a line are not trimmed.
    EXPECT_EQ(split("a\n\n b \n"), (L{"a", "", " b "}));
    EXPECT_EQ(split(""), L{});
    EXPECT_EQ(split("\n"), L{""});
    EXPECT_EQ(split("x"), L{"x"});
}

// Line ends are found eight bytes at a time: every end at every place of a
// word, a CR LF split between two words, and the bytes after the last word.
TEST(DxfText, FindsLineEndsAtEveryPlaceOfALongText)
{
    // The eight-byte piece and the bytes above 0x7F shift line ends to every offset of a word and
    // check that high bytes are never taken for ends.
    const char* const pieces[] = {"a", "bc", "12345678", "\r\n", "\n", "\r", "  0", "\xE4\x80"};
    std::mt19937 rng(7);
    for (int round = 0; round < 50; ++round) {
        QByteArray bytes;
        const int n = int(rng() % 60);
        for (int k = 0; k < n; ++k)
            bytes += pieces[rng() % std::size(pieces)];
        // One byte at a time: an LF, a CR before no LF, or the end close a line.
        QList<QByteArray> expected;
        QByteArray line;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const char c = bytes[i];
            // A CR directly before an LF is skipped, so the pair closes one line, not two.
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                continue;
            if (c == '\n' || c == '\r') {
                expected.append(line);
                line.clear();
            } else {
                line += c;
            }
        }
        // A last line without an end counts only when it has text, matching split("x") and
        // split("") above.
        if (!line.isEmpty())
            expected.append(line);
        EXPECT_EQ(split(bytes), expected) << bytes.toPercentEncoding().toStdString();
    }
}

TEST(DxfText, EditsKeepOrderAndSaveWithCrLf)
{
    DxfText t;
    t.setBytes("0\nSECTION\n2\nENTITIES\n");
    t.insertLines(2, {"  0", "LINE"});
    EXPECT_EQ(t.lines(0, t.size()), (QList<QByteArray>{"0", "SECTION", "  0", "LINE", "2", "ENTITIES"}));
    // replaceLine returns the text it replaced.
    EXPECT_EQ(t.replaceLine(3, "ARC"), QByteArray("LINE"));
    // takeLines removes count lines from the position and returns them.
    EXPECT_EQ(t.takeLines(1, 2), (QList<QByteArray>{"SECTION", "  0"}));
    // Lines read with LF are written back with CR LF, the last one included.
    EXPECT_EQ(t.toBytes(), QByteArray("0\r\nARC\r\n2\r\nENTITIES\r\n"));
    EXPECT_EQ(t.byteSize(), t.toBytes().size());
}

// Lines of the file are found through the next line's start; edits that
// put other lines after one must not change its text. Random edits are
// checked against a plain list of lines.
TEST(DxfText, EditsNeverChangeTheLinesAroundThem)
{
    const char* const ends[] = {"\r\n", "\n", "\r"};
    std::mt19937 rng(11);
    for (int round = 0; round < 40; ++round) {
        QByteArray bytes;
        QList<QByteArray> model;
        const int n = 1 + int(rng() % 30);
        for (int k = 0; k < n; ++k) {
            QByteArray line = rng() % 4 == 0 ? QByteArray() : QByteArray::number(int(rng() % 1000));
            QByteArray end = ends[rng() % 3];
            // An empty line's LF after a lone CR would make the two one CR LF.
            if (line.isEmpty() && bytes.endsWith('\r') && end.startsWith('\n'))
                end = "\r";
            model.append(line);
            bytes += line + end;
        }
        DxfText t;
        t.setBytes(bytes);
        ASSERT_EQ(t.lines(0, t.size()), model);
        for (int step = 0; step < 30; ++step) {
            // The position may equal the size, so insertion at the very end is exercised.
            const int pos = int(rng() % std::uint32_t(model.size() + 1));
            switch (rng() % 3) {
            case 0: {
                const QList<QByteArray> added{"added", QByteArray::number(step)};
                t.insertLines(pos, added);
                for (int k = 0; k < added.size(); ++k)
                    model.insert(pos + k, added[k]);
                break;
            }
            case 1: {
                // The count is cut to the lines left, so at the end position it is 0.
                const int count = std::min(int(rng() % 4), int(model.size()) - pos);
                EXPECT_EQ(t.takeLines(pos, count), model.mid(pos, count));
                model.remove(pos, count);
                break;
            }
            default:
                // Replacement needs an existing line; at the end position the step does nothing.
                if (pos < model.size()) {
                    EXPECT_EQ(t.replaceLine(pos, "new"), model[pos]);
                    model[pos] = "new";
                }
                break;
            }
            ASSERT_EQ(t.lines(0, t.size()), model) << "round " << round << " step " << step;
        }
    }
}

TEST(DxfText, RecognisesBinaryDxf)
{
    // The signature holds a NUL byte, so its length must be given explicitly.
    EXPECT_TRUE(isBinaryDxf(QByteArray("AutoCAD Binary DXF\r\n\x1a\0", 22)));
    EXPECT_FALSE(isBinaryDxf("  0\nSECTION\n"));
}

TEST(DxfNumbers, RealFormatterNeverWritesAnExponent)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {1, "1"},
        {-30, "-30"},
        {0.5, "0.5"},
        {0.1 + 0.2, "0.3"},
        {123456.789, "123456.789"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {405, "405"},
        {0.00001, "0.00001"},
        {1e-7, "0.00000010000000000000"},
        {-2.5e-6, "-0.00000250000000000000"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1000000000000000.00000000000000000000"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
    };
    // Whole values have no decimal point, others up to 15 significant digits; very small values
    // and 1e15 come out in fixed notation with 20 decimals, and NaN becomes "0".
    for (const auto& c : cases)
        EXPECT_EQ(dxfReal(c.value), QByteArray(c.text)) << c.text;
    // Handles are uppercase hex with at least two digits, so 5 becomes "05".
    EXPECT_EQ(dxfHandle(0x2F), QByteArray("2F"));
    EXPECT_EQ(dxfHandle(5), QByteArray("05"));
    EXPECT_EQ(dxfFixed(2.0, 4), QByteArray("2.0000"));
}

TEST(DxfNumbers, GroupCodesAreComparedAsText)
{
    // Only plain decimal text counts: a leading zero, a plus sign, "-0", inner blanks and five
    // digits are rejected, while "-1" is accepted; padding must be removed with dxfTrim first.
    EXPECT_EQ(dxfGroupCode("0"), 0);
    EXPECT_EQ(dxfGroupCode("10"), 10);
    EXPECT_EQ(dxfGroupCode(dxfTrim("  330 ")), 330);
    EXPECT_EQ(dxfGroupCode("1071"), 1071);
    EXPECT_EQ(dxfGroupCode("-1"), -1);
    for (const char* other : {"010", "00", "", "1 0", "+5", "A", "-0", "10000"})
        EXPECT_EQ(dxfGroupCode(other), kNoGroupCode) << other;
}

TEST(DxfNumbers, ValuesThatDoNotConvertLeaveTheFieldAlone)
{
    // A leading sign is accepted; fractions, exponents and values beyond int are rejected, and i
    // keeps 7 on every failure.
    int i = 7;
    EXPECT_TRUE(dxfParseInt("-12", i));
    EXPECT_EQ(i, -12);
    EXPECT_TRUE(dxfParseInt("+3", i));
    EXPECT_EQ(i, 3);
    for (const char* bad : {"", "1.5", "x", "99999999999", "+-1", "1e3"}) {
        i = 7;
        EXPECT_FALSE(dxfParseInt(bad, i)) << bad;
        EXPECT_EQ(i, 7);
    }
    double r = 7;
    // Exponents, a leading point and a plus sign are accepted; a comma, nan, inf, an overflowing
    // exponent, hex and a second point fail and leave r at 7.
    EXPECT_TRUE(dxfParseReal("1.5E+02", r));
    EXPECT_EQ(r, 150);
    EXPECT_TRUE(dxfParseReal(".5", r));
    EXPECT_EQ(r, 0.5);
    EXPECT_TRUE(dxfParseReal("+2", r));
    EXPECT_EQ(r, 2);
    for (const char* bad : {"", "1,5", "abc", "nan", "inf", "1e999", "0x10", "1.5.2"}) {
        r = 7;
        EXPECT_FALSE(dxfParseReal(bad, r)) << bad;
        EXPECT_EQ(r, 7);
    }
    qint64 h = 0;
    // Handles are read as hex in either case; seventeen digits are more than 64 bits hold and
    // fail.
    EXPECT_TRUE(dxfParseHandle("2f", h));
    EXPECT_EQ(h, 0x2F);
    EXPECT_FALSE(dxfParseHandle("G1", h));
    EXPECT_FALSE(dxfParseHandle("1234567890ABCDEF0", h));
}
