/*
 * Drives the stencil page: its controls, a preview that paints stencil glyphs from a cache built
 * on the page's own font engine, DXF output and printing. Most controls repaint at once. The three
 * bridge controls instead restart a one-second single-shot timer, and only its timeout copies
 * their values into bridgeWidth_, bridgeShift_ and noBridges_. previewSettings uses those copies,
 * while settings reads the live controls for saving and printing. The optional dialogs arrive
 * through setDialogs and are read only when set.
 */
#include "ui/stencil/StencilPage.h"

#include "platform/font/FontEngine.h"
#include "stencil/StencilStore.h"
#include "texttable/MessageLists.h"
#include "texttable/TextTable.h"
#include "ui/widgets/AppContext.h"
#include "ui/widgets/DialogControls.h"
#include "ui/widgets/FormSettings.h"
#include "ui/widgets/PreviewFrame.h"
#include "ui/widgets/TranslateAll.h"
#include "ui/stencil/StencilDialogs.h"
#include "ui/stencil/StencilPrintDialog.h"
#include "ui/textpage/PageControls.h"
#include "ui/textpage/CircleLayoutDialog.h"
#include "ui/writers/WriterRun.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTimer>

using namespace textpage;

namespace {

// The debounce of the bridge values.
constexpr int kRebuildDelayMs = 1000;

} // namespace

// cache_ is built on *fonts_, so fonts_ must be constructed before it. Both are owned by the page.
StencilPage::StencilPage(AppContext& context, QWidget* parent)
    : TextPage("TabSheet6", {"PaintBox6", "ScrollBox6", "ScrollBar11", "ScrollBar12"},
               PanSettings{10, 40, 0, -200, true}, parent),
      context_(context), fonts_(std::make_unique<platform::FontEngine>()),
      cache_(std::make_unique<stencil::StencilGlyphCache>(*fonts_))
{
    QWidget* controls = buildControls();
    assemble(buildToolBar(), controls);
    rebuildTimer_ = new QTimer(this);
    rebuildTimer_->setObjectName(QStringLiteral("StencilTimer"));
    rebuildTimer_->setSingleShot(true);
    rebuildTimer_->setInterval(kRebuildDelayMs);
    // Seeds the debounced bridge values before any signal is connected, so the first preview uses
    // the controls' starting values.
    applyBridgeValues();
    connectControls();
    // The save dialog is a replaceable function member; SaveStencilBtnClick calls it and treats an
    // empty name as cancel.
    chooseDxfFile = [this] { return dialogcontrols::askDxfSaveName(this, context_.texts); };
}

StencilPage::~StencilPage() = default;

QWidget* StencilPage::buildToolBar()
{
    return TextPage::buildToolBar("ToolBar6",
                                  {{{&alignLeftButton, "schableft"}, {&alignCentreButton, "schabcenter"}, {&alignRightButton, "schabright"}}},
                                  {{&saveDxfButton, "SaveStencilBtn", "Als DXF speichern..."},
                                   {&printButton, "PrintStencilBtn", "Drucken..."}});
}

