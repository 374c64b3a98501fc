/*
 * Tests the CNC editor window through its menu slots, keys and hooks. Each test gets a temporary
 * data folder, a settings file, an AppContext whose prompts are recorded, and a shown window whose
 * open and save dialogs return the test's answers. Between them the tests cover the caption and
 * changed marker, the unsaved-changes question, saving, the Edit menu, programs handed in from
 * elsewhere and the backplot they start, the caret marker, the dialect in the status bar, help,
 * the fit of fresh programs, the recent list, and choices and options that outlast the window.
 * Subprograms, the variables window and translations are covered too, and a last test checks the
 * shipped desktop entry and MIME file.
 */
#include "RecordingPrompts.h"
#include "ShippedTexts.h"
#include "TestSupport.h"

#include "cncoptions/CncWindowOptions.h"
#include "common/Folders.h"
#include "frame/SettingsStore.h"
#include "texttable/MessageLists.h"
#include "texttable/TextTable.h"
#include "texttable/TextTableLoad.h"
#include "backplot/ViewMatrix.h"
#include "ui/app/CncHandOff.h"
#include "ui/cnc/BackplotPage.h"
#include "ui/cnc/BackplotRun.h"
#include "ui/cnc/BackplotWidget.h"
#include "ui/cnc/CncEditorWindow.h"
#include "ui/cnc/DxfOptionsPage.h"
#include "ui/cnc/EditorHost.h"
#include "ui/cnc/FileBrowserPage.h"
#include "ui/cnc/MachineMenu.h"
#include "ui/cnc/SubprogramFolderDialog.h"
#include "ui/editor/EditorDialogs.h"
#include "ui/macro/VariablesWindow.h"
#include "ui/widgets/AppContext.h"
#include "ui/widgets/TranslateAll.h"

#include <QMenu>
#include <QMenuBar>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QScopeGuard>
#include <QListWidget>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

namespace {

// The CNC window with its file dialogs answered by the test.
class TestCNCForm : public CncEditorWindow {
public:
    // The hooks return the test's answers. saveAsked counts how often a name was asked for; an
    // empty answer acts as a cancelled dialog.
    explicit TestCNCForm(AppContext& context) : CncEditorWindow(context)
    {
        chooseOpenFile = [this] { return openAnswer; };
        chooseSaveFile = [this] {
            ++saveAsked;
            return saveAnswer;
        };
    }
    QString openAnswer;
    QString saveAnswer;
    int saveAsked = 0;
};

class CNCFormTest : public ::testing::Test {
protected:
    // Shipped data such as help pages comes from the share folder; files the window writes go to
    // the temporary folder. prompts is set before the window is built, so every question it asks
    // is recorded.
    void SetUp() override
    {
        folders = AppFolders{testsupport::shareDir(), data.path()};
        settings = std::make_unique<SettingsStore>(data.filePath(QStringLiteral("settings.ini")));
        context = std::make_unique<AppContext>(AppContext{folders, texts, *settings});
        context->prompts = &prompts;
        form = std::make_unique<TestCNCForm>(*context);
        form->show();
    }

    // Writes a file in the data folder and returns its full path.
    QString file(const QString& name, const QByteArray& content)
    {
        const QString path = data.filePath(name);
        testsupport::writeFile(path, content);
        return path;
    }

    QTemporaryDir data;
    AppFolders folders;
    TextTable texts;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<AppContext> context;
    RecordingPrompts prompts;
    // Declared last, so it is destroyed first, while the context, settings and prompts it uses
    // still exist.
    std::unique_ptr<TestCNCForm> form;
};

// Recorded prompts have the form "caption|text".
const QString kQuestion = QStringLiteral("Speichern|Die Datei wurde noch nicht gespeichert. Wollen Sie jetzt speichern?");

TEST_F(CNCFormTest, CaptionAndChangedMarker)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Veltrop Pathwright 1.0 - [unbenannt.cnc]"));
    // Typed letters are stored upper-cased, and the caption gains a trailing asterisk once the
    // program changes.
    QTest::keyClicks(form->editor(), "g0");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Veltrop Pathwright 1.0 - [unbenannt.cnc*]"));
    EXPECT_EQ(form->editor()->document().mem().getdata(0, 2), QByteArray("G0")); // upper-case input

