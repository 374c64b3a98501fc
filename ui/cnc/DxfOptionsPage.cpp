/*
 * Builds the DXF conversion options page from seven group boxes and moves values between its
 * controls and DxfConversionOptions. Placement and coordinates form the left column; depth, laser,
 * lead-in and waits form the right; the two G-code texts sit below both columns, and everything is
 * inside a scroll area. Each build function takes its start values from a default-constructed
 * DxfConversionOptions, so a fresh page shows the values that putStartTexts later restores.
 * options() and setOptions() convert over the same fields, with the scale shown as a percentage
 * and the wait counts held as doubles. addStoredControls registers each control for FormSettings,
 * and takeFileValues and putFileValues exchange only the five values of the window's options file.
 */
#include "ui/cnc/DxfOptionsPage.h"

#include "cncoptions/CncWindowOptions.h"
#include "ui/widgets/DialogControls.h"
#include "ui/widgets/FormSettings.h"
#include "ui/widgets/TranslateAll.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

using namespace dialogcontrols;

namespace {

// The wait fields count lines and milliseconds up to this.
constexpr double kCountLimit = 1e10;

// Wraps a UTF-16 caption literal as a QString for the labels built in buildTexts.
QString text(const char16_t* caption) { return QString::fromUtf16(caption); }

QDoubleSpinBox* valueEdit(QWidget* parent, const char* name, double value)
{
    // Passes only parent, name and value, leaving the range and precision to realEdit.
    return realEdit(parent, name, value);
}

// Whole numbers past the range of int.
QDoubleSpinBox* countEdit(QWidget* parent, const char* name, qint64 value, double minimum)
{
    // A double holds every integer exactly up to 2^53, so counts up to kCountLimit (1e10) pass
    // through unchanged. The caller's minimum and kCountLimit bound the field, and options()
    // truncates the value back to qint64.
    return realEdit(parent, name, double(value), minimum, kCountLimit, 0);
}

// Rows of caption, number and unit; the numbers keep their natural width.
QGridLayout* valueGrid(QVBoxLayout* owner, int indent = 0)
{
    auto* grid = new QGridLayout;
    // Only the left margin is set: 0 for plain grids and 20 for indentedGrid.
    grid->setContentsMargins(indent, 0, 0, 0);
    // Column 3 lies past the caption, number and unit columns and takes all spare width, so the
    // number fields do not stretch.
    grid->setColumnStretch(3, 1);
    // The grid is attached to the owner at once; callers then fill its rows through addRow.
    owner->addLayout(grid);
    return grid;
}

// Value rows indented under the check box or radio button they belong to.
QGridLayout* indentedGrid(QVBoxLayout* owner) { return valueGrid(owner, 20); }

} // namespace

DxfOptionsPage::DxfOptionsPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DxfOptionsPage"));
    // The sections go onto an intermediate widget rather than onto the page itself, so the scroll
    // area below can host that widget.
    auto* content = new QWidget;
    auto* left = new QVBoxLayout;
    left->addWidget(buildPlacement(content));
    left->addWidget(buildCoordinates(content));
    // Each column ends with a stretch, so its boxes stay packed at the top when the page is taller
    // than they are.
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(buildDepth(content));
    right->addWidget(buildLaser(content));
    right->addWidget(buildLeadIn(content));
    right->addWidget(buildWaits(content));
    right->addStretch(1);
    auto* columns = new QHBoxLayout;
    // Both columns get stretch 1, so they share the width evenly.
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    auto* layout = new QVBoxLayout(content);
    layout->addLayout(columns);
    // The G-code texts take stretch 1 here, so they receive any extra height.
    layout->addWidget(buildTexts(content), 1);

    // A small window scrolls the page instead of squeezing its fields.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // A resizable widget fills the scroll area while there is room; scroll bars appear only when
    // the area is smaller than the content needs.
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    // Zero margins let the scroll area fill the page without a second border.
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
}

