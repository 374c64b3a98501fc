#include "ui/singleline/SingleLinePage.h"

#include "singleline/SingleLineOutput.h"
#include "ui/singleline/BuiltInFontPage.h"
#include "ui/singleline/SingleLineFonts.h"
#include "ui/textpage/KreisForm.h"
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
    PaintBox5 = previewBox();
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
        "ToolBar2", {{{&LeftMidLine, "LeftMidLine"}, {&ZentrMidLine, "ZentrMidLine"}, {&RightMidLine, "RightMidLine"}}},
        {{&SaveAsDXFtheMLF, "SaveAsDXFtheMLF", "Als DXF speichern..."},
         {&SaveMidLineAsGCode, "SaveMidLineAsGCode", "G-Code und Backplot..."},
         {&ESSICodeMidLineBtn, "ESSICodeMidLineBtn", "Als ESSI Code speichern..."},
         {&SaveAsSplineDXF, "SaveAsSplineDXF", "Als DXF mit Splines speichern..."}});
}

QWidget* SingleLinePage::buildControls()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel2"));

    text_ = Memo4 = textEdit(panel, "Memo4");
    FontOpenCombo = new QComboBox(panel);
    FontOpenCombo->setObjectName(QStringLiteral("FontOpenCombo"));
    keepUntranslated(FontOpenCombo);
    OpenFontNow = pushButton(panel, "OpenFontNow", "Schriftart laden...");
    subdivision_ = Anzlinien2 = subdivisionChoice(panel, "Anzlinien2");
    zeilened = spacingEdit(panel, "zeilened", 10, 90);
    CharSpace2Ed = spacingEdit(panel, "CharSpace2Ed", 1, 0);
    schirmres3 = spinEdit(panel, "schirmres3", 10, 10000, 50, 100);
    starked = spinEdit(panel, "starked", 1, 100, 1, 1);
    ausgaberes2 = spinEdit(panel, "ausgaberes2", 100, 32000, 100, 1000);
    KreisBtn2 = pushButton(panel, "KreisBtn2", "Kreisförmig...");
    FontHeight2Ed = fontHeightEdit(panel, "FontHeight2Ed");
    arcscheck2 = checkBox(panel, "arcscheck2", "Kreisbögen erzeugen", true);
    CreateLinesForPointsCheck = checkBox(panel, "CreateLinesForPointsCheck",
                                         "Punkte als kurze Linie ausgeben, anstatt Linie ohne Länge", false);

    ControlGrid grid(panel);
    grid.addCaption("Schriftzug:");
    grid.addWide(Memo4);
    grid.addCaptioned("Schriftart:", FontOpenCombo);
    grid.addUncaptioned(OpenFontNow);
    grid.addSubdivision(Anzlinien2);
    grid.addCaptioned("Zeilenabstand:", zeilened);
    grid.addCaptioned("Zeichenabstand:", CharSpace2Ed);
    grid.addCaptioned("Bildschirm Schriftauflösung:", schirmres3);
    grid.addCaptioned("Strichstärke Bildschirm:", starked);
    grid.addCaptioned("Ausgabe Schriftauflösung:", ausgaberes2);
    grid.addCaptioned("Schrifthöhe in der DXF Datei:", FontHeight2Ed);
    grid.addWide(KreisBtn2);
    grid.addWide(arcscheck2);
    grid.addWide(CreateLinesForPointsCheck);
    grid.finish();
    return panel;
}

void SingleLinePage::connectControls()
{
    auto repaint = [this] { repaintPreview(); };
    connect(Memo4, &QPlainTextEdit::textChanged, this, repaint);
    connect(arcscheck2, &QCheckBox::toggled, this, repaint);
    for (QSpinBox* edit : {zeilened, CharSpace2Ed, schirmres3, starked})
        connect(edit, &QSpinBox::valueChanged, this, repaint);
    connect(Anzlinien2, &QComboBox::currentIndexChanged, this, repaint);
    connect(FontOpenCombo, &QComboBox::currentIndexChanged, this, &SingleLinePage::FontOpenComboChange);
    connect(OpenFontNow, &QPushButton::clicked, this, &SingleLinePage::OpenFontNowClick);
    connect(KreisBtn2, &QPushButton::clicked, this, &SingleLinePage::openCircleDialog);
    connect(fonts_, &SingleLineFonts::fontChanged, this, repaint);
    connect(fonts_, &SingleLineFonts::fontListChanged, this, [this] {
        fillFontCombo(std::max(findOffered(fonts_->offered(), FontOpenCombo->currentText()), 0));
    });
}

void SingleLinePage::addStoredControls(FormSettings& mainFormSettings)
{
    mainFormSettings.add(QStringLiteral("CreateLinesForPointsCheck.Checked"), CreateLinesForPointsCheck);
    mainFormSettings.add(QStringLiteral("zeilened.Value"), zeilened);
    mainFormSettings.add(QStringLiteral("arcscheck2.Checked"), arcscheck2);
    mainFormSettings.add(QStringLiteral("FontHeight2Ed.Value"), FontHeight2Ed);
    if (builtInFontPage_)
        mainFormSettings.add(QStringLiteral("LineSpaceEd.Value"), builtInFontPage_->LineSpaceEd);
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
    const QSignalBlocker block(FontOpenCombo);
    FontOpenCombo->clear();
    for (const singleline::OfferedFont& font : fonts_->offered())
        FontOpenCombo->addItem(font.name);
    FontOpenCombo->setCurrentIndex(select);
    currentFont_ = FontOpenCombo->currentIndex();
}

void SingleLinePage::FontOpenComboChange(int index)
{
    if (index < 0)
        return;
    if (fonts_->chooseFont(index, this)) {
        currentFont_ = index;
    } else {
        // The store keeps the font it had, and so does the list.
        const QSignalBlocker block(FontOpenCombo);
        FontOpenCombo->setCurrentIndex(currentFont_);
    }
    repaintPreview();
}

bool SingleLinePage::selectFont(const QString& name)
{
    startUp();
    const int index = FontOpenCombo->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (index < 0)
        return false;
    if (index == FontOpenCombo->currentIndex())
        FontOpenComboChange(index);
    else
        FontOpenCombo->setCurrentIndex(index);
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
    s.lineSpacing = zeilened->value();
    s.charSpacing = CharSpace2Ed->value();
    s.screenResolution = schirmres3->value();
    s.penWidth = starked->value();
    s.subdivision = std::max(Anzlinien2->currentIndex(), 0);
    s.outputResolution = ausgaberes2->value();
    s.arcs = arcscheck2->isChecked();
    s.linesForPoints = CreateLinesForPointsCheck->isChecked();
    s.fontHeight = FontHeight2Ed->value();
    return s;
}

void SingleLinePage::appendTextLines(const QStringList& lines)
{
    for (const QString& line : lines)
        Memo4->appendPlainText(line);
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