    const QString path = file(QStringLiteral("part.nc"), "G01 X1\r\n");
    ASSERT_TRUE(form->OpenFileWithName(path)); // no question: the caller asks
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Veltrop Pathwright 1.0 - [part.nc]"));
    EXPECT_FALSE(form->isChanged());
    // Delete at offset 0 removes the "G". Saving writes to the known name, keeps the CRLF, and
    // asks for no name.
    QTest::keyClick(form->editor(), Qt::Key_Delete);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Veltrop Pathwright 1.0 - [part.nc*]"));
    form->Speichern1Click();
    EXPECT_EQ(testsupport::readFile(path), QByteArray("01 X1\r\n"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Veltrop Pathwright 1.0 - [part.nc]"));
    EXPECT_EQ(form->saveAsked, 0);
    // A file that cannot be read leaves the current file name in place.
    EXPECT_FALSE(form->OpenFileWithName(data.filePath(QStringLiteral("gone.nc"))));
    EXPECT_EQ(form->fileName(), path);
}

TEST_F(CNCFormTest, UnsavedChangesQuestion)
{
    QTest::keyClicks(form->editor(), "M30");
    // Cancel: nothing happens.
    prompts.answer = QMessageBox::Cancel;
    // With Cancel the question is shown once, the program stays, and close is refused.
    form->Neu1Click();
    EXPECT_EQ(prompts.shown, QStringList{kQuestion});
    EXPECT_EQ(form->editor()->document().size(), 3);
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());

    // Yes without a name asks for one; a cancelled save dialog stops.
    prompts.answer = QMessageBox::Yes;
    // No name yet, so Yes asks for one; the empty answer stops the new program.
    form->Neu1Click();
    EXPECT_EQ(form->saveAsked, 1);
    EXPECT_EQ(form->editor()->document().size(), 3);

    // Yes with a name that cannot be written: the error, and no new program.
    prompts.shown.clear();
    form->saveAnswer = data.filePath(QStringLiteral("missing/x.nc"));
    form->Neu1Click();
    // The question, then the write error with an empty caption; the program stays marked as
    // changed.
    ASSERT_EQ(prompts.shown.size(), 2);
    EXPECT_TRUE(prompts.shown[1].startsWith(QStringLiteral("|Die Datei konnte nicht erzeugt werden!")));
    EXPECT_EQ(form->editor()->document().size(), 3);
    EXPECT_TRUE(form->isChanged());

    // Yes with a good name saves, then opens.
    form->saveAnswer = data.filePath(QStringLiteral("saved.nc"));
    form->openAnswer = file(QStringLiteral("other.nc"), "T1 M6\r\n");
    form->ffnen1Click();
    // The typed "M30" is saved without a line break, then other.nc (7 bytes) is opened.
    EXPECT_EQ(testsupport::readFile(form->saveAnswer), QByteArray("M30"));
    EXPECT_EQ(form->fileName(), form->openAnswer);
    EXPECT_EQ(form->editor()->document().size(), 7);

    // No: discard and start anew.
    QTest::keyClicks(form->editor(), "X");
    // With No, the changes are dropped: an empty, nameless program, and close no longer has to
    // ask.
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

    // The Edit menu is found by its German title.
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
    // The menu sets its items' states when it is about to show. After typing, group undo is on;
    // with nothing undone and nothing selected, redo, copy and delete are off.
    emit edit->aboutToShow();
    EXPECT_TRUE(enabled(QStringLiteral("Rückgängig (Gruppe)")));
    EXPECT_FALSE(enabled(QStringLiteral("Wiederholen (einzeln)")));
    EXPECT_FALSE(enabled(QStringLiteral("Kopieren")));
    EXPECT_FALSE(enabled(QStringLiteral("Löschen")));
    emit edit->aboutToHide();

    // Ctrl+Alt+Z through the menu undoes one record of a group.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->editor()->BeginUpdate();
    form->editor()->insertText("A");
    form->editor()->insertText("B");
    form->editor()->EndUpdate();
    // A and B were added in one group; Ctrl+Alt+Z undoes only the last record, leaving "G1A".
    QTest::keyClick(form->editor(), Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(form->editor()->document().mem().getdata(0, 10), QByteArray("G1A"));
}

// Pixels of the backplot that are neither background nor axes: what the
// program drew.
int drawnPixels(BackplotWidget& view)
{
    const QImage& picture = view.picture();
    int n = 0;
    // Leaves out a 140-pixel band at the left and bottom, and counts only pixels whose RGB is
    // exactly white, with the top byte masked off.
    for (int y = 0; y < picture.height() - 140; ++y)
        for (int x = 140; x < picture.width(); ++x)
            n += (picture.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
    return n;
}

TEST_F(CNCFormTest, HandedProgramIsShownWithItsBacklotAndDialect)
{
    // The window starts with a file, a lathe dialect and hidden, so the hand-off has to replace
    // all three.
    const QString before = file(QStringLiteral("before.nc"), "G1 X1\r\n");
    ASSERT_TRUE(form->OpenFileWithName(before));
    form->machine()->setDialect(Dialect::LatheA);
    form->hide();

    const QStringList program{QStringLiteral("G90"), QStringLiteral("G0 X0 Y0"), QStringLiteral("G1 X40 Y0 F100"),
                              QStringLiteral("G1 X40 Y30"), QStringLiteral("M30")};
    // The third field sets absolute arc centres; the Essi hand-off below leaves it out and gets
    // false.
    ASSERT_TRUE(handProgramToCncEditor(*context, *form, {program, HandedDialect::Mill, true}));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->machine()->dialect(), Dialect::Mill);
    EXPECT_TRUE(form->machine()->absoluteArcCenters());
    EXPECT_EQ(form->editor()->document().mem().getdata(0, 3), QByteArray("G90"));
    // The program arrives without a file: saving asks for a name.
    EXPECT_TRUE(form->fileName().isEmpty());
    EXPECT_EQ(form->pages()->currentWidget(), form->backplot());

    BackplotRun* run = form->backplot()->run();
    // The run starts by itself; wait for it to produce lines and finish before checking the fit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return run->interpreter().lines().size() > 3 && !run->running(); }));
    // The fresh program is fitted into the view and drawn.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->backplot()->view()->view().zoom != 40.0; }));
    EXPECT_GT(drawnPixels(*form->backplot()->view()), 100);

    form->hide();
    ASSERT_TRUE(handProgramToCncEditor(*context, *form, {{QStringLiteral("X10 Y10")}, HandedDialect::Essi}));
    EXPECT_EQ(form->machine()->dialect(), Dialect::Essi);
    EXPECT_FALSE(form->machine()->absoluteArcCenters());
}

// However the window was left, a hand-off shows the program, and a program
// nobody edited is not offered for saving.
TEST_F(CNCFormTest, HandedProgramShowsTheProgramPageAndCountsAsUnchanged)
{
    const QStringList program{QStringLiteral("G0 X0 Y0"), QStringLiteral("G1 X10 Y5 F100")};
    // Each round starts on the DXF options page and ends with a close that must ask nothing. The
    // window is closed between rounds, and the next hand-off shows it again.
    for (const HandedDialect dialect : {HandedDialect::Mill, HandedDialect::Essi, HandedDialect::Mill}) {
        form->pages()->setCurrentWidget(form->dxfOptionsPage());
        ASSERT_TRUE(handProgramToCncEditor(*context, *form, {program, dialect}));
        EXPECT_EQ(form->pages()->currentWidget(), form->backplot());
        EXPECT_FALSE(form->isChanged());
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Veltrop Pathwright 1.0 - [unbenannt.cnc]"));
        ASSERT_TRUE(form->close());
        EXPECT_TRUE(prompts.shown.isEmpty()) << prompts.shown.join(QLatin1Char('\n')).toStdString();
    }
    // Opening a file shows it too.
    form->show();
    form->pages()->setCurrentWidget(form->dxfOptionsPage());
    ASSERT_TRUE(form->OpenFileWithName(file(QStringLiteral("opened.nc"), "G1 X1\r\n")));
    EXPECT_EQ(form->pages()->currentWidget(), form->backplot());
}

// A tool window the editor opens takes clicks and closes while the editor is
// shown modally, stands beside the editor's text, and shows its heading whole.
TEST_F(CNCFormTest, VariablesWindowWorksWhileTheEditorIsModal)
{
    // The variables window is passed in the fourth slot of the dialogs.
    VariablesWindow variables(*context);
    form->setDialogs(CncDialogs{nullptr, nullptr, nullptr, &variables, nullptr, nullptr});
    ASSERT_TRUE(handProgramToCncEditor(*context, *form, {{QStringLiteral("#1=5"), QStringLiteral("#2=7")}}));
    // A hand-off shows the editor application-modal, so the click below has to reach a window
    // outside it.
    ASSERT_EQ(form->windowModality(), Qt::ApplicationModal);
    form->backplot()->run()->runNow();
    form->menuItem(QStringLiteral("Variablen anzeigen..."))->trigger();
    ASSERT_TRUE(variables.isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&variables));

    QListWidget* list = variables.list();
    ASSERT_GE(list->count(), 2);
    // The centre of the second row, in the window's own coordinates.
    const QPoint onSecond = list->viewport()->mapTo(&variables, list->visualItemRect(list->item(1)).center());
    QTest::mouseClick(variables.windowHandle(), Qt::LeftButton, {}, onSecond);
    EXPECT_EQ(list->currentRow(), 1) << "the click reached the window";

    // The window is placed next to the editor, not at the screen origin, and overlaps it.
    EXPECT_NE(variables.frameGeometry().topLeft(), QPoint(0, 0));
    EXPECT_TRUE(variables.geometry().intersects(form->geometry()));
    // Row 0 is the heading, and it must fit into the list's visible width.
    EXPECT_LE(list->fontMetrics().horizontalAdvance(list->item(0)->text()), list->viewport()->width())
        << "the heading is not cut";

    variables.close();
    EXPECT_FALSE(variables.isVisible());
    ASSERT_TRUE(form->close());
}

// The marker of the caret's block follows the caret however it moves.
TEST_F(CNCFormTest, BackplotMarkerFollowsEveryCaretMove)
{
    form->editor()->insertText("G1 X10\r\nG1 Y10\r\nG1 X0\r\nG1 Y0\r\n");
    form->backplot()->run()->runNow();
    TextEditor* editor = form->editor();
    BackplotWidget* view = form->backplot()->view();
    // view->caret() must match the editor's caret position after each kind of move.
    auto follows = [&] { return view->caret() == editor->document().curx(); };
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_TRUE(follows());
    QTest::keyClick(editor, Qt::Key_Down);
    // "G1 X10\r\n" is 8 bytes, so one line down is offset 8.
    EXPECT_EQ(view->caret(), 8) << "keyboard";
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    EXPECT_TRUE(follows());
    EditorSearchSettings search;
    search.text = QStringLiteral("X0");
    search.fromStart = true;
    // The search runs in the background, so the check waits until the editor is idle.
    editor->runSearch(search);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->isBusy(); }));
    // "X0" starts at offset 19 in the third line, and the caret ends after it at 21.
    EXPECT_EQ(editor->document().curx(), 21);
    EXPECT_TRUE(follows()) << "search";
    ASSERT_TRUE(editor->gotoPosition(QStringLiteral("9"), false));
    EXPECT_EQ(view->caret(), 9) << "go to";
}

