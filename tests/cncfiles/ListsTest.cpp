/*
 * Tests RecentFiles, a fixed number of recent file names, and PreferredFolders, a list of folder
 * paths. The tests cover adding, moving an equal entry to the top, removing, and reading and
 * writing their list files. Both are loaded from and saved to files in a QTemporaryDir, and saved
 * files are compared byte for byte.
 */
#include "TestSupport.h"

#include "cncfiles/PreferredFolders.h"
#include "cncfiles/RecentFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QStringList five(QStringList names)
{
    // Pads a list with empty names up to RecentFiles::kCount. Every test compares names() against
    // this form, with unused slots as empty strings.
    while (names.size() < RecentFiles::kCount)
        names << QString();
    return names;
}

} // namespace

TEST(RecentFiles, AddKeepsFiveMostRecentFirstWithoutDuplicates)
{
    const QStringList full{"e.nc", "d.nc", "c.nc", "b.nc", "a.nc"};
    struct Case {
        const char* what;
        QStringList start;
        QStringList added;
        QStringList expected;
    } cases[] = {
        {"new names go on top", {}, {"a.nc", "b.nc"}, {"b.nc", "a.nc"}},
        {"a sixth name drops the oldest", full, {"f.nc"}, {"f.nc", "e.nc", "d.nc", "c.nc", "b.nc"}},
        {"a name in the middle moves to the top", full, {"c.nc"}, {"c.nc", "e.nc", "d.nc", "b.nc", "a.nc"}},
        {"the oldest name moves up, nothing drops", full, {"a.nc"}, {"a.nc", "e.nc", "d.nc", "c.nc", "b.nc"}},
        {"the top name stays", full, {"e.nc"}, full},
        {"names differing in case are different", full, {"C.nc"}, {"C.nc", "e.nc", "d.nc", "c.nc", "b.nc"}},
        {"empty slots move down like names", {"a.nc", "", "b.nc"}, {"c.nc"}, {"c.nc", "a.nc", "", "b.nc", ""}},
        {"an empty name is not recorded", {"a.nc"}, {""}, {"a.nc"}},
        {"a name with a line break is not recorded", {"a.nc"}, {"x\ny.nc", "x\r.nc"}, {"a.nc"}},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        // Each case starts from a file holding its start list padded to the full count, so load()
        // begins with exactly those slots.
        testsupport::writeFile(dir.filePath("fav.dat"), five(c.start).join("\n").toUtf8());
        RecentFiles fav;
        ASSERT_TRUE(fav.load(dir.filePath("fav.dat")));
        for (const QString& name : c.added)
            fav.add(name);
        // In the slots case, a, empty, b, empty, empty plus c gives c, a, empty, b, empty: the
        // last empty slot drops off as a name would.
        EXPECT_EQ(fav.names(), five(c.expected)) << c.what;
    }
}

TEST(RecentFiles, SavesFiveUtf8LinesAndReadsThemBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("fav.dat");
    RecentFiles fav;
    fav.add("/home/jörg/b.nc");
    fav.add("/tmp/a b.tap");
    ASSERT_TRUE(fav.save(path));
    // The file has five lines, newest first, in UTF-8, each ending in CRLF even when empty.
    EXPECT_EQ(testsupport::readFile(path), QByteArray("/tmp/a b.tap\r\n/home/j\xc3\xb6rg/b.nc\r\n\r\n\r\n\r\n"));

    RecentFiles again;
    again.add("stale.nc");
    // load() replaces whatever was added before it.
    ASSERT_TRUE(again.load(path));
    EXPECT_EQ(again.names(), fav.names());
}