QWidget* DxfOptionsPage::buildPlacement(QWidget* parent)
{
    // A default-constructed DxfConversionOptions supplies the start value of every control in this
    // box; the other build functions do the same.
    const DxfConversionOptions start;
    auto* box = new QGroupBox(QStringLiteral("Position und Größe"), parent);
    SetStartPositionCheck = checkBox(box, "SetStartPositionCheck", u"Startposition festlegen", start.setstart);
    startXSpin = valueEdit(box, "XStartED", start.xstarted);
    startYSpin = valueEdit(box, "YStartEd", start.ystarted);
    // Both radio buttons have the box as parent, so Qt's auto-exclusivity checks one of them at a
    // time; OvertakeWidthCheck starts as the opposite of setwidth.
    SetWidthCheck = radioButton(box, "SetWidthCheck", u"Größe festlegen", start.setwidth);
    widthSpin = valueEdit(box, "BreitEd", start.breite);
    OvertakeWidthCheck = radioButton(box, "OvertakeWidthCheck",
                                     u"Größe direkt aus Koordinaten der DXF Datei übernehmen", !start.setwidth);
    // The factor is shown as a percentage: a skalieren of 1.5 appears as 150, and options()
    // divides by 100 again.
    scaleSpin = valueEdit(box, "SkalierenEd", start.skalieren * 100);
    // The arrows change the percentage by 10, for example from 100 to 110.
    scaleSpin->setSingleStep(10);

    auto* layout = new QVBoxLayout(box);
    layout->addWidget(SetStartPositionCheck);
    QGridLayout* position = indentedGrid(layout);
    addRow(position, box, u"X-Postion Start:", startXSpin);
    addRow(position, box, u"Y-Postion Start:", startYSpin);
    layout->addWidget(SetWidthCheck);
    addRow(indentedGrid(layout), box, u"Breite:", widthSpin);
    layout->addWidget(OvertakeWidthCheck);
    // The scale row uses an unindented grid, unlike the position and width rows above it.
    addRow(valueGrid(layout), box, u"Skalieren in %:", scaleSpin);
    return box;
}

QWidget* DxfOptionsPage::buildCoordinates(QWidget* parent)
{
    const DxfConversionOptions start;
    auto* box = new QGroupBox(QStringLiteral("Koordinaten"), parent);
    setDecimalsCheck = checkBox(box, "SetNachKommaCheck", u"Anzahl der Nachkommastellen festlegen:", start.setnachkomma);
    // A QSpinBox rather than realEdit, because the number of decimals is a whole number from 0 to
    // 20.
    decimalsSpin = new QSpinBox(box);
    decimalsSpin->setObjectName(QStringLiteral("NachkommaEd"));
    // The C locale fixes the digit format regardless of the system locale.
    decimalsSpin->setLocale(QLocale::c());
    decimalsSpin->setRange(0, 20);
    decimalsSpin->setValue(start.nachkomma);
    DoNotCreateDoubleCoordCheck = checkBox(box, "DoNotCreateDoubleCoordCheck",
                                           u"Keine doppelten gleichen Koordinaten erzeugen",
                                           start.DoNotCreateDoubleCoordCheck);
    relativeCoordinatesCheck = checkBox(box, "G91relativeKoordinaten1", u"G91 relative Koordinaten erzeugen",
                                       start.relativekoordinaten);
    LatheCheck = checkBox(box, "LatheCheck", u"Erzeuge X/Z Koordinaten für Drehmaschine", start.islathe);
    InvertXCoordinates = checkBox(box, "InvertXCoordinates", u"X Koordinaten spiegeln", start.DoInvertXCoordinates);
    DoNotCreateArcs = checkBox(box, "DoNotCreateArcs", u"Keine Kreisbögen erzeugen", start.donotcreatearcs);

    auto* layout = new QVBoxLayout(box);
    layout->addWidget(setDecimalsCheck);
    addRow(indentedGrid(layout), box, u"Nachkommastellen:", decimalsSpin);
    // These five options have no value fields, so they are stacked as plain check boxes in this
    // order.
    for (QCheckBox* option : {DoNotCreateDoubleCoordCheck, relativeCoordinatesCheck, LatheCheck, InvertXCoordinates,
                              DoNotCreateArcs})
        layout->addWidget(option);
    return box;
}

