/*
 * Builds the CNC editor main window: a tab widget with a program browser, a drawing browser, the
 * backplot page and the DXF options page, with one text editor shared by the window and the
 * backplot. Text edits mark the window changed, update the caption, and either stop a running
 * backplot or schedule a refresh; each finished run updates the machining time and the dialect
 * label. Options from the machine menu and from the view and folder dialogs are merged into the
 * interpreter options in applyRunOptions, which is called again whenever one of them changes.
 * Stored settings and the options file are read on the first show and written on close only after
 * a first show. Tool windows from the window set are borrowed as children while shown and handed
 * back in the destructor.
 */
#include "ui/cnc/CncEditorWindow.h"

#include "cncoptions/CncWindowOptions.h"
#include "frame/SettingsStore.h"
#include "texttable/MessageLists.h"
#include "texttable/TextTable.h"
#include "ui/cnc/BackplotPage.h"
#include "ui/cnc/BackplotRun.h"
#include "ui/cnc/BackplotWidget.h"
#include "ui/cnc/DxfOptionsPage.h"
#include "ui/cnc/EditorHost.h"
#include "ui/cnc/FileBrowserPage.h"
#include "ui/cnc/MachineMenu.h"
#include "ui/cnc/ViewSettingsDialog.h"
#include "ui/cnc/SubprogramFolderDialog.h"
#include "ui/cnc/PicturePrintDialog.h"
#include "ui/editor/TextEditor.h"
#include "ui/widgets/AppContext.h"
#include "ui/widgets/FormSettings.h"
#include "ui/widgets/StartFolders.h"
#include "ui/widgets/TranslateAll.h"
#include "ui/macro/ExpressionCalculatorDialog.h"
#include "ui/macro/VariablesWindow.h"
#include "ui/widgets/AppContext.h"
#include "ui/widgets/FormSettings.h"
#include "ui/widgets/WindowOpener.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>

#include <algorithm>

namespace {

constexpr char16_t kCaption[] = u"Veltrop Pathwright 1.0";
const QString kSection = QStringLiteral("TCNCForm");
const QString kRecentFile = QStringLiteral("fav.dat");
// Marks a window of the window set that this window shows as its own.
constexpr char kLentWindow[] = "lentToCncEditor";

// No record of the tool path belongs to a block of the program (the axis
// cross and the start point are all there is): the run drew nothing of it.
bool drewNothingOfTheProgram(const BackplotPath& path)
{
    // An empty path also returns true, so a run that recorded nothing counts as having drawn
    // nothing of the program.
    for (std::size_t i = 0; i < path.runCount(); ++i) {
        if (path.runAttributes(i).textStart >= 0)
            return false;
    }
    return true;
}

} // namespace

