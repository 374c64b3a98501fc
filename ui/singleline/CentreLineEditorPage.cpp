/*
 * Edits the centre-line glyphs of a single-line font. A toolbar holds the file actions, undo/redo
 * and the drawing tools; a glyph canvas sits between two scroll bars; a panel picks the character
 * and a template system font. The editor works on the store held by SingleLineFonts. Every control
 * change goes through updatePicture, which sends the view, the template and the undo state to the
 * canvas. Generating widths or a whole font runs as a FontGeneration that a zero-interval timer
 * steps in time slices; the controls stay locked until endRun.
 */
#include "ui/singleline/CentreLineEditorPage.h"

#include "platform/font/FontEngine.h"
#include "platform/font/FontResolver.h"
#include "singleline/FontMessages.h"
#include "texttable/MessageLists.h"
#include "texttable/TextTable.h"
#include "ui/singleline/CreateFontDialog.h"
#include "ui/singleline/GlyphCanvas.h"
#include "ui/widgets/AppContext.h"
#include "ui/widgets/DialogControls.h"
#include "ui/widgets/FormSettings.h"
#include "ui/widgets/TranslateAll.h"
#include "ui/singleline/SingleLineFonts.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using singleline::EditorTool;
using singleline::FontStore;

namespace {

// One drawing tool button: name becomes its object name, hint its tooltip and symbol its face
// text.
struct ToolRow {
    const char* name;
    const char16_t* hint;
    const char* symbol; // the button face: short and language-neutral
};

// A row's index is both the button id in the group and the EditorTool it is cast to, so the rows
// must follow the EditorTool order.
constexpr std::array<ToolRow, singleline::kEditorToolCount> kTools{{
    {"liniebtn", u"Linie", "/"},
    {"bezierbtn", u"Bezier Kurve", "⌒"},
    {"bezierbtn2", u"Symetrische Bezier Kurve", "⌓"},
    {"bezierbtn3", u"Glatte Bezier Kurve", "∿"},
    {"BezierBtn4", u"Flexible Bezier Kurve", "≈"},
    {"ellipsebtn", u"Ellipse", "◯"},
    {"ArcBtn", u"Kreisbogen", "◠"},
    {"PunktBtn", u"Punkt", "•"},
    {"ZeigerBtn", u"Knoten bearbeiten", "↖"},
    {"Endpunkte", u"Endpunkte zusammenfügen", "⊶"},
    {"TeileLinie", u"Linie teilen", "⫽"},
    {"DelBtn", u"Löschen im Bereich", "✕"},
    {"HandBtn", u"Verschieben im Bereich", "✥"},
    {"SkalierenBtn", u"Skalieren im Bereich", "⤢"},
}};

// Passed through texts.Translate when confirmLeave asks.
constexpr char16_t kSaveChangesQuestion[] = u"Die Schriftart wurde geändert. Sollen die Änderungen gespeichert werden?";

// Time one tick of a run may take before the window handles its events.
constexpr int kRunSliceMs = 40;

QPushButton* button(QWidget* parent, const char* name, const char16_t* caption)
{
    auto* b = new QPushButton(QString::fromUtf16(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// A toolbar action with a theme icon, which stays empty when the theme has none; the caption also
// serves as the tooltip.
QAction* action(QToolBar* bar, const char* name, const char16_t* caption, const char* icon)
{
    QAction* a = bar->addAction(QIcon::fromTheme(QString::fromLatin1(icon)), QString::fromUtf16(caption));
    a->setObjectName(QString::fromLatin1(name));
    a->setToolTip(QString::fromUtf16(caption));
    return a;
}

} // namespace

CentreLineEditorPage::CentreLineEditorPage(AppContext& context, SingleLineFonts& fonts, QWidget* parent)
    : QWidget(parent), context_(context), fonts_(fonts), editor_(fonts.store()),
      fontEngine_(std::make_unique<platform::FontEngine>())
{
    setObjectName(QStringLiteral("TabSheet3"));
    // Starting view: resolution 300 and scroll offsets -100 and -250, the same values the scroll
    // bars get below; updatePicture rebuilds it from the controls.
    editor_.view = {300, -100, -250};
    canvas_ = new GlyphCanvas(editor_, fonts_.store(), this);
    createFontDialog_ = new CreateFontDialog(this);
    // The create dialog's thickness and parallel-lines choice are restored under their own
    // settings group; they are saved only after the dialog is accepted.
    dialogSettings_ = std::make_unique<FormSettings>(context.settings, QStringLiteral("TCreateFontForm"),
                                                     createFontDialog_);
    dialogSettings_->add(QStringLiteral("Dicke2.Value"), createFontDialog_->thicknessSpin);
    dialogSettings_->add(QStringLiteral("Paralelle.Checked"), createFontDialog_->parallelLinesCheck);
    dialogSettings_->restore();
    runTimer_ = new QTimer(this);
    // With an interval of 0 the timer fires on every pass of the event loop, so one stepRun slice
    // runs between event handling.
    runTimer_->setInterval(0);

    horizontalBar = new QScrollBar(Qt::Horizontal, this);
    horizontalBar->setObjectName(QStringLiteral("ScrollBar1"));
    horizontalBar->setRange(-10000, 10000);
    horizontalBar->setValue(-100);
    verticalBar = new QScrollBar(Qt::Vertical, this);
    verticalBar->setObjectName(QStringLiteral("ScrollBar2"));
    verticalBar->setRange(-10000, 10000);
    verticalBar->setValue(-250);
    for (QScrollBar* bar : {horizontalBar, verticalBar}) {
        bar->setSingleStep(10);
        bar->setPageStep(100);
    }

    auto* area = new QGridLayout;
    area->setSpacing(0);
    area->addWidget(canvas_, 0, 0);
    area->addWidget(verticalBar, 0, 1);
    area->addWidget(horizontalBar, 1, 0);
    auto* body = new QHBoxLayout;
    body->addLayout(area, 1);
    body->addWidget(buildControls());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(buildToolBar());
    layout->addLayout(body, 1);

    // The controls are connected before fontChanged runs, so the editor, the width label and the
    // picture all start in step with the store.
    connectControls();
    fontChanged();
    // Every way of giving the font up asks first, also the single-line
    // page's list and its "Schriftart laden...".
    fonts_.setLeaveGuard([this](QWidget*) { return confirmLeave(); });
}

// Clears the guard, so SingleLineFonts never calls confirmLeave on a destroyed page.
CentreLineEditorPage::~CentreLineEditorPage() { fonts_.setLeaveGuard({}); }

QWidget* CentreLineEditorPage::buildToolBar()
{
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar2"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    openButton = action(bar, "OpenBtn", u"Schriftart laden...", "document-open");
    saveButton = action(bar, "SaveBtn", u"Speichern", "document-save");
    saveAsButton = action(bar, "SaveAsBtn", u"Speichern unter...", "document-save-as");
    newFontButton = action(bar, "ToolButton1", u"Neue Schriftart", "document-new");
    newCharacterButton = action(bar, "NewCharBtn", u"Buchstabe neu", "edit-clear");
    bar->addSeparator();
    undoButton = action(bar, "UndoBtn", u"Rückgängig", "edit-undo");
    redoButton = action(bar, "RedoBtn", u"Wiederherstellen", "edit-redo");
    undoButton->setShortcut(QKeySequence::Undo);
    redoButton->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence::Redo});
    saveButton->setShortcut(QKeySequence::Save);
    // With this context and the actions added to the page, Undo, Redo and Save react only while
    // focus is inside this page.
    for (QAction* a : {undoButton, redoButton, saveButton})
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addActions({undoButton, redoButton, saveButton});
    bar->addSeparator();

    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    for (std::size_t i = 0; i < kTools.size(); ++i) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QString::fromLatin1(kTools[i].name));
        b->setText(QString::fromUtf8(kTools[i].symbol));
        keepUntranslated(b);
        b->setToolTip(QString::fromUtf16(kTools[i].hint));
        b->setCheckable(true);
        b->setAutoRaise(true);
        group->addButton(b, int(i));
        bar->addWidget(b);
        tools[i] = b;
    }
    // Only the button is checked here; setTool runs when a button is clicked.
    tools[0]->setChecked(true);
    connect(group, &QButtonGroup::idClicked, this, [this](int id) {
        editor_.setTool(EditorTool(id));
        updatePicture();
    });
    return bar;
}