QWidget* DxfOptionsPage::buildDepth(QWidget* parent)
{
    const DxfConversionOptions start;
    auto* box = new QGroupBox(QStringLiteral("Z-Achse und Vorschub"), parent);
    zOutputCheck = checkBox(box, "Zoutputcheck", u"Z Koordinaten ausgeben", start.zoutput);
    safeHeightSpin = valueEdit(box, "SicherEd", start.sicher);
    depthSpin = valueEdit(box, "FraesTiefe", start.tiefe);
    feedSpin = valueEdit(box, "VorschubEd", start.vorschub);

    auto* layout = new QVBoxLayout(box);
    layout->addWidget(zOutputCheck);
    // These three rows use an unindented grid, unlike the rows under the laser and lead-in check
    // boxes.
    QGridLayout* grid = valueGrid(layout);
    addRow(grid, box, u"Sicherer Z Abstand:", safeHeightSpin);
    addRow(grid, box, u"Frästiefe:", depthSpin);
    addRow(grid, box, u"Vorschub:", feedSpin);
    return box;
}

QWidget* DxfOptionsPage::buildLaser(QWidget* parent)
{
    const DxfConversionOptions start;
    auto* box = new QGroupBox(QStringLiteral("Laser"), parent);
    CreateLaserCheck = checkBox(box, "CreateLaserCheck", u"Erzeuge Laser ein/aus Kommandos anstatt Z Koordinaten",
                                start.islaser);
    // The laser commands are free text, so they get line edits rather than number fields.
    LaserOnEd = dataEdit(box, "LaserOnEd", start.laseron);
    LaserOffEd = dataEdit(box, "LaserOffEd", start.laseroff);

    auto* layout = new QVBoxLayout(box);
    layout->addWidget(CreateLaserCheck);
    // The command texts take the width there is.
    QGridLayout* grid = indentedGrid(layout);
    grid->setColumnStretch(1, 1);
    // Column 3's stretch from valueGrid is removed; otherwise it would share the spare width with
    // column 1.
    grid->setColumnStretch(3, 0);
    addRow(grid, box, u"Laser ein: ", LaserOnEd);
    addRow(grid, box, u"Laser aus: ", LaserOffEd);
    return box;
}

QWidget* DxfOptionsPage::buildLeadIn(QWidget* parent)
{
    const DxfConversionOptions start;
    auto* box = new QGroupBox(QStringLiteral("Anschnitt"), parent);
    leadInCheck = checkBox(box, "AnschnittCheck", u"Anschnitt hinzufügen", start.doanschnitt);
    leadInLengthSpin = valueEdit(box, "LangAnschnittEd", start.langschn);
    leadInArcLengthSpin = valueEdit(box, "LangSchnittKreisEd", start.langschnkreis);

    auto* layout = new QVBoxLayout(box);
    layout->addWidget(leadInCheck);
    QGridLayout* grid = indentedGrid(layout);
    addRow(grid, box, u"Länge Anschnitt:", leadInLengthSpin);
    addRow(grid, box, u"Länge Anschnitt Kreis:", leadInArcLengthSpin);
    return box;
}

QWidget* DxfOptionsPage::buildWaits(QWidget* parent)
{
    const DxfConversionOptions start;
    auto* box = new QGroupBox(QStringLiteral("Wartezeiten"), parent);
    IncludeWaitTimesCheck = checkBox(box, "IncludeWaitTimesCheck", u"Wartezeiten einbauen", start.includewait);
    // Both fields are count fields because their qint64 values may exceed int. The line interval
    // has a minimum of 2 and the wait a minimum of 1 ms.
    waitEveryNthLineSpin = countEdit(box, "ZeileNrEd", start.zeilenred, 2);
    waitTimeSpin = countEdit(box, "WarteED", start.warteed, 1);

    auto* layout = new QVBoxLayout(box);
    layout->addWidget(IncludeWaitTimesCheck);
    QGridLayout* grid = indentedGrid(layout);
    addRow(grid, box, u"Jede x. Zeile:", waitEveryNthLineSpin);
    // Only the wait row passes a unit, which is shown after its number.
    addRow(grid, box, u"Warte:", waitTimeSpin, u"ms");
    return box;
}

QWidget* DxfOptionsPage::buildTexts(QWidget* parent)
{
    auto* box = new QGroupBox(QStringLiteral("Zusätzlicher G-Code"), parent);
    InsertBeginEd = programText(box, "InsertBeginEd", 100);
    InsertEndEd = programText(box, "InsertEndEd", 100);
    auto* grid = new QGridLayout(box);
    auto* beginLabel = new QLabel(text(u"Diesen G-Code am Anfang einfügen:"), box);
    beginLabel->setBuddy(InsertBeginEd);
    auto* endLabel = new QLabel(text(u"Diesen G-Code am Ende einfügen:"), box);
    endLabel->setBuddy(InsertEndEd);
    // The labels sit in row 0 and the texts in row 1, side by side. Only row 1 stretches, so extra
    // height goes to the two text fields.
    grid->addWidget(beginLabel, 0, 0);
    grid->addWidget(endLabel, 0, 1);
    grid->addWidget(InsertBeginEd, 1, 0);
    grid->addWidget(InsertEndEd, 1, 1);
    grid->setRowStretch(1, 1);
    return box;
}

