/*
 * Runs a CNC program editor window: it holds a text editor control next to a backplot page, offers
 * file, print and edit commands, and shows the file name with a changed marker in the caption. The
 * constructor wires the editor's change signal to both the window and the page, and sends the
 * backplot's coordinate text to the status bar. Any command that would drop the text (new, open,
 * close) asks askToSave first. The file name and changed flag change only after a load or write
 * succeeds, and updateCaption then rebuilds the title from them.
 */
#include "ui/cnc/CNCForm.h"

#include "texttable/MessageLists.h"
#include "ui/cnc/BackplotPage.h"
#include "ui/cnc/BackplotWidget.h"
#include "texttable/TextTable.h"
#include "ui/editor/TextEditorLF.h"
#include "ui/frame/AppContext.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>

namespace {

constexpr char16_t kCaption[] = u"Veltrop Pathwright 1.0";

} // namespace

// context_ is kept as a reference, so the AppContext must outlive the window; editor_ is built in
// the initializer list because the page constructed below needs it.
CNCForm::CNCForm(AppContext& context, QWidget* parent)
    : QMainWindow(parent), context_(context), editor_(new TTextEditorLF(this))
{
    setObjectName(QStringLiteral("TCNCForm"));
    setWindowTitle(QString::fromUtf16(kCaption));
    page_ = new BackplotPage(context_, editor_, this);
    setCentralWidget(page_);
    editor_->setDoNotSetCaption(true);
    editor_->setDoCNCHilight(true);
    editor_->setCommentDelimiters('(', ')');
    editor_->setInsertUppercase(true);
    editor_->setInfoStatusBar(statusBar());
    // The callback captures this and looks the text up in context_.texts each time it is called.
    editor_->setOnNeedTranslation([this](const QString& german) { return context_.texts.Translate(german); });
    editor_->setPrompts(&context_.ask());
    // Qt calls slots in the order they were connected, so on each change the window marks itself
    // changed before the page hears of the edit.
    connect(editor_, &TTextEditorLF::OnChange, this, &CNCForm::textChanged);
    connect(editor_, &TTextEditorLF::OnChange, page_, &BackplotPage::textEdited);
    // Needs page_ to exist already; status bar messages replace each other, so the latest
    // coordinates win.
    connect(page_->view(), &BackplotWidget::coordinatesChanged, this,
            [this](const QString& text) { statusBar()->showMessage(text); });
    // Runs last, because the menu lambdas capture editor_ and the page must already be built.
    buildMenus();
    resize(900, 650);
}

CNCForm::~CNCForm() = default;

