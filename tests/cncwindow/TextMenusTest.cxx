/*
 * Drives a CncEditorWindow through its format and DNC menus, using their German menu texts as a
 * user would. Each test gets a new temporary folder, a settings file, a context that records
 * prompts, and a shown window. load writes a program into the folder and opens it, and text reads
 * the whole document back as bytes. Dialogs opened by menu items are answered by a zero-delay
 * timer queued before the trigger, which fills in and accepts them. Format commands run in slices,
 * so tests wait until isBusy is false, and serial transfers are checked against a pseudo-terminal
 * pair.
 */
#include "PtyPair.h"
#include "RecordingPrompts.h"
#include "ShippedTexts.h"
#include "TestSupport.h"

#include "common/LineSource.h"
#include "dnc/DncTransfer.h"
#include "frame/SettingsStore.h"
#include "texttable/TextTable.h"
#include "ui/cnc/CncEditorWindow.h"
#include "ui/cnc/DncMenu.h"
#include "ui/cnc/FormatDialogs.h"
#include "ui/cnc/FormatMenu.h"
#include "ui/cnc/PortSettingsDialog.h"
#include "ui/editor/TextEditor.h"
#include "ui/widgets/AppContext.h"
#include "ui/widgets/TranslateAll.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QMenuBar>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class TextMenusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Folders are built from the test share folder and the per-test temporary folder, so
        // settings and programs never touch a real user folder.
        folders = AppFolders{testsupport::shareDir(), data.path()};
        settings = std::make_unique<SettingsStore>(data.filePath(QStringLiteral("settings.ini")));
        context = std::make_unique<AppContext>(AppContext{folders, texts, *settings});
        // Prompts are routed here so each test can check the messages the window gave in
        // prompts.shown.
        context->prompts = &prompts;
        form = std::make_unique<CncEditorWindow>(*context);
        form->show();
    }

    // Reads from offset 0 over the full document size, so line ends come back as stored, for
    // example CRLF.
    QByteArray text() { return form->editor()->document().mem().getdata(0, form->editor()->document().size()); }

    void load(const QByteArray& program)
    {
        const QString path = data.filePath(QStringLiteral("program.nc"));
        testsupport::writeFile(path, program);
        // A fatal assertion in a helper only leaves load; callers that must stop on a failed open
        // need to check HasFatalFailure themselves.
        ASSERT_TRUE(form->OpenFileWithName(path));
    }

    // Runs the event loop until the format command is over.
    void waitForFormat()
    {
        // Up to 20000 waits of one millisecond each; the assertion then reports a command that
        // never finished.
        for (int i = 0; i < 20000 && form->formatMenu()->isBusy(); ++i)
            QTest::qWait(1);
        ASSERT_FALSE(form->formatMenu()->isBusy());
    }

    // Members are destroyed in reverse order, so the window goes first, before the context,
    // settings and folder declared above it.
    QTemporaryDir data;
    AppFolders folders;
    TextTable texts;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<AppContext> context;
    RecordingPrompts prompts;
    std::unique_ptr<CncEditorWindow> form;
};

TEST_F(TextMenusTest, MenusHoldTheCommandsInOrder)
{
    const QStringList format{QStringLiteral("Blöcke neu numerieren"), QStringLiteral("Blocknumierung entfernen"),
                             QStringLiteral("Leerzeichen hinzufügen"), QStringLiteral("Leerzeichen entfernen"),
                             QStringLiteral("Leerzeichen am Zeilenanfang entfernen"),
                             QStringLiteral("Leerzeichen am Zeilenende entfernen"),
                             QStringLiteral("Leere Zeilen entfernen"), QStringLiteral("Kommentare entfernen"),
                             QStringLiteral("Alles in Grossbuchstaben umwandeln")};
    for (const QString& item : format)
        EXPECT_TRUE(form->menuItem(item)) << item.toStdString();
    QAction* jump = form->menuItem(QStringLiteral("Zur Zeilennummer springen..."));
    ASSERT_TRUE(jump);
    EXPECT_EQ(jump->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_J));
    for (const char* item : {"Senden", "Empfangen", "Port Einstellungen..."})
        EXPECT_TRUE(form->menuItem(QString::fromUtf8(item))) << item;
    QStringList titles;
    for (QAction* a : form->menuBar()->actions())
        titles << a->text();
    // indexOf returns -1 for a missing title, so the checks also fail when a menu is absent,
    // unless the neighbouring menu is missing too.
    EXPECT_EQ(titles.indexOf(QStringLiteral("Formatieren")), titles.indexOf(QStringLiteral("Bearbeiten")) + 1);
    EXPECT_EQ(titles.indexOf(QStringLiteral("DNC")), titles.indexOf(QStringLiteral("Hilfe")) - 1);
}

