// lettrax --project-out as a script runs it: the real program without a
// display, its settings in a data folder of the test's own; the files it
// writes read back by ezdxf and our interpreter.

#include "../singleline/Ezdxf.h"
#include "TestSupport.h"
#include "cnc/Interpreter.h"
#include "cnc/ProgramBuffer.h"
#include "project/ProjectFile.h"
#include "../designer/PlacedObject.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using designer::DesignerObject;

namespace {

class ProjectOut : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This folder is where run points XDG_DATA_HOME, so the program's own settings are kept
        // inside the test's folder.
        ASSERT_TRUE(QDir().mkpath(dir.filePath("data/Veltrop/Lettrax")));
        ASSERT_TRUE(QDir().mkpath(dir.filePath("out")));
        project::ProjectState state;
        state.trueTypeOutputResolution = 1000;
        state.singleLineOutputResolution = 1000;
        // Both pages get the same output resolution and subdivision, so the two objects differ
        // only in font, text, height and place.
        state.trueTypeSubdivision = 3;
        state.singleLineSubdivision = 3;
        // The name on the baseline through the origin, the number 10 above.
        state.objects = {placedObject(0, "Liberation Sans", "{name}", 2, 0, 0),
                         placedObject(1, "Hershey Sans", "Nr. {serial}", 1, 0, -1000)};
        QString error;
        ASSERT_TRUE(project::saveProject(path("p.spr"), state, &error)) << error.toStdString();
        // Three rows: a quoted name holding a comma, and a serial of ../2, which must not lead an
        // output file out of the output folder.
        testsupport::writeFile(path("rows.csv"), "\xEF\xBB\xBFname,serial\r\nAnna,1\r\n\"Ben, B.\",../2\r\nCarl,3\r\n");
    }

    QString path(const char* name) const { return dir.filePath(name); }

    // Runs the built program with --project-out and the given arguments. It returns the exit code,
    // or -1 if the program crashed, so a crash is never taken for an exit code, and it optionally
    // hands back what the program wrote to stderr.
    int run(const QStringList& arguments, QString* errors = nullptr) const
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With the display variables removed and the platform plugin path pointed at a folder that
        // does not exist, the run can only pass if the command needs no window system.
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        env.insert("QT_QPA_PLATFORM_PLUGIN_PATH", "/nonexistent");
        env.insert("XDG_DATA_HOME", dir.filePath("data"));
        process.setProcessEnvironment(env);
        process.start(testsupport::binaryPath(), QStringList{"--project-out"} + arguments);
        // Waits up to 300000 ms, five minutes.
        EXPECT_TRUE(process.waitForFinished(300000));
        const QString stderrText = QString::fromUtf8(process.readAllStandardError());
        if (errors)
            *errors = stderrText;
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(ProjectOut, DrawingAndOneFilePerRowAreReadByEzdxfWithTheObjectsWherePlaced)
{
    QString errors;
    // The first run writes a single drawing; the second writes one file per row, named from
    // --names, with its extension taken from the output path.
    ASSERT_EQ(run({path("p.spr"), path("sheet.dxf")}, &errors), 0) << errors.toStdString();
    ASSERT_EQ(run({path("p.spr"), path("out/plate.dxf"), "--data", path("rows.csv"), "--names", "{serial}"}, &errors), 0)
        << errors.toStdString();
    // The serial ../2 gives the file __2.dxf inside out, and nothing named 2.dxf appears one level
    // up, where that path would lead.
    EXPECT_EQ(testsupport::fileNames(path("out")), (QStringList{"1.dxf", "3.dxf", "__2.dxf"}));
    EXPECT_FALSE(QFile::exists(path("2.dxf")));

    const QStringList files{path("sheet.dxf"), path("out/1.dxf"), path("out/__2.dxf"), path("out/3.dxf")};
    const QJsonObject read = readWithEzdxf(files, dir.path());
    for (const QString& f : files) {
        const QJsonObject file = read[f].toObject();
        EXPECT_TRUE(file["errors"].toArray().isEmpty()) << f.toStdString();
        double nameBottom = 1e300, numberBottom = 1e300, left = 1e300;
        for (const QJsonValue& v : file["entities"].toArray()) {
            const QJsonArray xs = v.toObject()["x"].toArray();
            const QJsonArray ys = v.toObject()["y"].toArray();
            for (int i = 0; i < ys.size(); ++i) {
                // Points below y 5 are counted as the name's and the rest as the number's, since
                // the number stands 10 above the name's baseline.
                double& bottom = ys[i].toDouble() < 5 ? nameBottom : numberBottom;
                bottom = std::min(bottom, ys[i].toDouble());
                left = std::min(left, xs[i].toDouble());
            }
        }
        // "{", "/" reach below the baseline; digits stand on it.
        EXPECT_GT(numberBottom, 10 - 0.35) << f.toStdString();
        EXPECT_LT(numberBottom, 10.02) << f.toStdString();
        EXPECT_GT(nameBottom, -0.7) << f.toStdString(); // at most a descender below 0
        EXPECT_LT(nameBottom, 0.02) << f.toStdString();
        EXPECT_GE(left, -1e-9) << f.toStdString();
        EXPECT_LT(left, 0.3) << f.toStdString();
    }
}