TEST(RecentFiles, LoadTakesTheFirstFiveLinesInTheirPlaces)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("fav.dat");
    struct Case {
        const char* what;
        QByteArray file;
        QStringList expected;
    } cases[] = {
        {"empty lines keep their slots", "a\r\n\r\nc\r\n", {"a", "", "c"}},
        {"LF line ends, no final line end", "a\nb\nc", {"a", "b", "c"}},
        {"lone CR line ends", "a\rb\r\rd\r", {"a", "b", "", "d"}},
        {"more than five lines", "1\n2\n3\n4\n5\n6\n7\n", {"1", "2", "3", "4", "5"}},
        {"an overlong line reads as empty", "a\n" + QByteArray(200000, 'x') + "\nc\n", {"a", "", "c"}},
        {"an empty file", "", {}},
    };
    for (const Case& c : cases) {
        testsupport::writeFile(path, c.file);
        RecentFiles fav;
        EXPECT_TRUE(fav.load(path)) << c.what;
        // Lines end at CRLF, LF or a lone CR, and only the first five count. An overlong line
        // keeps its place as an empty name, and an empty file still loads.
        EXPECT_EQ(fav.names(), five(c.expected)) << c.what;
    }
}

TEST(RecentFiles, AMissingFileEmptiesTheListAndAFailedSaveIsReported)
{
    QTemporaryDir dir;
    RecentFiles fav;
    fav.add("a.nc");
    EXPECT_FALSE(fav.load(dir.filePath("missing.dat")));
    EXPECT_EQ(fav.names(), five({}));

    fav.add("a.nc");
    EXPECT_FALSE(fav.save(dir.filePath("no/such/folder/fav.dat")));
    // A save over a folder fails and leaves the folder alone.
    EXPECT_FALSE(fav.save(dir.path()));
}

TEST(PreferredFolders, AnEqualEntryMovesToTheTop)
{
    PreferredFolders list;
    EXPECT_TRUE(list.add("/data/a"));
    EXPECT_TRUE(list.add("/data/b/"));
    EXPECT_TRUE(list.add("/data/c"));
    // Each folder is stored with a trailing slash, newest first.
    EXPECT_EQ(list.folders(), QStringList({"/data/c/", "/data/b/", "/data/a/"}));
    // With or without the trailing "/", and written untidily, it is one folder.
    EXPECT_TRUE(list.add("/data//a/"));
    EXPECT_TRUE(list.add("/data/b"));
    EXPECT_EQ(list.folders(), QStringList({"/data/b/", "/data/a/", "/data/c/"}));
    EXPECT_TRUE(list.add("/"));
    // The root keeps its single slash.
    EXPECT_EQ(list.at(0), "/");

    EXPECT_FALSE(list.add(""));
    EXPECT_FALSE(list.add("/data/x\ny"));
    // The empty entry and the one with a line break are refused, leaving a, b, c and the root.
    EXPECT_EQ(list.count(), 4);
}

TEST(PreferredFolders, RemoveAndClear)
{
    PreferredFolders list;
    list.add("/a");
    list.add("/b");
    list.add("/c");
    EXPECT_FALSE(list.remove(-1));
    // Indexes outside 0 to count - 1 are refused. Index 1 is /b/, the middle of c, b, a.
    EXPECT_FALSE(list.remove(3));
    EXPECT_TRUE(list.remove(1));
    EXPECT_EQ(list.folders(), QStringList({"/c/", "/a/"}));
    list.clear();
    EXPECT_EQ(list.count(), 0);
}

TEST(PreferredFolders, LoadSkipsEmptyLinesAndSaveWritesOneFolderALine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("folders2.dat");
    testsupport::writeFile(path, "/home/u/cnc/\r\n\r\n/home/u/j\xc3\xb6rg\n\n/mnt/x/\r\n");
    PreferredFolders list;
    ASSERT_TRUE(list.load(path));
    // Empty lines are skipped, and each folder gains a trailing slash.
    EXPECT_EQ(list.folders(), QStringList({"/home/u/cnc/", "/home/u/jörg/", "/mnt/x/"}));

    list.add("/mnt/x");
    ASSERT_TRUE(list.save(path));
    // Adding /mnt/x again moves it to the top. The save writes one folder per CRLF-ended line.
    EXPECT_EQ(testsupport::readFile(path), QByteArray("/mnt/x/\r\n/home/u/cnc/\r\n/home/u/j\xc3\xb6rg/\r\n"));

    EXPECT_FALSE(list.load(dir.filePath("missing.dat")));
    // A missing file makes load() fail and empties the list.
    EXPECT_EQ(list.count(), 0);
}
