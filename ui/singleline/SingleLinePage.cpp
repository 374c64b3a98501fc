#include "ui/singleline/SingleLinePage.h"

#include "singleline/SingleLineOutput.h"
#include "ui/singleline/BuiltInFontPage.h"
#include "ui/singleline/SingleLineFonts.h"
#include "ui/textpage/CircleLayoutDialog.h"
#include "ui/textpage/PageControls.h"
#include "ui/widgets/AppContext.h"
#include "ui/widgets/FormSettings.h"
#include "ui/widgets/PreviewFrame.h"
#include "ui/widgets/TranslateAll.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

using namespace textpage;
using singleline::findOffered;

SingleLinePage::SingleLinePage(AppContext& context, QWidget* parent)
    : TextPage("TabSheet2", {"PaintBox5", "ScrollBox2", "ScrollBar3", "ScrollBar4"}, PanSettings{10, 40, 0, -100, true},
               parent),
      context_(context), fonts_(new SingleLineFonts(context, this))
{
    previewPaintBox = previewBox();
    QWidget* controls = buildControls();
    assemble(buildToolBar(), controls);

    connectControls();

    // Put into its tab by the main window; until then a hidden child.
    builtInFontPage_ = new BuiltInFontPage(context_, this);
    builtInFontPage_->hide();
}

SingleLinePage::~SingleLinePage() = default;

BuiltInFontPage* SingleLinePage::builtInFontPage() const { return builtInFontPage_; }

QWidget* SingleLinePage::buildToolBar()
{
    return TextPage::buildToolBar(
        "ToolBar2", {{{&alignLeftButton, "LeftMidLine"}, {&alignCentreButton, "ZentrMidLine"}, {&alignRightButton, "RightMidLine"}}},
        {{&saveDxfButton, "SaveAsDXFtheMLF", "Als DXF speichern..."},
         {&gcodeButton, "SaveMidLineAsGCode", "G-Code und Backplot..."},
         {&essiButton, "ESSICodeMidLineBtn", "Als ESSI Code speichern..."},
         {&saveSplineDxfButton, "SaveAsSplineDXF", "Als DXF mit Splines speichern..."}});
}

QWidget* SingleLinePage::buildControls()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel2"));

    text_ = textBox = textEdit(panel, "Memo4");
    fontCombo = new QComboBox(panel);
    fontCombo->setObjectName(QStringLiteral("FontOpenCombo"));
    keepUntranslated(fontCombo);
    openFontButton = pushButton(panel, "OpenFontNow", "Schriftart laden...");
    subdivision_ = curveLinesCombo = subdivisionChoice(panel, "Anzlinien2");
    lineSpacingSpin = spacingEdit(panel, "zeilened", 10, 90);
    charSpacingSpin = spacingEdit(panel, "CharSpace2Ed", 1, 0);
    screenResolutionSpin = spinEdit(panel, "schirmres3", 10, 10000, 50, 100);
    lineWidthSpin = spinEdit(panel, "starked", 1, 100, 1, 1);
    outputResolution = spinEdit(panel, "ausgaberes2", 100, 32000, 100, 1000);
    circleButton = pushButton(panel, "KreisBtn2", "Kreisförmig...");
    fontHeightSpin = fontHeightEdit(panel, "FontHeight2Ed");
    arcsCheck = checkBox(panel, "arcscheck2", "Kreisbögen erzeugen", true);
    pointsAsLinesCheck = checkBox(panel, "CreateLinesForPointsCheck",
                                         "Punkte als kurze Linie ausgeben, anstatt Linie ohne Länge", false);

    ControlGrid grid(panel);
    grid.addCaption("Schriftzug:");
    grid.addWide(textBox);
    grid.addCaptioned("Schriftart:", fontCombo);
    grid.addUncaptioned(openFontButton);
    grid.addSubdivision(curveLinesCombo);
    grid.addCaptioned("Zeilenabstand:", lineSpacingSpin);
    grid.addCaptioned("Zeichenabstand:", charSpacingSpin);
    grid.addCaptioned("Bildschirm Schriftauflösung:", screenResolutionSpin);
    grid.addCaptioned("Strichstärke Bildschirm:", lineWidthSpin);
    grid.addCaptioned("Ausgabe Schriftauflösung:", outputResolution);
    grid.addCaptioned("Schrifthöhe in der DXF Datei:", fontHeightSpin);
    grid.addWide(circleButton);
    grid.addWide(arcsCheck);
    grid.addWide(pointsAsLinesCheck);
    grid.finish();
    return panel;
}

