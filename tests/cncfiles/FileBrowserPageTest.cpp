/*
 * Drives a FileBrowserPage in a real, shown window with Qt test input. It checks the folder the
 * page shows, the names in its file list, the fileChosen and folderChosen signals, the
 * preferred-folder list and the bytes of the list file. The Browser fixture makes one folder for
 * settings and the list file and another holding a small tree of programs. Each test writes the
 * list file before makePage, because the page's starting folder and list come from it. The file
 * list fills in over time, so the helpers wait for names and layout before reading or clicking.
 */
#include "ShippedTexts.h"
#include "TestSupport.h"

#include "frame/SettingsStore.h"
#include "texttable/TextTable.h"
#include "texttable/TextTableLoad.h"
#include "ui/cnc/FileBrowserPage.h"
#include "ui/widgets/AppContext.h"
#include "ui/widgets/TranslateAll.h"

#include <QAction>
#include <QDir>
#include <QFileSystemModel>
#include <QListView>
#include <QListWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <set>

namespace {

const QStringList kCncPatterns{"*.cnc;*.nc;*.tap;*.din;*.txt;*.bas;*.dat"};

// A data folder for the list file and a small tree of programs:
//   work/ part.nc PART2.CNC notes.md drawing.dxf sub/ (with deep.tap)
//   other/ x.nc
struct Browser : ::testing::Test {
    // store and context take their paths from data. data is declared before them, so it is
    // constructed first; reordering the members would break this.
    Browser() : store(data.filePath("settings.ini")), context{AppFolders{data.path(), data.path()}, texts, store}
    {
        context.commandLine = true;
        QDir root(files.path());
        root.mkpath("work/sub");
        root.mkpath("other");
        for (const char* name : {"work/part.nc", "work/PART2.CNC", "work/notes.md", "work/drawing.dxf",
                                 "work/sub/deep.tap", "other/x.nc"})
            testsupport::writeFile(root.filePath(name), "G0 X0\r\n");
        work = root.filePath("work");
        other = root.filePath("other");
        // The list file is only named here. Tests write it before makePage, and one deletes it to
        // start without any.
        listFile = data.filePath("folders2.dat");
    }

    std::unique_ptr<FileBrowserPage> makePage(const QStringList& patterns = kCncPatterns)
    {
        auto page = std::make_unique<FileBrowserPage>(context, patterns, listFile);
        page->resize(700, 500);
        // The page is shown and sized so the views lay out their items; pointOf and the mouse
        // clicks need real positions.
        page->show();
        return page;
    }

    // The names the file list shows, once the names in expected have come in.
    static QStringList shown(FileBrowserPage& page, const QStringList& expected = {})
    {
        QFileSystemModel* model = page.fileModel();
        auto names = [&] {
            QStringList result;
            const QModelIndex root = page.fileList()->rootIndex();
            for (int row = 0; row < model->rowCount(root); ++row)
                result << model->fileName(model->index(row, 0, root));
            result.sort();
            return result;
        };
        // With no expected names, the check passes at once and the names loaded so far are
        // returned.
        const bool arrived = QTest::qWaitFor([&] {
            const QStringList now = names();
            for (const QString& name : expected)
                if (!now.contains(name))
                    return false;
            return true;
        });
        // A timeout only adds a failure. The names are still returned, so the caller's comparison
        // shows what did arrive.
        if (!arrived)
            ADD_FAILURE() << "the file list did not show " << expected.join(", ").toStdString();
        return names();
    }

    static QModelIndex entry(FileBrowserPage& page, const QString& name)
    {
        shown(page, {name});
        const QModelIndex root = page.fileList()->rootIndex();
        QFileSystemModel* model = page.fileModel();
        for (int row = 0; row < model->rowCount(root); ++row)
            if (model->fileName(model->index(row, 0, root)) == name)
                return model->index(row, 0, root);
        // An invalid index means the name never arrived.
        return {};
    }

