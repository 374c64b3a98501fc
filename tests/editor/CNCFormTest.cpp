/*
 * Tests the CNC program window through a subclass whose file dialogs return preset paths, set up
 * by a fixture with a temporary data folder, a settings file inside it and a prompts object that
 * records each shown text and gives a preset answer. The window tests follow the title and its
 * changed marker, each answer to the unsaved-changes question, save-as and the edit menu's enabled
 * states, and that every text looked up while the window runs has an English row in the shipped
 * table. A last test reads the desktop entry and MIME files from the source tree.
 */
#include "EditorTestSupport.h"

#include "TestSupport.h"

#include "common/Folders.h"
#include "frame/SettingsStore.h"
#include "texttable/MessageLists.h"
#include "texttable/TextTable.h"
#include "texttable/TextTableLoad.h"
#include "ui/cnc/CNCForm.h"
#include "ui/editor/EditorDialogs.h"
#include "ui/frame/AppContext.h"
#include "ui/frame/TranslateAll.h"

#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

namespace {

// The CNC window with its file dialogs answered by the test.
class TestCNCForm : public CNCForm {
public:
    using CNCForm::CNCForm;
    // An empty answer acts as a cancelled dialog: Neu1Click then stops without saving.
    QString openAnswer;
    QString saveAnswer;
    // Counts how often a save dialog was asked for, so tests can prove a named file is saved
    // without one.
    int saveAsked = 0;

protected:
    QString chooseOpenFile() override { return openAnswer; }
    QString chooseSaveFile() override
    {
        ++saveAsked;
        return saveAnswer;
    }
};

class CNCFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The share folder comes from the source tree while user data and settings live in the
        // temporary folder.
        folders = AppFolders{testsupport::shareDir(), data.path()};
        settings = std::make_unique<SettingsStore>(data.filePath(QStringLiteral("settings.ini")));
        // The prompts pointer is set before the form is built, as the form takes the context by
        // reference.
        context = std::make_unique<AppContext>(AppContext{folders, texts, *settings});
        context->prompts = &prompts;
        form = std::make_unique<TestCNCForm>(*context);
        form->show();
    }

    QString file(const QString& name, const QByteArray& content)
    {
        const QString path = data.filePath(name);
        testsupport::writeFile(path, content);
        return path;
    }

    // Members are destroyed in reverse order, so the form goes before the context, settings and
    // texts it refers to, and the folder goes last.
    QTemporaryDir data;
    AppFolders folders;
    TextTable texts;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<AppContext> context;
    EditorPrompts prompts;
    std::unique_ptr<TestCNCForm> form;
};

// Shown texts are two parts joined by a bar; the error checked below has an empty first part.
const QString kQuestion = QStringLiteral("Speichern|Die Datei wurde noch nicht gespeichert. Wollen Sie jetzt speichern?");

TEST_F(CNCFormTest, CaptionAndChangedMarker)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Veltrop Pathwright 1.0 - [unbenannt.cnc]"));
    QTest::keyClicks(form->editor(), "g0");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Veltrop Pathwright 1.0 - [unbenannt.cnc*]"));
    // Typed lower-case "g0" is stored as "G0".
    EXPECT_EQ(form->editor()->document().mem().getdata(0, 2), QByteArray("G0")); // upper-case input

    const QString path = file(QStringLiteral("part.nc"), "G01 X1\r\n");
    // Opening asks nothing itself; asking about unsaved changes is left to the menu handlers.
    ASSERT_TRUE(form->OpenFileWithName(path)); // no question: the caller asks
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Veltrop Pathwright 1.0 - [part.nc]"));
    EXPECT_FALSE(form->isChanged());
    QTest::keyClick(form->editor(), Qt::Key_Delete);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Veltrop Pathwright 1.0 - [part.nc*]"));
    form->Speichern1Click();
    // The cursor stands at the start after opening, so Delete removed the "G" of "G01 X1".
    EXPECT_EQ(testsupport::readFile(path), QByteArray("01 X1\r\n"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Veltrop Pathwright 1.0 - [part.nc]"));
    EXPECT_EQ(form->saveAsked, 0);
    EXPECT_FALSE(form->OpenFileWithName(data.filePath(QStringLiteral("gone.nc"))));
    // A failed open keeps the previous file name.
    EXPECT_EQ(form->fileName(), path);
}

TEST_F(CNCFormTest, UnsavedChangesQuestion)
{
    QTest::keyClicks(form->editor(), "M30");
    // Cancel: nothing happens.
    prompts.answer = QMessageBox::Cancel;
    form->Neu1Click();
    EXPECT_EQ(prompts.shown, QStringList{kQuestion});
    // "M30" is three bytes, so a size of 3 shows the program was not cleared.
    EXPECT_EQ(form->editor()->document().size(), 3);
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());

    // Yes without a name asks for one; a cancelled save dialog stops.
    prompts.answer = QMessageBox::Yes;
    form->Neu1Click();
    EXPECT_EQ(form->saveAsked, 1);
    EXPECT_EQ(form->editor()->document().size(), 3);

    // Yes with a name that cannot be written: the error, and no new program.
    prompts.shown.clear();
    form->saveAnswer = data.filePath(QStringLiteral("missing/x.nc"));
    form->Neu1Click();
    // The first text is the question, the second the write error for the folder that does not
    // exist.
    ASSERT_EQ(prompts.shown.size(), 2);
    EXPECT_TRUE(prompts.shown[1].startsWith(QStringLiteral("|Die Datei konnte nicht erzeugt werden!")));
    EXPECT_EQ(form->editor()->document().size(), 3);
    EXPECT_TRUE(form->isChanged());

    // Yes with a good name saves, then opens.
    form->saveAnswer = data.filePath(QStringLiteral("saved.nc"));
    form->openAnswer = file(QStringLiteral("other.nc"), "T1 M6\r\n");
    // The open handler asks the same question; Yes saves to saved.nc before reading other.nc.
    form->ffnen1Click();
    EXPECT_EQ(testsupport::readFile(form->saveAnswer), QByteArray("M30"));
    EXPECT_EQ(form->fileName(), form->openAnswer);
    // "T1 M6\r\n" is seven bytes, and it replaced the typed "M30".
    EXPECT_EQ(form->editor()->document().size(), 7);

    // No: discard and start anew.
    QTest::keyClicks(form->editor(), "X");
    prompts.answer = QMessageBox::No;
    form->Neu1Click();
    EXPECT_EQ(form->editor()->document().size(), 0);
    EXPECT_TRUE(form->fileName().isEmpty());
    EXPECT_TRUE(form->close());
}

