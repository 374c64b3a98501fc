/*
 * Tests that a .fon vector font converts to the same strokes as the built-in font table, and that
 * the .fon text command writes DXF that ezdxf reads. The output is byte-identical whether the font
 * is named by its file path or by its face name. FonTextRig writes a Hershey .fon into the program
 * folder when it is built, so every run can also find that font by face. run clears the error
 * text, passes the arguments, settings store and folders to runFonText, and returns its exit code.
 * The failure cases check the exit code, a message naming the problem, and that no output file
 * appears.
 */
#include "Ezdxf.h"
#include "FonBuilder.h"
#include "PageRig.h"
#include "singleline/BuiltInFont.h"
#include "singleline/FonFile.h"
#include "singleline/FonTextJob.h"

#include <QFile>
#include <QJsonArray>
#include <gtest/gtest.h>

using namespace singleline;

namespace {

struct FonTextRig {
    FolderRig folders;
    SettingsStore store{folders.dir.filePath("settings.ini")};
    QString errors;

    // Writing the font into the program folder is what lets face names such as "hershey vector"
    // resolve in the runs below.
    FonTextRig() { testsupport::writeFile(folders.program + "/hershey.fon", buildFon(hersheyFont())); }

    int run(const QStringList& args)
    {
        // Clearing first means each case's message checks see only that run's output, not text
        // left over from an earlier run.
        errors.clear();
        QTextStream err(&errors);
        return runFonText(args, store, folders.folders(), err);
    }
};

} // namespace

// A vector font made from the built-in table converts to the built-in font's
// own strokes and widths: every pen-up move, delta and the baseline offset
// land where the table puts them.
TEST(FonFile, HersheyAsVectorFontGivesTheBuiltInStrokes)
{
    const FonFile fon(buildFon(hersheyFont()));
    ASSERT_TRUE(fon.IsValidVectorFont());
    FontStore converted;
    ASSERT_TRUE(convertVectorFont(fon, converted));
    FontStore builtIn;
    CreateMLFFromBuildInFont(builtIn);
    // Printable ASCII, 32 to 126: each code must give the same segment count, the same end points
    // within 1e-12, and the same advance.
    for (int code = 32; code <= 126; ++code) {
        const FontStore::Glyph& a = converted.buchstaben(code);
        const FontStore::Glyph& b = builtIn.buchstaben(code);
        ASSERT_EQ(a.size(), b.size()) << code;
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_NEAR(a[i].x1, b[i].x1, 1e-12) << code;
            EXPECT_NEAR(a[i].y1, b[i].y1, 1e-12) << code;
            EXPECT_NEAR(a[i].x2, b[i].x2, 1e-12) << code;
            EXPECT_NEAR(a[i].y2, b[i].y2, 1e-12) << code;
        }
        EXPECT_DOUBLE_EQ(converted.buchstabenbreitebc(code), builtIn.buchstabenbreitebc(code)) << code;
    }
    // 0xE4 has no entry in the table, so both fonts are expected to fall back to a glyph with as
    // many segments as '?'.
    EXPECT_EQ(converted.buchstaben(0xE4).size(), builtIn.buchstaben('?').size()) << "the default character";
}

TEST(FonText, WritesTheTextByFileOrFaceAsDxfThatEzdxfReads)
{
    FonTextRig rig;
    const QString byFace = rig.folders.dir.filePath("face.dxf");
    const QString byFile = rig.folders.dir.filePath("file.dxf");
    // The face is given in lower case, and "ä" comes as a separate text argument, which the later
    // check treats as a second line.
    ASSERT_EQ(rig.run({"hershey vector", byFace, "AV", "ä", "--height", "10"}), 0) << rig.errors.toStdString();
    ASSERT_EQ(rig.run({rig.folders.program + "/hershey.fon", byFile, "AV", "ä", "--height", "10"}), 0)
        << rig.errors.toStdString();
    // Both files are compared byte for byte, so naming by face or by file must pick the same font
    // and the same layout.
    EXPECT_EQ(testsupport::readFile(byFace), testsupport::readFile(byFile));

    const QJsonObject read = readWithEzdxf({byFace}, rig.folders.dir.path())[byFace].toObject();
    EXPECT_TRUE(read["errors"].toArray().isEmpty());
    // "A" opens at its apex (9, 21) of 30 units per font height of 10.
    const QJsonObject first = read["entities"].toArray()[0].toObject();
    ASSERT_EQ(first["type"].toString(), QStringLiteral("POLYLINE"));
    // Scaling 9 and 21 by 10 / 30 gives the expected start point (3, 7).
    EXPECT_NEAR(first["x"].toArray()[0].toDouble(), 3, 1e-9);
    EXPECT_NEAR(first["y"].toArray()[0].toDouble(), 7, 1e-9);
    // A, V and the default "?" for "ä" one line below.
    double lowest = 0;
    for (const QJsonValue& e : read["entities"].toArray()) {
        for (const QJsonValue& y : e.toObject()["y"].toArray())
            lowest = std::min(lowest, y.toDouble());
    }
    // With a height of 10, the second line lies 9 units down, so some y must fall below −5.
    EXPECT_LT(lowest, -5) << "the second line lies 0.9 font heights lower";
    EXPECT_GE(countType(read, "POLYLINE"), 5);
}

TEST(FonText, BadFontsArgumentsAndTargetsAreNamedAndWriteNothing)
{
    FonTextRig rig;
    const QString out = rig.folders.dir.filePath("x.dxf");
    const QByteArray good = buildFon(twoGlyphFont());
    FonLayout raster = twoGlyphFont();
    // Setting type 0 keeps a well-formed file whose type is not the vector kind, so it must be
    // refused like the broken files.
    raster.type = 0;
    const struct {
        const char* file;
        QByteArray bytes;
    } files[] = {
        {"empty.fon", QByteArray()},
        {"truncated.fon", good.left(600)},
        {"foreign.fon", QByteArray("%PDF-1.4 not a font")},
        {"raster.fon", buildFon(raster)},
    };
    // Every bad file must exit with 1, report "is not a vector font", and leave the target
    // unwritten.
    for (const auto& f : files) {
        const QString path = rig.folders.dir.filePath(f.file);
        testsupport::writeFile(path, f.bytes);
        EXPECT_EQ(rig.run({path, out, "A"}), 1) << f.file;
        EXPECT_TRUE(rig.errors.contains("is not a vector font")) << rig.errors.toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }

    struct Case {
        QStringList args;
        int code;
        const char* says;
    };
    // Argument errors exit with 2; an unknown face or an uncreatable target exits with 1. A
    // missing, zero or infinite height is reported under "--height".
    const Case cases[] = {
        {{"Hershey Vector", out}, 2, "usage"},
        {{"Hershey Vector", out, "A", "--height"}, 2, "--height"},
        {{"Hershey Vector", out, "A", "--height", "0"}, 2, "--height"},
        {{"Hershey Vector", out, "A", "--height", "inf"}, 2, "--height"},
        {{"Hershey Vector", out, "A", "--bold"}, 2, "unknown option"},
        {{"No Such Face", out, "A"}, 1, "offered: Hershey Vector"},
        {{"Hershey Vector", rig.folders.dir.filePath("missing/x.dxf"), "A"}, 1, "cannot create"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rig.run(c.args), c.code) << c.args.join(' ').toStdString();
        EXPECT_TRUE(rig.errors.contains(c.says)) << rig.errors.toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }
}
