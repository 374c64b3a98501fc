/*
 * Assembles the main window: the Datei and Optionen menus, one tab per kPages row whose
 * placeholder is replaced by the real page, and a bottom bar with homepage, DXF editor, about,
 * language and quit buttons. Construction leaves the pages without dialogs; setWindowSet must
 * follow to give them their dialogs and create the writer and engraving objects. The first show
 * runs startUp, which restores the stored controls, the options file and the language, and closing
 * saves both again once every other window has agreed to close. subdivision_ holds the subdivision
 * combos of three pages, which the options file reads and writes.
 */
#include "ui/app/MainWindow.h"

#include "common/SaveFile.h"
#include "frame/SettingsStore.h"
#include "platform/Shell.h"
#include "platform/font/FontEngine.h"
#include "platform/font/FontResolver.h"
#include "texttable/MessageLists.h"
#include "texttable/TextTable.h"
#include "ui/app/EngravingLauncher.h"
#include "ui/app/LanguageMenu.h"
#include "ui/app/ProjectCommands.h"
#include "ui/app/WindowSet.h"
#include "ui/singleline/CentreLineEditorPage.h"
#include "ui/designer/DesignerPage.h"
#include "ui/designer/DesignerWriters.h"
#include "ui/singleline/BuiltInFontPage.h"
#include "ui/singleline/SingleLineFonts.h"
#include "ui/singleline/SingleLinePage.h"
#include "ui/singleline/SingleLineWriters.h"
#include "ui/singleline/VectorFontPage.h"
#include "ui/stencil/StencilDialogs.h"
#include "ui/stencil/StencilPage.h"
#include "ui/stencil/StencilPrintDialog.h"
#include "ui/textpage/CircleLayoutDialog.h"
#include "ui/truetype/TrueTypePage.h"
#include "ui/truetype/TrueTypeWriters.h"
#include "ui/widgets/AppContext.h"
#include "ui/widgets/FormSettings.h"
#include "ui/widgets/ProgramInfo.h"
#include "ui/widgets/QtTranslations.h"
#include "ui/widgets/TranslateAll.h"
#include "ui/writers/GCodeDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Caption and initial visibility of one tab; buildPages uses the row position as the page index,
// so the order must match MainWindow's page constants.
struct PageRow {
    const char16_t* caption;
    bool visible;
};

// The two hidden vector-font pages can be shown through the Optionen menu.
constexpr std::array<PageRow, MainWindow::PageCount> kPages{{
    {u"TrueType Schriftarten (Umriss)", true},
    {u"Single Line Schrift (Mittellinie)", true},
    {u"Mittellinien Editor", true},
    {u"Eingebaute Vektorschriftart", false},
    {u".fon Vektor Schriften", false},
    {u"Schablonen", true},
    {u"Designer", true},
}};

} // namespace

MainWindow::MainWindow(AppContext& context, QWidget* parent)
    : QMainWindow(parent), context_(context),
      stored_(std::make_unique<FormSettings>(context.settings, QStringLiteral("TMainForm"), this))
{
    setObjectName(QStringLiteral("TMainForm"));
    setWindowTitle(QString::fromUtf16(kMainCaption));
    resize(1000, 700);

    buildMenus();
    buildPages();
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(pages_, 1);
    layout->addWidget(buildBottomBar());
    setCentralWidget(central);

    // Registered after buildMenus so the actions exist; their stored values are applied later, in
    // startUp.
    stored_->add(QStringLiteral("KeinegeschlossenenPolylineserzeugensonderneinzelneLinien1.Checked"),
                 noClosedPolylines_);
    stored_->add(QStringLiteral("ShowVectorFontPages.Checked"), showVectorFontPages_);
}

MainWindow::~MainWindow() = default;

// Puts page in place of the tab at index, keeping its caption, visibility and the current tab, and
// deletes the old widget; removing a tab can move the current index, so it is read first and set
// back afterwards.
void MainWindow::replacePage(int index, QWidget* page)
{
    QWidget* old = pages_->widget(index);
    const QString caption = pages_->tabText(index);
    const bool visible = pages_->isTabVisible(index);
    const int current = pages_->currentIndex();
    pages_->removeTab(index);
    delete old;
    pages_->insertTab(index, page, caption);
    pages_->setTabVisible(index, visible);
    pages_->setCurrentIndex(current);
}

