/*
 * Builds the TrueType page. It constructs the base with its object names and pan settings, creates
 * the control panel and then the tool bar, assembles them, and connects every control that affects
 * the picture to a preview repaint. settings() copies the controls into outline::TrueTypeSettings.
 * paintPreview passes those settings, the text lines and the pan offsets to paintTrueTypePreview
 * along with the page's own FontEngine. The circle dialog is supplied from outside through
 * setCircleDialog. The arcs and fill checkboxes exclude each other.
 */
#include "ui/truetype/TrueTypePage.h"

#include "platform/font/FontEngine.h"
#include "platform/font/FontResolver.h"
#include "ui/textpage/CircleLayoutDialog.h"
#include "ui/textpage/PageControls.h"
#include "ui/widgets/AppContext.h"
#include "ui/widgets/FormSettings.h"
#include "ui/widgets/PreviewFrame.h"
#include "ui/widgets/TranslateAll.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

using namespace textpage;

TrueTypePage::TrueTypePage(AppContext& context, QWidget* parent)
    : TextPage("TabSheet1", {"PaintBox1", "ScrollBox1", "ScrollBar5", "ScrollBar6"}, PanSettings{10, 40, 0, 0, true},
               parent),
      context_(context), fonts_(std::make_unique<platform::FontEngine>())
{
    // previewPaintBox exposes the same box the base owns.
    previewPaintBox = previewBox();
    // Built into a local first, so the controls exist before the tool bar whatever order the
    // call's arguments are evaluated in.
    QWidget* controls = buildControls();
    assemble(buildToolBar(), controls);

    // Connected last, because connectRepaints dereferences the control pointers that buildControls
    // has just set.
    connectRepaints();
}

TrueTypePage::~TrueTypePage() = default;

QWidget* TrueTypePage::buildToolBar()
{
    return TextPage::buildToolBar("ToolBar1",
                                  {{{&alignLeftButton, "LinksBtn"}, {&alignCentreButton, "ZentrBtn"}, {&alignRightButton, "RightBtn"}}},
                                  {{&saveDxfButton, "SaveASDXF", "Als DXF speichern..."},
                                   {&gcodeButton, "SaveAsGCodeBtn", "G-Code und Backplot..."},
                                   {&saveSplineDxfButton, "SaveOutlineAsDXFWithSplines",
                                    "Als DXF mit Splines speichern..."},
                                   {&essiButton, "ESSI1Btn", "Als ESSI Code speichern..."},
                                   {&engravingButton, "Save3DBtn", "3D Gravur 45°..."}});
}

QWidget* TrueTypePage::buildControls()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));

    boldCheck = checkBox(panel, "fettcheck", "Fett", false);
    italicCheck = checkBox(panel, "kursivcheck", "Kursiv", false);
    // Setting text_ lets the base's textLines read this box.
    text_ = textBox = textEdit(panel, "Memo2");

    fontCombo = fontChoice(panel, "FontBox");
    // Setting subdivision_ lets the base's subdivisionCombo accessor return this combo.
    subdivision_ = curveLinesCombo = subdivisionChoice(panel, "Anzlinien");
    lineSpacingSpin = spacingEdit(panel, "LineSpEd", 10, 100);
    charSpacingSpin = spacingEdit(panel, "CharSpaceEd", 1, 0);
    screenResolutionSpin = spinEdit(panel, "schirmres", 10, 10000, 50, 100);
    outputResolution = spinEdit(panel, "ausgaberes", 100, 32000, 100, 1000);
    circleButton = pushButton(panel, "KreisBtn", "Kreisförmig...");
    fillEveryNthLineSpin = spinEdit(panel, "FilleveryxthlineEd", 1, 1000, 1, 1);
    fontHeightSpin = fontHeightEdit(panel, "FontHeight1Ed");
    arcsCheck = checkBox(panel, "arcscheck", "Kreisbögen erzeugen", true);
    fillCheck = checkBox(panel, "AusfraesenCheck", "Buchstaben mit Linien füllen (komplett ausfräsen)", false);
    rightToLeftCheck = checkBox(panel, "WriteRightToLeftCheck", "Von Rechts nach Links schreiben", false);

    ControlGrid grid(panel);
    auto* style = new QHBoxLayout;
    style->addWidget(boldCheck);
    style->addWidget(italicCheck);
    style->addStretch();
    grid.addWide(style);
    grid.addCaption("Schriftzug:");
    grid.addWide(textBox);
    grid.addCaptioned("Schriftart:", fontCombo);
    grid.addSubdivision(curveLinesCombo);
    grid.addCaptioned("Zeilenabstand:", lineSpacingSpin);
    grid.addCaptioned("Zeichenabstand:", charSpacingSpin);
    grid.addCaptioned("Bildschirm Schriftauflösung:", screenResolutionSpin);
    grid.addCaptioned("Ausgabe Schriftauflösung:", outputResolution);
    grid.addWide(circleButton);
    grid.addCaptioned("Fülle nur jede x. Zeile:", fillEveryNthLineSpin);
    grid.addCaptioned("Schrifthöhe in der DXF Datei:", fontHeightSpin);
    grid.addWide(arcsCheck);
    grid.addWide(fillCheck);
    grid.addWide(rightToLeftCheck);
    grid.finish();
    return panel;
}