void CNCForm::buildMenus()
{
    // Ties a caption, a shortcut and a member slot together; a default QKeySequence leaves the
    // item without a shortcut.
    auto add = [this](QMenu* menu, const char16_t* text, QKeySequence keys, void (CNCForm::*slot)()) {
        QAction* action = menu->addAction(QString::fromUtf16(text));
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("Datei"));
    add(file, u"Neu", QKeySequence(Qt::CTRL | Qt::Key_N), &CNCForm::Neu1Click);
    add(file, u"Öffnen...", QKeySequence(Qt::CTRL | Qt::Key_O), &CNCForm::ffnen1Click);
    add(file, u"Speichern", QKeySequence(Qt::CTRL | Qt::Key_S), &CNCForm::Speichern1Click);
    add(file, u"Speichern unter...", QKeySequence(Qt::CTRL | Qt::Key_U), &CNCForm::Speichernunter1Click);
    file->addSeparator();
    add(file, u"Drucker einrichten...", QKeySequence(), &CNCForm::Druckereinrichten1Click);
    add(file, u"Drucken", QKeySequence(Qt::CTRL | Qt::Key_D), &CNCForm::Drucken1Click);
    file->addSeparator();
    // Goes through close(), so closeEvent and its unsaved-changes question still run.
    QAction* quit = file->addAction(QStringLiteral("Beenden"));
    connect(quit, &QAction::triggered, this, &QWidget::close);

    editMenu_ = menuBar()->addMenu(QStringLiteral("Bearbeiten"));
    TTextEditorLF* e = editor_;
    // Each item runs a stored std::function; with this as the context object, the connection ends
    // when the window is destroyed.
    auto edit = [this](const char16_t* text, QKeySequence keys, std::function<void()> run) {
        QAction* action = editMenu_->addAction(QString::fromUtf16(text));
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, std::move(run));
        return action;
    };
    // Sets the editor's one-step flag for a single undo or redo and clears it again, so the group
    // items that share the editor keep undoing whole groups.
    auto oneStep = [e](bool undo) {
        e->setOnlyOneStep(true);
        undo ? e->Undo() : e->ReDo();
        e->setOnlyOneStep(false);
    };
    undoGroup_ = edit(u"Rückgängig (Gruppe)", QKeySequence(Qt::CTRL | Qt::Key_Z), [e] { e->Undo(); });
    redoGroup_ = edit(u"Wiederholen (Gruppe)", QKeySequence(Qt::CTRL | Qt::Key_Y), [e] { e->ReDo(); });
    undoOne_ = edit(u"Rückgängig (einzeln)", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Z), [oneStep] { oneStep(true); });
    redoOne_ = edit(u"Wiederholen (einzeln)", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Y), [oneStep] { oneStep(false); });
    editMenu_->addSeparator();
    cut_ = edit(u"Ausschneiden", QKeySequence(Qt::CTRL | Qt::Key_X), [e] { e->CutToClipBoard(); });
    copyBinary_ = edit(u"Kopieren mit Binärdaten", QKeySequence(Qt::CTRL | Qt::Key_K), [e] { e->copytoclipboard(); });
    copy_ = edit(u"Kopieren", QKeySequence(Qt::CTRL | Qt::Key_C), [e] { e->copytoclipboardasText(); });
    paste_ = edit(u"Einfügen", QKeySequence(Qt::CTRL | Qt::Key_V), [e] { e->PasteFromClipBoard(); });
    delete_ = edit(u"Löschen", QKeySequence(), [e] { e->DeleteSelected(); });
    edit(u"Alles markieren", QKeySequence(Qt::CTRL | Qt::Key_A), [e] { e->SelectAll(); });
    editMenu_->addSeparator();
    edit(u"Suchen...", QKeySequence(Qt::CTRL | Qt::Key_F), [e] { e->Suchen(); });
    edit(u"Weitersuchen", QKeySequence(Qt::Key_F3), [e] { e->Weitersuchen(); });
    edit(u"Suchen und ersetzen...", QKeySequence(Qt::CTRL | Qt::Key_R), [e] { e->SuchenundErsetzen(); });
    edit(u"Weiter suchen und ersetzen", QKeySequence(Qt::CTRL | Qt::Key_F3), [e] { e->WeiterSuchenundErsetzen(); });
    edit(u"An Position in Datei springen...", QKeySequence(Qt::CTRL | Qt::Key_P), [e] { e->AnPositionspringen(); });
    connect(editMenu_, &QMenu::aboutToShow, this, &CNCForm::enableEditItems);
    // Closed again, every item works through its shortcut.
    connect(editMenu_, &QMenu::aboutToHide, this, [this] {
        for (QAction* action : editMenu_->actions())
            action->setEnabled(true);
    });
}

// Runs on aboutToShow: each undo/redo pair follows CanUndo or CanRedo, and the four selection
// items share one IsSomethingSelected reading.
void CNCForm::enableEditItems()
{
    const bool selected = editor_->IsSomethingSelected();
    undoGroup_->setEnabled(editor_->CanUndo());
    undoOne_->setEnabled(editor_->CanUndo());
    redoGroup_->setEnabled(editor_->CanRedo());
    redoOne_->setEnabled(editor_->CanRedo());
    delete_->setEnabled(selected);
    cut_->setEnabled(selected);
    copy_->setEnabled(selected);
    copyBinary_->setEnabled(selected);
    paste_->setEnabled(editor_->CanPaste());
}

void CNCForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // One-time setup on the first show only: the search forms are created once and the caption is
    // built once the window title is in place.
    if (!notfirst_) {
        notfirst_ = true;
        editor_->CreateTextEditorSearchForms();
        updateCaption();
    }
    editor_->setFocus();
}

void CNCForm::updateCaption()
{
    // The base caption is taken from the first title only, so later calls don't stack suffixes.
    // With base T, file /p/a.nc and changed_ set, the title becomes "T - [a.nc*]".
    if (maincap_.isNull())
        maincap_ = windowTitle();
    // With no file name yet, editor message 5 stands in for the name.
    const QString name = afilename_.isEmpty() ? EditorMessage(context_.texts, 5) : QFileInfo(afilename_).fileName();
    setWindowTitle(maincap_ + QStringLiteral(" - [") + name + (changed_ ? QStringLiteral("*]") : QStringLiteral("]")));
}

void CNCForm::textChanged()
{
    changed_ = true;
    updateCaption();
}