DxfConversionOptions DxfOptionsPage::options(bool mainformabsolutecheckchecked) const
{
    // Starts from defaults, so any field of DxfConversionOptions that is not assigned below keeps
    // its default value.
    DxfConversionOptions o;
    o.setstart = SetStartPositionCheck->isChecked();
    o.xstarted = startXSpin->value();
    o.ystarted = startYSpin->value();
    // Only SetWidthCheck is read; OvertakeWidthCheck is its exclusive partner, so reading it would
    // add nothing.
    o.setwidth = SetWidthCheck->isChecked();
    o.breite = widthSpin->value();
    // Converts the percentage back to a factor: 150 in the field gives a skalieren of 1.5.
    o.skalieren = scaleSpin->value() / 100;
    o.setnachkomma = setDecimalsCheck->isChecked();
    o.nachkomma = decimalsSpin->value();
    o.zoutput = zOutputCheck->isChecked();
    o.sicher = safeHeightSpin->value();
    o.tiefe = depthSpin->value();
    o.vorschub = feedSpin->value();
    o.relativekoordinaten = relativeCoordinatesCheck->isChecked();
    o.islathe = LatheCheck->isChecked();
    o.islaser = CreateLaserCheck->isChecked();
    o.laseron = LaserOnEd->text();
    o.laseroff = LaserOffEd->text();
    o.DoNotCreateDoubleCoordCheck = DoNotCreateDoubleCoordCheck->isChecked();
    o.doanschnitt = leadInCheck->isChecked();
    o.langschn = leadInLengthSpin->value();
    o.langschnkreis = leadInArcLengthSpin->value();
    o.DoInvertXCoordinates = InvertXCoordinates->isChecked();
    o.donotcreatearcs = DoNotCreateArcs->isChecked();
    o.includewait = IncludeWaitTimesCheck->isChecked();
    // The fields' ranges keep both within qint64.
    o.zeilenred = qint64(std::trunc(waitEveryNthLineSpin->value()));
    o.warteed = qint64(std::trunc(waitTimeSpin->value()));
    o.insertBegin = InsertBeginEd->toPlainText();
    o.insertEnd = InsertEndEd->toPlainText();
    // The menu item's state is copied through unchanged; the page has no control for it.
    o.mainformabsolutecheckchecked = mainformabsolutecheckchecked;
    return o;
}

void DxfOptionsPage::setOptions(const DxfConversionOptions& o)
{
    SetStartPositionCheck->setChecked(o.setstart);
    startXSpin->setValue(o.xstarted);
    startYSpin->setValue(o.ystarted);
    // A checked radio button cannot be unchecked directly; checking its
    // partner does it.
    (o.setwidth ? SetWidthCheck : OvertakeWidthCheck)->setChecked(true);
    widthSpin->setValue(o.breite);
    // Converts the factor to a percentage, the inverse of options(): 0.25 becomes 25.
    scaleSpin->setValue(o.skalieren * 100);
    setDecimalsCheck->setChecked(o.setnachkomma);
    // QSpinBox clamps values outside 0 to 20 to the nearest limit.
    decimalsSpin->setValue(o.nachkomma);
    zOutputCheck->setChecked(o.zoutput);
    safeHeightSpin->setValue(o.sicher);
    depthSpin->setValue(o.tiefe);
    feedSpin->setValue(o.vorschub);
    relativeCoordinatesCheck->setChecked(o.relativekoordinaten);
    LatheCheck->setChecked(o.islathe);
    CreateLaserCheck->setChecked(o.islaser);
    LaserOnEd->setText(o.laseron);
    LaserOffEd->setText(o.laseroff);
    DoNotCreateDoubleCoordCheck->setChecked(o.DoNotCreateDoubleCoordCheck);
    leadInCheck->setChecked(o.doanschnitt);
    leadInLengthSpin->setValue(o.langschn);
    leadInArcLengthSpin->setValue(o.langschnkreis);
    InvertXCoordinates->setChecked(o.DoInvertXCoordinates);
    DoNotCreateArcs->setChecked(o.donotcreatearcs);
    IncludeWaitTimesCheck->setChecked(o.includewait);
    // QDoubleSpinBox clamps values, so a count above the field's maximum is shown as that maximum
    // and is read back that way by options().
    waitEveryNthLineSpin->setValue(double(o.zeilenred));
    waitTimeSpin->setValue(double(o.warteed));
    InsertBeginEd->setPlainText(o.insertBegin);
    InsertEndEd->setPlainText(o.insertEnd);
}