// A run in one dialect that draws nothing of a program in another says so;
// the status bar always names the dialect.
TEST_F(CNCFormTest, StatusBarNamesTheDialectAndHintsWhenNothingIsDrawn)
{
    QLabel* label = form->dialectLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), QStringLiteral("Dialekt: Fräsmachine/Mill"));
    const QString hint = QStringLiteral("Nichts gezeichnet");
    struct Case {
        Dialect dialect;
        QByteArray program;
        const char* label;
        bool hinted;
    };
    // Only the first case gets the hint: a G-code program run as ESSI draws nothing. ESSI code run
    // as Mill, and G words only in a comment or in blocks that do not draw, get no hint.
    const Case cases[] = {
        {Dialect::Essi, "G00 X0 Y0\r\nG1 X10 Y5\r\n", "Dialekt: ESSI Code", true},
        {Dialect::Mill, "G00 X0 Y0\r\nG1 X10 Y5\r\n", "Dialekt: Fräsmachine/Mill", false},
        {Dialect::Essi, "5\r\n+100+0\r\n6\r\n7\r\n+0+100\r\n8\r\n", "Dialekt: ESSI Code", false},
        {Dialect::Mill, "5\r\n+100+0\r\n6\r\n", "Dialekt: Fräsmachine/Mill", false}, // no G-code in it
        {Dialect::Essi, "(G1 X10 only in a comment)\r\nG17\r\nG4 P1\r\n", "Dialekt: ESSI Code", false},
    };
    for (const Case& c : cases) {
        // Each case starts from a new program with the dialect set before the text goes in.
        form->NewAll();
        form->machine()->setDialect(c.dialect);
        form->rerun();
        form->editor()->insertText(c.program);
        form->backplot()->run()->runNow();
        EXPECT_TRUE(label->text().startsWith(QString::fromUtf8(c.label))) << label->text().toStdString();
        EXPECT_EQ(label->text().contains(hint), c.hinted) << c.program.constData();
    }
}

