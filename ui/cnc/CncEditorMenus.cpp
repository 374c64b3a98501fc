// The menus and the tool bar of the CNC editor window.

#include "ui/cnc/CncEditorWindow.h"

#include "texttable/MessageLists.h"
#include "texttable/TextTable.h"
#include "ui/cnc/BackplotPage.h"
#include "ui/cnc/BackplotRun.h"
#include "ui/cnc/BackplotWidget.h"
#include "ui/cnc/FileBrowserPage.h"
#include "ui/cnc/HelpFile.h"
#include "ui/cnc/MachineMenu.h"
#include "ui/cnc/ViewSettingsDialog.h"
#include "ui/cnc/SubprogramFolderDialog.h"
#include "ui/cnc/ToolBarIcons.h"
#include "ui/editor/TextEditor.h"
#include "ui/macro/ExpressionCalculatorDialog.h"
#include "ui/macro/VariablesWindow.h"
#include "ui/widgets/AppContext.h"
#include "ui/widgets/TranslateAll.h"

#include <QAction>
#include <QActionGroup>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace {

// The German caption is also stored as the action's data, a fixed key for menuItem,
// enableEditItems and the tool bar; an empty key sequence means no shortcut.
QAction* addItem(QMenu* menu, const char16_t* german, QKeySequence keys = {})
{
    QAction* action = menu->addAction(QString::fromUtf16(german));
    action->setShortcut(keys);
    action->setData(QString::fromUtf16(german));
    return action;
}

// Check items also get an object name, and their initial state is set here, before any toggled
// handler is connected.
QAction* addCheckItem(QMenu* menu, const char16_t* german, const char* objectName, bool checked)
{
    QAction* action = addItem(menu, german);
    action->setObjectName(QString::fromLatin1(objectName));
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
}

} // namespace

// Linear search over items_: the first item with that German key wins, and it returns nullptr when
// nothing matches or before buildMenus has filled the list.
QAction* CncEditorWindow::menuItem(const QString& german) const
{
    for (QAction* a : items_)
        if (a->data().toString() == german)
            return a;
    return nullptr;
}

// The call order fixes the order of the menus in the bar; buildFormatAndDncMenus runs twice, once
// before and once after the machine and options menus. page_ must exist before this runs, since
// the file and options menus hook into it.
void CncEditorWindow::buildMenus()
{
    buildFileMenu();
    buildEditMenu();
    buildFormatAndDncMenus(false);
    buildCalculateMenu();
    machine_ = new MachineMenu(menuBar()->addMenu(QStringLiteral("Maschine")));
    // Every change in the machine menu runs the program again.
    connect(machine_, &MachineMenu::changed, this, &CncEditorWindow::rerun);
    buildOptionsMenu();
    buildFormatAndDncMenus(true);
    buildHelpMenu();
    // Collected after all menus are built, from top-level menus only: separators, submenu entries
    // and actions without a German key are skipped, so the recent-file entries never become lookup
    // items.
    for (QAction* a : menuBar()->actions())
        if (a->menu())
            for (QAction* item : a->menu()->actions())
                if (!item->isSeparator() && !item->data().toString().isEmpty())
                    items_.append(item);
}