// Objects made with new here are not kept by the window, and each call makes another set of them.
void MainWindow::setWindowSet(WindowSet* windows)
{
    windows_ = windows;
    auto* circle = windows->get<CircleLayoutDialog>(QStringLiteral("TKreisForm"));
    trueTypePage_->setCircleDialog(circle);
    singleLinePage_->setCircleDialog(circle);
    vectorFontPage_->setCircleDialog(circle);
    const WriterLinks links = windows->writerLinks();
    stencilPage_->setDialogs(circle, windows->get<BridgeShiftDialog>(QStringLiteral("TStegVerschiebenForm")),
                             windows->get<BorderDialog>(QStringLiteral("TUmrandungForm")),
                             windows->get<StencilPrintDialog>(QStringLiteral("TSchabloneDruckenForm")));
    new TrueTypeWriters(context_, *trueTypePage_, links);
    new SingleLineWriters(context_, *singleLinePage_, links);
    // SingleLineWriters serves the .fon vector font page as well as the single-line page.
    new SingleLineWriters(context_, *vectorFontPage_, links);
    new DesignerWriters(context_, *designerPage_, links);
    new EngravingLauncher(context_, *trueTypePage_, *windows);
}

void MainWindow::buildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("Datei"));
    file->setObjectName(QStringLiteral("Datei1"));
    QAction* openProject = file->addAction(QStringLiteral("Projekt öffnen..."));
    openProject->setObjectName(QStringLiteral("Projektffnen1"));
    QAction* saveProject = file->addAction(QStringLiteral("Projekt speichern unter..."));
    openProject->setShortcut(QKeySequence::Open);
    saveProject->setShortcut(QKeySequence::SaveAs);
    saveProject->setObjectName(QStringLiteral("Projektspeichernunter1"));
    // Created before the connects below, which need it as receiver.
    projects_ = new ProjectCommands(context_, *this);
    connect(openProject, &QAction::triggered, projects_, &ProjectCommands::open);
    connect(saveProject, &QAction::triggered, projects_, &ProjectCommands::saveAs);

    QMenu* options = menuBar()->addMenu(QStringLiteral("Optionen"));
    options->setObjectName(QStringLiteral("Optionen1"));
    noClosedPolylines_ = options->addAction(QStringLiteral("Keine geschlossenen Polylines erzeugen, sondern einzelne Linien"));
    noClosedPolylines_->setObjectName(QStringLiteral("KeinegeschlossenenPolylineserzeugensonderneinzelneLinien1"));
    noClosedPolylines_->setCheckable(true);
    showVectorFontPages_ = options->addAction(QStringLiteral("Vektorschrift-Seiten anzeigen"));
    showVectorFontPages_->setObjectName(QStringLiteral("ShowVectorFontPages"));
    showVectorFontPages_->setCheckable(true);
    // Both vector-font tabs are shown or hidden together.
    connect(showVectorFontPages_, &QAction::toggled, this, [this](bool shown) {
        pages_->setTabVisible(BuiltInVectorFontPage, shown);
        pages_->setTabVisible(FonVectorFontPage, shown);
    });
}