QWidget* CentreLineEditorPage::buildControls()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel3"));
    panel->setMaximumWidth(380);

    characterEdit = new QComboBox(panel);
    characterEdit->setObjectName(QStringLiteral("buchstabe"));
    QStringList entries;
    entries.reserve(FontStore::kCodeCount);
    // The list runs from kFirstCode to kLastCode, so a combo index is always code - kFirstCode;
    // selectCode and editorChanged rely on this.
    for (int code = FontStore::kFirstCode; code <= FontStore::kLastCode; ++code)
        entries << QString(QChar(char16_t(code)));
    characterEdit->addItems(entries);
    characterEdit->setMaxVisibleItems(20);
    // Sized by a few characters, not by measuring all 65,504 entries.
    characterEdit->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    characterEdit->setMinimumContentsLength(4);
    keepUntranslated(characterEdit);
    Edit1 = new QLineEdit(panel);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaximumWidth(60);
    keepUntranslated(Edit1);

    fontCombo = new QComboBox(panel);
    fontCombo->setObjectName(QStringLiteral("FontComboBox1"));
    fontCombo->setEditable(true);
    fontCombo->setInsertPolicy(QComboBox::NoInsert);
    fontCombo->addItems(platform::scalableFontFamilies());
    keepUntranslated(fontCombo);
    // Arial is preselected when installed; otherwise the name is put in as edit text, so
    // templateFont still asks for it.
    const int arial = fontCombo->findText(QStringLiteral("Arial"));
    if (arial >= 0)
        fontCombo->setCurrentIndex(arial);
    else
        fontCombo->setEditText(QStringLiteral("Arial"));

    resolutionSpin = dialogcontrols::integerEdit(panel, "schirmresedit", 300, 10, 10000);
    resolutionSpin->setSingleStep(50);
    hideTemplateCheck = dialogcontrols::checkBox(panel, "donotunderlyfont", u"Keine Schrift unterlegen", false);
    boldCheck = dialogcontrols::checkBox(panel, "FettCheckMid", u"Fett", false);
    italicCheck = dialogcontrols::checkBox(panel, "KursivCheckMid", u"Kursiv", false);
    thicknessSpin = dialogcontrols::integerEdit(panel, "dicke", 14, 0, 1000);
    widthLabel = new QLabel(panel);
    widthLabel->setObjectName(QStringLiteral("AktuelleBreiteInfo"));
    widthLabel->setWordWrap(true);
    keepUntranslated(widthLabel);
    takeOutlineButton = button(panel, "OvertakeUmriss", u"Buchstaben Umriss übernehmen");
    takeWidthsButton = button(panel, "OvertakeBtn", u"Buchstaben Mittelline berechnen");
    overtake = button(panel, "overtake", u"Zeichenbreiten übernehmen");
    CreateFont = button(panel, "CreateFont", u"Schriftart erzeugen...");
    progress = new QProgressBar(panel);
    progress->setObjectName(QStringLiteral("ProgressBar2"));
    progress->setRange(0, 100);
    progress->setValue(0);
    progress->hide();
    cancelRun = button(panel, "CancelRun", u"Abbrechen");
    cancelRun->hide();

    auto* grid = new QGridLayout(panel);
    int row = 0;
    // captioned puts a label in column 0 and the control in column 1; wide spans both columns.
    // Each call moves to the next row.
    auto captioned = [&](const char16_t* caption, QWidget* control) {
        auto* label = new QLabel(QString::fromUtf16(caption), panel);
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row++, 1);
    };
    auto wide = [&](QWidget* control) { grid->addWidget(control, row++, 0, 1, 2); };
    auto* character = new QHBoxLayout;
    character->addWidget(characterEdit, 1);
    character->addWidget(Edit1);
    grid->addWidget(new QLabel(QStringLiteral("Buchstabe:"), panel), row, 0);
    grid->addLayout(character, row++, 1);
    captioned(u"Schriftart unterlegen:", fontCombo);
    captioned(u"Bildschirm Schriftauflösung:", resolutionSpin);
    wide(hideTemplateCheck);
    auto* style = new QHBoxLayout;
    style->addWidget(boldCheck);
    style->addWidget(italicCheck);
    style->addStretch();
    grid->addLayout(style, row++, 0, 1, 2);
    captioned(u"Dicke der Linien:", thicknessSpin);
    wide(takeOutlineButton);
    wide(takeWidthsButton);
    wide(overtake);
    wide(CreateFont);
    wide(widthLabel);
    wide(progress);
    wide(cancelRun);
    // The stretch row after the last control keeps the controls packed at the top.
    grid->setRowStretch(row, 1);
    // Everything that changes the glyph, the template or the generation settings, the canvas
    // included; startRun disables them and endRun enables them again.
    lockedWhileRunning_ = {characterEdit, Edit1, fontCombo, resolutionSpin, boldCheck, italicCheck, thicknessSpin,
                           takeOutlineButton, takeWidthsButton, overtake, CreateFont, canvas_};
    return panel;
}