    // Where a name of the file list sits once the list has laid it out.
    static QPoint pointOf(FileBrowserPage& page, const QString& name)
    {
        QListView* view = page.fileList();
        QPoint point;
        // Waits until the item's centre maps back to that same name, since the layout can lag
        // behind the model.
        const bool placed = QTest::qWaitFor([&] {
            point = view->visualRect(entry(page, name)).center();
            return page.fileModel()->fileName(view->indexAt(point)) == name;
        });
        if (!placed)
            ADD_FAILURE() << "the file list did not place " << name.toStdString();
        return point;
    }

    // A real double click: the press and release before it make the item the
    // one pressed, as a view expects.
    static void doubleClick(QWidget* viewport, QPoint point)
    {
        QTest::mouseClick(viewport, Qt::LeftButton, {}, point);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, point);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, point);
    }

    QTemporaryDir data;
    QTemporaryDir files;
    TextTable texts;
    SettingsStore store;
    AppContext context;
    QString work, other, listFile;
};

} // namespace

TEST_F(Browser, TheFileListShowsFoldersAndMatchingFilesOnly)
{
    testsupport::writeFile(listFile, (work + "\r\n").toUtf8());
    auto page = makePage();
    EXPECT_EQ(page->currentFolder(), work);
    // Patterns match regardless of case, as names do on the system the lists come from.
    EXPECT_EQ(shown(*page, {"sub", "part.nc", "PART2.CNC"}), QStringList({"PART2.CNC", "part.nc", "sub"}));

    auto dxf = makePage({"*.dxf"});
    // A second page with only *.dxf shows the drawing and still the folder, but no programs.
    EXPECT_EQ(shown(*dxf, {"sub", "drawing.dxf"}), QStringList({"drawing.dxf", "sub"}));
}

TEST_F(Browser, ChoosingAFileSendsItAndPutsItsFolderOnTopOfTheList)
{
    testsupport::writeFile(listFile, (other + "/\r\n" + work + "/\r\n").toUtf8());
    auto page = makePage();
    // The first preferred folder is selected at the start.
    EXPECT_EQ(page->currentFolder(), other);
    page->selectFolder(work);
    QSignalSpy files(page.get(), &FileBrowserPage::fileChosen);
    QSignalSpy folders(page.get(), &FileBrowserPage::folderChosen);

    const QModelIndex part = entry(*page, "part.nc");
    ASSERT_TRUE(part.isValid());
    page->fileList()->setFocus();
    page->fileList()->setCurrentIndex(part);
    QTest::keyClick(page->fileList(), Qt::Key_Return);

    ASSERT_EQ(files.count(), 1);
    // The chosen path carries no trailing slash. The rewritten list file puts this folder first,
    // with a slash and CRLF.
    EXPECT_EQ(files.at(0).at(0).toString(), work + "/part.nc");
    ASSERT_EQ(folders.count(), 1);
    EXPECT_EQ(folders.at(0).at(0).toString(), work);
    EXPECT_EQ(testsupport::readFile(listFile), (work + "/\r\n" + other + "/\r\n").toUtf8());
    ASSERT_EQ(page->preferredList()->count(), 2);
    EXPECT_EQ(page->preferredList()->item(0)->text(), work + "/");

    // A double click does the same.
    doubleClick(page->fileList()->viewport(), pointOf(*page, "PART2.CNC"));
    ASSERT_EQ(files.count(), 2);
    EXPECT_EQ(files.at(1).at(0).toString(), work + "/PART2.CNC");
    // The folder is already on top, so the list keeps two entries.
    EXPECT_EQ(page->preferredList()->count(), 2);
}

TEST_F(Browser, AFolderInTheFileListOpensAndTheTreeFollows)
{
    testsupport::writeFile(listFile, (work + "\n").toUtf8());
    auto page = makePage();
    QSignalSpy files(page.get(), &FileBrowserPage::fileChosen);
    page->openEntry(entry(*page, "sub"));
    EXPECT_EQ(page->currentFolder(), work + "/sub");
    EXPECT_EQ(shown(*page, {"deep.tap"}), QStringList({"deep.tap"}));
    EXPECT_EQ(files.count(), 0);
    // Opening a folder is no choice: the list is left as it was.
    EXPECT_EQ(testsupport::readFile(listFile), (work + "\n").toUtf8());
}