void MainWindow::buildPages()
{
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl1"));
    // Every tab is created first, so each index exists before replacePage fills them.
    for (int i = 0; i < PageCount; ++i) {
        auto* page = new QWidget(pages_);
        page->setObjectName(QStringLiteral("TabSheet%1").arg(i + 1));
        pages_->addTab(page, QString::fromUtf16(kPages[i].caption));
        pages_->setTabVisible(i, kPages[i].visible);
    }
    trueTypePage_ = new ::TrueTypePage(context_, pages_);
    replacePage(TrueTypePage, trueTypePage_);
    // subdivision_ order: 0 TrueType, 1 single line, 2 stencil; LoadOptions and currentOptions use
    // the same order.
    subdivision_[0] = trueTypePage_->subdivisionCombo();
    trueTypePage_->addStoredControls(*stored_);

    singleLinePage_ = new ::SingleLinePage(context_, pages_);
    replacePage(SingleLinePage, singleLinePage_);
    // The built-in font page comes from the single-line page but takes a tab of its own.
    replacePage(BuiltInVectorFontPage, singleLinePage_->builtInFontPage());
    subdivision_[1] = singleLinePage_->subdivisionCombo();
    singleLinePage_->addStoredControls(*stored_);
    // The vector font page and the centre-line editor use the single-line page's font list, so
    // that page must be built first.
    vectorFontPage_ = new ::VectorFontPage(context_, singleLinePage_->fonts(), pages_);
    replacePage(FonVectorFontPage, vectorFontPage_);
    centreLineEditor_ = new ::CentreLineEditorPage(context_, singleLinePage_->fonts(), pages_);
    replacePage(CentreLineEditorPage, centreLineEditor_);
    centreLineEditor_->addStoredControls(*stored_);

    stencilPage_ = new ::StencilPage(context_, pages_);
    replacePage(StencilPage, stencilPage_);
    subdivision_[2] = stencilPage_->subdivisionCombo();
    stencilPage_->addStoredControls(*stored_);
    // The designer gets functions rather than values, so it reads the offered fonts, the page
    // settings and the polyline option as they are whenever it asks.
    DesignerLinks designerLinks{
        trueTypePage_->fonts(),
        singleLinePage_->fonts().store(),
        [this] { return singleLinePage_->fonts().offered(); },
        [this] {
            return designer::DesignerSettings{trueTypePage_->settings(), singleLinePage_->settings(),
                                              noClosedPolylines_->isChecked()};
        },
        platform::scalableFontFamilies(),
    };
    designerPage_ = new ::DesignerPage(context_, std::move(designerLinks), pages_);
    replacePage(DesignerPage, designerPage_);

}

QWidget* MainWindow::buildBottomBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("BottomBar"));
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* web = new QPushButton(QStringLiteral("Homepage"), bar);
    web->setObjectName(QStringLiteral("WebButton"));
    auto* about = new QPushButton(QStringLiteral("Über..."), bar);
    about->setObjectName(QStringLiteral("AboutButton"));
    languageButton_ = new QPushButton(QStringLiteral("Sprache"), bar);
    languageButton_->setObjectName(QStringLiteral("LanguageButton"));
    auto* quit = new QPushButton(QStringLiteral("Ende"), bar);
    quit->setObjectName(QStringLiteral("EndButton"));
    auto* dxfEditor = new QPushButton(QStringLiteral("DXF Editor..."), bar);
    dxfEditor->setObjectName(QStringLiteral("DxfEditorButton"));
    connect(dxfEditor, &QPushButton::clicked, this, [this] {
        // Does nothing before setWindowSet has run or when the editor is not among the windows.
        if (QWidget* editor = windows_ ? windows_->find(QStringLiteral("TDXFMainForm")) : nullptr) {
            editor->show();
            editor->raise();
            editor->activateWindow();
        }
    });
    layout->addWidget(web);
    layout->addWidget(dxfEditor);
    layout->addStretch(1);
    layout->addWidget(about);
    layout->addWidget(languageButton_);
    layout->addWidget(quit);

    languageMenu_ = new LanguageMenu(this);
    connect(web, &QPushButton::clicked, this, &MainWindow::openWebPage);
    connect(about, &QPushButton::clicked, this, &MainWindow::showAbout);
    // The menu pops up 5 pixels inside the button's top left corner.
    connect(languageButton_, &QPushButton::clicked, this,
            [this] { languageMenu_->popup(languageButton_->mapToGlobal(QPoint(5, 5))); });
    connect(quit, &QPushButton::clicked, this, &QWidget::close);
    connect(languageMenu_, &LanguageMenu::languageChosen, this, &MainWindow::chooseLanguage);
    connect(languageMenu_, &LanguageMenu::translateEditorRequested, this, &MainWindow::openTranslateEditor);
    return bar;
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // notfirst_ is set only inside startUp, so later shows skip it.
    if (!notfirst_)
        startUp();
}

