// The TrueType jobs as a script runs them: the program without a display,
// its settings in a data folder of the test's own.

#include "TestFonts.h"
#include "TestSupport.h"
#include "common/Folders.h"
#include "frame/MainOptions.h"
#include "frame/SettingsStore.h"
#include "platform/font/FontEngine.h"
#include "writers/StoredSettings.h"
#include "writers/TrueTypeOutput.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace writers;

namespace {

// Fixture giving each test its own temporary folder; run() points XDG_DATA_HOME at dir/data, so
// the child program keeps settings.ini and options.dat in dataFolder().
class Job : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString dataFolder() const { return dir.filePath("data/Veltrop/Lettrax"); }
    QString out(const char* name) const { return dir.filePath(name); }

    // The data folder must exist before a test stores settings or options there.
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(dataFolder())); }

    // Opens the same settings.ini that the child process reads.
    SettingsStore store() const { return SettingsStore(dataFolder() + "/settings.ini"); }

    // Runs the built program with the given arguments and waits up to two minutes. The display
    // variables are removed and the platform plugin path points at a missing folder, so the run
    // cannot open a window. The child's stderr is handed back when asked for, and its exit code is
    // returned.
    int run(const QStringList& arguments, QString* errors = nullptr) const
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        env.insert("QT_QPA_PLATFORM_PLUGIN_PATH", "/nonexistent");
        env.insert("XDG_DATA_HOME", dir.filePath("data"));
        process.setProcessEnvironment(env);
        process.start(testsupport::binaryPath(), arguments);
        EXPECT_TRUE(process.waitForFinished(120000));
        if (errors)
            *errors = QString::fromUtf8(process.readAllStandardError());
        return process.exitCode();
    }

    // What the page would write with the same values, in this process.
    TrueTypeText expectedText(const QString& font, const QStringList& lines) const
    {
        TrueTypeText text;
        // Reads the TrueType page values from the settings file the child used, then sets the
        // font, the lines and the circle layout off, so the result can be compared with the
        // child's output.
        text.settings = readMainWindowValues(store(), AppFolders{dir.path(), dataFolder()}).trueType;
        text.settings.fontName = font;
        text.lines = lines;
        text.circle.enabled = false;
        return text;
    }
};

} // namespace

TEST_F(Job, NormalfsTakesFontSpacingResolutionAndLinesByPosition)
{
    // normalfs takes the font, line spacing, character spacing, output file, output resolution and
    // then the text lines, each by position.
    ASSERT_EQ(run({"normalfs", "Liberation Serif", "150", "10", out("a.dxf"), "2000", "Ab", "c"}), 0);
    TrueTypeText text = expectedText("Liberation Serif", {"Ab", "c"});
    text.settings.lineSpacing = 150;
    text.settings.charSpacing = 10;
    text.settings.outputResolution = 2000;
    platform::FontEngine fonts;
    // The same values passed to trueTypeDxf in this process must give the same bytes.
    EXPECT_EQ(testsupport::readFile(out("a.dxf")), trueTypeDxf(fonts, text, DxfTextOptions{}))
        << "divisor 72 and the parameters in their places";
}

TEST_F(Job, FontNameModeUsesTheStoredPageValuesAndOptionsDat)
{
    // With only a font name given, the run takes its values from the stored page settings and from
    // options.dat: here arcs are off, the no-closed-polylines option is on and the subdivision is
    // 1.
    SettingsStore settings = store();
    settings.setValue("TMainForm", "arcscheck.Checked", false);
    settings.setValue("TMainForm", QString::fromUtf16(kNoClosedPolylinesProperty), true);
    ASSERT_TRUE(settings.sync());
    MainOptions options;
    options.subdivision = {1, 3, 3};
    testsupport::writeFile(dataFolder() + "/options.dat", serializeMainOptions(options));

    ASSERT_EQ(run({"Liberation Sans", out("b.dxf"), "Rog", "x"}), 0);
    TrueTypeText text = expectedText("Liberation Sans", {"Rog", "x"});
    EXPECT_FALSE(text.settings.arcs);
    EXPECT_EQ(text.settings.subdivision, 1);
    DxfTextOptions dxf;
    dxf.noClosedPolylines = true;
    platform::FontEngine fonts;
    const QByteArray written = testsupport::readFile(out("b.dxf"));
    EXPECT_EQ(written, trueTypeDxf(fonts, text, dxf));
    // With arcs off, no bulge group 42 appears anywhere in the file.
    EXPECT_FALSE(written.contains("\r\n42\r\n"));
}