void CentreLineEditorPage::connectControls()
{
    auto repaint = [this] { updatePicture(); };
    connect(characterEdit, &QComboBox::currentIndexChanged, this,
            [this](int index) { selectCode(index + FontStore::kFirstCode); });
    // Typing a character jumps the combo to it, for example "B" selects index 'B' - kFirstCode.
    // Only the first character counts, and characters below kFirstCode are ignored.
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!text.isEmpty() && text[0].unicode() >= FontStore::kFirstCode)
            characterEdit->setCurrentIndex(text[0].unicode() - FontStore::kFirstCode);
    });
    connect(fontCombo, &QComboBox::currentTextChanged, this, repaint);
    for (QCheckBox* box : {hideTemplateCheck, boldCheck, italicCheck})
        connect(box, &QCheckBox::toggled, this, repaint);
    for (QSpinBox* edit : {resolutionSpin, thicknessSpin})
        connect(edit, &QSpinBox::valueChanged, this, repaint);
    for (QScrollBar* bar : {horizontalBar, verticalBar})
        connect(bar, &QScrollBar::valueChanged, this, repaint);
    // Canvas edits can change the current code, and editorChanged brings the combo back in line.
    connect(canvas_, &GlyphCanvas::edited, this, &CentreLineEditorPage::editorChanged);
    connect(&fonts_, &SingleLineFonts::fontChanged, this, &CentreLineEditorPage::fontChanged);
    connect(openButton, &QAction::triggered, this, &CentreLineEditorPage::OpenBtnClick);
    connect(saveButton, &QAction::triggered, this, [this] { save(false); });
    connect(saveAsButton, &QAction::triggered, this, [this] { save(true); });
    connect(newFontButton, &QAction::triggered, this, &CentreLineEditorPage::ToolButton1Click);
    connect(newCharacterButton, &QAction::triggered, this, &CentreLineEditorPage::NewCharBtnClick);
    connect(undoButton, &QAction::triggered, this, [this] {
        if (editor_.undo())
            editorChanged();
    });
    connect(redoButton, &QAction::triggered, this, [this] {
        if (editor_.redo())
            editorChanged();
    });
    connect(takeOutlineButton, &QPushButton::clicked, this, &CentreLineEditorPage::OvertakeUmrissClick);
    connect(takeWidthsButton, &QPushButton::clicked, this, &CentreLineEditorPage::OvertakeBtnClick);
    connect(overtake, &QPushButton::clicked, this, &CentreLineEditorPage::overtakeClick);
    connect(CreateFont, &QPushButton::clicked, this, &CentreLineEditorPage::CreateFontClick);
    connect(cancelRun, &QPushButton::clicked, this, [this] { endRun(false); });
    connect(runTimer_, &QTimer::timeout, this, &CentreLineEditorPage::stepRun);
    // Set last, after the connections, so the change reaches selectCode and the editor starts on
    // 'A'.
    characterEdit->setCurrentIndex('A' - FontStore::kFirstCode);
}

