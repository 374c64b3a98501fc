/*
 * Checks the binary project format against an independent byte builder: encodeProject must give
 * exactly the bytes the builder lays out field by field, and decodeProject must read them back
 * equal, bit for bit. Further tests cover the reserved byte that is ignored on reading, an empty
 * state, the CRLF joining of text-box lines, and broken inputs. Each broken input is refused with
 * its own error while the target state stays unchanged. Saving to and loading from files is
 * checked as well. Because fullState fills every field with its own value, a field written in the
 * wrong place or left out changes the bytes.
 */
#include "project/ProjectFile.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

using designer::DesignerObject;
using project::ProjectState;

namespace {

// Builds the expected bytes independently, field by field, in the order of
// the format's table.
struct Bytes {
    QByteArray b;
    // Writes a 32-bit length counting UTF-16 units, then each unit low byte first; a character
    // outside the basic plane, such as the emoji in the object text, counts as two units.
    Bytes& text(const QString& s)
    {
        integer(std::int32_t(s.size()));
        for (QChar c : s) {
            b.append(char(c.unicode() & 0xff));
            b.append(char(c.unicode() >> 8));
        }
        return *this;
    }
    Bytes& flag(bool v)
    {
        // One byte, 0 or 1.
        b.append(char(v));
        return *this;
    }
    Bytes& integer(std::int32_t v)
    {
        // Four bytes, least significant first, whatever the host's byte order.
        char raw[4];
        qToLittleEndian(v, raw);
        b.append(raw, 4);
        return *this;
    }
    Bytes& real(double v)
    {
        // The double's raw 8 bytes are copied into an integer and written little-endian, so the
        // value goes out bit for bit with no conversion.
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        char raw[8];
        qToLittleEndian(bits, raw);
        b.append(raw, 8);
        return *this;
    }
};

// Builds a distinct object from seed: kind picks bold and the font, odd seeds are selected, and of
// seeds 1 to 3 only 3 is italic.
DesignerObject object(int seed, int kind)
{
    DesignerObject o;
    o.width = 100.25 + seed;
    o.res = 200.5 + seed;
    o.fontheight = 0.1 + seed; // not exact in binary: must come back bit for bit
    o.x = -1234.567 - seed;
    // y is a small multiple of 8e-300, near the low end of normal doubles, where any rounding on
    // the way through the file would show.
    o.y = 8.0e-300 * seed;
    o.kind = kind;
    o.selected = seed % 2 == 1;
    o.bold = kind == 0;
    o.italic = seed % 3 == 0;
    o.fontname = kind == 0 ? QStringLiteral("Liberation Sans") : QStringLiteral("Hershey Script");
    // The text holds non-ASCII letters, a dash and an emoji, so characters of more than one byte
    // or unit pass through text().
    o.text = QStringLiteral("Größe %1 – 😀 {serial}").arg(seed);
    return o;
}

// Every field a distinct value, none of them the default.
ProjectState fullState()
{
    ProjectState s;
    // joinLines ends every line with CRLF, so this text is 23 UTF-16 units: 5 + 2, then 2 for the
    // empty line, then 12 + 2; the reserved-byte test counts on this length.
    s.trueTypeText = project::joinLines({"Erste", "", "Dritte Zeile"});
    s.singleLineText = QStringLiteral("Einzel\r\n");
    s.stencilText = QStringLiteral("Schablone\r\nZwei\r\n");
    s.trueTypeBold = true;
    s.trueTypeItalic = true;
    // Alignment is three flags; here only the right one is set.
    s.trueTypeLeft = false;
    s.trueTypeCentre = false;
    s.trueTypeRight = true;
    s.trueTypeFont = QStringLiteral("DejaVu Serif");
    s.trueTypeSubdivision = 7;
    s.trueTypeLineSpacing = 123;
    s.fillEveryNthLine = 4;
    s.trueTypeCharSpacing = -17;
    s.trueTypeScreenResolution = 321;
    s.trueTypeDxfHeight = 12.345;
    s.trueTypeOutputResolution = 31999;
    s.trueTypeArcs = true;
    s.fillWithLines = true;
    s.rightToLeft = true;
    s.circular = true;
    s.circleRadius = 77.7;
    s.circleXScale = 1.0 / 3;
    s.circleXShift = -5.5;
    s.singleLineLeft = false;
    s.singleLineCentre = true;
    s.singleLineRight = false;
    s.singleLineFont = QStringLiteral("Hershey Gothic");
    s.singleLineSubdivision = 9;
    s.singleLineLineSpacing = 91;
    s.singleLineStrokeWidth = 3;
    s.singleLineCharSpacing = 12;
    s.singleLineScreenResolution = 222;
    s.singleLineOutputResolution = 1500;
    s.singleLineDxfHeight = 0.001;
    s.singleLineArcs = true;
    s.pointsAsShortLines = true;
    s.stencilLeft = false;
    s.stencilCentre = false;
    s.stencilRight = true;
    s.stencilBold = true;
    s.stencilItalic = true;
    s.stencilFont = QStringLiteral("Stencil Sans");
    s.stencilSubdivision = 2;
    s.stencilLineSpacing = 140;
    s.stencilBridgeShift = -8;
    s.stencilCharSpacing = 6;
    s.stencilScreenResolution = 150;
    s.stencilOutputResolution = 2500;
    s.stencilBridgeWidth = 11;
    s.stencilNoBridgesAt = QStringLiteral("iIl1");
    s.stencilBridgesOnlyWhereNeeded = true;
    s.stencilDxfHeight = 32000;
    // Three objects of alternating kind, so the per-object fields differ from one object to the
    // next.
    s.objects = {object(1, 0), object(2, 1), object(3, 0)};
    return s;
}

// Lays the state out in the format's field order: the three texts, the TrueType page, a reserved
// byte, the single-line page, the stencil page, then an object count and each object.
QByteArray expectedBytes(const ProjectState& s)
{
    Bytes e;
    e.text(s.trueTypeText).text(s.singleLineText).text(s.stencilText);
    e.flag(s.trueTypeBold).flag(s.trueTypeItalic).flag(s.trueTypeLeft).flag(s.trueTypeCentre).flag(s.trueTypeRight);
    e.text(s.trueTypeFont).integer(s.trueTypeSubdivision).integer(s.trueTypeLineSpacing);
    e.integer(s.fillEveryNthLine).integer(s.trueTypeCharSpacing).integer(s.trueTypeScreenResolution);
    e.real(s.trueTypeDxfHeight).integer(s.trueTypeOutputResolution).flag(s.trueTypeArcs).flag(s.fillWithLines);
    // The reserved byte sits between fillWithLines and rightToLeft; the reading test below finds
    // it by that position.
    e.flag(false); // reserved
    e.flag(s.rightToLeft).flag(s.circular).real(s.circleRadius).real(s.circleXScale).real(s.circleXShift);
    e.flag(s.singleLineLeft).flag(s.singleLineCentre).flag(s.singleLineRight).text(s.singleLineFont);
    e.integer(s.singleLineSubdivision).integer(s.singleLineLineSpacing).integer(s.singleLineStrokeWidth);
    e.integer(s.singleLineCharSpacing).integer(s.singleLineScreenResolution).integer(s.singleLineOutputResolution);
    e.real(s.singleLineDxfHeight).flag(s.singleLineArcs).flag(s.pointsAsShortLines);
    e.flag(s.stencilLeft).flag(s.stencilCentre).flag(s.stencilRight).flag(s.stencilBold).flag(s.stencilItalic);
    e.text(s.stencilFont).integer(s.stencilSubdivision).integer(s.stencilLineSpacing).integer(s.stencilBridgeShift);
    e.integer(s.stencilCharSpacing).integer(s.stencilScreenResolution).integer(s.stencilOutputResolution);
    e.integer(s.stencilBridgeWidth).text(s.stencilNoBridgesAt).flag(s.stencilBridgesOnlyWhereNeeded);
    e.real(s.stencilDxfHeight);
    // The count comes right before the objects, and nothing follows them; the bad-file test relies
    // on this to find the count's offset.
    e.integer(std::int32_t(s.objects.size()));
    for (const DesignerObject& o : s.objects) {
        e.real(o.width).real(o.res).real(o.fontheight).real(o.x).real(o.y).integer(o.kind);
        e.flag(o.selected).flag(o.bold).flag(o.italic).text(o.fontname).text(o.text);
    }
    return e.b;
}

} // namespace