void MainWindow::startUp()
{
    if (notfirst_)
        return;
    stored_->restore();
    // These dialogs restore their settings before the first show, since the pages read their
    // values before the dialogs appear.
    if (windows_) {
        // Dialogs whose stored values the pages read before they are shown.
        if (auto* gcode = windows_->get<GCodeDialog>(QStringLiteral("TGCodeForm")))
            gcode->restoreSettings();
        if (auto* circle = windows_->get<CircleLayoutDialog>(QStringLiteral("TKreisForm")))
            circle->restoreSettings();
    }
    LoadOptions();

    TextTable& texts = context_.texts;
    RegisterMessageLists(texts);
    // Set after the message lists are registered, so those lists are included in the chosen
    // language.
    texts.setLanguage(languagesetto_);
    qttranslations::apply(languagesetto_);
    // With language 0 the windows keep their built-in texts; any other language passes every
    // window of the set through TranslateAll.
    if (languagesetto_ != 0 && windows_) {
        for (QWidget* window : windows_->all())
            TranslateAll(texts, window);
    }
    notfirst_ = true;
    singleLinePage_->startUp();
    vectorFontPage_->startUp();
    // Read after setLanguage, so the title is in the chosen language.
    applicationTitle_ = texts.Translate(kApplicationTitle);
}

void MainWindow::LoadOptions()
{
    // The default is set first, so a missing or unreadable options file leaves the default
    // language checked; only values that parse are applied.
    languagesetto_ = kDefaultLanguageId;
    languageMenu_->showChecked(kDefaultLanguageId);
    QFile file(context_.folders.dataFolder(false) + QLatin1Char('/') + QString::fromUtf16(kMainOptionsFileName));
    if (!file.open(QIODevice::ReadOnly))
        return;
    // At most the first 64 bytes of the file are parsed.
    const LoadedMainOptions loaded = parseMainOptions(file.read(64));
    if (loaded.language) {
        languagesetto_ = *loaded.language;
        languageMenu_->showChecked(languagesetto_);
    }
    for (int i = 0; i < 3; ++i) {
        if (loaded.subdivision[i])
            subdivision_[i]->setCurrentIndex(*loaded.subdivision[i]);
    }
}

MainOptions MainWindow::currentOptions() const
{
    MainOptions options;
    // The language comes from the text table, so a choice made in this session is what gets saved.
    options.language = context_.texts.language();
    for (int i = 0; i < 3; ++i)
        options.subdivision[i] = subdivision_[i]->currentIndex();
    return options;
}

bool MainWindow::SaveOptions() const
{
    // Written atomically to the writable path, while LoadOptions reads from dataFolder(false).
    return saveFileAtomically(context_.folders.writablePath(QString::fromUtf16(kMainOptionsFileName)),
                              serializeMainOptions(currentOptions()));
}

// Messages and Qt's dialogs switch at once, but the open windows are not retranslated here;
// TranslateAll runs only in startUp.
void MainWindow::chooseLanguage(int language)
{
    TextTable& texts = context_.texts;
    texts.setLanguage(language);
    // Qt's own dialogs follow at once, like the messages shown from now on.
    qttranslations::apply(language);
    context_.ask().information(this, MainMessage(texts, 2), MainMessage(texts, 1));
    // The options are saved right after the choice, not only on close; the result is ignored.
    SaveOptions();
}

void MainWindow::openTranslateEditor()
{
    if (windows_)
        windows_->open(QStringLiteral("TTranslateForm"));
}

void MainWindow::showAbout()
{
    // The about box is looked up by its object name and shown modally; nothing happens without a
    // window set.
    if (auto* about = windows_ ? qobject_cast<QDialog*>(windows_->find(QStringLiteral("TAboutBox"))) : nullptr)
        about->exec();
}

void MainWindow::openWebPage() { platform::openExternally(QString::fromLatin1(kWebAddress)); }

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Closing the main window ends the program: an open window with work of
    // its own (the CNC editor's unsaved program) gets its say first.
    if (!centreLineEditor_->confirmLeave()) {
        event->ignore();
        return;
    }
    if (windows_) {
        for (QWidget* window : windows_->all()) {
            // The main window skips itself, and a window whose close is refused cancels the whole
            // quit.
            if (window != this && window->isVisible() && !window->close()) {
                event->ignore();
                return;
            }
        }
    }
    // The options and stored controls are saved only after every other window has agreed to close.
    SaveOptions();
    stored_->save();
    QMainWindow::closeEvent(event);
    // quit ends the event loop even if hidden windows remain.
    QApplication::quit();
}