// With no browser the opener fails after it started: the user is told which
// file could not be shown. With no opener at all too.
TEST_F(CNCFormTest, HelpWithoutABrowserSaysSo)
{
    QTemporaryDir bin;
    const QByteArray path = qgetenv("PATH");
    // PATH is set to an empty folder so that only the test's opener can be found; the guard puts
    // the real PATH back.
    const auto restore = qScopeGuard([&] { qputenv("PATH", path); });
    qputenv("PATH", bin.path().toLocal8Bit());
    struct Case {
        const char* opener; // the script's body; nullptr: none installed
        bool reported;
    };
    // A script that exits 3, no opener at all, and a script that exits 0; only the last is taken
    // as shown.
    const Case cases[] = {{"#!/bin/sh\nexit 3\n", true}, {nullptr, true}, {"#!/bin/sh\nexit 0\n", false}};
    for (const Case& c : cases) {
        // Each case removes the previous case's opener first.
        QFile::remove(bin.filePath(QStringLiteral("xdg-open")));
        if (c.opener) {
            testsupport::writeFile(bin.filePath(QStringLiteral("xdg-open")), c.opener);
            QFile::setPermissions(bin.filePath(QStringLiteral("xdg-open")), QFile::ReadOwner | QFile::ExeOwner);
        }
        prompts.shown.clear();
        form->Hilfe1Click();
        if (c.reported) {
            // The failure can arrive after the call returns, so the test waits up to ten seconds
            // for the message.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts.shown.isEmpty(); }, 10000)) << c.opener;
            EXPECT_TRUE(prompts.shown[0].contains(QStringLiteral("/pathwright.html"))) << prompts.shown[0].toStdString();
        } else {
            QTest::qWait(500);
            EXPECT_TRUE(prompts.shown.isEmpty()) << prompts.shown.join(QLatin1Char('\n')).toStdString();
        }
    }
}