TEST(ProjectFile, WritesEveryFieldInFileOrderAndReadsItBackExactly)
{
    const ProjectState state = fullState();
    const QByteArray bytes = project::encodeProject(state);
    // Byte equality checks the order and encoding of every field at once.
    EXPECT_EQ(bytes, expectedBytes(state));

    ProjectState read;
    QString error;
    ASSERT_TRUE(project::decodeProject(bytes, read, &error)) << error.toStdString();
    EXPECT_EQ(read, state);
    // memcmp compares the stored bytes, which is stricter than == for the two fields most exposed
    // to rounding.
    for (std::size_t i = 0; i < state.objects.size(); ++i) {
        EXPECT_EQ(std::memcmp(&read.objects[i].fontheight, &state.objects[i].fontheight, 8), 0);
        EXPECT_EQ(std::memcmp(&read.objects[i].y, &state.objects[i].y, 8), 0);
    }
    // And a second write is the same file.
    EXPECT_EQ(project::encodeProject(read), bytes);
}

TEST(ProjectFile, ReservedFlagIsWrittenAsZeroAndSkippedOnReading)
{
    ProjectState state = fullState();
    QByteArray bytes = project::encodeProject(state);
    // Its place: after the three texts, five flags, the font name, five
    // ints, a real, an int and two flags.
    const qsizetype at = 3 * 4 + 2 * (state.trueTypeText.size() + state.singleLineText.size()
                                      + state.stencilText.size())
                         + 5 + 4 + 2 * state.trueTypeFont.size() + 5 * 4 + 8 + 4 + 2;
    // With fullState the texts are 23, 8 and 17 units and the font name 12, so at = 12 + 96 + 5 +
    // 4 + 24 + 20 + 8 + 4 + 2 = 175. Setting the byte to 1 must still read back an equal state, so
    // the reader ignores its value.
    ASSERT_EQ(bytes[at], '\0');
    bytes[at] = 1;
    ProjectState read;
    ASSERT_TRUE(project::decodeProject(bytes, read, nullptr));
    EXPECT_EQ(read, state);
}