// The order matters: page_ is used right after buildPages, and machine_ and the toggle actions
// only after buildMenus and buildToolBar.
CncEditorWindow::CncEditorWindow(AppContext& context, QWidget* parent)
    : QMainWindow(parent), context_(context), editor_(new TextEditor(this))
{
    setObjectName(kSection);
    setWindowTitle(QString::fromUtf16(kCaption));
    maincap_ = windowTitle();
    // The application folder with a trailing slash, so file names can be appended directly.
    progpath_ = QCoreApplication::applicationDirPath() + QLatin1Char('/');

    editor_->setDoNotSetCaption(true);
    editor_->setDoCNCHilight(true);
    // Round brackets are the start value; applyRunOptions switches to square ones when the machine
    // options ask for them.
    editor_->setCommentDelimiters('(', ')');
    editor_->setInsertUppercase(true);
    editor_->setInfoStatusBar(statusBar());
    editor_->setOnNeedTranslation([this](const QString& german) { return context_.texts.Translate(german); });
    editor_->setPrompts(&context_.ask());
    buildPages();
    connect(editor_, &TextEditor::OnChange, this, &CncEditorWindow::textChanged);
    connect(page_->view(), &BackplotWidget::coordinatesChanged, this,
            [this](const QString& text) { statusBar()->showMessage(text); });
    machiningTime_ = new QLabel(this);
    machiningTime_->setObjectName(QStringLiteral("MachiningTime"));
    statusBar()->addPermanentWidget(machiningTime_);
    connect(page_->run(), &BackplotRun::finished, this, &CncEditorWindow::showMachiningTime);
    dialectLabel_ = new QLabel(this);
    dialectLabel_->setObjectName(QStringLiteral("dialectLabel"));
    keepUntranslated(dialectLabel_); // made in the current language
    statusBar()->addPermanentWidget(dialectLabel_);
    connect(page_->run(), &BackplotRun::finished, this, &CncEditorWindow::runFinished);
    // The page calls back into the window, so a rerun first takes up the window's current options.
    page_->rerun = [this] { rerun(); };
    page_->host()->showSubprograms = [this] { return showsubs_->isChecked(); };
    page_->host()->animating = [this] {
        // Counts as animating only while a run is going and the interpreter sleeps between steps,
        // that is with a delay above zero.
        return page_->run()->running() && page_->run()->interpreter().animateSleep() > 0;
    };
    buildMenus();
    buildToolBar();

    stored_ = std::make_unique<FormSettings>(context_.settings, kSection, this);
    machine_->addStoredItems(*stored_);
    for (QAction* a : {autoRefresh_, autoRotate_, allcaps_, showsubs_})
        stored_->add(a->objectName() + QStringLiteral(".Checked"), a);
    dxfOptions_->addStoredControls(*stored_);
    // Runs here with the start values; firstShow calls it again once the stored values have been
    // read.
    applyRunOptions();
    // Wide enough for every tool of both tool bars; a stored size wins.
    resize(QSize(1400, 900).boundedTo(screen()->availableGeometry().size()));
}

CncEditorWindow::~CncEditorWindow()
{
    // The windows it showed as its own belong to whoever made them (the
    // window set), which frees them.
    for (QWidget* window : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Reparenting before QObject's destructor deletes the children keeps these windows alive;
        // their window flags are kept.
        if (window->property(kLentWindow).toBool())
            window->setParent(nullptr, window->windowFlags());
    }
}