void SingleLinePage::connectControls()
{
    auto repaint = [this] { repaintPreview(); };
    connect(textBox, &QPlainTextEdit::textChanged, this, repaint);
    connect(arcsCheck, &QCheckBox::toggled, this, repaint);
    for (QSpinBox* edit : {lineSpacingSpin, charSpacingSpin, screenResolutionSpin, lineWidthSpin})
        connect(edit, &QSpinBox::valueChanged, this, repaint);
    connect(curveLinesCombo, &QComboBox::currentIndexChanged, this, repaint);
    connect(fontCombo, &QComboBox::currentIndexChanged, this, &SingleLinePage::FontOpenComboChange);
    connect(openFontButton, &QPushButton::clicked, this, &SingleLinePage::OpenFontNowClick);
    connect(circleButton, &QPushButton::clicked, this, &SingleLinePage::openCircleDialog);
    connect(fonts_, &SingleLineFonts::fontChanged, this, repaint);
    connect(fonts_, &SingleLineFonts::fontListChanged, this, [this] {
        fillFontCombo(std::max(findOffered(fonts_->offered(), fontCombo->currentText()), 0));
    });
}

void SingleLinePage::addStoredControls(FormSettings& mainFormSettings)
{
    mainFormSettings.add(QStringLiteral("CreateLinesForPointsCheck.Checked"), pointsAsLinesCheck);
    mainFormSettings.add(QStringLiteral("zeilened.Value"), lineSpacingSpin);
    mainFormSettings.add(QStringLiteral("arcscheck2.Checked"), arcsCheck);
    mainFormSettings.add(QStringLiteral("FontHeight2Ed.Value"), fontHeightSpin);
    if (builtInFontPage_)
        mainFormSettings.add(QStringLiteral("LineSpaceEd.Value"), builtInFontPage_->lineSpacingSpin);
}

void SingleLinePage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    startUp();
}

void SingleLinePage::startUp()
{
    if (fonts_->started())
        return;
    fillFontCombo(fonts_->startUp());
    repaintPreview();
}

void SingleLinePage::fillFontCombo(int select)
{
    const QSignalBlocker block(fontCombo);
    fontCombo->clear();
    for (const singleline::OfferedFont& font : fonts_->offered())
        fontCombo->addItem(font.name);
    fontCombo->setCurrentIndex(select);
    currentFont_ = fontCombo->currentIndex();
}

void SingleLinePage::FontOpenComboChange(int index)
{
    if (index < 0)
        return;
    if (fonts_->chooseFont(index, this)) {
        currentFont_ = index;
    } else {
        // The store keeps the font it had, and so does the list.
        const QSignalBlocker block(fontCombo);
        fontCombo->setCurrentIndex(currentFont_);
    }
    repaintPreview();
}

bool SingleLinePage::selectFont(const QString& name)
{
    startUp();
    const int index = fontCombo->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (index < 0)
        return false;
    if (index == fontCombo->currentIndex())
        FontOpenComboChange(index);
    else
        fontCombo->setCurrentIndex(index);
    return currentFont_ == index;
}

void SingleLinePage::OpenFontNowClick()
{
    fonts_->OpenBtnClick(this);
    repaintPreview();
}

singleline::SingleLineSettings SingleLinePage::settings() const
{
    singleline::SingleLineSettings s;
    s.alignment = alignment();
    s.lineSpacing = lineSpacingSpin->value();
    s.charSpacing = charSpacingSpin->value();
    s.screenResolution = screenResolutionSpin->value();
    s.penWidth = lineWidthSpin->value();
    s.subdivision = std::max(curveLinesCombo->currentIndex(), 0);
    s.outputResolution = outputResolution->value();
    s.arcs = arcsCheck->isChecked();
    s.linesForPoints = pointsAsLinesCheck->isChecked();
    s.fontHeight = fontHeightSpin->value();
    return s;
}

void SingleLinePage::appendTextLines(const QStringList& lines)
{
    for (const QString& line : lines)
        textBox->appendPlainText(line);
}

void SingleLinePage::paintPreview(QImage& image)
{
    PreviewPanner& panner = previewFrame()->panner();
    singleline::paintSingleLinePreview(fonts_->store(), settings(), textLines(), image, panner.scrollX(),
                                       panner.scrollY());
}

void SingleLinePage::openCircleDialog()
{
    if (!circleDialog_)
        return;
    circleDialog_->exec();
    repaintPreview();
}