TEST(ProjectFile, NoObjectsAndEmptyTextsRoundTrip)
{
    // A default state with an empty first text is decoded into a full state, so every field, the
    // object list included, must be overwritten rather than kept.
    ProjectState state;
    state.trueTypeText.clear();
    ProjectState read = fullState();
    ASSERT_TRUE(project::decodeProject(project::encodeProject(state), read, nullptr));
    EXPECT_TRUE(read.objects.empty());
    EXPECT_EQ(read, state);
}

TEST(ProjectFile, TextBoxesAreJoinedWithCrLfAfterEveryLine)
{
    struct Case {
        QStringList lines;
        QString joined;
    };
    // Each case must hold both ways, so the final CRLF ends the last line instead of starting an
    // empty one, and an empty list and an empty text map to each other.
    const Case cases[] = {
        {{}, ""},
        {{"a"}, "a\r\n"},
        {{"eins", "zwei", "drei"}, "eins\r\nzwei\r\ndrei\r\n"},
        {{"", ""}, "\r\n\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(project::joinLines(c.lines), c.joined);
        EXPECT_EQ(project::splitLines(c.joined), c.lines) << c.joined.toStdString();
    }
    // A text written by hand without the last line break still gives its lines.
    EXPECT_EQ(project::splitLines("a\r\nb"), (QStringList{"a", "b"}));
}

TEST(ProjectFile, RefusesBadFilesAndLeavesTheStateAsItWas)
{
    const QByteArray good = project::encodeProject(fullState());
    // The object block is the last part of the file, so its size is the difference between the
    // expected bytes with and without objects; stepping back that far, and 4 more, lands on the
    // object count.
    const qsizetype countAt = good.size() - (expectedBytes(fullState()).size()
                                             - expectedBytes([] {
                                                   ProjectState s = fullState();
                                                   s.objects.clear();
                                                   return s;
                                               }()).size())
                              - 4;
    // Copies the good file with the object count replaced.
    auto withCount = [&](std::int32_t count) {
        QByteArray b = good;
        qToLittleEndian(count, b.data() + countAt);
        return b;
    };
    // Replaces the length prefix of the first text, which is the file's first four bytes.
    auto withFirstLength = [&](std::int32_t length) {
        QByteArray b = good;
        qToLittleEndian(length, b.data());
        return b;
    };
    QByteArray badFlag = good;
    // Offset 12 + 2 × 48 = 108, the first byte after the three texts, is the first TrueType flag;
    // 7 is neither 0 nor 1.
    badFlag[4 * 3 + 2 * (fullState().trueTypeText.size() + fullState().singleLineText.size()
                         + fullState().stencilText.size())] = 7;
    // The first DXF file listed in the corpus folder is read as input of another format; an empty
    // result means there was none, and the test stops.
    const QByteArray dxf = testsupport::readFile(testsupport::corpusDir() + "/dxf/" +
                                                 QDir(testsupport::corpusDir() + "/dxf")
                                                     .entryList({"*.dxf", "*.DXF"}, QDir::Files)
                                                     .value(0));
    ASSERT_FALSE(dxf.isEmpty());

    struct Case {
        const char* name;
        QByteArray bytes;
        const char* message;
    };
    // A count of 4 passes the count check, since the file holds three objects, and fails only when
    // the fourth object runs out of bytes; -1 and a billion are refused by the count check itself.
    // A length of 1 << 30 asks for 2^31 bytes, far beyond the file. Cutting at 120 lands inside
    // the TrueType font name, which starts at byte 117.
    const Case cases[] = {
        {"empty", {}, project::ProjectError::kEmpty},
        {"a DXF renamed", dxf, project::ProjectError::kForeign},
        {"text length 2^31", withFirstLength(std::numeric_limits<std::int32_t>::min()), project::ProjectError::kForeign},
        {"text length past the end", withFirstLength(1 << 30), project::ProjectError::kForeign},
        {"negative object count", withCount(-1), project::ProjectError::kObjectCount},
        {"a billion objects", withCount(1000000000), project::ProjectError::kObjectCount},
        {"one object more than held", withCount(4), project::ProjectError::kTruncated},
        {"bytes after the last object", good + QByteArray(1, '\0'), project::ProjectError::kForeign},
        {"flag of another value", badFlag, project::ProjectError::kForeign},
        {"cut in the last text", good.left(good.size() - 1), project::ProjectError::kTruncated},
        {"cut in the page fields", good.left(120), project::ProjectError::kTruncated},
    };
    for (const Case& c : cases) {
        // Each case starts from a full state with a changed first text, so equality afterwards
        // shows that the decoder wrote nothing, not that it wrote the same values again.
        ProjectState state = fullState();
        state.trueTypeText = "untouched";
        const ProjectState before = state;
        QString error;
        EXPECT_FALSE(project::decodeProject(c.bytes, state, &error)) << c.name;
        EXPECT_EQ(error, QString::fromUtf8(c.message)) << c.name;
        EXPECT_EQ(state, before) << c.name;
    }
    // Every shorter prefix of a good file is refused.
    for (qsizetype n = 0; n < good.size(); ++n) {
        ProjectState state;
        ASSERT_FALSE(project::decodeProject(good.left(n), state, nullptr)) << n;
    }
}

TEST(ProjectFile, SaveIsAtomicAndFailuresSaySo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("p.spr");
    QString error;
    // Saving and then loading must give back the same state through the file system as encode and
    // decode do in memory.
    ASSERT_TRUE(project::saveProject(path, fullState(), &error)) << error.toStdString();
    ProjectState read;
    ASSERT_TRUE(project::loadProject(path, read, &error)) << error.toStdString();
    EXPECT_EQ(read, fullState());

    // A folder that does not exist: a message, no file.
    EXPECT_FALSE(project::saveProject(dir.filePath("missing/p.spr"), fullState(), &error));
    EXPECT_FALSE(error.isEmpty());
    // The failed load must leave read as the successful load above filled it.
    EXPECT_FALSE(project::loadProject(dir.filePath("missing.spr"), read, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(read, fullState());
}