QWidget* StencilPage::buildControls()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel6"));
    // A default-constructed settings object supplies the starting values of the controls, so the
    // page and StencilSettings agree on defaults.
    const stencil::StencilSettings defaults;
    boldCheck = checkBox(panel, "schabfett", "Fett", false);
    italicCheck = checkBox(panel, "schabitalic", "Kursiv", false);
    // The same editor is kept both in the page's text_ and in the public textBox.
    text_ = textBox = textEdit(panel, "Memo5");
    fontCombo = fontChoice(panel, "FontComboBox2");
    subdivision_ = curveLinesCombo = subdivisionChoice(panel, "Anzlinien3");
    lineSpacingSpin = spacingEdit(panel, "ZeilenabstandSchab", 10, defaults.lineSpacing);
    screenResolutionSpin = spinEdit(panel, "SchirmresSchab", 10, 10000, 50, defaults.screenResolution);
    outputResolution = spinEdit(panel, "AusgaberesSchab", 100, 32000, 100, defaults.outputResolution);
    bridgeWidthSpin = spinEdit(panel, "StegBreitEd", 1, 100, 10, defaults.bridgeWidth);
    bridgeShiftSpin = spinEdit(panel, "StegVerschiebenED", -1000, 1000, 10, defaults.bridgeShift);
    noBridgesEdit = new QLineEdit(defaults.noBridges, panel);
    noBridgesEdit->setObjectName(QStringLiteral("keinestege"));
    keepUntranslated(noBridgesEdit);
    bridgesOnlyWhenNeededCheck = checkBox(panel, "StegeNurWennNoetig", "Stege nur setzen, wenn nötig", true);
    charSpacingSpin = spacingEdit(panel, "CharSpace3Ed", 1, defaults.charSpacing);
    fontHeightSpin = fontHeightEdit(panel, "FontHeight3Ed");
    circleButton = pushButton(panel, "KreisBtn3", "Kreisförmig...");
    borderButton = pushButton(panel, "UmrandungBtn", "Umrandung...");
    shiftButton = pushButton(panel, "StegVerschiebenBtn", "Steg individuell verschieben...");

    ControlGrid grid(panel);
    auto* style = new QHBoxLayout;
    style->addWidget(boldCheck);
    style->addWidget(italicCheck);
    style->addStretch();
    grid.addWide(style);
    grid.addCaption("Schriftzug:");
    grid.addWide(textBox);
    grid.addCaptioned("Schriftart:", fontCombo);
    grid.addCaptioned("Zeilenabstand:", lineSpacingSpin);
    grid.addSubdivision(curveLinesCombo, "Linien");
    grid.addCaptioned("Bildschirm Schriftauflösung:", screenResolutionSpin);
    grid.addCaptioned("Ausgabe Schriftauflösung:", outputResolution);
    grid.addCaptioned("Breite des Stegs:", bridgeWidthSpin);
    grid.addCaptioned("Steg verschieben:", bridgeShiftSpin);
    grid.addWide(shiftButton);
    grid.addCaptioned("Keine Stege setzen bei:", noBridgesEdit);
    grid.addWide(bridgesOnlyWhenNeededCheck);
    grid.addCaptioned("Zeichenabstand:", charSpacingSpin);
    grid.addCaptioned("Schrifthöhe in der DXF Datei:", fontHeightSpin);
    grid.addWide(circleButton);
    grid.addWide(borderButton);
    grid.finish();
    return panel;
}

void StencilPage::connectControls()
{
    auto repaint = [this] { repaintPreview(); };
    connect(textBox, &QPlainTextEdit::textChanged, this, repaint);
    connect(fontCombo, &QComboBox::currentTextChanged, this, repaint);
    connect(curveLinesCombo, &QComboBox::currentIndexChanged, this, repaint);
    for (QCheckBox* box : {boldCheck, italicCheck, bridgesOnlyWhenNeededCheck})
        connect(box, &QCheckBox::toggled, this, repaint);
    for (QSpinBox* edit : {lineSpacingSpin, screenResolutionSpin, charSpacingSpin})
        connect(edit, &QSpinBox::valueChanged, this, repaint);
    // Each change restarts the timer, so a burst of edits causes one rebuild. Typing "ABC" into
    // noBridgesEdit quickly applies once, one second after the C.
    auto restart = [this] { rebuildTimer_->start(); };
    connect(bridgeWidthSpin, &QSpinBox::valueChanged, this, restart);
    connect(bridgeShiftSpin, &QSpinBox::valueChanged, this, restart);
    connect(noBridgesEdit, &QLineEdit::textChanged, this, restart);
    connect(rebuildTimer_, &QTimer::timeout, this, [this] {
        // Copies the values first, because the repaint reads them through previewSettings.
        applyBridgeValues();
        repaintPreview();
    });
    connect(saveDxfButton, &QPushButton::clicked, this, &StencilPage::SaveStencilBtnClick);
    connect(printButton, &QPushButton::clicked, this, &StencilPage::PrintBtnClick);
    saveDxfButton->setEnabled(true);
    printButton->setEnabled(true);
}

void StencilPage::applyBridgeValues()
{
    bridgeWidth_ = bridgeWidthSpin->value();
    bridgeShift_ = bridgeShiftSpin->value();
    noBridges_ = noBridgesEdit->text();
}

void StencilPage::addStoredControls(FormSettings& mainFormSettings)
{
    mainFormSettings.add(QString::fromUtf16(stencil::kNoBridgesProperty), noBridgesEdit);
    mainFormSettings.add(QString::fromUtf16(stencil::kFontHeightProperty), fontHeightSpin);
}

void StencilPage::setDialogs(CircleLayoutDialog* circle, BridgeShiftDialog* shifts, BorderDialog* border,
                             StencilPrintDialog* print)
{
    circleDialog_ = circle;
    shifts_ = shifts;
    border_ = border;
    print_ = print;
    // Each dialog is connected only if it was given; a button without its dialog does nothing when
    // clicked.
    if (circle)
        connect(circleButton, &QPushButton::clicked, circle, [circle] { circle->exec(); });
    if (shifts) {
        connect(shiftButton, &QPushButton::clicked, shifts, [shifts] { shifts->exec(); });
        // A bridge shift edited in the dialog shows in the preview once the dialog closes, however
        // it closes.
        connect(shifts, &QDialog::finished, this, &StencilPage::repaintPreview);
    }
    if (border)
        connect(borderButton, &QPushButton::clicked, border, [border] { border->exec(); });
    repaintPreview();
}