void CncEditorWindow::showToolWindow(QWidget* window)
{
    if (window->parentWidget() != this) {
        // A window of another top-level window would be blocked while this
        // one is modal; a window of this one is not.
        window->setParent(this, window->windowFlags() | Qt::Window);
        window->setProperty(kLentWindow, true);
        // Reset when first borrowed, so the first show here places it beside this window even if
        // it was placed somewhere else before.
        window->setProperty("placed", false);
    }
    // A visible window is only raised; a placed one keeps the position the user gave it across
    // hide and show.
    if (!window->isVisible() && !window->property("placed").toBool()) {
        const QRect editor = geometry();
        // Example: editor right edge 1200, top 100, window width 300 gives (876, 196), then kept
        // inside the screen's free area.
        QPoint at(editor.right() - window->width() - 24, editor.top() + 96);
        if (const QScreen* screen = this->screen()) {
            const QRect free = screen->availableGeometry();
            // std::max keeps the upper bound at or above the lower one, so a window wider than the
            // free area sticks to its left edge instead of breaking the clamp.
            at.setX(std::clamp(at.x(), free.left(), std::max(free.left(), free.right() - window->width())));
            at.setY(std::clamp(at.y(), free.top(), std::max(free.top(), free.bottom() - window->height())));
        }
        window->move(at);
        window->setProperty("placed", true);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void CncEditorWindow::buildPages()
{
    pages_ = new QTabWidget(this);
    const QString programs = QStringLiteral("*.cnc;*.nc;*.tap;*.din;*.txt;*.bas;*.dat;*.ngc;*.gcode");
    // The two browsers keep their folder lists in separate files: folders2.dat for programs and
    // folders.dat for drawings.
    cncFiles_ = new FileBrowserPage(context_, {programs}, context_.folders.writablePath(QStringLiteral("folders2.dat")),
                                    pages_);
    dxfFiles_ = new FileBrowserPage(context_, {QStringLiteral("*.dxf")},
                                    context_.folders.writablePath(QStringLiteral("folders.dat")), pages_);
    page_ = new BackplotPage(context_, editor_, pages_);
    dxfOptions_ = new DxfOptionsPage(pages_);
    pages_->addTab(cncFiles_, QStringLiteral("CNC Datei öffnen"));
    pages_->addTab(dxfFiles_, QStringLiteral("DXF Datei öffnen"));
    pages_->addTab(page_, QStringLiteral("G-Code ansehen"));
    pages_->addTab(dxfOptions_, QStringLiteral("Optionen für DXF Umwandlung"));
    pages_->setCurrentWidget(page_);
    setCentralWidget(pages_);

    connect(cncFiles_, &FileBrowserPage::fileChosen, this, [this](const QString& path) {
        OpenFileWithName(path);
        pages_->setCurrentWidget(page_);
    });
    // The last folder picked in the program browser becomes the start folder of the file dialogs
    // (see dialogFolder).
    connect(cncFiles_, &FileBrowserPage::folderChosen, this, [this](const QString& folder) { saveFolder_ = folder; });
    connect(dxfFiles_, &FileBrowserPage::fileChosen, this, &CncEditorWindow::opentheDXFnow);
}

void CncEditorWindow::setWindowSet(const WindowOpener& windows)
{
    CncDialogs d;
    // Windows are looked up by their form names; the about box is taken as a plain widget.
    d.options = windows.get<ViewSettingsDialog>(QStringLiteral("TOptionenForm"));
    d.print = windows.get<PicturePrintDialog>(QStringLiteral("TPrintForm"));
    d.folders = windows.get<SubprogramFolderDialog>(QStringLiteral("TOrdnerForm"));
    d.variables = windows.get<VariablesWindow>(QStringLiteral("TShowVariablesForm"));
    d.calculator = windows.get<ExpressionCalculatorDialog>(QStringLiteral("TAusdruckberechnenForm"));
    d.about = windows.find(QStringLiteral("TAboutBox"));
    setDialogs(d);
}

void CncEditorWindow::setDialogs(const CncDialogs& dialogs)
{
    dialogs_ = dialogs;
    // The backplot host keeps its own pointer to the variables window, so it must be updated with
    // every new dialog set.
    page_->host()->variables = dialogs_.variables;
}

void CncEditorWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // firstShow runs only once; the dialect requests below apply on any show.
    if (!notfirst_) {
        notfirst_ = true;
        firstShow();
    }
    editor_->setFocus();
    // Each request is cleared before it is applied, so it acts once; when both are set, the
    // milling dialect is applied last and wins.
    if (setessi_) {
        setessi_ = false;
        machine_->setDialect(Dialect::Essi);
        applyRunOptions();
    }
    if (setmill_) {
        setmill_ = false;
        machine_->setDialect(Dialect::Mill);
        applyRunOptions();
    }
}

void CncEditorWindow::firstShow()
{
    // The folder is restored before applyRunOptions below reads it into the interpreter options.
    if (dialogs_.folders)
        dialogs_.folders->restore();
    editor_->CreateTextEditorSearchForms();
    // Before the stored values: they may hold the user's own start position
    // and width, which no other file keeps.
    dxfOptions_->putStartTexts();
    // From here on saveOptions writes the file; before the first show it does nothing.
    nosavenow_ = false;
    stored_->restore();
    loadOptions();
    // The recent list is read only when a readable file exists; otherwise it stays empty.
    if (const QString recent = context_.folders.findReadable(kRecentFile); !recent.isEmpty())
        fav_.load(recent);
    updateRecentItems();
    if (dialogs_.options) {
        // The start colours stand until the dialog's stored choices are read.
        dialogs_.options->setColors(BackplotColors{});
        dialogs_.options->restore();
        QFont font = editor_->editorFont();
        // Only the point size comes from the dialog; the font family stays the editor's own.
        font.setPointSize(dialogs_.options->fontSize());
        editor_->setEditorFont(font);
    }
    // The toggle states just restored are passed on to the editor and the backplot page.
    editor_->setInsertUppercase(allcaps_->isChecked());
    page_->setAutoRotate(autoRotate_->isChecked());
    pages_->setCurrentWidget(page_);
    applyRunOptions();
    // Reset so the fresh window starts without the "*" mark, whatever the steps above did to the
    // text.
    changed_ = false;
    updateCaption();
}

void CncEditorWindow::closeEvent(QCloseEvent* event)
{
    // Cancel, or a save that fails, keeps the window open.
    if (!askToSave()) {
        event->ignore();
        return;
    }
    // The run is stopped before the tool windows are hidden and the options are written.
    page_->run()->stop();
    page_->setAutoRotate(false);
    // Its tool windows go with it.
    for (QWidget* window : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (window->property(kLentWindow).toBool())
            window->hide();
    }
    // A window never shown holds only start values: they must not replace
    // what the user chose in an earlier session.
    if (notfirst_) {
        saveOptions();
        stored_->save();
    }
    event->accept();
}

void CncEditorWindow::loadOptions()
{
    const QString path = context_.folders.findReadable(QString::fromUtf16(kCncOptionsFileName));
    if (path.isEmpty())
        return;
    // The file object is filled with the current values before reading; ports and DXF values are
    // taken back only after a successful read, so a missing or unreadable file leaves the window
    // as it was.
    CncWindowOptions file;
    file.portIndexes = portIndexes_;
    dxfOptions_->putFileValues(file);
    if (!file.read(path))
        return;
    portIndexes_ = file.portIndexes;
    dxfOptions_->takeFileValues(file);
}

void CncEditorWindow::saveOptions()
{
    // Still set before the first show, so start values never overwrite a stored file.
    if (nosavenow_)
        return;
    CncWindowOptions file;
    file.portIndexes = portIndexes_;
    dxfOptions_->putFileValues(file);
    file.write(context_.folders.writablePath(QString::fromUtf16(kCncOptionsFileName))); // failures are not reported
}

void CncEditorWindow::applyRunOptions()
{
    // Starts from the run's current options, so fields not set here keep their values; the machine
    // applies its values first, then the window's own settings override them.
    InterpreterOptions o = page_->run()->options();
    machine_->applyTo(o);
    page_->setMenuDiameterMode(machine_->diameterMode() && o.lathe());
    // Read after setMenuDiameterMode, so it reflects what the page allows for the current dialect.
    o.diameterMode = page_->diameterMode();
    o.showSubprograms = showsubs_->isChecked();
    // Without a folder dialog the subprogram folder is empty.
    o.subprogramFolder = dialogs_.folders ? dialogs_.folders->folder() : QString();
    if (dialogs_.options)
        o.colors = dialogs_.options->colors();
    o.animationDelayMs = page_->delay()->value();
    page_->run()->setOptions(o);
    showDialect();
    // The view gets the same colours as the run, so the drawing and the interpreter use one set.
    BackplotStyle style = page_->view()->style();
    style.colors = o.colors;
    page_->view()->setStyle(style);
    // The editor's comment delimiters follow the same option as FormatMenu's comment style.
    if (o.squareBracketComments)
        editor_->setCommentDelimiters('[', ']');
    else
        editor_->setCommentDelimiters('(', ')');
}

void CncEditorWindow::showMachiningTime()
{
    // Without the view dialog the rapid rate is kDefaultRapidMmPerMinute.
    const double rapid = dialogs_.options ? dialogs_.options->rapidRate() : kDefaultRapidMmPerMinute;
    const ToolpathStats st = runStats(page_->run()->interpreter(), rapid);
    TextTable& texts = context_.texts;
    machiningTime_->setText(texts.Translate(QStringLiteral("Bearbeitungszeit: %1 (ohne Beschleunigung)"))
                                .arg(formatDuration(st.time())));
    // The tooltip splits the total into feed, rapid and dwell time; the rapid rate is shown
    // without decimals, so 5000.4 appears as 5000.
    machiningTime_->setToolTip(texts.Translate(QStringLiteral("Vorschub: %1, Eilgang: %2 bei %3 mm/min, Verweilen: %4"))
                                   .arg(formatDuration(st.feedTime), formatDuration(st.rapidTime),
                                        QString::number(rapid, 'f', 0), formatDuration(st.dwellTime)));
}

void CncEditorWindow::showDialect(bool drewNothingOfMoves)
{
    QString text = context_.texts.Translate(u"Dialekt:") + QLatin1Char(' ')
                   + context_.texts.Translate(machine_->dialectCaption());
    if (drewNothingOfMoves)
        text += QStringLiteral(" \u2013 ")
                + context_.texts.Translate(
                    u"Nichts gezeichnet, obwohl das Programm G-Code-Bewegungen enthält. Ist im Menü „Maschine“ der richtige Dialekt gewählt?");
    dialectLabel_->setText(text);
    // The tooltip repeats the hint only while there is one; otherwise it is cleared.
    dialectLabel_->setToolTip(drewNothingOfMoves ? text : QString());
}

void CncEditorWindow::runFinished()
{
    BackplotRun* run = page_->run();
    bool hint = false;
    // A hint is checked for only when the run ended without an error and drew no part of the
    // program.
    if (drewNothingOfTheProgram(run->interpreter().lines()) && run->interpreter().error() == RunError::None) {
        const InterpreterOptions& o = run->options();
        // Built from the run's own options, so the text scan skips commented moves in the same way
        // the interpreter does.
        CommentStyle style;
        style.open = o.squareBracketComments ? '[' : '(';
        style.close = o.squareBracketComments ? ']' : ')';
        style.semicolon = o.semicolonComments;
        hint = hasGcodeMoves(*editor_, style);
    }
    showDialect(hint);
}

void CncEditorWindow::setAbsoluteArcCentres(bool on)
{
    // Sets the machine menu's "absolutecheck" item and applies it at once; the item must exist.
    machine_->item("absolutecheck")->setChecked(on);
    applyRunOptions();
}

void CncEditorWindow::rerun()
{
    applyRunOptions();
    page_->run()->refresh();
}

void CncEditorWindow::updateCaption()
{
    // Example: main caption C, file /a/b.nc with changes gives "C - [b.nc*]"; without a file name,
    // editor message 5 stands in the brackets.
    const QString name = afilename_.isEmpty() ? EditorMessage(context_.texts, 5) : QFileInfo(afilename_).fileName();
    setWindowTitle(maincap_ + QStringLiteral(" - [") + name + (changed_ ? QStringLiteral("*]") : QStringLiteral("]")));
}

void CncEditorWindow::textChanged()
{
    changed_ = true;
    updateCaption();
    BackplotRun* run = page_->run();
    // During a run, an edit only stops the run; an automatic refresh is scheduled only when no run
    // is going.
    if (run->running())
        run->stop();
    else if (autoRefresh_->isChecked())
        page_->refreshSoon(false);
}

bool CncEditorWindow::askToSave()
{
    if (!changed_)
        return true;
    const QMessageBox::StandardButton answer =
        context_.ask().question(this, EditorMessage(context_.texts, 4), EditorMessage(context_.texts, 3),
                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // Yes returns SaveFile's result, so a cancelled name dialog or a failed write stops the
    // caller; No goes on, and Cancel or closing the box returns false.
    if (answer == QMessageBox::Yes)
        return SaveFile();
    return answer == QMessageBox::No;
}

// Asks nothing; callers ask to save first.
void CncEditorWindow::NewAll()
{
    editor_->FileNew();
    page_->view()->update();
    afilename_.clear();
    changed_ = false;
    updateCaption();
}

bool CncEditorWindow::OpenFileWithName(const QString& name)
{
    const bool loaded = editor_->OpenFileWithName(name);
    if (loaded) {
        rememberFile(name);
        changed_ = false;
        updateCaption();
        pages_->setCurrentWidget(page_);
    }
    // The load changed the text, which starts the automatic refresh; the
    // run after the load (that one or one started by hand) also fits the new
    // drawing into the view.
    page_->fitAfterNextRun();
    if (autoRefresh_->isChecked())
        page_->refreshSoon(true);
    return loaded;
}

// Unlike OpenFileWithName, leaves the file name and the recent list untouched, so a later save
// asks for a name.
bool CncEditorWindow::loadHandedProgram(const QString& path)
{
    const bool loaded = editor_->OpenFileWithName(path);
    if (loaded) {
        // Nobody has edited it yet: closing must not ask to save it.
        changed_ = false;
        updateCaption();
        pages_->setCurrentWidget(page_);
    }
    page_->fitAfterNextRun();
    if (autoRefresh_->isChecked())
        page_->refreshSoon(true);
    return loaded;
}

void CncEditorWindow::rememberFile(const QString& name)
{
    afilename_ = name;
    addToRecent(name);
}

bool CncEditorWindow::SaveTheFile(const QString& name)
{
    return editor_->SaveAsFile(name);
}

bool CncEditorWindow::SaveFile()
{
    if (afilename_.isEmpty()) {
        // Without a chooser set, or with an empty answer, nothing is saved and false is returned.
        const QString name = chooseSaveFile ? chooseSaveFile() : QString();
        if (name.isEmpty() || !SaveTheFile(name))
            return false;
        rememberFile(name);
    } else if (!SaveTheFile(afilename_)) {
        return false;
    }
    changed_ = false;
    updateCaption();
    return true;
}

void CncEditorWindow::Neu1Click()
{
    if (askToSave())
        NewAll();
}

void CncEditorWindow::ffnen1Click()
{
    if (!askToSave())
        return;
    const QString name = chooseOpenFile ? chooseOpenFile() : QString();
    if (!name.isEmpty())
        OpenFileWithName(name);
}

void CncEditorWindow::Speichern1Click()
{
    SaveFile();
}

void CncEditorWindow::Speichernunter1Click()
{
    // A cancelled or failed save leaves the file name and the changed mark as they were.
    const QString name = chooseSaveFile ? chooseSaveFile() : QString();
    if (name.isEmpty() || !SaveTheFile(name))
        return;
    rememberFile(name);
    changed_ = false;
    updateCaption();
}

void CncEditorWindow::openRecent(int index)
{
    const QString name = fav_.at(index);
    // An empty slot of the list opens nothing.
    if (!name.isEmpty())
        OpenFileWithName(name);
}

void CncEditorWindow::addToRecent(const QString& name)
{
    fav_.add(name);
    fav_.save(context_.folders.writablePath(kRecentFile)); // a list that cannot be kept is no reason to complain
    updateRecentItems();
}

QStringList CncEditorWindow::recentFiles() const
{
    return fav_.names();
}

void CncEditorWindow::updateRecentItems()
{
    for (int i = 0; i < RecentFiles::kCount; ++i) {
        // Slots without a menu item are skipped.
        if (!recentItems_[std::size_t(i)])
            continue;
        const QString name = fav_.at(i);
        // An '&' in a path is part of the name, not a mnemonic.
        recentItems_[std::size_t(i)]->setText(QString(name).replace(QLatin1Char('&'), QStringLiteral("&&")));
        recentItems_[std::size_t(i)]->setVisible(!name.isEmpty());
    }
}

void CncEditorWindow::Druckereinrichten1Click()
{
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer_.get(), this);
    dialog.exec();
}

void CncEditorWindow::Drucken1Click()
{
    editor_->Drucken(EditorMessage(context_.texts, 6), printer_.get());
}

void CncEditorWindow::BackplotDrucken1Click()
{
    // Without a print dialog the command does nothing.
    if (!dialogs_.print)
        return;
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    page_->printBackplot(*dialogs_.print, *printer_);
}

QString CncEditorWindow::fileFilter(bool withNgc) const
{
    const QString patterns = withNgc ? QStringLiteral("*.cnc *.nc *.tap *.din *.txt *.ngc")
                                     : QStringLiteral("*.cnc *.nc *.tap *.din *.txt");
    // Example: withNgc false gives "CNC Dateien (*.cnc *.nc *.tap *.din *.txt);;Alle Dateien (*)",
    // before translation.
    return context_.texts.Translate(u"CNC Dateien") + QStringLiteral(" (") + patterns + QStringLiteral(");;")
           + context_.texts.Translate(u"Alle Dateien") + QStringLiteral(" (*)");
}

QString CncEditorWindow::dialogFolder() const
{
    // A folder picked in the browser wins, then the current file's folder, then the output start
    // folder.
    if (!saveFolder_.isEmpty())
        return saveFolder_;
    return afilename_.isEmpty() ? startfolders::folder(context_, startfolders::Kind::Output)
                                : QFileInfo(afilename_).absolutePath();
}
