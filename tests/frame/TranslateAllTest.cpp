/*
 * Tests TranslateAll, which walks a window's widgets and replaces their German captions with text
 * from the table's current language. A table built from German–English pairs with language 1 lets
 * each control's expected English be checked directly. Font names, controls marked with
 * keepUntranslated and the combo's selection must stay as they were. A second test shows that
 * repeated passes in language 0 leave a caption unchanged.
 */
#include "texttable/TextTable.h"
#include "ui/widgets/TranslateAll.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Each pair becomes a record with German in column 0 and English in column 1; language 1 selects
// the English column.
TextTable englishTable(std::initializer_list<std::pair<const char*, const char*>> rows)
{
    TextRecords records;
    for (const auto& [german, english] : rows) {
        TextRecord r;
        r.columns[0] = QString::fromUtf8(german);
        r.columns[1] = QString::fromUtf8(english);
        records.push_back(r);
    }
    TextTable table;
    table.setRecords(std::move(records));
    table.setLanguage(1);
    return table;
}

} // namespace

TEST(TranslateAll, TranslatesEachKindOfControl)
{
    TextTable table = englishTable({{"Fenster", "Window"}, {"Datei", "File"}, {"Öffnen", "Open"},
                                    {"Hinweis", "Hint"}, {"Knopf", "Button"}, {"Gruppe", "Group"},
                                    {"Haken", "Tick"}, {"Etikett", "Label"}, {"Seite", "Page"},
                                    {"Eins", "One"}, {"Zwei", "Two"}, {"Spalte", "Column"},
                                    {"Zeile", "Line"}, {"Feld", "Field"}, {"Kopf", "Head"}});
    QMainWindow window;
    window.setWindowTitle("Fenster");
    QMenu* menu = window.menuBar()->addMenu("Datei");
    QAction* open = menu->addAction("Öffnen");
    open->setToolTip("Hinweis");
    auto* central = new QWidget(&window);
    window.setCentralWidget(central);
    auto* button = new QPushButton("Knopf", central);
    button->setToolTip("Hinweis");
    auto* group = new QGroupBox("Gruppe", central);
    auto* check = new QCheckBox("Haken", group);
    auto* label = new QLabel("Etikett", group);
    auto* tabs = new QTabWidget(central);
    tabs->addTab(new QWidget, "Seite");
    auto* combo = new QComboBox(central);
    combo->addItems({"Eins", "Zwei"});
    combo->setCurrentIndex(1);
    auto* fonts = new QFontComboBox(central);
    // Read before translating, so the test can show font names pass through untouched.
    const QString firstFont = fonts->itemText(0);
    auto* grid = new QTableWidget(1, 1, central);
    grid->setHorizontalHeaderLabels({"Spalte"});
    auto* tree = new QTreeWidget(central);
    tree->setHeaderLabels({"Kopf"});
    auto* memo = new QPlainTextEdit("Zeile\nZeile", central);
    auto* edit = new QLineEdit("Feld", central);
    auto* spin = new QSpinBox(central);
    spin->setToolTip("Hinweis");
    auto* mine = new QLineEdit("Eins", central);
    // Marked to keep its text, though "Eins" has a translation in the table.
    keepUntranslated(mine);

    // Rows added after this count are keys the table learned while translating.
    const auto rowsBefore = table.records().size();
    TranslateAll(table, &window);

    EXPECT_EQ(window.windowTitle(), "Window");
    EXPECT_EQ(menu->title(), "File");
    EXPECT_EQ(open->text(), "Open");
    EXPECT_EQ(open->toolTip(), "Hint");
    EXPECT_EQ(button->text(), "Button");
    EXPECT_EQ(button->toolTip(), "Hint");
    EXPECT_EQ(group->title(), "Group");
    EXPECT_EQ(check->text(), "Tick");
    EXPECT_EQ(label->text(), "Label");
    EXPECT_EQ(tabs->tabText(0), "Page");
    EXPECT_EQ(combo->itemText(0), "One");
    EXPECT_EQ(combo->currentIndex(), 1) << "the selection stays";
    EXPECT_EQ(fonts->itemText(0), firstFont) << "font names are data";
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "Column");
    EXPECT_EQ(tree->headerItem()->text(0), "Head");
    // The table holds only "Zeile", so each line of the plain text edit must be translated on its
    // own.
    EXPECT_EQ(memo->toPlainText(), "Line\nLine");
    EXPECT_EQ(edit->text(), "Field");
    EXPECT_EQ(spin->toolTip(), "Hint");
    EXPECT_EQ(mine->text(), "Eins");
    // Only the spin box's number text was new; nothing English was looked up
    // as a key (a menu title is translated once, not again through its action).
    std::vector<QString> learned;
    for (auto i = rowsBefore; i < table.records().size(); ++i)
        learned.push_back(table.records()[i].columns[0]);
    EXPECT_TRUE(std::none_of(learned.begin(), learned.end(), [](const QString& k) { return k == "File"; }));
    EXPECT_TRUE(learned.empty()) << learned.front().toStdString();
}

TEST(TranslateAll, CheckBoxCaptionIsStableOverRepeatedPasses)
{
    TextTable table = englishTable({{"Haken", "Tick"}});
    // Language 0 is the German column, so each pass maps the caption to itself.
    table.setLanguage(0);
    QDialog dialog;
    auto* check = new QCheckBox("Haken", &dialog);
    TranslateAll(table, &dialog);
    TranslateAll(table, &dialog);
    EXPECT_EQ(check->text(), "Haken");
}