void CncEditorWindow::buildFileMenu()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("Datei"));
    // Local helper for the file menu: adds the item with its key and connects it to a member slot.
    auto add = [this, file](const char16_t* german, QKeySequence keys, void (CncEditorWindow::*slot)()) {
        QAction* a = addItem(file, german, keys);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add(u"Neu", QKeySequence(Qt::CTRL | Qt::Key_N), &CncEditorWindow::Neu1Click);
    add(u"Öffnen...", QKeySequence(Qt::CTRL | Qt::Key_O), &CncEditorWindow::ffnen1Click);
    add(u"Speichern", QKeySequence(Qt::CTRL | Qt::Key_S), &CncEditorWindow::Speichern1Click);
    add(u"Speichern unter...", QKeySequence(Qt::CTRL | Qt::Key_U), &CncEditorWindow::Speichernunter1Click);
    file->addSeparator();
    QMenu* recent = file->addMenu(QStringLiteral("Zuletzt geöffnete Dateien"));
    // Fixed slots with empty captions, filled by updateRecentItems; each lambda keeps its index by
    // value, so a click opens whatever entry sits at that index at click time.
    for (int i = 0; i < RecentFiles::kCount; ++i) {
        QAction* a = recent->addAction(QString());
        a->setObjectName(QStringLiteral("Zuletzt%1").arg(i + 1));
        connect(a, &QAction::triggered, this, [this, i] { openRecent(i); });
        // The captions are file names, not texts of the program.
        keepUntranslated(a);
        recentItems_[std::size_t(i)] = a;
    }
    // Called only after every slot exists, since it fills them all.
    updateRecentItems();
    file->addSeparator();
    add(u"Drucker einrichten...", QKeySequence(), &CncEditorWindow::Druckereinrichten1Click);
    add(u"Drucken", QKeySequence(Qt::CTRL | Qt::Key_D), &CncEditorWindow::Drucken1Click);
    add(u"Backplot drucken", QKeySequence(), &CncEditorWindow::BackplotDrucken1Click);
    file->addSeparator();
    QAction* importDxf = addItem(file, u"DXF Import...");
    connect(importDxf, &QAction::triggered, this, &CncEditorWindow::DXFImport1Click);
    // The DXF dialog starts in the folder the DXF file browser shows, or in dialogFolder() when
    // that is empty; dxfFiles_ is read when the dialog opens, not here.
    chooseDrawing = [this] {
        const QString shown = dxfFiles_->currentFolder();
        QFileDialog dialog(this, context_.texts.Translate(u"DXF Import..."), shown.isEmpty() ? dialogFolder() : shown);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilter(context_.texts.Translate(u"DXF Dateien") + QStringLiteral(" (*.dxf)"));
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    QAction* exportDxf = addItem(file, u"DXF Export...");
    connect(exportDxf, &QAction::triggered, this, [this] { page_->DXFExport1Click(); });
    // Gives the page its export dialog; the page calls it from DXFExport1Click.
    page_->chooseDxfFile = [this] {
        QFileDialog dialog(this, context_.texts.Translate(u"DXF Export..."), dialogFolder());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilter(context_.texts.Translate(u"DXF Dateien") + QStringLiteral(" (*.dxf)"));
        dialog.setDefaultSuffix(QStringLiteral("dxf"));
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    file->addSeparator();
    QAction* quit = addItem(file, u"Beenden", QKeySequence::Quit);
    connect(quit, &QAction::triggered, this, &QWidget::close);

    // Kept as members so they can be swapped; the open filter includes *.ngc, the save filter does
    // not.
    chooseOpenFile = [this] {
        QFileDialog dialog(this, QString(), dialogFolder());
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilter(fileFilter(true));
        dialog.setDefaultSuffix(QStringLiteral("nc"));
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    chooseSaveFile = [this] {
        QFileDialog dialog(this, QString(), dialogFolder());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilter(fileFilter(false));
        dialog.setDefaultSuffix(QStringLiteral("nc"));
        // Preselects the current file, so accepting unchanged saves over it.
        if (!afilename_.isEmpty())
            dialog.selectFile(afilename_);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
}

void CncEditorWindow::buildEditMenu()
{
    editMenu_ = menuBar()->addMenu(QStringLiteral("Bearbeiten"));
    TextEditor* e = editor_;
    auto edit = [this](const char16_t* german, QKeySequence keys, std::function<void()> run) {
        QAction* a = addItem(editMenu_, german, keys);
        connect(a, &QAction::triggered, this, std::move(run));
        return a;
    };
    // Sets the one-step flag around a single undo or redo and clears it afterwards, so the group
    // items keep undoing whole groups.
    auto oneStep = [e](bool undo) {
        e->setOnlyOneStep(true);
        undo ? e->Undo() : e->ReDo();
        e->setOnlyOneStep(false);
    };
    edit(u"Rückgängig (Gruppe)", QKeySequence(Qt::CTRL | Qt::Key_Z), [e] { e->Undo(); });
    edit(u"Wiederholen (Gruppe)", QKeySequence(Qt::CTRL | Qt::Key_Y), [e] { e->ReDo(); });
    edit(u"Rückgängig (einzeln)", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Z), [oneStep] { oneStep(true); });
    edit(u"Wiederholen (einzeln)", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Y), [oneStep] { oneStep(false); });
    editMenu_->addSeparator();
    edit(u"Ausschneiden", QKeySequence(Qt::CTRL | Qt::Key_X), [e] { e->CutToClipBoard(); });
    edit(u"Kopieren mit Binärdaten", QKeySequence(Qt::CTRL | Qt::Key_K), [e] { e->copytoclipboard(); });
    edit(u"Kopieren", QKeySequence(Qt::CTRL | Qt::Key_C), [e] { e->copytoclipboardasText(); });
    edit(u"Einfügen", QKeySequence(Qt::CTRL | Qt::Key_V), [e] { e->PasteFromClipBoard(); });
    edit(u"Löschen", QKeySequence(), [e] { e->DeleteSelected(); });
    edit(u"Alles markieren", QKeySequence(Qt::CTRL | Qt::Key_A), [e] { e->SelectAll(); });
    editMenu_->addSeparator();
    edit(u"Suchen...", QKeySequence(Qt::CTRL | Qt::Key_F), [e] { e->Suchen(); });
    edit(u"Weitersuchen", QKeySequence(Qt::Key_F3), [e] { e->Weitersuchen(); });
    edit(u"Suchen und ersetzen...", QKeySequence(Qt::CTRL | Qt::Key_R), [e] { e->SuchenundErsetzen(); });
    edit(u"Weiter suchen und ersetzen", QKeySequence(Qt::CTRL | Qt::Key_F3), [e] { e->WeiterSuchenundErsetzen(); });
    edit(u"An Position in Datei springen...", QKeySequence(Qt::CTRL | Qt::Key_P), [e] { e->AnPositionspringen(); });
    connect(editMenu_, &QMenu::aboutToShow, this, &CncEditorWindow::enableEditItems);
    // Closed again, every item works through its shortcut.
    connect(editMenu_, &QMenu::aboutToHide, this, [this] {
        for (QAction* action : editMenu_->actions())
            action->setEnabled(true);
    });
}

// Items are matched by their German key within the edit menu, so every item carrying that key is
// switched.
void CncEditorWindow::enableEditItems()
{
    const bool selected = editor_->IsSomethingSelected();
    auto enable = [this](const char16_t* german, bool on) {
        for (QAction* a : editMenu_->actions())
            if (a->data().toString() == QString::fromUtf16(german))
                a->setEnabled(on);
    };
    enable(u"Rückgängig (Gruppe)", editor_->CanUndo());
    enable(u"Rückgängig (einzeln)", editor_->CanUndo());
    enable(u"Wiederholen (Gruppe)", editor_->CanRedo());
    enable(u"Wiederholen (einzeln)", editor_->CanRedo());
    // The four items that need a selection share one IsSomethingSelected reading.
    for (const char16_t* german : {u"Löschen", u"Ausschneiden", u"Kopieren", u"Kopieren mit Binärdaten"})
        enable(german, selected);
    enable(u"Einfügen", editor_->CanPaste());
}

void CncEditorWindow::buildCalculateMenu()
{
    QMenu* calc = menuBar()->addMenu(QStringLiteral("Berechnen"));
    QAction* variables = addItem(calc, u"Variablen anzeigen...");
    // Does nothing without a variables window; otherwise it is refilled from the page run's
    // interpreter each time before it is shown.
    connect(variables, &QAction::triggered, this, [this] {
        if (!dialogs_.variables)
            return;
        dialogs_.variables->setVariables(page_->run()->interpreter().variables());
        showToolWindow(dialogs_.variables);
    });
    QAction* calculator = addItem(calc, u"Ausdruck berechnen...");
    connect(calculator, &QAction::triggered, this, [this] {
        if (!dialogs_.calculator)
            return;
        // The calculator also gets the machine menu's square-bracket comment setting and runs
        // modally.
        dialogs_.calculator->setVariables(page_->run()->interpreter().variables(),
                                          machine_->squareBracketComments());
        dialogs_.calculator->exec();
    });
}

void CncEditorWindow::buildOptionsMenu()
{
    QMenu* options = menuBar()->addMenu(QStringLiteral("Optionen"));
    autoRefresh_ = addCheckItem(options, u"Ansicht automatisch aktuallisieren", "Ansichtautomatischaktuallisieren1", true);
    allcaps_ = addCheckItem(options, u"Eingaben alle als Großbuchstaben", "allcaps", true);
    // Only later toggles reach the editor; the initial checked state was set before this
    // connection.
    connect(allcaps_, &QAction::toggled, this, [this](bool on) { editor_->setInsertUppercase(on); });
    autoRotate_ = addCheckItem(options, u"Automatisch rotieren", "Automatischrotieren1", false);
    // Same for auto-rotate: the page hears only toggles after this point.
    connect(autoRotate_, &QAction::toggled, page_, &BackplotPage::setAutoRotate);
    QAction* folders = addItem(options, u"Ordner für Unterprogramme...");
    connect(folders, &QAction::triggered, this, [this] {
        // The run options are applied again only when the folder dialog is accepted.
        if (dialogs_.folders && dialogs_.folders->exec() == QDialog::Accepted)
            applyRunOptions();
    });
    showsubs_ = addCheckItem(options, u"Zeige gelandene Unterprogramme im Editor", "showsubs", false);
    // Bound to triggered, not toggled, so only user clicks rerun; setChecked from code does not.
    connect(showsubs_, &QAction::triggered, this, &CncEditorWindow::rerun);
    options->addSeparator();
    // A QActionGroup is exclusive by default, so exactly one of the three mark modes stays
    // checked; rapid-only starts checked.
    auto* marks = new QActionGroup(this);
    marksAll_ = addCheckItem(options, u"Zeichne kleines Rechteck um alle Endpunkte", "Endpunkte1", false);
    marksRapid_ = addCheckItem(options, u"Zeiche kleines Rechteck um Rapid Move Endpunkte", "RapidEndpunkte1", true);
    marksNone_ = addCheckItem(options, u"Endpunkte nicht markieren", "KeineEndpunkte1", false);
    for (QAction* a : {marksAll_, marksRapid_, marksNone_}) {
        marks->addAction(a);
        connect(a, &QAction::triggered, this, &CncEditorWindow::applyEndpointMarks);
    }
    options->addSeparator();
    QAction* view = addItem(options, u"Ansichteinstellungen....");
    connect(view, &QAction::triggered, this, &CncEditorWindow::Ansichteinstellungen1Click);
}

// Copies the current style and changes only its marks: All when that item is checked, None when
// that one is, RapidOnly otherwise.
void CncEditorWindow::applyEndpointMarks()
{
    BackplotStyle style = page_->view()->style();
    style.marks = marksAll_->isChecked()   ? EndpointMarks::All
                  : marksNone_->isChecked() ? EndpointMarks::None
                                            : EndpointMarks::RapidOnly;
    page_->view()->setStyle(style);
}

// Does nothing without the dialog. The exec result is not checked, so the settings are saved, the
// font size applied and the program run again whether the dialog was accepted or not.
void CncEditorWindow::Ansichteinstellungen1Click()
{
    if (!dialogs_.options)
        return;
    dialogs_.options->exec();
    dialogs_.options->save();
    QFont font = editor_->editorFont();
    font.setPointSize(dialogs_.options->fontSize());
    editor_->setEditorFont(font);
    rerun();
    editor_->update();
}

void CncEditorWindow::buildHelpMenu()
{
    QMenu* help = menuBar()->addMenu(QStringLiteral("Hilfe"));
    QAction* contents = addItem(help, u"Hilfe...", QKeySequence::HelpContents);
    connect(contents, &QAction::triggered, this, &CncEditorWindow::Hilfe1Click);
    QAction* about = addItem(help, u"Über das Programm...");
    connect(about, &QAction::triggered, this, [this] {
        if (dialogs_.about)
            showToolWindow(dialogs_.about);
    });
    // The callback passed to openHelpFile reports the same path when the help cannot be shown.
    showHelpFile = [this](const QString& path) {
        return openHelpFile(path, this, [this, path] { reportHelpNotShown(path); });
    };
}

// The help file name comes from editor message 13 and is looked up for the current language.
void CncEditorWindow::Hilfe1Click()
{
    const QString name = EditorMessage(context_.texts, 13);
    const QString path = findHelpFile(context_.folders, name, context_.texts.language());
    // An error is shown when no file is found, no handler is set or the handler fails; it names
    // the path if one was found, else the bare name.
    if (!path.isEmpty() && showHelpFile && showHelpFile(path))
        return;
    reportHelpNotShown(path.isEmpty() ? name : path);
}

void CncEditorWindow::reportHelpNotShown(const QString& path)
{
    context_.ask().error(this, context_.texts.Translate(u"Hilfe"),
                         context_.texts.Translate(u"Die Hilfedatei %1 konnte nicht geöffnet werden.").arg(path));
}

// The buttons reuse the menu actions found by their German keys, so they share shortcuts and
// enabled state; this needs items_, so buildMenus must run first.
void CncEditorWindow::buildToolBar()
{
    QToolBar* bar = addToolBar(QStringLiteral("Datei"));
    bar->setObjectName(QStringLiteral("ToolBar1"));
    static const char16_t* const buttons[] = {
        u"Neu", u"Öffnen...", u"Speichern", u"Drucken", nullptr, u"Ausschneiden", u"Kopieren", u"Einfügen", nullptr,
        u"Rückgängig (Gruppe)", u"Wiederholen (Gruppe)", nullptr, u"Suchen...",
    };
    // A null entry becomes a separator; a key with no matching item is silently skipped.
    for (const char16_t* german : buttons) {
        if (!german)
            bar->addSeparator();
        else if (QAction* a = menuItem(QString::fromUtf16(german)))
            bar->addAction(a);
    }
    // Runs after every button has been added.
    toolbaricons::decorate(bar);
}
