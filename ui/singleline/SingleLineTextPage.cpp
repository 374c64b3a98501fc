/*
 * Builds the shared part of the single-line text pages: a toolbar with alignment and writer
 * buttons, and a panel of text and layout controls with two places for rows from the derived page.
 * All object names come from the Names given to the constructor, so pages with different names
 * share this code. settings collects the control values, and paintPreview draws the text with them
 * and the derived page's font store at the preview's scroll position. A derived class must call
 * build once, because the controls are made there.
 */
#include "ui/singleline/SingleLineTextPage.h"

#include "singleline/SingleLineOutput.h"
#include "ui/textpage/CircleLayoutDialog.h"
#include "ui/textpage/PageControls.h"
#include "ui/widgets/PreviewFrame.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

using namespace textpage;

SingleLineTextPage::SingleLineTextPage(const Names& names, QWidget* parent)
    : TextPage(names.page, names.preview, names.pan, parent), names_(names)
{
    // Keeps a second pointer to the preview box that TextPage made.
    previewPaintBox = previewBox();
}

SingleLineTextPage::~SingleLineTextPage() = default;

QWidget* SingleLineTextPage::buildToolBar()
{
    // Three alignment buttons and four writer buttons; each entry pairs the member to fill with
    // its object name, and each writer entry also has its caption.
    return TextPage::buildToolBar(names_.toolBar,
                                  {{{&alignLeftButton, names_.alignment[0]},
                                    {&alignCentreButton, names_.alignment[1]},
                                    {&alignRightButton, names_.alignment[2]}}},
                                  {{&saveDxfButton, names_.saveDxf, "Als DXF speichern..."},
                                   {&gcodeButton, names_.gcode, "G-Code und Backplot..."},
                                   {&essiButton, names_.essi, "Als ESSI Code speichern..."},
                                   {&saveSplineDxfButton, names_.splineDxf, "Als DXF mit Splines speichern..."}});
}

void SingleLineTextPage::build(const Rows& fontRows, const Rows& optionRows)
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QString::fromLatin1(names_.panel));

    // The text box is stored in both text_ and textBox.
    text_ = textBox = textEdit(panel, names_.text);
    lineSpacingSpin = spacingEdit(panel, names_.lineSpacing, 10, 90);
    charSpacingSpin = spacingEdit(panel, names_.charSpacing, 1, 0);
    screenResolutionSpin = spinEdit(panel, names_.screenResolution, 10, 10000, 50, 100);
    lineWidthSpin = spinEdit(panel, names_.lineWidth, 1, 100, 1, 1);
    outputResolution = spinEdit(panel, names_.outputResolution, 100, 32000, 100, 1000);
    circleButton = pushButton(panel, names_.circle, "Kreisförmig...");
    fontHeightSpin = fontHeightEdit(panel, names_.fontHeight);
    pointsAsLinesCheck = checkBox(panel, names_.pointsAsLines,
                                  "Punkte als kurze Linie ausgeben, anstatt Linie ohne Länge", false);

    ControlGrid grid(panel);
    grid.addCaption("Schriftzug:");
    grid.addWide(textBox);
    // Either row function may be empty and then adds nothing; SingleLinePage puts its font list,
    // load button and subdivision here, below the text.
    if (fontRows)
        fontRows(panel, grid);
    grid.addCaptioned("Zeilenabstand:", lineSpacingSpin);
    grid.addCaptioned("Zeichenabstand:", charSpacingSpin);
    grid.addCaptioned("Bildschirm Schriftauflösung:", screenResolutionSpin);
    grid.addCaptioned("Strichstärke Bildschirm:", lineWidthSpin);
    grid.addCaptioned("Ausgabe Schriftauflösung:", outputResolution);
    grid.addCaptioned("Schrifthöhe in der DXF Datei:", fontHeightSpin);
    grid.addWide(circleButton);
    // Option rows go after the circle button and before the points check.
    if (optionRows)
        optionRows(panel, grid);
    grid.addWide(pointsAsLinesCheck);
    grid.finish();

    assemble(buildToolBar(), panel);

    auto repaint = [this] { repaintPreview(); };
    connect(textBox, &QPlainTextEdit::textChanged, this, repaint);
    // Only the text and these four spin boxes repaint the preview; the output resolution, font
    // height and points check are read only when settings is called.
    for (QSpinBox* edit : {lineSpacingSpin, charSpacingSpin, screenResolutionSpin, lineWidthSpin})
        connect(edit, &QSpinBox::valueChanged, this, repaint);
    connect(circleButton, &QPushButton::clicked, this, &SingleLineTextPage::openCircleDialog);
}

singleline::SingleLineSettings SingleLineTextPage::settings() const
{
    singleline::SingleLineSettings s;
    s.alignment = alignment();
    s.lineSpacing = lineSpacingSpin->value();
    s.charSpacing = charSpacingSpin->value();
    s.screenResolution = screenResolutionSpin->value();
    s.penWidth = lineWidthSpin->value();
    s.outputResolution = outputResolution->value();
    s.linesForPoints = pointsAsLinesCheck->isChecked();
    s.fontHeight = fontHeightSpin->value();
    return s;
}

void SingleLineTextPage::appendTextLines(const QStringList& lines)
{
    for (const QString& line : lines)
        textBox->appendPlainText(line);
}

void SingleLineTextPage::paintPreview(QImage& image)
{
    PreviewPanner& panner = previewFrame()->panner();
    // settings is virtual, so a derived page's values, such as SingleLinePage's subdivision and
    // arcs, reach the preview; previewBaseline is subtracted from the vertical scroll first.
    singleline::paintSingleLinePreview(fontStore(), settings(), textLines(), image, panner.scrollX(),
                                       panner.scrollY() - previewBaseline());
}

void SingleLineTextPage::openCircleDialog()
{
    // When circleDialog_ is null, the circle button does nothing.
    if (!circleDialog_)
        return;
    circleDialog_->exec();
    // Repaints after the dialog closes, whether it was accepted or cancelled.
    repaintPreview();
}