TEST_F(TextMenusTest, RenumberOfACorpusProgramThroughTheDialogIsOneUndo)
{
    const QByteArray original =
        testsupport::readFile(testsupport::corpusDir() + QStringLiteral("/gcode/O220001.nc"));
    ASSERT_FALSE(original.isEmpty());
    load(original);
    RenumberDialog* dialog = form->formatMenu()->renumberDialog();
    // Queued before the trigger, so it runs once the dialog's own event loop is turning, after the
    // menu item has opened it.
    QTimer::singleShot(0, dialog, [dialog] {
        dialog->skipEmpty()->setChecked(true);
        dialog->startEdit()->setValue(100);
        dialog->stepEdit()->setValue(5);
        dialog->spaceBox()->setChecked(true);
        dialog->accept();
    });
    form->menuItem(QStringLiteral("Blöcke neu numerieren"))->trigger();
    waitForFormat();

    RenumberSettings expected;
    expected.mode = RenumberSettings::SkipEmptyAndComments;
    expected.start = 100;
    expected.increment = 5;
    expected.addSpace = true;
    TextLineSource reference(original);
    // The expected text comes from running the same renumbering straight on a line source, in
    // steps of 100 until step reports the end.
    FormatRun run(reference, FormatCommand::Renumber, {}, expected, original.size());
    while (!run.step(100))
        ;
    EXPECT_EQ(text(), reference.text());
    EXPECT_TRUE(text().startsWith("% N100\r\n")) << "a \"%\" line is numbered at its end";
    EXPECT_TRUE(form->isChanged());
    // A single group undo must bring back the whole original, which shows the command was recorded
    // as one undo step.
    form->menuItem(QStringLiteral("Rückgängig (Gruppe)"))->trigger();
    EXPECT_EQ(text(), original);
    EXPECT_TRUE(prompts.shown.isEmpty());
}

TEST_F(TextMenusTest, CancelledCommandLeavesTheTextAsItWas)
{
    QByteArray big;
    // Roughly 400000 lines of about 12 bytes each, large enough that uppercasing cannot end within
    // its first slice.
    for (int i = 0; i < 400000; ++i)
        big += "g1 x" + QByteArray::number(i % 1000) + " y2\r\n";
    load(big);
    form->formatMenu()->run(FormatCommand::UpperCase);
    ASSERT_TRUE(form->formatMenu()->isBusy()) << "the command finished inside its first slice";
    // The editor stays disabled while the command runs and comes back enabled after cancel.
    EXPECT_FALSE(form->editor()->isEnabled());
    form->formatMenu()->cancel();
    EXPECT_FALSE(form->formatMenu()->isBusy());
    EXPECT_TRUE(text() == big);
    // No redo after cancelling shows the partial work was not left on the undo stack.
    EXPECT_FALSE(form->editor()->CanRedo());
    EXPECT_TRUE(form->editor()->isEnabled());

    // Run to its end, menu shortcuts cannot change the text under it.
    form->formatMenu()->run(FormatCommand::UpperCase);
    QApplication::clipboard()->setText(QStringLiteral("M30"));
    // Ctrl+V with "M30" on the clipboard is pressed while the command runs; the result must still
    // be exactly the uppercased text, so the paste must not reach the document.
    QTest::keyClick(form.get(), Qt::Key_V, Qt::ControlModifier);
    waitForFormat();
    const QByteArray result = text();
    // On failure this prints 60 bytes of the result and of the expected text around the first byte
    // that differs, and that byte's index.
    EXPECT_TRUE(result == big.toUpper()) << result.size() << " " << big.size() << " " << [&] { qsizetype i = 0; const QByteArray up = big.toUpper(); while (i < up.size() && up[i] == result[i]) ++i; return result.mid(std::max<qsizetype>(0, i - 20), 60).toStdString() + "|" + up.mid(std::max<qsizetype>(0, i - 20), 60).toStdString() + "@" + std::to_string(i); }();
}