TEST_F(CNCFormTest, SaveAsAndEditMenuStates)
{
    QTest::keyClicks(form->editor(), "G1");
    form->saveAnswer = data.filePath(QStringLiteral("as.nc"));
    form->Speichernunter1Click();
    EXPECT_EQ(form->fileName(), form->saveAnswer);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Veltrop Pathwright 1.0 - [as.nc]"));

    QMenu* edit = nullptr;
    for (QAction* a : form->menuBar()->actions()) {
        if (a->text() == QStringLiteral("Bearbeiten"))
            edit = a->menu();
    }
    ASSERT_NE(edit, nullptr);
    auto enabled = [&](const QString& text) {
        for (QAction* a : edit->actions()) {
            if (a->text() == text)
                return a->isEnabled();
        }
        ADD_FAILURE() << text.toStdString();
        return false;
    };
    // The edit menu sets its enabled states only when it is about to show, so the signal is
    // emitted by hand.
    emit edit->aboutToShow();
    EXPECT_TRUE(enabled(QStringLiteral("Rückgängig (Gruppe)")));
    EXPECT_FALSE(enabled(QStringLiteral("Wiederholen (einzeln)")));
    EXPECT_FALSE(enabled(QStringLiteral("Kopieren")));
    EXPECT_FALSE(enabled(QStringLiteral("Löschen")));
    emit edit->aboutToHide();

    // Ctrl+Alt+Z through the menu undoes one record of a group.
    form->activateWindow();
    // The shortcut reaches the editor only in the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // BeginUpdate and EndUpdate put the two inserts into one undo group.
    form->editor()->BeginUpdate();
    form->editor()->insertText("A");
    form->editor()->insertText("B");
    form->editor()->EndUpdate();
    QTest::keyClick(form->editor(), Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
    // Ctrl+Alt+Z undoes only the last record of the group, the "B", leaving "G1A".
    EXPECT_EQ(form->editor()->document().mem().getdata(0, 10), QByteArray("G1A"));
}

// Every text the editor and the window show has an English row in the
// shipped table, looked up the way the program does it.
TEST_F(CNCFormTest, EveryTextHasATranslation)
{
    TextTable shipped;
    QTemporaryDir empty;
    // An empty user folder makes only shipped rows load.
    LoadTable(shipped, AppFolders{testsupport::shareDir(), empty.path()});
    ASSERT_GT(shipped.records().size(), 10u);

    std::set<QString> seen;
    texts.setRecords(shipped.records());
    // The observer records every key looked up, so only texts this test makes the window ask for
    // are checked.
    texts.setLookupObserver([&](const QString& key) { seen.insert(key); });
    TestCNCForm window(*context);
    TranslateAll(texts, &window);
    window.show();
    TTextEditorLF* e = window.editor();
    // Editor texts 1 to 19 are asked for here, though no test action shows them.
    for (int n = 1; n <= 19; ++n)
        e->text(n);
    // Opening and dismissing each dialog makes it look up its own texts.
    e->Suchen();
    e->searchDialog()->reject();
    e->SuchenundErsetzen();
    e->replaceDialog()->reject();
    e->AnPositionspringen();
    e->gotoDialog()->reject();
    e->translate(QStringLiteral("Die Datei konnte nicht gelesen werden!"));
    window.Neu1Click();
    EditorMessage(texts, 3);
    EditorMessage(texts, 4);
    EditorMessage(texts, 6);
    texts.Translate(u"CNC Dateien");
    texts.Translate(u"Alle Dateien");
    QStringList missing;
    for (const QString& key : seen) {
        const int row = shipped.findRecord(key);
        // A key fails when it has no row or its column 1 is empty.
        if (row < 0 || shipped.records()[size_t(row)].columns[1].isEmpty())
            missing << key;
    }
    EXPECT_GT(seen.size(), 50u);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char('\n')).toStdString();
}

} // namespace

namespace {

// The desktop entry hands a program to "lettrax --cnc" for the extensions
// its MIME type claims.
TEST(DesktopEntry, OpensCncProgramsInTheCncWindow)
{
    // Both files are read from the source tree, not from an installed copy.
    const QString entry = QString::fromUtf8(testsupport::readFile(testsupport::sourceDir() + "/dist/lettrax-cnc.desktop"));
    const QString mime = QString::fromUtf8(testsupport::readFile(testsupport::sourceDir() + "/dist/lettrax-cnc-mime.xml"));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=lettrax --cnc %f\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("MimeType=text/x-cnc-program;")));
    EXPECT_TRUE(mime.contains(QStringLiteral("type=\"text/x-cnc-program\"")));
    // Each extension the window opens needs its own glob line in the MIME file.
    for (const char* ext : {"nc", "cnc", "tap", "ngc"})
        EXPECT_TRUE(mime.contains(QStringLiteral("<glob pattern=\"*.%1\"/>").arg(QLatin1String(ext)))) << ext;
}

} // namespace