// The resolution and the line thickness are stored with the main window's settings, not with the
// create dialog.
void CentreLineEditorPage::addStoredControls(FormSettings& mainFormSettings)
{
    mainFormSettings.add(QStringLiteral("schirmresedit.Value"), resolutionSpin);
    mainFormSettings.add(QStringLiteral("dicke.Value"), thicknessSpin);
}

singleline::TemplateFont CentreLineEditorPage::templateFont() const
{
    singleline::TemplateFont font;
    font.fontName = fontCombo->currentText();
    font.resolution = resolutionSpin->value();
    font.bold = boldCheck->isChecked();
    font.italic = italicCheck->isChecked();
    return font;
}

void CentreLineEditorPage::updatePicture()
{
    // The view is rebuilt from the resolution and the scroll bars on every repaint.
    editor_.view = {double(resolutionSpin->value()), double(horizontalBar->value()), double(verticalBar->value())};
    singleline::EditorPicture picture;
    // With no font engine the canvas draws no template under the glyph.
    picture.fonts = hideTemplateCheck->isChecked() ? nullptr : fontEngine_.get();
    picture.templateFont = templateFont();
    canvas_->setPicture(picture);
    undoButton->setEnabled(editor_.canUndo());
    redoButton->setEnabled(editor_.canRedo());
}