TEST_F(TextMenusTest, JumpToLineNumber)
{
    // Lines start at offsets 0, 4, 10 and 20; block number 7 matches "N0007" at 10, not the
    // comment "(N7)" at 4.
    load("G0\r\n(N7)\r\nN0007 G1\r\nN70\r\n");
    FormatMenu* format = form->formatMenu();
    EditorDocument& doc = form->editor()->document();
    struct Case {
        qint64 number;
        bool blockNumbers;
        qint64 selStart; // −1: nothing selected
    };
    const Case cases[] = {
        {7, true, 10},   // "N0007 G1"
        {70, true, 20},  // "N70"
        {2, true, 4},    // no N2: editor line 2
        {3, false, 10},  // editor line 3
        {99, true, -1},  // neither: nothing happens
        {0, false, -1},
    };
    for (const Case& c : cases) {
        // The caret goes back to the start before each case, so every search begins from the same
        // place.
        doc.setCaret(0);
        format->jumpTo(c.number, c.blockNumbers);
        waitForFormat();
        if (c.selStart < 0) {
            EXPECT_FALSE(doc.IsSomethingSelected()) << c.number;
        } else {
            EXPECT_EQ(doc.selStart(), c.selStart) << c.number;
        }
    }
    LineNumberDialog* dialog = format->lineNumberDialog();
    QTimer::singleShot(0, dialog, [dialog] {
        dialog->numberEdit()->setValue(4);
        dialog->editorLines()->setChecked(true);
        dialog->accept();
    });
    form->menuItem(QStringLiteral("Zur Zeilennummer springen..."))->trigger();
    waitForFormat();
    EXPECT_EQ(doc.selStart(), 20);
}

TEST_F(TextMenusTest, PortSettingsAreStoredAndSendingGoesToThePort)
{
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    DncMenu* dnc = form->dncMenu();
    PortSettingsDialog* dialog = dnc->settingsDialog();
    QTimer::singleShot(0, dialog, [dialog, &pty] {
        dialog->portBox()->setEditText(pty.nearPath());
        // These indexes must come back as 19200 baud, 8 data bits, no parity, LF line ends and
        // XonXoff, as the checks below require.
        dialog->baudBox()->setCurrentIndex(6);
        dialog->dataBitsBox()->setCurrentIndex(2);
        dialog->parityBox()->setCurrentIndex(2);
        dialog->lineEndBox()->setCurrentIndex(1);
        dialog->flowBox()->setCurrentIndex(2);
        dialog->timeoutEdit()->setValue(7);
        dialog->endBox()->setCurrentIndex(1);
        dialog->accept();
    });
    form->menuItem(QStringLiteral("Port Einstellungen..."))->trigger();
    // Read right after the trigger, so the dialog must already be accepted and its values stored.
    const PortSettings stored = dnc->settings();
    EXPECT_EQ(stored.device, pty.nearPath());
    EXPECT_EQ(stored.baudRate(), 19200);
    EXPECT_EQ(stored.dataBits(), QSerialPort::Data8);
    EXPECT_EQ(stored.parity(), QSerialPort::NoParity);
    EXPECT_EQ(stored.lineEnd, PortSettings::LineEnd::Lf);
    EXPECT_EQ(stored.flow, PortSettings::Flow::XonXoff);
    EXPECT_EQ(stored.writeTimeoutSeconds, 7);
    EXPECT_EQ(stored.endChar, '%');

    load("G0 X1\r\nG1 X2\r\n");
    bool ended = false;
    bool ok = false;
    QObject::connect(dnc, &DncMenu::transferEnded, [&](bool result) {
        ended = true;
        ok = result;
    });
    form->menuItem(QStringLiteral("Senden"))->trigger();
    ASSERT_TRUE(dnc->progressDialog());
    // 14 bytes are the two lines with CRLF turned into LF, six bytes each, plus "%\n" for the end
    // character.
    ASSERT_TRUE(pumpUntil(pty, [&] { return ended && pty.received().size() >= 14; }, 10000));
    EXPECT_TRUE(ok);
    EXPECT_EQ(pty.received(), QByteArray("G0 X1\nG1 X2\n%\n"));
    EXPECT_TRUE(prompts.shown.isEmpty());
    EXPECT_TRUE(form->editor()->isEnabled());
}