// A program just handed over or opened is fitted as a press of "Zoom to
// fit" leaves it, however far the view of the last program was from it; with
// the automatic refresh off, the first run started by hand fits it.
TEST_F(CNCFormTest, FreshProgramIsFittedIntoTheView)
{
    BackplotWidget* view = form->backplot()->view();
    BackplotRun* run = form->backplot()->run();
    // Waits until no refresh is pending and no run is going, then gives the next paint time to do
    // the fit.
    auto settled = [&] {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !form->backplot()->refreshPending() && !run->running(); }));
        QTest::qWait(300); // the fit comes with the next painting
    };
    // The drawing must lie inside the widget, and pressing Zoom to fit must change the zoom by
    // less than 2 %.
    auto expectFitted = [&](const char* what) {
        const PixelExtents e = view->extents();
        ASSERT_TRUE(e.valid) << what;
        EXPECT_GE(e.minx, 0) << what;
        EXPECT_GE(e.miny, 0) << what;
        EXPECT_LE(e.maxx, view->width()) << what;
        EXPECT_LE(e.maxy, view->height()) << what;
        const double zoom = view->view().zoom;
        ASSERT_TRUE(view->zoomToFit());
        EXPECT_NEAR(view->view().zoom / zoom, 1.0, 0.02) << what << ": pressing the button changes little";
    };
    const QStringList small{QStringLiteral("G0 X0 Y0"), QStringLiteral("G1 X2 F100"), QStringLiteral("Y1")};
    const QStringList large{QStringLiteral("G0 X0 Y0"), QStringLiteral("G1 X8000 F100"), QStringLiteral("Y3000")};
    // Small, large, small: each hand-off is fitted whatever the view of the program before it was.
    for (const QStringList& program : {small, large, small}) {
        ASSERT_TRUE(handProgramToCncEditor(*context, *form, {program}));
        settled();
        expectFitted(program[1].toLatin1().constData());
    }

    // Triggering the item turns the automatic refresh off, so opening a file alone does not run
    // it.
    form->menuItem(QStringLiteral("Ansicht automatisch aktuallisieren"))->trigger(); // off
    ASSERT_TRUE(form->OpenFileWithName(file(QStringLiteral("big.nc"), "G0 X0 Y0\r\nG1 X9000 F100\r\nY9000\r\n")));
    run->refresh();
    settled();
    expectFitted("started by hand");
}