void TrueTypePage::connectRepaints()
{
    // One lambda is shared by every connection below.
    auto repaint = [this] { repaintPreview(); };
    connect(textBox, &QPlainTextEdit::textChanged, this, repaint);
    connect(fontCombo, &QComboBox::currentTextChanged, this, repaint);
    for (QCheckBox* box : {boldCheck, italicCheck, arcsCheck, fillCheck, rightToLeftCheck})
        connect(box, &QCheckBox::toggled, this, repaint);
    // outputResolution and fontHeightSpin are not in this list. They are read only by settings()
    // and do not trigger a repaint.
    for (QSpinBox* edit : {lineSpacingSpin, charSpacingSpin, screenResolutionSpin, fillEveryNthLineSpin})
        connect(edit, &QSpinBox::valueChanged, this, repaint);
    connect(curveLinesCombo, &QComboBox::currentIndexChanged, this, repaint);
    // The two options exclude each other.
    connect(arcsCheck, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            fillCheck->setChecked(false);
    });
    connect(fillCheck, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            arcsCheck->setChecked(false);
    });
    connect(circleButton, &QPushButton::clicked, this, &TrueTypePage::openCircleDialog);
}

void TrueTypePage::addStoredControls(FormSettings& mainFormSettings)
{
    // Only these two controls are stored through the main window's FormSettings, each keyed as
    // "name.Property".
    mainFormSettings.add(QStringLiteral("arcscheck.Checked"), arcsCheck);
    mainFormSettings.add(QStringLiteral("FontHeight1Ed.Value"), fontHeightSpin);
}

outline::TrueTypeSettings TrueTypePage::settings() const
{
    outline::TrueTypeSettings s;
    s.fontName = fontCombo->currentText();
    s.bold = boldCheck->isChecked();
    s.italic = italicCheck->isChecked();
    s.alignment = alignment();
    // currentIndex is -1 when the combo has no selection, and that case is clamped to subdivision
    // 0.
    s.subdivision = std::max(curveLinesCombo->currentIndex(), 0);
    s.lineSpacing = lineSpacingSpin->value();
    s.charSpacing = charSpacingSpin->value();
    s.screenResolution = screenResolutionSpin->value();
    s.outputResolution = outputResolution->value();
    s.fillStep = fillEveryNthLineSpin->value();
    s.fontHeight = fontHeightSpin->value();
    s.arcs = arcsCheck->isChecked();
    s.fill = fillCheck->isChecked();
    s.rightToLeft = rightToLeftCheck->isChecked();
    return s;
}

void TrueTypePage::paintPreview(QImage& image)
{
    PreviewPanner& panner = previewFrame()->panner();
    // The panner's scroll offsets make the preview draw the region the user has panned to.
    outline::paintTrueTypePreview(*fonts_, settings(), textLines(), image, panner.scrollX(), panner.scrollY());
}

void TrueTypePage::setCircleDialog(CircleLayoutDialog* dialog)
{
    // Dropping every connection from the old dialog to this page stops it from triggering repaints
    // after it is replaced.
    if (circleDialog_)
        disconnect(circleDialog_, nullptr, this, nullptr);
    circleDialog_ = dialog;
    if (dialog)
        connect(dialog, &QDialog::finished, this, &TrueTypePage::repaintPreview);
}

void TrueTypePage::openCircleDialog()
{
    // Runs modally. If no dialog was set, the button does nothing.
    if (circleDialog_)
        circleDialog_->exec();
}
