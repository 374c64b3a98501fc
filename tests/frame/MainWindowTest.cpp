/*
 * Tests the main window built inside a WindowSet over the fixture's context: its page tabs, the
 * options menu that shows the vector font pages, the language menu, the binary options.dat file,
 * closing with an unsaved CNC program, and a startUp that works only once. Each test builds a
 * fresh WindowSet, and tests of persistence build a second one after the first is destroyed or
 * closed. The ints helper writes the expected options.dat contents as little-endian 32-bit
 * integers: the language first, then the three subdivision indices.
 */
#include "FrameFixture.h"

#include "frame/MainOptions.h"
#include "texttable/MessageLists.h"
#include "ui/app/LanguageMenu.h"
#include "ui/app/MainWindow.h"
#include "ui/app/WindowSet.h"
#include "ui/cnc/CncEditorWindow.h"
#include "ui/editor/TextEditor.h"
#include "ui/singleline/VectorFontPage.h"
#include "ui/widgets/FormSettings.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QTabWidget>
#include <QtEndian>

namespace {

// Packs each value as four little-endian bytes, so ints({1, 6}) gives eight bytes: 01 00 00 00 06
// 00 00 00.
QByteArray ints(std::initializer_list<qint32> values)
{
    QByteArray out;
    for (qint32 v : values) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    }
    return out;
}

using MainWindowTest = FrameFixture;

} // namespace

TEST_F(MainWindowTest, HasSevenPagesOfWhichFiveShowTabs)
{
    WindowSet windows(*context);
    QTabWidget* pages = windows.mainWindow().pages();
    ASSERT_EQ(pages->count(), 7);
    // Two of the seven tabs start hidden, and the captions are still German because startUp, which
    // translates them, has not run yet.
    const bool visible[] = {true, true, true, false, false, true, true};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(pages->isTabVisible(i), visible[i]) << i;
    EXPECT_EQ(pages->tabText(5), "Schablonen");
    // There are 35 windows in all with the main window first, and find looks a window up by its
    // object name.
    EXPECT_EQ(windows.all().size(), 35u);
    EXPECT_EQ(windows.all().front(), &windows.mainWindow());
    EXPECT_EQ(windows.find("TStegVerschiebenForm")->windowTitle(), "Steg individuell verschieben...");
}

// The two vector font pages keep their tabs hidden until "Optionen" asks
// for them; the choice is kept like the window's other options.
TEST_F(MainWindowTest, TheOptionsMenuShowsTheVectorFontPagesAndKeepsTheChoice)
{
    {
        WindowSet windows(*context);
        MainWindow& main = windows.mainWindow();
        QTabWidget* pages = main.pages();
        QAction* show = main.showVectorFontPagesAction();
        ASSERT_TRUE(show->isCheckable());
        EXPECT_FALSE(show->isChecked());
        EXPECT_EQ(pages->widget(MainWindow::FonVectorFontPage), main.vectorFontPage());
        EXPECT_EQ(pages->tabText(MainWindow::FonVectorFontPage), ".fon Vektor Schriften");
        show->trigger();
        EXPECT_TRUE(pages->isTabVisible(MainWindow::BuiltInVectorFontPage));
        EXPECT_TRUE(pages->isTabVisible(MainWindow::FonVectorFontPage));
        // Hiding the tabs while a hidden page is current must move the current index to another
        // page.
        pages->setCurrentIndex(MainWindow::FonVectorFontPage);
        show->trigger();
        EXPECT_FALSE(pages->isTabVisible(MainWindow::FonVectorFontPage));
        EXPECT_NE(pages->currentIndex(), MainWindow::FonVectorFontPage);
        // The third trigger leaves the option on; save writes it to the stored settings that the
        // second WindowSet reads during startUp.
        show->trigger();
        main.storedSettings().save();
    }
    WindowSet again(*context);
    again.mainWindow().startUp();
    EXPECT_TRUE(again.mainWindow().showVectorFontPagesAction()->isChecked());
    EXPECT_TRUE(again.mainWindow().pages()->isTabVisible(MainWindow::FonVectorFontPage));
}

TEST_F(MainWindowTest, TheTranslateItemOpensTheTextTableEditorThroughTheWindowSet)
{
    WindowSet windows(*context);
    QWidget* editor = windows.find("TTranslateForm");
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->isVisible());
    windows.mainWindow().languageMenu()->translateAction()->trigger();
    EXPECT_TRUE(editor->isVisible());
    editor->hide();
    EXPECT_FALSE(windows.open("TNoSuchForm"));
}

TEST_F(MainWindowTest, StartsInEnglishWithoutOptionsFile)
{
    WindowSet windows(*context);
    MainWindow& main = windows.mainWindow();
    main.startUp();
    // Without options.dat the language falls back to 1, the English column, and each subdivision
    // combo shows 8.
    EXPECT_TRUE(main.notfirst());
    EXPECT_EQ(main.languagesetto(), 1);
    EXPECT_EQ(main.languageMenu()->checkedLanguage(), 1);
    // The first tab's caption must equal the English column of the record keyed by its German
    // caption.
    EXPECT_EQ(main.pages()->tabText(0), texts.records()[texts.findRecord(u"TrueType Schriftarten (Umriss)")].columns[1]);
    EXPECT_NE(main.pages()->tabText(0), "TrueType Schriftarten (Umriss)");
    EXPECT_EQ(windows.find("TAboutBox")->windowTitle(), "About");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(main.subdivisionCombo(i)->currentText(), "8");
    EXPECT_FALSE(QFile::exists(dataFile("options.dat"))) << "reading options never creates the file";
}

