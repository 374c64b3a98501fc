/*
 * Checks how command-line jobs read their arguments and how the built program behaves when run
 * from a script. parseCommandLineJob picks the mode from the first word and takes the rest by
 * position, and splitArguments separates options from positional words. runHeadless starts the
 * binary with no display and its own data folder, then returns its exit code and both outputs. The
 * last two tests use that to check the version, the help, the option errors and the files a job
 * writes.
 */
#include "frame/CommandLineJob.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(CommandLineJob, ModesTakeTheirParametersByPosition)
{
    // In normalfs order: font, line spacing, character spacing, output file, resolution, then
    // every remaining word as a text line. This mode sets no height.
    const auto normalfs = parseCommandLineJob({"normalfs", "Arial", "120", "5", "out.dxf", "2000", "Hallo", "Welt"});
    ASSERT_TRUE(normalfs);
    EXPECT_EQ(normalfs->mode, JobMode::NormalDxf);
    EXPECT_EQ(normalfs->fontName, "Arial");
    EXPECT_EQ(normalfs->lineSpacing, 120);
    EXPECT_EQ(normalfs->charSpacing, 5);
    EXPECT_EQ(normalfs->outputFile, "out.dxf");
    EXPECT_EQ(normalfs->outputResolution, 2000);
    EXPECT_FALSE(normalfs->height);
    EXPECT_EQ(normalfs->textLines, QStringList({"Hallo", "Welt"}));

    // For singlegc, the last number is the height. With nothing after it, the text is empty.
    const auto singlegc = parseCommandLineJob({"singlegc", "Arial", "x", "0", "out.nc", "12.5"});
    ASSERT_TRUE(singlegc);
    EXPECT_EQ(singlegc->mode, JobMode::SingleGCode);
    EXPECT_FALSE(singlegc->lineSpacing) << "a number that does not convert keeps the setting";
    EXPECT_EQ(singlegc->height, 12.5);
    EXPECT_TRUE(singlegc->textLines.isEmpty());

    // single takes only a font, a file and the text.
    const auto single = parseCommandLineJob({"single", "Script", "o.dxf", "A"});
    EXPECT_EQ(single->fontName, "Script");
    EXPECT_EQ(single->outputFile, "o.dxf");
    EXPECT_EQ(single->textLines, QStringList({"A"}));

    // intern takes no font: the file comes first, then the text lines.
    const auto intern = parseCommandLineJob({"intern", "o.dxf", "A", "B"});
    EXPECT_EQ(intern->mode, JobMode::Intern);
    EXPECT_EQ(intern->outputFile, "o.dxf");
    EXPECT_EQ(intern->textLines, QStringList({"A", "B"}));

    // A first word that names no mode is taken as the font name.
    const auto font = parseCommandLineJob({"Liberation Serif", "o.dxf", "Text"});
    EXPECT_EQ(font->mode, JobMode::FontName);
    EXPECT_EQ(font->fontName, "Liberation Serif");

    EXPECT_FALSE(parseCommandLineJob({"normalfs", "Arial"})) << "two parameters start the windows";
}

TEST(CommandLineJob, DoubleDashArgumentsAreOptions)
{
    // "--" ends the options, so "--text" after it stays positional.
    const SplitArguments split = splitArguments({"normalfs", "--max", "x", "--", "--text"});
    EXPECT_EQ(split.options, QStringList({"--max"}));
    EXPECT_EQ(split.positional, QStringList({"normalfs", "x", "--text"}));
}

namespace {

struct HeadlessRun {
    int exitCode;
    QString out;
    QString err;
};

// Runs the program the way a script would, with no display at all.
HeadlessRun runHeadless(const QStringList& arguments)
{
    QProcess process;
    // With the display variables removed and the plugin path pointed at a folder that does not
    // exist, Qt can find no platform plugin.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    env.insert("QT_QPA_PLATFORM_PLUGIN_PATH", "/nonexistent");
    // The user's own settings never reach a test run.
    static QTemporaryDir data;
    // The folder is static, so every run in this test process shares it, and it is removed when
    // the process exits.
    env.insert("XDG_DATA_HOME", data.path());
    process.setProcessEnvironment(env);
    process.start(testsupport::binaryPath(), arguments);
    // After 60 seconds the result is read whether or not the program has finished.
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

TEST(CommandLine, RunsWithoutADisplayAndReportsErrors)
{
    const HeadlessRun version = runHeadless({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.startsWith("Lettrax ")) << version.out.toStdString();

    const HeadlessRun unknown = runHeadless({"--no-such-option"});
    // Exit code 2 marks a usage error, and the message names the option.
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.err.contains("--no-such-option"));

    const HeadlessRun optionInJob = runHeadless({"normalfs", "Arial", "100", "--bogus"});
    EXPECT_EQ(optionInJob.exitCode, 2) << "options are never taken as fonts or files";

    const HeadlessRun help = runHeadless({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("normalgc"));
}

TEST(CommandLine, JobsWriteTheirFileOrFailClearlyWritingNothing)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("intern.dxf");
    const HeadlessRun job = runHeadless({"intern", out, "Text"});
    EXPECT_EQ(job.exitCode, 0) << job.err.toStdString();
    // The drawing ends with the DXF end marker, so the whole file was written.
    EXPECT_TRUE(testsupport::readFile(out).endsWith("EOF\r\n"));

    const QString nowhere = dir.filePath("missing/folder/out.dxf");
    // The folder does not exist, so the job must fail with a message and create no file.
    const HeadlessRun failing = runHeadless({"intern", nowhere, "Text"});
    EXPECT_NE(failing.exitCode, 0);
    EXPECT_FALSE(failing.err.isEmpty());
    EXPECT_FALSE(QFile::exists(nowhere));
}
