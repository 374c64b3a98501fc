/*
 * Runs command-line jobs end to end. Each test parses a parameter list with parseCommandLineJob
 * and runs it against a fresh temporary program folder, data folder and settings file. It then
 * checks the exit code, the error text and the written DXF or G-code. Stored settings fill what a
 * job leaves out, job parameters win over them, and options.dat in the data folder supplies the
 * subdivision.
 */
#include "Ezdxf.h"
#include "PageRig.h"
#include "frame/MainOptions.h"
#include "singleline/BuiltInFontDxf.h"
#include "singleline/MlfFile.h"
#include "singleline/SingleLineJobs.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace singleline;

namespace {

struct JobRig {
    FolderRig folders;
    // Declared after folders, whose temporary directory must exist first.
    SettingsStore store{folders.dir.filePath("settings.ini")};
    QString errors;

    int run(const QStringList& parameters)
    {
        errors.clear();
        // The stream is destroyed when run returns, which flushes any buffered text into errors
        // before the test reads it.
        QTextStream err(&errors);
        const auto job = parseCommandLineJob(parameters);
        EXPECT_TRUE(job.has_value());
        return runSingleLineJob(*job, store, folders.folders(), err);
    }
    QString out(const QString& name) const { return folders.dir.filePath(name); }
};

// The largest y of all vertices of a DXF written by the single-line writer.
double topOf(const QByteArray& dxf)
{
    const QStringList lines = QString::fromLatin1(dxf).split("\r\n");
    double top = -1e9;
    for (qsizetype i = 50; i + 1 < lines.size(); ++i) {
        if (lines[i] == "20")
            top = std::max(top, lines[i + 1].toDouble());
    }
    return top;
}

} // namespace

TEST(SingleLineJobs, SinglefsWritesTheFontWithTheJobsNumbers)
{
    JobRig rig;
    const QString file = rig.out("a.dxf");
    // 120 is the line spacing in percent, as the check on the second baseline shows.
    ASSERT_EQ(rig.run({"singlefs", "Hershey Sans", "120", "10", file, "500", "Hallo", "Welt"}), 0)
        << rig.errors.toStdString();
    EXPECT_TRUE(rig.errors.isEmpty()) << rig.errors.toStdString();
    const QByteArray dxf = testsupport::readFile(file);
    // H = 2 drawing units per font unit; the Hershey capitals are 0.7 high.
    EXPECT_NEAR(topOf(dxf), 1.4, 1e-9);
    EXPECT_TRUE(dxf.contains("20\r\n-2.4\r\n")) << "the second baseline 120 % lower";
    const QJsonObject read = readWithEzdxf({file}, rig.folders.dir.path())[file].toObject();
    EXPECT_TRUE(read["errors"].toArray().isEmpty());
    EXPECT_GT(countType(read, "POLYLINE"), 9);
}

TEST(SingleLineJobs, SingleUsesTheStoredValuesAndAnUnknownFontKeepsArial)
{
    JobRig rig;
    // The stored height of 10 applies because the single job gives none.
    rig.store.setValue("TMainForm", "FontHeight2Ed.Value", 10.0);
    const QString file = rig.out("b.dxf");
    ASSERT_EQ(rig.run({"single", "No Such Font", file, "H"}), 0);
    EXPECT_TRUE(rig.errors.contains("No Such Font")) << "a warning names the font";
    // Arial.mlf: the simplex H at the Arial-metric cap height (1409 of 2048),
    // 10 drawing units per em.
    EXPECT_NEAR(topOf(testsupport::readFile(file)), 10 * 1409.0 / 2048, 1e-9);
}

TEST(SingleLineJobs, SinglegcWritesTheProgramAtTheHeightAskedFor)
{
    JobRig rig;
    rig.store.setValue("TGCodeForm", "Hoch.Value", 50.0);
    const QString file = rig.out("c.nc");
    // The stored height is 50 and the job asks for 30, so only 30 may appear as the greatest Y.
    ASSERT_EQ(rig.run({"singlegc", "Arial", "90", "0", file, "30", "Lettrax"}), 0) << rig.errors.toStdString();
    const QByteArray program = testsupport::readFile(file);
    EXPECT_TRUE(program.contains("N00 G21\r\n")) << program.left(40).toStdString();
    EXPECT_TRUE(program.contains(" M00\r\n"));
    double top = 0;
    // Takes the number after " Y" on each line, up to the next space; the highest must equal the
    // job's height.
    for (const QByteArray& line : program.split('\n')) {
        const qsizetype y = line.indexOf(" Y");
        if (y >= 0)
            top = std::max(top, line.mid(y + 2).split(' ').first().trimmed().toDouble());
    }
    EXPECT_NEAR(top, 30, 1e-9) << "the job's height wins over the stored one";
}

TEST(SingleLineJobs, InternWritesTheBuiltInFontWithTheStoredLineStep)
{
    JobRig rig;
    rig.store.setValue("TMainForm", "LineSpaceEd.Value", 40);
    const QString file = rig.out("d.dxf");
    ASSERT_EQ(rig.run({"intern", file, "Zeile 1", "Zeile 2"}), 0);
    // The whole file must equal the built-in writer's output for the stored step 40 and the value
    // 72.
    EXPECT_EQ(testsupport::readFile(file), builtInFontDxf({"Zeile 1", "Zeile 2"}, 40, 72));
}

TEST(SingleLineJobs, FailuresAreClearAndWriteNothing)
{
    JobRig rig;
    const QString missing = rig.out("no/such/folder/x.dxf");
    // An output folder that does not exist gives exit code 1, a "cannot create" message and no
    // file.
    EXPECT_EQ(rig.run({"single", "Arial", missing, "A"}), 1);
    EXPECT_TRUE(rig.errors.contains("cannot create")) << rig.errors.toStdString();
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_EQ(rig.run({"intern", missing, "A"}), 1);

    // A text without height cannot be scaled to a height.
    const QString flat = rig.out("flat.nc");
    // A text of only underscores has no height to scale to 20.
    EXPECT_EQ(rig.run({"singlegc", "Hershey Sans", "90", "0", flat, "20", "___"}), 1);
    EXPECT_TRUE(rig.errors.contains("no height")) << rig.errors.toStdString();
    EXPECT_FALSE(QFile::exists(flat));
}

TEST(SingleLineJobs, SubdivisionComesFromOptionsDat)
{
    JobRig rig;
    // The font: one Bezier glyph, written without arcs, so its pieces count.
    FontStore font;
    font.buchstaben('c') = {curveSeg(kBezierSeg, 0, 0, 1, 0, 0.5, -1)};
    testsupport::writeFile(rig.folders.program + "/Curve.mlf", writeMlf(font));
    rig.store.setValue("TMainForm", "arcscheck2.Checked", false);
    MainOptions options;
    // Written to options.dat in the data folder, where the job reads it. With arcs switched off,
    // the Bezier becomes straight pieces.
    options.subdivision = {3, 1, 3};
    testsupport::writeFile(rig.folders.data + "/options.dat", serializeMainOptions(options));
    const QString file = rig.out("e.dxf");
    ASSERT_EQ(rig.run({"single", "Curve", file, "c"}), 0);
    EXPECT_EQ(testsupport::readFile(file).count("VERTEX"), 3) << "two pieces: three vertices";
}