TEST_F(CNCFormTest, RecentListMovesAndDropsEntries)
{
    QStringList names;
    for (int i = 1; i <= 6; ++i)
        names << file(QStringLiteral("p%1.nc").arg(i), "G1 X1\r\n");
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(form->OpenFileWithName(names[i]));
    // Newest first.
    EXPECT_EQ(form->recentFiles(), (QStringList{names[4], names[3], names[2], names[1], names[0]}));
    // Opened again: moved to the top, not doubled.
    form->OpenFileWithName(names[2]);
    EXPECT_EQ(form->recentFiles(), (QStringList{names[2], names[4], names[3], names[1], names[0]}));
    // A sixth file drops the oldest.
    form->OpenFileWithName(names[5]);
    EXPECT_EQ(form->recentFiles(), (QStringList{names[5], names[2], names[4], names[3], names[1]}));
    // The list is also written to fav.dat in the data folder, one name per CRLF-ended line.
    EXPECT_EQ(QString::fromUtf8(testsupport::readFile(data.filePath(QStringLiteral("fav.dat")))).split(QStringLiteral("\r\n")).mid(0, 5),
              form->recentFiles());

    // "Zuletzt3" with unsaved changes opens at once, without the question.
    QTest::keyClicks(form->editor(), "M3");
    prompts.shown.clear();
    QAction* third = form->findChild<QAction*>(QStringLiteral("Zuletzt3"));
    ASSERT_NE(third, nullptr);
    // The list is {5, 2, 4, 3, 1} here, so the third item is names[4].
    EXPECT_EQ(third->text(), names[4]);
    third->trigger();
    EXPECT_TRUE(prompts.shown.isEmpty());
    EXPECT_EQ(form->fileName(), names[4]);

    // A new window reads the list at its first show.
    TestCNCForm again(*context);
    again.show();
    // After names[4] was opened it moved to the top: {4, 5, 2, 3, 1}.
    EXPECT_EQ(again.recentFiles(), (QStringList{names[4], names[5], names[2], names[3], names[1]}));
}

TEST_F(CNCFormTest, MenuChoicesRerunAndAreKept)
{
    form->editor()->insertText("G1 X10 Y5\r\n");
    BackplotRun* run = form->backplot()->run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return run->interpreter().lines().size() > 0 && !run->running(); }));
    QAction* lathe = form->machine()->item("Dreh1");
    QAction* diameter = form->machine()->item("DurchmesserstattRadiusModusfrLathe1");
    lathe->trigger();
    diameter->trigger();
    EXPECT_EQ(run->options().dialect, Dialect::LatheA);
    // Choosing diameter mode in the menu alone leaves the run's option false; a fixed view such as
    // "Oben" carries it into the view and reruns.
    EXPECT_TRUE(run->options().diameterMode == false); // the view's mode changes with a fixed view
    form->backplot()->action(QStringLiteral("Oben"))->trigger();
    EXPECT_TRUE(form->backplot()->diameterMode());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !run->running(); }));
    EXPECT_TRUE(run->options().diameterMode);
    form->backplot()->action(QStringLiteral("Drehmaschine Radius"))->trigger();
    EXPECT_FALSE(form->backplot()->diameterMode());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !run->running(); }));
    EXPECT_FALSE(run->options().diameterMode);

    QAction* autoRefresh = form->menuItem(QStringLiteral("Ansicht automatisch aktuallisieren"));
    ASSERT_NE(autoRefresh, nullptr);
    autoRefresh->trigger();
    EXPECT_FALSE(autoRefresh->isChecked());
    // With the automatic refresh off, an edit schedules no refresh.
    form->editor()->insertText("G1 X20\r\n");
    EXPECT_FALSE(form->backplot()->refreshPending());

    // No discards the edit, so close succeeds; the new window reads the dialect, diameter mode and
    // refresh choice back from the settings.
    prompts.answer = QMessageBox::No;
    ASSERT_TRUE(form->close());
    TestCNCForm again(*context);
    again.show();
    EXPECT_EQ(again.machine()->dialect(), Dialect::LatheA);
    EXPECT_TRUE(again.machine()->item("DurchmesserstattRadiusModusfrLathe1")->isChecked());
    EXPECT_FALSE(again.menuItem(QStringLiteral("Ansicht automatisch aktuallisieren"))->isChecked());
}

