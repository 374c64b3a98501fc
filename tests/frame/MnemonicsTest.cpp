// Alt mnemonics: the choice of letters, and every menu of every window in
// each of the eleven languages with one mnemonic per item, unique in its
// menu.

#include "FrameFixture.h"

#include "frame/MainOptions.h"
#include "texttable/Languages.h"
#include "ui/app/MainWindow.h"
#include "ui/widgets/Mnemonics.h"
#include "ui/widgets/TranslateAll.h"
#include "ui/app/WindowSet.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSaveFile>
#include <map>
#include <memory>

namespace {

// One row of assign cases: the captions of one menu and the marked captions expected back.
struct AssignCase {
    const char* name;
    QStringList texts;
    QStringList expected;
};

// Uniqueness and presence are checked apart, so a case names only the
// choice it is about.
const AssignCase kAssignCases[] = {
    {"first letters first", {"Datei", "Bearbeiten", "Optionen"}, {"&Datei", "&Bearbeiten", "&Optionen"}},
    {"a taken first letter gives way to a later word", {"Speichern", "Speichern unter..."},
     {"&Speichern", "Speichern &unter..."}},
    {"then to any free letter", {"Maschine", "Menü"}, {"&Maschine", "M&enü"}},
    {"a mark of the text's own is kept", {"Neu", "&Nachricht"}, {"N&eu", "&Nachricht"}},
    {"a clashing mark is moved", {"&Open", "&Options"}, {"&Open", "O&ptions"}},
    {"upper and lower case are one key", {"Ansicht", "an Position"}, {"&Ansicht", "an &Position"}},
    {"a literal ampersand stays", {"Save && Close", "Schließen"}, {"&Save && Close", "S&chließen"}},
    {"shortcut text after a tab is not used", {"B", "B\tCtrl+X"}, {"&B", "B\tCtrl+X"}},
    {"Cyrillic words", {"Файл", "Формат", "Правка"}, {"&Файл", "Ф&ормат", "&Правка"}},
    {"an item moves aside so a later one gets its only letter", {"Ab", "A"}, {"A&b", "&A"}},
    {"no free letter leaves the text as it was", {"A", "a", "..."}, {"&A", "a", "..."}},
    {"empty texts stay empty", {"", "Hilfe"}, {"", "&Hilfe"}},
};

TEST(Mnemonics, ChoosesFreeLettersInOrderOfPreference)
{
    for (const AssignCase& c : kAssignCases) {
        // In the case "Ab", "A" the item "A" has only the letter A, so "Ab" gives it up and takes
        // b.
        const QStringList marked = mnemonics::assign(c.texts);
        EXPECT_EQ(marked, c.expected) << c.name << ": " << marked.join(" | ").toStdString();
        // A second pass over its own result changes nothing.
        EXPECT_EQ(mnemonics::assign(marked), marked) << c.name;
    }
}

TEST(Mnemonics, ReadsAndRemovesTheMarker)
{
    // of returns the letter after a single '&', skipping '&&' pairs, and a null QChar when there
    // is none or the '&' is last; stripped removes only that single marker.
    EXPECT_EQ(mnemonics::of("Spei&chern"), QChar('c'));
    EXPECT_EQ(mnemonics::of("Save && Close"), QChar());
    EXPECT_EQ(mnemonics::of("A && &B"), QChar('B'));
    EXPECT_EQ(mnemonics::of("Ends with &"), QChar());
    EXPECT_EQ(mnemonics::stripped("A && &B"), "A && B");
    EXPECT_EQ(mnemonics::stripped("Plain"), "Plain");
}

// Deletes the watch at the end, so later tests see menus as built.
struct KeeperGuard {
    // The keeper lives until the guard deletes it; while it lives, menu captions receive marks.
    QObject* keeper = mnemonics::installKeeper();
    ~KeeperGuard() { delete keeper; }
};

TEST(Mnemonics, KeeperMarksItemsAddedOrChangedLater)
{
    KeeperGuard guard;
    ASSERT_NE(guard.keeper, nullptr);
    QMenuBar bar;
    QMenu* file = bar.addMenu("File");
    QAction* open = file->addAction("Open");
    QAction* recent = file->addAction("Other");
    // The marks appear once pending events are processed.
    QCoreApplication::processEvents();
    EXPECT_EQ(bar.actions().front()->text(), "&File");
    EXPECT_EQ(open->text(), "&Open");
    // Open already holds O in this menu, so Other takes its next free letter, t.
    EXPECT_EQ(recent->text(), "O&ther");
    // A caption set anew (a recent file name) gets a mark again.
    recent->setText("/home/o/part.nc");
    QCoreApplication::processEvents();
    // The path starts with '/', which is no letter, so the mark goes on h.
    EXPECT_EQ(recent->text(), "/&home/o/part.nc");
}

TEST_F(FrameFixture, TranslationLooksUpTextsThatAlreadyHaveMnemonics)
{
    // Language 1 selects English, while the German captions already carry a '&' before
    // TranslateAll runs.
    texts.setLanguage(1);
    QMainWindow window;
    QMenu* file = window.menuBar()->addMenu("&Datei");
    QAction* save = file->addAction("&Speichern");
    TranslateAll(texts, &window);
    EXPECT_EQ(mnemonics::stripped(file->title()), texts.Translate(u"Datei"));
    EXPECT_EQ(mnemonics::stripped(save->text()), texts.Translate(u"Speichern"));
    // A negative row means the marked caption was never added as a key, so the lookup used the
    // text without its marker.
    EXPECT_LT(texts.findRecord(u"&Datei"), 0) << "a text with its marker was learned as a new key";
}

// Every menu of a window: its menu bar and every popup it owns.
std::vector<QWidget*> menusOf(QWidget* window)
{
    std::vector<QWidget*> menus;
    for (QMenuBar* bar : window->findChildren<QMenuBar*>())
        menus.push_back(bar);
    for (QMenu* menu : window->findChildren<QMenu*>())
        menus.push_back(menu);
    return menus;
}

QString menuName(QWidget* menu)
{
    // A popup is named by its window, its caption without the marker and its object name; a menu
    // bar is named by its window alone.
    if (auto* popup = qobject_cast<QMenu*>(menu))
        return popup->window()->objectName() + " / " + mnemonics::stripped(popup->title()) + " ("
               + popup->objectName() + ")";
    return menu->window()->objectName() + " / menu bar";
}

// Problems with the mnemonics of one menu, empty when all is well.
QStringList problems(QWidget* menu)
{
    QStringList found;
    std::map<QChar, QString> used;
    for (QAction* action : menu->actions()) {
        const QString text = action->text();
        if (action->isSeparator() || text.isEmpty())
            continue;
        const QChar key = mnemonics::of(text);
        if (key.isNull()) {
            found << QString("no mnemonic: \"%1\"").arg(text);
            continue;
        }
        // Keys are compared in lower case, so 'A' and 'a' in one menu clash, and the report names
        // the earlier caption together with the later one.
        const auto [at, fresh] = used.emplace(key.toLower(), text);
        if (!fresh)
            found << QString("\"%1\" and \"%2\" share %3").arg(at->second, text, key);
    }
    return found;
}

class MnemonicsInEveryLanguage : public FrameFixture, public ::testing::WithParamInterface<int> {};

TEST_P(MnemonicsInEveryLanguage, EveryMenuItemHasOneUniqueInItsMenu)
{
    const int language = GetParam();
    // The language is written to options.dat before the WindowSet is built, so startUp reads it;
    // QSaveFile replaces the file only on a successful commit.
    MainOptions options;
    options.language = language;
    QSaveFile file(dataFile("options.dat"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(serializeMainOptions(options));
    ASSERT_TRUE(file.commit());

    // The keeper is installed before the windows exist, and the events processed below let it mark
    // the captions startUp translated.
    KeeperGuard guard;
    WindowSet windows(*context);
    windows.mainWindow().startUp();
    ASSERT_EQ(texts.language(), language);
    QCoreApplication::processEvents();

    int menus = 0;
    QStringList all;
    for (QWidget* window : windows.all()) {
        for (QWidget* menu : menusOf(window)) {
            ++menus;
            for (const QString& problem : problems(menu))
                all << menuName(menu) + ": " + problem;
        }
    }
    // Requiring at least 10 menus keeps the empty-problems check from passing when no menus were
    // found.
    EXPECT_GE(menus, 10) << "the main window and the CNC editor's menus were not found";
    EXPECT_TRUE(all.isEmpty()) << all.join('\n').toStdString();

    // The marks sit in the translated texts, not in front of German ones.
    if (language != 0) {
        QMenuBar* bar = windows.mainWindow().menuBar();
        EXPECT_EQ(mnemonics::stripped(bar->actions().front()->text()), texts.Translate(u"Datei"));
    }
}

// One test per language, from 0 to the size of kLanguages, each named after its column header.
INSTANTIATE_TEST_SUITE_P(Languages, MnemonicsInEveryLanguage, ::testing::Range(0, int(kLanguages.size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return QString::fromUtf16(kLanguages[std::size_t(info.param)].columnHeader)
                                 .toStdString();
                         });

} // namespace