TEST_F(Job, NormalgcWritesTheProgramWithTheDialogsStoredValues)
{
    SettingsStore settings = store();
    settings.setValue("TGCodeForm", "TwoDifferentFeedratesCheck.Checked", true);
    settings.setValue("TGCodeForm", "runden.Checked", true);
    settings.setValue("TGCodeForm", "rundened.Value", 3);
    settings.setValue("TGCodeForm", "spacees.Checked", false);
    ASSERT_TRUE(settings.sync());

    // normalgc writes a G-code program with the values stored for the G-code dialog; the argument
    // after the output file, 12.5, becomes the letter height.
    ASSERT_EQ(run({"normalgc", "Liberation Sans", "x", "y", out("c.nc"), "12.5", "Hi"}), 0);
    const QByteArray program = testsupport::readFile(out("c.nc"));
    EXPECT_TRUE(program.startsWith("\r\nN00G21\r\nN01M08\r\nN02G00Z50.000\r\nN03G00X")) << program.left(80).data();
    EXPECT_TRUE(program.contains("G01Z-3.000F120\r\n"));
    EXPECT_TRUE(program.endsWith("M00\r\n\r\n"));

    GCodeSettings gcode = readGCodeSettings(store());
    gcode.height = 12.5;
    const TrueTypeText text = expectedText("Liberation Sans", {"Hi"});
    platform::FontEngine fonts;
    const ProgramResult expected = trueTypeGCode(fonts, text, gcode, measureTrueType(fonts, text));
    // The file holds exactly the lines the same settings give in this process.
    EXPECT_EQ(program, programFileContents(expected.lines));
    // The letters are 12.5 high.
    double top = -1e9;
    double bottom = 1e9;
    for (const QString& line : expected.lines) {
        const qsizetype y = line.indexOf("Y");
        if (line.contains("G01X") && y > 0) {
            top = std::max(top, line.mid(y + 1).section('F', 0, 0).toDouble());
            bottom = std::min(bottom, line.mid(y + 1).section('F', 0, 0).toDouble());
        }
    }
    EXPECT_NEAR(top - bottom, 12.5, 0.002);
}

TEST_F(Job, FailuresExitNonZeroAndWriteNothing)
{
    QString errors;
    // An output folder that does not exist makes the run fail, names the path on stderr and
    // creates no file.
    EXPECT_NE(run({"normalfs", "Liberation Sans", "100", "0", dir.filePath("missing/d.dxf"), "1000", "A"}, &errors), 0);
    EXPECT_TRUE(errors.contains("missing/d.dxf")) << errors.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("missing/d.dxf")));

    // A good file is not replaced by a failed run.
    testsupport::writeFile(out("e.nc"), "keep");
    SettingsStore settings = store();
    // With this option stored and a height of 0, the run fails before writing, and the existing
    // e.nc keeps its contents.
    settings.setValue("TGCodeForm", "HochBreitUnabCheck.Checked", true);
    ASSERT_TRUE(settings.sync());
    EXPECT_NE(run({"normalgc", "Liberation Sans", "100", "0", out("e.nc"), "0", "A"}, &errors), 0);
    EXPECT_TRUE(errors.contains("nothing written")) << errors.toStdString();
    EXPECT_EQ(testsupport::readFile(out("e.nc")), "keep");

    // Too few arguments to reach an output file is an error too.
    EXPECT_NE(run({"normalgc", "Liberation Sans", "100"}, &errors), 0);
    EXPECT_TRUE(errors.contains("no output file")) << errors.toStdString();
}

TEST_F(Job, EmptyTextAndOutOfRangeResolution)
{
    // A run without text lines writes only the 54-line header and trailer.
    ASSERT_EQ(run({"normalfs", "Liberation Sans", "100", "0", out("f.dxf"), "5"}), 0);
    EXPECT_EQ(testsupport::readFile(out("f.dxf")).count("\r\n"), 54) << "header and trailer only";

    ASSERT_EQ(run({"normalfs", "Liberation Sans", "100", "0", out("g.dxf"), "5", "I"}), 0);
    TrueTypeText text = expectedText("Liberation Sans", {"I"});
    // The resolution of 5 given on the command line is raised to 100, so the file equals one
    // written at 100.
    text.settings.outputResolution = 100; // the control's least value
    platform::FontEngine fonts;
    EXPECT_EQ(testsupport::readFile(out("g.dxf")), trueTypeDxf(fonts, text, DxfTextOptions{}));
}
