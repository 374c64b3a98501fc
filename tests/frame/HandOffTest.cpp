/*
 * Tests loadProgramIntoEditor, which writes program lines to a hand-off file in the data folder
 * and hands that file to a target made of two callbacks. The Attempts helper records the file
 * names each callback receives. It can also make loading fail, or make opening fail for one named
 * file. The cases cover a normal write and load, the fallback to numbered files, and a data folder
 * that cannot be created.
 */
#include "common/Folders.h"
#include "frame/HandOff.h"

#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Attempts {
    QStringList loaded;
    QStringList opened;
    bool loadWorks = true;
    QString openFailsFor;

    // The first callback is the load attempt and returns loadWorks; the second is the open attempt
    // and fails only for the file named openFailsFor.
    HandOffTarget target()
    {
        return {[this](const QString& p) { loaded << QFileInfo(p).fileName(); return loadWorks; },
                [this](const QString& p) {
                    opened << QFileInfo(p).fileName();
                    return QFileInfo(p).fileName() != openFailsFor;
                }};
    }
};

} // namespace

TEST(HandOff, WritesCodePageTextWithCrLfAndLoadsIt)
{
    QTemporaryDir data;
    const AppFolders folders{data.path(), data.filePath("sub/dir")};
    Attempts attempts;
    const QString path = loadProgramIntoEditor(folders, {"N10 G0 X0", "(Größe)"}, attempts.target());
    EXPECT_EQ(QFileInfo(path).fileName(), "tempout.cnc");
    // Each non-ASCII letter is written as a single byte rather than UTF-8, and every line, the
    // last one included, ends in CR LF.
    EXPECT_EQ(testsupport::readFile(path), QByteArray("N10 G0 X0\r\n(Gr\xF6\xDF" "e)\r\n"));
    EXPECT_EQ(attempts.loaded, QStringList({"tempout.cnc"}));
    EXPECT_TRUE(attempts.opened.isEmpty());
}

TEST(HandOff, FallsBackToNumberedFilesWhenTheFirstCannotBeLoaded)
{
    QTemporaryDir data;
    const AppFolders folders{data.path(), data.path()};
    Attempts attempts;
    // Loading tempout.cnc fails, so the open attempts go to tempout0.cnc, which fails, and then to
    // tempout1.cnc, which succeeds and is the path returned.
    attempts.loadWorks = false;
    attempts.openFailsFor = "tempout0.cnc";
    const QString path = loadProgramIntoEditor(folders, {"G1"}, attempts.target());
    EXPECT_EQ(QFileInfo(path).fileName(), "tempout1.cnc");
    EXPECT_EQ(attempts.opened, QStringList({"tempout0.cnc", "tempout1.cnc"}));
}

TEST(HandOff, ReportsFailureWhenNothingCanBeWritten)
{
    QTemporaryDir data;
    QFile blocker(data.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The data folder lies below a file, so no hand-off file can be made.
    const AppFolders folders{data.path(), data.filePath("file/data")};
    Attempts attempts;
    // Failure is signalled by an empty path, and the load callback is never reached.
    EXPECT_TRUE(loadProgramIntoEditor(folders, {"G1"}, attempts.target()).isEmpty());
    EXPECT_TRUE(attempts.loaded.isEmpty());
}