bool CNCForm::askToSave()
{
    // Nothing to lose: the caller may go on without a question.
    if (!changed_)
        return true;
    const QMessageBox::StandardButton answer =
        context_.ask().question(this, EditorMessage(context_.texts, 4), EditorMessage(context_.texts, 3),
                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // Yes returns whether the save succeeded, so a cancelled dialog or failed write stops the
    // caller; No goes on unsaved; Cancel or closing the box returns false.
    if (answer == QMessageBox::Yes)
        return SaveFile();
    return answer == QMessageBox::No;
}

void CNCForm::NewAll()
{
    // Asks nothing itself; Neu1Click calls askToSave first.
    editor_->FileNew();
    afilename_.clear();
    changed_ = false;
    updateCaption();
}

bool CNCForm::OpenFileWithName(const QString& name)
{
    // On failure the old file name and changed flag stay as they were.
    if (!editor_->OpenFileWithName(name))
        return false;
    afilename_ = name;
    // Cleared after the load, so the freshly loaded text counts as unchanged.
    changed_ = false;
    updateCaption();
    return true;
}

bool CNCForm::SaveTheFile(const QString& name)
{
    // Only writes; the callers update the name and the changed flag themselves.
    return editor_->SaveAsFile(name);
}

bool CNCForm::SaveFile()
{
    QString name = afilename_;
    if (name.isEmpty()) {
        // An empty result means the dialog was cancelled: nothing is written and false is
        // returned.
        name = chooseSaveFile();
        if (name.isEmpty())
            return false;
    }
    if (!SaveTheFile(name))
        return false;
    // The name is kept only after a successful write.
    afilename_ = name;
    changed_ = false;
    updateCaption();
    return true;
}

void CNCForm::Neu1Click()
{
    if (askToSave())
        NewAll();
}

void CNCForm::ffnen1Click()
{
    // Asked before the dialog, so text already saved here stays in the editor when the dialog is
    // then cancelled.
    if (!askToSave())
        return;
    const QString name = chooseOpenFile();
    if (!name.isEmpty())
        OpenFileWithName(name);
}

void CNCForm::Speichern1Click()
{
    SaveFile();
}

void CNCForm::Speichernunter1Click()
{
    // Always asks for a name, even when the window has one; on cancel or a failed write the name
    // and flag stay unchanged.
    const QString name = chooseSaveFile();
    if (name.isEmpty() || !SaveTheFile(name))
        return;
    afilename_ = name;
    changed_ = false;
    updateCaption();
}

void CNCForm::Druckereinrichten1Click()
{
    // Created on the first printer setup, at high resolution, and kept for later print jobs.
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer_.get(), this);
    dialog.setOption(QAbstractPrintDialog::PrintToFile);
    dialog.exec();
}

void CNCForm::Drucken1Click()
{
    // Uses editor message 6 as the job text and whatever printer the setup dialog left.
    editor_->Drucken(EditorMessage(context_.texts, 6), printer_.get());
}

void CNCForm::closeEvent(QCloseEvent* event)
{
    // Closes only when askToSave lets the caller go on.
    if (askToSave())
        event->accept();
    else
        event->ignore();
}

QString CNCForm::fileFilter(bool withNgc) const
{
    // Only the open dialog offers *.ngc; the save filter leaves it out.
    const QString patterns = withNgc ? QStringLiteral("*.cnc *.nc *.tap *.din *.txt *.ngc")
                                     : QStringLiteral("*.cnc *.nc *.tap *.din *.txt");
    // Qt separates name filters with ";;", each in the form "Name (patterns)".
    return context_.texts.Translate(u"CNC Dateien") + QStringLiteral(" (") + patterns + QStringLiteral(");;")
           + context_.texts.Translate(u"Alle Dateien") + QStringLiteral(" (*)");
}

QString CNCForm::chooseOpenFile()
{
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(fileFilter(true));
    dialog.setDefaultSuffix(QStringLiteral("nc"));
    // Starts in the folder of the current file, when there is one.
    if (!afilename_.isEmpty())
        dialog.setDirectory(QFileInfo(afilename_).absolutePath());
    // value(0) yields an empty string on an empty list, and empty means cancelled to the callers.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString CNCForm::chooseSaveFile()
{
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(fileFilter(false));
    dialog.setDefaultSuffix(QStringLiteral("nc"));
    // Preselects the current file, so accepting unchanged saves over it.
    if (!afilename_.isEmpty())
        dialog.selectFile(afilename_);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}