TEST_F(CNCFormTest, FilePageOpensIntoTheViewAndOptionsFileKeepsTheConversionValues)
{
    // Tab index 1 is the page where drawings are imported.
    EXPECT_TRUE(form->pages()->isTabVisible(1)); // "DXF Datei öffnen", where drawings are imported
    const QString path = file(QStringLiteral("from-page.nc"), "G1 X5\r\n");
    // Opening from the file page loads the program, shows the backplot and puts the file at the
    // top of the recent list.
    form->cncFilesPage()->activateFile(path);
    EXPECT_EQ(form->fileName(), path);
    EXPECT_EQ(form->pages()->currentWidget(), form->backplot());
    EXPECT_EQ(form->recentFiles().value(0), path);

    form->dxfOptionsPage()->feedSpin->setValue(2.25);
    form->dxfOptionsPage()->startXSpin->setValue(7);
    // Closing writes the conversion values to cncoptions.dat, a file of 64 bytes.
    ASSERT_TRUE(form->close());
    CncWindowOptions saved;
    ASSERT_TRUE(saved.read(data.filePath(QStringLiteral("cncoptions.dat"))));
    EXPECT_EQ(saved.vorschub, 2.25);
    EXPECT_EQ(testsupport::readFile(data.filePath(QStringLiteral("cncoptions.dat"))).size(), 64);

    // The next window starts from the file and the stored values, not from
    // the start texts.
    TestCNCForm again(*context);
    again.show();
    EXPECT_EQ(again.dxfOptionsPage()->feedSpin->value(), 2.25);
    EXPECT_EQ(again.dxfOptionsPage()->startXSpin->value(), 7);
}

TEST_F(CNCFormTest, LoadedSubprogramIsShownWhileItRunsAndAnimationListsAssignments)
{
    QTemporaryDir subs;
    testsupport::writeFile(subs.filePath(QStringLiteral("O1234.nc")), "G1 X5 Y5\nM99\n");
    SubprogramFolderDialog folders(*context);
    folders.setFolder(subs.path());
    VariablesWindow variables(*context);
    form->setDialogs(CncDialogs{nullptr, nullptr, &folders, &variables, nullptr, nullptr});
    // The subprogram display is turned on, and the refresh item is turned off; that trigger itself
    // starts a run, which is waited out below.
    form->menuItem(QStringLiteral("Zeige gelandene Unterprogramme im Editor"))->trigger();
    form->menuItem(QStringLiteral("Ansicht automatisch aktuallisieren"))->trigger(); // runs only when asked
    form->editor()->insertText("M98 P1234\nG1 X1\n");

    BackplotRun* run = form->backplot()->run();
    QStackedWidget* editors = form->backplot()->editors();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !run->running(); })); // the run the menu item started
    // One step runs the M98 call, which loads O1234.nc from the chosen folder and shows it in an
    // editor of its own.
    run->oneLine(); // the call: the subprogram's text comes up
    ASSERT_TRUE(QTest::qWaitFor([&] { return run->paused() && run->interpreter().blocksExecuted() == 1; }));
    ASSERT_EQ(form->backplot()->host()->subprogramEditors().size(), 1u);
    EXPECT_EQ(editors->currentWidget(), form->backplot()->host()->subprogramEditors().front());
    // Running on to the end closes the subprogram editors and brings the main editor back.
    run->refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !run->running(); }));
    EXPECT_TRUE(form->backplot()->host()->subprogramEditors().empty());
    EXPECT_EQ(editors->currentWidget(), form->editor());

    // While an animation runs, the open variables window gets every assignment.
    form->NewAll();
    form->editor()->insertText("#1=5\n#2=#1+2\n");
    variables.show();
    // A delay of 0 lets the animation run both blocks without waiting.
    form->backplot()->delay()->setValue(0);
    run->animate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !run->running() && run->interpreter().blocksExecuted() == 2; }));
    QStringList lines;
    for (int i = 0; i < variables.list()->count(); ++i)
        lines << variables.list()->item(i)->text();
    EXPECT_TRUE(lines.contains(QStringLiteral("1: 5"))) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("2: 7"))) << lines.join(QLatin1Char('|')).toStdString();

    // "Variablen anzeigen..." lists the values as they were before the last
    // block's assignments.
    variables.hide();
    variables.list()->clear();
    form->menuItem(QStringLiteral("Variablen anzeigen..."))->trigger();
    EXPECT_TRUE(variables.isVisible());
    QStringList listed;
    for (int i = 0; i < variables.list()->count(); ++i)
        listed << variables.list()->item(i)->text();
    // Row 0 is the heading; #2 is assigned in the last block, so only "1: 5" is listed.
    EXPECT_EQ(listed.mid(1), QStringList{QStringLiteral("1: 5")});
}