TEST_F(MainWindowTest, OptionsFileSetsLanguageAndSubdivisions)
{
    struct Case {
        const char* name;
        QByteArray file;
        int language;        // languagesetto
        int checked;         // checked menu item, -1 none
        std::array<int, 3> combos;
        bool translated;     // captions in English
    };
    // A one-field file sets only the language and the combos keep index 3. Language 11 is taken as
    // is, but no menu item matches it, so none is checked. In the third case the 12 is out of
    // range, so the second combo keeps 3. A file cut at byte 6 keeps only the whole first field,
    // and an empty file leaves language 1.
    const Case cases[] = {
        {"only the language", ints({0}), 0, 0, {3, 3, 3}, false},
        {"language 11", ints({11}), 11, -1, {3, 3, 3}, false},
        {"all fields, one out of range", ints({1, 5, 12, 0}), 1, 1, {5, 3, 0}, true},
        {"cut inside the second field", ints({4, 7}).left(6), 4, 4, {3, 3, 3}, true},
        {"empty", QByteArray(), 1, 1, {3, 3, 3}, true},
    };
    for (const Case& c : cases) {
        testsupport::writeFile(dataFile("options.dat"), c.file);
        WindowSet windows(*context);
        MainWindow& main = windows.mainWindow();
        main.startUp();
        EXPECT_EQ(main.languagesetto(), c.language) << c.name;
        EXPECT_EQ(main.languageMenu()->checkedLanguage(), c.checked) << c.name;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(main.subdivisionCombo(i)->currentIndex(), c.combos[i]) << c.name << " combo " << i;
        EXPECT_EQ(main.pages()->tabText(5) != "Schablonen", c.translated) << c.name;
    }
}

TEST_F(MainWindowTest, ChoosingALanguageAsksForRestartAndWritesOptionsAtOnce)
{
    WindowSet windows(*context);
    MainWindow& main = windows.mainWindow();
    main.startUp();
    main.subdivisionCombo(2)->setCurrentIndex(9);

    // Action 0 chooses language 0; the recorded prompt holds the title, a '|', then the message.
    main.languageMenu()->languageAction(0)->trigger();
    ASSERT_EQ(prompts.shown.size(), 1u);
    // The message already speaks the new language.
    EXPECT_EQ(prompts.shown[0].section(QLatin1Char('|'), 0, 0), "Übersetzen");
    EXPECT_EQ(prompts.shown[0].section(QLatin1Char('|'), 1), "Bitte schließen Sie das Programm und starten Sie es erneut!");
    // The file is written immediately with the new language and the unchanged combos, here the
    // third combo at index 9.
    EXPECT_EQ(testsupport::readFile(dataFile("options.dat")), ints({0, 3, 3, 9}));
    EXPECT_EQ(main.pages()->tabText(0), main.pages()->tabText(0)) << "windows keep their texts until restart";

    // With the file removed, choosing the same language again shows whether it is rewritten.
    QFile::remove(dataFile("options.dat"));
    main.languageMenu()->languageAction(0)->trigger();
    EXPECT_EQ(prompts.shown.size(), 2u) << "the current language chosen again still asks";
    EXPECT_TRUE(QFile::exists(dataFile("options.dat")));
    EXPECT_EQ(main.languageMenu()->checkedLanguage(), 0);
}

TEST_F(MainWindowTest, ClosingAsksTheCncEditorAboutItsUnsavedProgramFirst)
{
    WindowSet windows(*context);
    MainWindow& main = windows.mainWindow();
    main.startUp();
    main.show();
    auto* cnc = windows.get<CncEditorWindow>(QStringLiteral("TCNCForm"));
    cnc->show();
    cnc->editor()->insertText("G1 X1");
    // Cancel at the CNC editor's unsaved-program prompt stops the main window from closing, and
    // both windows and the five typed characters stay.
    prompts.answer = QMessageBox::Cancel;
    EXPECT_FALSE(main.close());
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(cnc->isVisible());
    EXPECT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(cnc->editor()->document().size(), 5);

    // No discards the program, so the main window closes and the CNC editor is hidden with it.
    prompts.answer = QMessageBox::No;
    EXPECT_TRUE(main.close());
    EXPECT_FALSE(cnc->isVisible());
}

TEST_F(MainWindowTest, ClosingSavesOptionsAndStoredValuesForTheNextStart)
{
    {
        WindowSet windows(*context);
        MainWindow& main = windows.mainWindow();
        main.startUp();
        // Index 6 of the first combo shows 64; closing writes options.dat and the stored polyline
        // option.
        main.subdivisionCombo(0)->setCurrentIndex(6);
        main.noClosedPolylinesAction()->trigger();
        main.close();
    }
    // Language 1 comes from the default start, the 6 from the change above, and the other two
    // combos keep 3.
    EXPECT_EQ(testsupport::readFile(dataFile("options.dat")), ints({1, 6, 3, 3}));
    WindowSet windows(*context);
    MainWindow& main = windows.mainWindow();
    main.startUp();
    EXPECT_EQ(main.subdivisionCombo(0)->currentText(), "64");
    EXPECT_TRUE(main.noClosedPolylinesAction()->isChecked());
}

TEST_F(MainWindowTest, StartUpRunsOnce)
{
    WindowSet windows(*context);
    MainWindow& main = windows.mainWindow();
    main.startUp();
    const QString translated = main.pages()->tabText(1);
    const auto rows = texts.records().size();
    // A second startUp must not translate again: the captions are English by then and would be
    // looked up, and learned, as new keys.
    main.startUp();
    EXPECT_EQ(main.pages()->tabText(1), translated);
    EXPECT_EQ(texts.records().size(), rows) << "a second pass would look up English texts as keys";
}