TEST_F(TextMenusTest, MissingPortGivesEditorMessageEleven)
{
    // Points the device at a file that does not exist in the temporary folder, so opening the port
    // fails with error 2.
    settings->setValue(QStringLiteral("TPortConfigForm"), QStringLiteral("Device"), data.filePath(QStringLiteral("ttyNone")));
    load("G0\r\n");
    form->menuItem(QStringLiteral("Senden"))->trigger();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0],
              QStringLiteral("|Das Öffnen des Ports schlug fehl. Fehlernummer: 2; No such file or directory"));
    EXPECT_FALSE(form->dncMenu()->isBusy());
    // A failed open leaves the loaded text untouched and the DNC menu idle.
    EXPECT_EQ(text(), QByteArray("G0\r\n"));
}

TEST_F(TextMenusTest, ReceivingFillsANewText)
{
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    settings->setValue(QStringLiteral("TPortConfigForm"), QStringLiteral("Device"), pty.nearPath());
    // 0x14 is the end character, so the bytes "rest" after it must not reach the text.
    settings->setValue(QStringLiteral("TPortConfigForm"), QStringLiteral("EndChar"), 0x14);
    load("OLD\r\n");
    // The stored indexes are 7 data bits and even parity, which a
    // pseudo-terminal refuses: set 8 and none as a user would.
    PortSettingsDialog* dialog = form->dncMenu()->settingsDialog();
    QTimer::singleShot(0, dialog, [dialog] {
        dialog->dataBitsBox()->setCurrentIndex(2);
        dialog->parityBox()->setCurrentIndex(2);
        dialog->accept();
    });
    // Opens the settings dialog, which the timer above answers, before receiving starts.
    form->dncMenu()->portSettings();
    form->menuItem(QStringLiteral("Empfangen"))->trigger();
    ASSERT_TRUE(form->dncMenu()->isBusy());
    pty.writeFar("O1234\r\nG1 X5\r\n\x14rest");
    ASSERT_TRUE(pumpUntil(pty, [&] { return !form->dncMenu()->isBusy(); }, 10000));
    EXPECT_EQ(text(), QByteArray("O1234\r\nG1 X5\r\n"));
    // Received text opens as a new document with no file name.
    EXPECT_TRUE(form->fileName().isEmpty());
    EXPECT_TRUE(prompts.shown.isEmpty());
}

TEST_F(TextMenusTest, EveryNewTextHasATranslation)
{
    // Records the strings that are looked up in texts, so dialogs, messages and direct
    // translations are created below just to make their strings pass through it.
    ShippedTexts watch(texts);
    ASSERT_TRUE(watch.loaded());
    CncEditorWindow window(*context);
    TranslateAll(texts, &window);
    window.formatMenu()->renumberDialog();
    window.formatMenu()->lineNumberDialog();
    window.dncMenu()->settingsDialog();
    DncError stalled;
    stalled.kind = DncError::Stalled;
    dncErrorMessage(stalled, texts);
    for (const char16_t* german : {u"Gesendet: %1 Zeilen, %2 Bytes", u"Empfangen: %1 Bytes", u"Empfang beenden",
                                   u"Warte auf Daten vom Port %1", u"Zur Zeilennummer springen"})
        texts.Translate(german);
    EXPECT_TRUE(watch.seen().count(QStringLiteral("Startzeichen:")));
    // Every string seen must have an English entry; on failure the missing ones are listed, one
    // per line.
    EXPECT_TRUE(watch.withoutEnglish().isEmpty()) << watch.withoutEnglish().join(QLatin1Char('\n')).toStdString();
}

} // namespace