TEST_F(CNCFormTest, SubprogramFolderIsKeptOnOkAndForgottenOnCancel)
{
    SubprogramFolderDialog dialog(*context);
    dialog.setFolder(QStringLiteral("/cnc/subs"));
    // OK keeps the folder; Cancel then puts that folder back.
    dialog.accept();
    dialog.setFolder(QStringLiteral("/typed/but/cancelled"));
    dialog.reject();
    EXPECT_EQ(dialog.folder(), QStringLiteral("/cnc/subs"));

    SubprogramFolderDialog later(*context);
    later.restore();
    EXPECT_EQ(later.folder(), QStringLiteral("/cnc/subs"));
    // The next run looks there.
    form->setDialogs(CncDialogs{nullptr, nullptr, &later, nullptr, nullptr, nullptr});
    // A rerun reads the folder from the dialog that was passed in.
    form->rerun();
    EXPECT_EQ(form->backplot()->run()->options().subprogramFolder, QStringLiteral("/cnc/subs"));
}

TEST_F(CNCFormTest, HelpOpensTheShippedPageOfTheLanguage)
{
    QString opened;
    // The hook stands in for the desktop opener and records the path it is given.
    form->showHelpFile = [&](const QString& path) {
        opened = path;
        return true;
    };
    form->Hilfe1Click();
    EXPECT_TRUE(opened.endsWith(QStringLiteral("/pathwright.html"))) << opened.toStdString();
    EXPECT_TRUE(QFileInfo::exists(opened));
    // Language 0 opens the German help page.
    texts.setLanguage(0);
    form->Hilfe1Click();
    EXPECT_TRUE(opened.endsWith(QStringLiteral("/pathwright.de.html"))) << opened.toStdString();
    EXPECT_TRUE(prompts.shown.isEmpty());

    // When the opener fails, one message names the page that could not be shown.
    form->showHelpFile = [](const QString&) { return false; };
    form->Hilfe1Click();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_TRUE(prompts.shown[0].contains(QStringLiteral("pathwright.de.html")));
}

// Every text the editor and the window show has an English row in the
// shipped table, looked up the way the program does it.
TEST_F(CNCFormTest, EveryTextHasATranslation)
{
    ShippedTexts watch(texts);
    ASSERT_TRUE(watch.loaded());
    TestCNCForm window(*context);
    TranslateAll(texts, &window);
    window.show();
    TextEditor* e = window.editor();
    // Reading the editor's 19 messages and opening and rejecting each dialog brings every text
    // through the table once.
    for (int n = 1; n <= 19; ++n)
        e->text(n);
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
    window.showHelpFile = [](const QString&) { return false; };
    window.Hilfe1Click();
    SubprogramFolderDialog folders(*context);
    TranslateAll(texts, &folders);
    EXPECT_GT(watch.seen().size(), 50u);
    EXPECT_TRUE(watch.withoutEnglish().isEmpty()) << watch.withoutEnglish().join(QLatin1Char('\n')).toStdString();
}

} // namespace

namespace {

// The desktop entry hands a program to "lettrax --cnc" for the extensions
// its MIME type claims.
TEST(DesktopEntry, OpensCncProgramsInTheCncWindow)
{
    // Read from the source tree's dist folder.
    const QString entry = QString::fromUtf8(testsupport::readFile(testsupport::sourceDir() + "/dist/lettrax-cnc.desktop"));
    const QString mime = QString::fromUtf8(testsupport::readFile(testsupport::sourceDir() + "/dist/lettrax-cnc-mime.xml"));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=lettrax --cnc %f\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("MimeType=text/x-cnc-program;")));
    EXPECT_TRUE(mime.contains(QStringLiteral("type=\"text/x-cnc-program\"")));
    // Each of these extensions must appear as a glob of the CNC program MIME type.
    for (const char* ext : {"nc", "cnc", "tap", "ngc"})
        EXPECT_TRUE(mime.contains(QStringLiteral("<glob pattern=\"*.%1\"/>").arg(QLatin1String(ext)))) << ext;
}

} // namespace