stencil::StencilSettings StencilPage::settings() const
{
    stencil::StencilSettings s;
    s.fontName = fontCombo->currentText();
    s.bold = boldCheck->isChecked();
    s.italic = italicCheck->isChecked();
    s.lineSpacing = lineSpacingSpin->value();
    // An empty combo reports index -1, which becomes subdivision 0.
    s.subdivision = std::max(curveLinesCombo->currentIndex(), 0);
    s.screenResolution = screenResolutionSpin->value();
    s.outputResolution = outputResolution->value();
    s.bridgeWidth = bridgeWidthSpin->value();
    s.bridgeShift = bridgeShiftSpin->value();
    s.noBridges = noBridgesEdit->text();
    s.bridgesOnlyWhenNeeded = bridgesOnlyWhenNeededCheck->isChecked();
    s.charSpacing = charSpacingSpin->value();
    s.fontHeight = fontHeightSpin->value();
    s.alignment = alignment();
    // Without the dialogs, the shift rows and border keep StencilSettings' defaults.
    if (shifts_)
        s.shiftRows = shifts_->rows();
    if (border_) {
        s.border = border_->border();
        s.borderDistance = border_->distance();
    }
    return stencil::clampedSettings(s);
}

stencil::StencilSettings StencilPage::previewSettings() const
{
    stencil::StencilSettings s = settings();
    // Replaces the live bridge values with the debounced copies. The preview can therefore lag the
    // spins by up to a second, while saving and printing use the live values.
    s.bridgeWidth = bridgeWidth_;
    s.bridgeShift = bridgeShift_;
    s.noBridges = noBridges_;
    // Clamped again because the copied values did not pass through the clamp that settings
    // applied.
    return stencil::clampedSettings(s);
}

void StencilPage::paintPreview(QImage& image)
{
    image.fill(Qt::white);
    QPainter painter(&image);
    // Antialiasing is turned off, so the preview is drawn without blending at edges.
    painter.setRenderHint(QPainter::Antialiasing, false);
    PreviewPanner& panner = previewFrame()->panner();
    const stencil::StencilSettings s = previewSettings();
    stencil::paintStencil(painter, *cache_, s, textLines(),
                          stencil::previewFrame(s, image.width(), panner.scrollX(), panner.scrollY()));
}

void StencilPage::SaveStencilBtnClick()
{
    // Ignores clicks while a save is running; the done callback clears the flag.
    if (saving_)
        return;
    const QString fileName = chooseDxfFile();
    if (fileName.isEmpty())
        return;
    {
        // A name that cannot be written is reported before any work.
        QSaveFile probe(fileName);
        // QSaveFile is opened only to test the name, and cancelWriting discards it so nothing is
        // committed.
        if (!probe.open(QIODevice::WriteOnly)) {
            context_.ask().error(this, QString(), MainMessage(context_.texts, 8));
            return;
        }
        probe.cancelWriting();
    }
    stencil::StencilText text;
    text.settings = settings();
    text.lines = textLines();
    if (circleDialog_)
        text.circle = circleDialog_->arrangement(stencil::stencilDivisor(text.settings));
    std::int64_t characters = 0;
    for (const QString& line : text.lines)
        characters += line.size();
    saving_ = true;
    // Shared by the two callbacks so that the done step can see whether the work step wrote the
    // file.
    auto written = std::make_shared<bool>(false);
    WriterRun::start(
        this, context_.texts.Translate(u"Ausgabe wird erzeugt..."), context_.texts.Translate(u"Abbrechen"),
        characters,
        [text, fileName, written](outline::FontEngineInterface& fonts, writers::RunProgress& progress) {
            // The work builds its own cache on the engine it is given and does not touch the
            // page's cache_.
            stencil::StencilGlyphCache cache(fonts);
            *written = stencil::saveStencilDxf(cache, text, fileName, nullptr, &progress);
        },
        [this, written](bool completed) {
            saving_ = false;
            // A cancelled run shows no error; only a completed run that failed to write reports
            // message 8.
            if (completed && !*written)
                context_.ask().error(this, QString(), MainMessage(context_.texts, 8));
        });
}

void StencilPage::PrintBtnClick()
{
    if (!print_)
        return;
    // Hands over the live settings, the text and a raw pointer to cache_. The page keeps ownership
    // of the cache.
    print_->setStencil(cache_.get(), settings(), textLines());
    print_->exec();
}

void StencilPage::showEvent(QShowEvent* event)
{
    // Cleared before the base show handling, so the repaint that follows rebuilds the glyphs from
    // the font engine.
    cache_->clear();
    TextPage::showEvent(event);
    repaintPreview();
}