TEST_F(Browser, APreferredFolderSelectsItsFolderInTheTree)
{
    const QString gone = files.filePath("gone");
    // The gone folder is never created, yet it is loaded as an entry, so the list has three rows.
    testsupport::writeFile(listFile, (work + "/\r\n" + gone + "/\r\n" + other + "/\r\n").toUtf8());
    auto page = makePage();
    QListWidget* list = page->preferredList();
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(page->currentFolder(), work);

    list->setFocus();
    list->setCurrentRow(2);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(page->currentFolder(), other);
    EXPECT_EQ(shown(*page, {"x.nc"}), QStringList({"x.nc"}));

    // A folder that no longer exists stays in the list and selects nothing.
    const QRect cell = list->visualItemRect(list->item(1));
    doubleClick(list->viewport(), cell.center());
    EXPECT_EQ(page->currentFolder(), other);
    EXPECT_EQ(list->count(), 3);

    const QRect first = list->visualItemRect(list->item(0));
    doubleClick(list->viewport(), first.center());
    EXPECT_EQ(page->currentFolder(), work);
}

TEST_F(Browser, AMissingFirstFolderOrAnEmptyListStartsAtHome)
{
    for (const QByteArray& list : {QByteArray(), (files.filePath("gone") + "\n").toUtf8()}) {
        testsupport::writeFile(listFile, list);
        auto page = makePage();
        // An empty list file and one naming only a missing folder both start in the cleaned home
        // folder.
        EXPECT_EQ(page->currentFolder(), QDir::cleanPath(QDir::homePath()));
    }
    QFile::remove(listFile);
    auto page = makePage();
    EXPECT_EQ(page->currentFolder(), QDir::cleanPath(QDir::homePath()));
    EXPECT_EQ(page->preferredList()->count(), 0);
}

TEST_F(Browser, DeleteAndClearRewriteTheListFile)
{
    testsupport::writeFile(listFile, "/a/\r\n/b/\r\n/c/\r\n");
    auto page = makePage();
    QListWidget* list = page->preferredList();
    // Without a selected entry neither item does anything.
    EXPECT_FALSE(page->deleteEntryAction()->isEnabled());
    EXPECT_FALSE(page->clearListAction()->isEnabled());
    page->deleteEntryAction()->trigger();
    page->clearListAction()->trigger();
    EXPECT_EQ(list->count(), 3);

    // The right click that opens the menu selects the entry under it.
    const QPoint second = list->visualItemRect(list->item(1)).center();
    QTest::mousePress(list->viewport(), Qt::RightButton, {}, second);
    QTest::mouseRelease(list->viewport(), Qt::RightButton, {}, second);
    ASSERT_TRUE(page->deleteEntryAction()->isEnabled());
    page->deleteEntryAction()->trigger();
    // Only /b/ is dropped, and the file is rewritten with CRLF after each remaining entry.
    EXPECT_EQ(testsupport::readFile(listFile), QByteArray("/a/\r\n/c/\r\n"));
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), "/c/");

    list->setCurrentRow(0);
    ASSERT_TRUE(page->clearListAction()->isEnabled());
    page->clearListAction()->trigger();
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(testsupport::readFile(listFile), QByteArray());
    // An empty list leaves nothing to clear, so the action is disabled again.
    EXPECT_FALSE(page->clearListAction()->isEnabled());
}

TEST_F(Browser, EveryTextOfThePageHasATranslation)
{
    ShippedTexts watch(texts);
    ASSERT_TRUE(watch.loaded());
    auto page = makePage();
    TranslateAll(texts, page.get());
    // The page's texts are recorded by their German originals. TranslateAll must find an English
    // text for each one, which the clear action then shows.
    EXPECT_EQ(watch.seen(), std::set<QString>({"Lieblingsordner:", "Eintrag löschen", "Liste leeren"}));
    EXPECT_TRUE(watch.withoutEnglish().isEmpty()) << watch.withoutEnglish().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(page->clearListAction()->text(), "Clear list");
}