void CentreLineEditorPage::selectCode(int code)
{
    // The code is set only when it differs; selecting the same character again only repaints.
    if (editor_.code() != code)
        editor_.setCode(code);
    updatePicture();
}

void CentreLineEditorPage::fontChanged()
{
    editor_.fontReplaced();
    // ownChange_ is true only while endRun hands over a generated font, so a generated font counts
    // as unsaved, while a loaded one does not.
    editor_.setModified(ownChange_);
    widthLabel->setText(fonts_.widthFontLabel());
    updatePicture();
}

void CentreLineEditorPage::editorChanged()
{
    const int index = editor_.code() - FontStore::kFirstCode;
    if (characterEdit->currentIndex() != index)
        characterEdit->setCurrentIndex(index);
    updatePicture();
}

bool CentreLineEditorPage::confirmLeave()
{
    // A running generation is cancelled before the question, so its result is never kept.
    if (running())
        endRun(false);
    if (!editor_.modified())
        return true;
    const auto answer = context_.ask().question(this, QString(), context_.texts.Translate(kSaveChangesQuestion),
                                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::Yes) {
        save(false);
        // After Yes, leaving is allowed only if the save cleared the modified flag; a cancelled or
        // failed save keeps the font.
        return !editor_.modified();
    }
    return true;
}

void CentreLineEditorPage::OpenBtnClick() { fonts_.OpenBtnClick(this); }

void CentreLineEditorPage::save(bool askForName)
{
    // "Speichern" writes back a font the user keeps in the data folder; the
    // fonts shipped with the program are never written over.
    const QString path = fonts_.currentPath();
    // The trailing slash stops a sibling folder whose name starts with the data folder's name from
    // matching.
    const QString data = QDir(context_.folders.dataFolder(false)).absolutePath() + QLatin1Char('/');
    const bool inDataFolder = !path.isEmpty() && QFileInfo(path).absoluteFilePath().startsWith(data);
    // A font under the data folder is written back to its own path. A new font (empty path), a
    // font outside the data folder, or "Speichern unter..." goes through SaveBtnClick instead.
    const bool saved = askForName || !inDataFolder ? fonts_.SaveBtnClick(this) : fonts_.saveTo(path, this);
    if (saved)
        editor_.setModified(false);
}

void CentreLineEditorPage::ToolButton1Click() { fonts_.ToolButton1Click(this); }