void DxfOptionsPage::addStoredControls(FormSettings& stored)
{
    // Each key is a control name followed by the property FormSettings keeps for it. Changing a
    // key would stop values stored under the old key from being found.
    const std::pair<const char*, QObject*> controls[] = {
        {"SetStartPositionCheck.Checked", SetStartPositionCheck},
        {"XStartED.Value", startXSpin},
        {"YStartEd.Value", startYSpin},
        {"SetWidthCheck.Checked", SetWidthCheck},
        {"BreitEd.Value", widthSpin},
        {"OvertakeWidthCheck.Checked", OvertakeWidthCheck},
        {"SkalierenEd.Value", scaleSpin},
        {"SetNachKommaCheck.Checked", setDecimalsCheck},
        {"NachkommaEd.Value", decimalsSpin},
        {"Zoutputcheck.Checked", zOutputCheck},
        {"SicherEd.Value", safeHeightSpin},
        {"FraesTiefe.Value", depthSpin},
        {"VorschubEd.Value", feedSpin},
        {"G91relativeKoordinaten1.Checked", relativeCoordinatesCheck},
        {"LatheCheck.Checked", LatheCheck},
        {"CreateLaserCheck.Checked", CreateLaserCheck},
        {"LaserOnEd.Text", LaserOnEd},
        {"LaserOffEd.Text", LaserOffEd},
        {"DoNotCreateDoubleCoordCheck.Checked", DoNotCreateDoubleCoordCheck},
        {"AnschnittCheck.Checked", leadInCheck},
        {"LangAnschnittEd.Value", leadInLengthSpin},
        {"LangSchnittKreisEd.Value", leadInArcLengthSpin},
        {"InvertXCoordinates.Checked", InvertXCoordinates},
        {"DoNotCreateArcs.Checked", DoNotCreateArcs},
        {"IncludeWaitTimesCheck.Checked", IncludeWaitTimesCheck},
        {"ZeileNrEd.Value", waitEveryNthLineSpin},
        {"WarteED.Value", waitTimeSpin},
        {"InsertBeginEd.Text", InsertBeginEd},
        {"InsertEndEd.Text", InsertEndEd},
    };
    for (const auto& [property, control] : controls)
        stored.add(QString::fromLatin1(property), control);
}

void DxfOptionsPage::putStartTexts()
{
    // Only these eight fields are reset; check boxes, texts and the other numbers keep what they
    // show.
    const DxfConversionOptions start;
    leadInLengthSpin->setValue(start.langschn);
    leadInArcLengthSpin->setValue(start.langschnkreis);
    safeHeightSpin->setValue(start.sicher);
    depthSpin->setValue(start.tiefe);
    feedSpin->setValue(start.vorschub);
    startXSpin->setValue(start.xstarted);
    startYSpin->setValue(start.ystarted);
    widthSpin->setValue(start.breite);
}

void DxfOptionsPage::takeFileValues(const CncWindowOptions& file)
{
    // The exact mirror of putFileValues, so saving and reloading keeps these five values
    // unchanged.
    safeHeightSpin->setValue(file.sicher);
    depthSpin->setValue(file.tiefe);
    feedSpin->setValue(file.vorschub);
    leadInLengthSpin->setValue(file.langschn);
    leadInArcLengthSpin->setValue(file.langschnkreis);
}

void DxfOptionsPage::putFileValues(CncWindowOptions& file) const
{
    file.sicher = safeHeightSpin->value();
    file.tiefe = depthSpin->value();
    file.vorschub = feedSpin->value();
    file.langschn = leadInLengthSpin->value();
    file.langschnkreis = leadInArcLengthSpin->value();
}