TEST_F(ProjectOut, GCodeFilesAreReadByOurInterpreter)
{
    QString errors;
    // An output path ending in .nc writes G-code, and the name pattern may mix fixed text with a
    // field.
    ASSERT_EQ(run({path("p.spr"), path("out/x.nc"), "--data", path("rows.csv"), "--names", "plate {serial}"}, &errors), 0)
        << errors.toStdString();
    const QStringList files = testsupport::fileNames(path("out"));
    EXPECT_EQ(files, (QStringList{"plate 1.nc", "plate 3.nc", "plate __2.nc"}));
    for (const QString& name : files) {
        ProgramBuffer source(testsupport::readFile(path("out/") + name.toUtf8()));
        GcodeInterpreter interpreter;
        interpreter.start(InterpreterOptions{}, source);
        interpreter.runToEnd();
        EXPECT_EQ(interpreter.error(), RunError::None) << name.toStdString();
        EXPECT_FALSE(interpreter.hasMessage()) << name.toStdString();
        qint64 cuts = 0;
        // A line whose z is below 0 is counted as a cut; more than 100 per file means the text was
        // really engraved.
        for (qint64 i = 0; i < interpreter.lines().size(); ++i)
            cuts += interpreter.lines().at(i).z < 0;
        EXPECT_GT(cuts, 100) << name.toStdString();
    }
}

TEST_F(ProjectOut, BadInputIsReportedAndNothingWritten)
{
    testsupport::writeFile(path("short.csv"), "name,serial\nAnna,1\nBen\n");
    testsupport::writeFile(path("fake.spr"), "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n");
    // Exit 2 marks a wrong command line: an unknown file kind, --names without --data, or an
    // unknown option. Exit 1 marks input that cannot be read or does not fit: DXF text under a
    // project name, a row missing its serial, a field absent from the data, or a missing data
    // file.
    const struct {
        const char* name;
        QStringList args;
        int exit;
    } cases[] = {
        {"unknown kind", {path("p.spr"), path("out/x.txt")}, 2},
        {"--names without --data", {path("p.spr"), path("out/x.dxf"), "--names", "{serial}"}, 2},
        {"unknown option", {path("p.spr"), path("out/x.dxf"), "--rows", "x"}, 2},
        {"a DXF renamed", {path("fake.spr"), path("out/x.dxf")}, 1},
        {"missing column", {path("p.spr"), path("out/x.dxf"), "--data", path("short.csv"), "--names", "{serial}"}, 1},
        {"field not in the data", {path("p.spr"), path("out/x.dxf"), "--data", path("rows.csv"), "--names", "{nr}"}, 1},
        {"no data file", {path("p.spr"), path("out/x.dxf"), "--data", path("none.csv")}, 1},
    };
    for (const auto& c : cases) {
        QString errors;
        EXPECT_EQ(run(c.args, &errors), c.exit) << c.name;
        EXPECT_FALSE(errors.trimmed().isEmpty()) << c.name;
    }
    // The folder must be empty even after the short data file, whose first row is complete, so no
    // file is left behind for that row either.
    EXPECT_TRUE(QDir(path("out")).isEmpty());
}