void CentreLineEditorPage::NewCharBtnClick()
{
    // Only Yes clears the glyph; No or closing the box leaves it as it is.
    if (context_.ask().question(this, QString(), MainMessage(context_.texts, 10), QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // The glyph change goes through changeGlyph, and editorChanged then refreshes the combo, the
    // picture and the undo buttons.
    editor_.changeGlyph([](FontStore::Glyph& glyph) { glyph.clear(); });
    editorChanged();
}

void CentreLineEditorPage::OvertakeUmrissClick()
{
    editor_.changeGlyph([this](FontStore::Glyph& glyph) {
        singleline::takeOverOutline(*fontEngine_, templateFont(), editor_.code(), glyph);
    });
    editorChanged();
}

void CentreLineEditorPage::OvertakeBtnClick()
{
    editor_.changeGlyph([this](FontStore::Glyph& glyph) {
        // Uses the thickness currently shown in the spin box.
        singleline::computeCentreLines(*fontEngine_, templateFont(), editor_.code(), thicknessSpin->value(), glyph);
    });
    editorChanged();
}

void CentreLineEditorPage::overtakeClick()
{
    singleline::GenerationSettings settings;
    settings.font = templateFont();
    // Only the template font is set; every other generation setting keeps its default.
    startRun(singleline::FontGeneration::Kind::Widths, settings);
}

void CentreLineEditorPage::CreateFontClick()
{
    // Generating a whole font replaces the store, so unsaved edits are offered for saving first;
    // Cancel stops here.
    if (!confirmLeave())
        return;
    if (context_.ask().question(this, MainMessage(context_.texts, 31), MainMessage(context_.texts, 9),
                                QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    createFontDialog_->prepare();
    if (createFontDialog_->exec() != QDialog::Accepted)
        return;
    dialogSettings_->save();
    fontCombo->setCurrentText(createFontDialog_->fontName());
    const bool parallel = createFontDialog_->parallelLines();
    // With parallel lines the thickness is forced to kParallelThickness, and the spin box shows
    // the value that is used.
    thicknessSpin->setValue(parallel ? int(singleline::GenerationSettings::kParallelThickness) : createFontDialog_->thickness());
    singleline::GenerationSettings settings;
    settings.font = templateFont();
    settings.thickness = thicknessSpin->value();
    settings.parallelLines = parallel;
    startRun(singleline::FontGeneration::Kind::WholeFont, settings);
}

void CentreLineEditorPage::startRun(singleline::FontGeneration::Kind kind,
                                    const singleline::GenerationSettings& settings)
{
    // A second start while a run is going is ignored.
    if (running())
        return;
    // The run has a font engine of its own: the template keeps drawing.
    runEngine_ = std::make_unique<platform::FontEngine>();
    run_ = std::make_unique<singleline::FontGeneration>(*runEngine_, fonts_.store(), kind, settings);
    kind_ = kind;
    for (QWidget* w : lockedWhileRunning_)
        w->setEnabled(false);
    // Undo and Redo are not simply enabled again in endRun; updatePicture sets them from the
    // editor's own state.
    for (QAction* a : {openButton, saveButton, saveAsButton, newFontButton, newCharacterButton, undoButton, redoButton})
        a->setEnabled(false);
    progress->setValue(0);
    progress->show();
    cancelRun->show();
    runTimer_->start();
}

void CentreLineEditorPage::stepRun()
{
    if (!run_)
        return;
    QElapsedTimer clock;
    clock.start();
    bool more = true;
    // Steps in batches of 16 until a step reports nothing more or 40 ms have passed; each tick
    // does at least one batch.
    while (more && clock.elapsed() < kRunSliceMs)
        more = run_->step(16);
    // A progress of 0.5 shows as 50 on the 0 to 100 bar.
    progress->setValue(int(run_->progress() * 100));
    if (!more)
        endRun(true);
}

void CentreLineEditorPage::finishRun()
{
    if (!run_)
        return;
    // Runs whatever is left without returning to the event loop, then keeps the result.
    run_->run();
    endRun(true);
}

void CentreLineEditorPage::endRun(bool keep)
{
    // The timer is stopped even when no run exists.
    runTimer_->stop();
    if (!run_)
        return;
    const bool wholeFont = kind_ == singleline::FontGeneration::Kind::WholeFont;
    // The result is taken only when the run finished and keep is true; the cancel button passes
    // false.
    if (keep && run_->finished()) {
        fonts_.store() = run_->takeResult();
        if (wholeFont)
            fonts_.forgetPath();
        // The flag is set only around the emit, so the fontChanged handler marks this font
        // modified.
        ownChange_ = true;
        emit fonts_.fontChanged();
        ownChange_ = false;
    } else {
        run_->cancel();
    }
    run_.reset();
    runEngine_.reset();
    for (QWidget* w : lockedWhileRunning_)
        w->setEnabled(true);
    for (QAction* a : {openButton, saveButton, saveAsButton, newFontButton, newCharacterButton})
        a->setEnabled(true);
    progress->setValue(0);
    progress->hide();
    cancelRun->hide();
    // Also re-enables Undo and Redo according to the editor's state.
    updatePicture();
}
