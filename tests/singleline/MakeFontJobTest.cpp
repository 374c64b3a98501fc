/*
 * Tests the make-font command, which turns an installed outline font family into a single-line
 * .mlf font. For each family, runMakeFont writes the file, and the test checks that it reloads and
 * saves again byte for byte and carries the family name. It also checks that common and accented
 * characters, plus the euro sign, have strokes, that 'A' has the expected advance, that the font
 * list offers the new file, and that a singlefs job using it writes DXF that ezdxf reads.
 * MakeFontRig resets the error text on each run and passes a FontEngine and the settings store.
 * Failing arguments and targets must exit non-zero with a naming message and leave no file.
 */
#include "Ezdxf.h"
#include "PageRig.h"
#include "platform/font/FontEngine.h"
#include "singleline/FontList.h"
#include "singleline/MakeFontJob.h"
#include "singleline/MlfFile.h"
#include "singleline/SingleLineJobs.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace singleline;

namespace {

struct MakeFontRig {
    FolderRig folders;
    SettingsStore store{folders.dir.filePath("settings.ini")};
    platform::FontEngine fonts;
    QString errors;

    int run(const QStringList& args)
    {
        errors.clear();
        QTextStream err(&errors);
        return runMakeFont(args, fonts, store, err);
    }
};

} // namespace

TEST(MakeFont, TrueTypeAndCffFontsBecomeSingleLineFontsThatLoadAreOfferedAndWriteDxf)
{
    MakeFontRig rig;
    struct Case {
        const char* family;
        const char* file;
    };
    // One family is expected to be a TrueType font and the other a CFF font.
    for (const Case c : {Case{"Liberation Sans", "Made Sans.mlf"}, Case{"Nimbus Sans", "Made Nimbus.mlf"}}) {
        const QString path = rig.folders.data + "/" + c.file;
        ASSERT_EQ(rig.run({c.family, path, "--thickness", "14"}), 0) << rig.errors.toStdString();
        // The run reports its progress on the error stream, which must reach "100 %".
        EXPECT_TRUE(rig.errors.contains("100 %")) << rig.errors.toStdString();
        const QByteArray bytes = testsupport::readFile(path);
        FontStore font;
        ASSERT_EQ(OpenMLFontFile(path, font, "Unbekannt").status, MlfStatus::Loaded);
        EXPECT_EQ(writeMlf(font), bytes) << "loads and saves byte for byte";
        EXPECT_EQ(font.buchstabenbreite(), c.family);
        for (int code : {int('A'), int('g'), int('8'), 0xC4, 0x20AC})
            EXPECT_FALSE(font.buchstaben(code).empty()) << c.family << " " << code;
        EXPECT_TRUE(font.buchstaben(0x4E00).empty()) << "a character the font lacks draws nothing";
        // An advance of 1366 over 2048 units per em is expected for 'A', allowing 1/300 of
        // tolerance for rounding in the conversion.
        EXPECT_NEAR(font.advance('A'), 1366.0 / 2048, 1.0 / 300);
        EXPECT_GE(findOffered(buildFontList(rig.folders.folders(), {}), QFileInfo(path).completeBaseName()), 0);

        const QString dxf = rig.folders.dir.filePath(QString(c.file) + ".dxf");
        QString jobErrors;
        QTextStream err(&jobErrors);
        // The job names the new font by its base file name, so it must be found through the font
        // list rather than by path.
        const auto job = parseCommandLineJob(
            {"singlefs", QFileInfo(path).completeBaseName(), "100", "0", dxf, "1000", "Centre lines", "Äg8"});
        ASSERT_TRUE(job.has_value());
        ASSERT_EQ(runSingleLineJob(*job, rig.store, rig.folders.folders(), err), 0) << jobErrors.toStdString();
        const QJsonObject read = readWithEzdxf({dxf}, rig.folders.dir.path())[dxf].toObject();
        EXPECT_TRUE(read["errors"].toArray().isEmpty()) << c.family;
        EXPECT_GT(countType(read, "POLYLINE"), 12) << c.family;
    }
}

TEST(MakeFont, BadArgumentsAndPlacesThatCannotBeWrittenAreClearAndWriteNothing)
{
    MakeFontRig rig;
    const QString out = rig.folders.dir.filePath("x.mlf");
    struct Case {
        QStringList args;
        const char* says;
    };
    const Case cases[] = {
        {{"Liberation Sans"}, "usage"},
        {{"Liberation Sans", out, "--thickness"}, "--thickness"},
        {{"Liberation Sans", out, "--thickness", "-3"}, "--thickness"},
        {{"Liberation Sans", out, "--thickness", "nan"}, "--thickness"},
        {{"Liberation Sans", out, "--wide"}, "unknown option"},
        {{"Liberation Sans", rig.folders.dir.filePath("missing/x.mlf")}, "cannot create"},
    };
    for (const Case& c : cases) {
        // Any non-zero exit counts as failure here, and the output path must still not exist
        // afterwards.
        EXPECT_NE(rig.run(c.args), 0) << c.args.join(' ').toStdString();
        EXPECT_TRUE(rig.errors.contains(c.says)) << rig.errors.toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }
    // A read-only folder is refused before the run; the font already there stays.
    const QString locked = rig.folders.dir.filePath("locked");
    QDir().mkpath(locked);
    testsupport::writeFile(locked + "/old.mlf", "old");
    // Only read and execute rights remain, so writing into the folder is refused unless the
    // process ignores permissions, in which case the test is skipped.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    if (QFileInfo(locked).isWritable())
        GTEST_SKIP() << "running with rights that ignore read-only folders";
    EXPECT_EQ(rig.run({"Liberation Sans", locked + "/old.mlf"}), 1);
    EXPECT_TRUE(rig.errors.contains("read-only")) << rig.errors.toStdString();
    EXPECT_EQ(testsupport::readFile(locked + "/old.mlf"), "old");
    // Write permission is restored so the temporary folder can be removed afterwards.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
