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

QString text(const char16_t* caption) { return QString::fromUtf16(caption); }

QDoubleSpinBox* valueEdit(QWidget* parent, const char* name, double value)
{
    return realEdit(parent, name, value);
}

// Whole numbers past the range of int.
QDoubleSpinBox* countEdit(QWidget* parent, const char* name, qint64 value, double minimum)
{
    return realEdit(parent, name, double(value), minimum, kCountLimit, 0);
}

// Rows of caption, number and unit; the numbers keep their natural width.
QGridLayout* valueGrid(QVBoxLayout* owner, int indent = 0)
{
    auto* grid = new QGridLayout;
    grid->setContentsMargins(indent, 0, 0, 0);
    grid->setColumnStretch(3, 1);
    owner->addLayout(grid);
    return grid;
}

// Value rows indented under the check box or radio button they belong to.
QGridLayout* indentedGrid(QVBoxLayout* owner) { return valueGrid(owner, 20); }

} // namespace

DxfOptionsPage::DxfOptionsPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DxfOptionsPage"));
    auto* content = new QWidget;
    auto* left = new QVBoxLayout;
    left->addWidget(buildPlacement(content));
    left->addWidget(buildCoordinates(content));
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(buildDepth(content));
    right->addWidget(buildLaser(content));
    right->addWidget(buildLeadIn(content));
    right->addWidget(buildWaits(content));
    right->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    auto* layout = new QVBoxLayout(content);
    layout->addLayout(columns);
    layout->addWidget(buildTexts(content), 1);

    // A small window scrolls the page instead of squeezing its fields.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
}

QWidget* DxfOptionsPage::buildPlacement(QWidget* parent)
{
    const DxfConversionOptions start;
    auto* box = new QGroupBox(QStringLiteral("Position und Größe"), parent);
    SetStartPositionCheck = checkBox(box, "SetStartPositionCheck", u"Startposition festlegen", start.setstart);
    XStartED = valueEdit(box, "XStartED", start.xstarted);
    YStartEd = valueEdit(box, "YStartEd", start.ystarted);
    SetWidthCheck = radioButton(box, "SetWidthCheck", u"Größe festlegen", start.setwidth);
    BreitEd = valueEdit(box, "BreitEd", start.breite);
    OvertakeWidthCheck = radioButton(box, "OvertakeWidthCheck",
                                     u"Größe direkt aus Koordinaten der DXF Datei übernehmen", !start.setwidth);
    SkalierenEd = valueEdit(box, "SkalierenEd", start.skalieren * 100);
    SkalierenEd->setSingleStep(10);

    auto* layout = new QVBoxLayout(box);
    layout->addWidget(SetStartPositionCheck);
    QGridLayout* position = indentedGrid(layout);
    addRow(position, box, u"X-Postion Start:", XStartED);
    addRow(position, box, u"Y-Postion Start:", YStartEd);
    layout->addWidget(SetWidthCheck);
    addRow(indentedGrid(layout), box, u"Breite:", BreitEd);
    layout->addWidget(OvertakeWidthCheck);
    addRow(valueGrid(layout), box, u"Skalieren in %:", SkalierenEd);
    return box;
}

QWidget* DxfOptionsPage::buildCoordinates(QWidget* parent)
{
    const DxfConversionOptions start;
    auto* box = new QGroupBox(QStringLiteral("Koordinaten"), parent);
    SetNachKommaCheck = checkBox(box, "SetNachKommaCheck", u"Anzahl der Nachkommastellen festlegen:", start.setnachkomma);
    NachkommaEd = new QSpinBox(box);
    NachkommaEd->setObjectName(QStringLiteral("NachkommaEd"));
    NachkommaEd->setLocale(QLocale::c());
    NachkommaEd->setRange(0, 20);
    NachkommaEd->setValue(start.nachkomma);
    DoNotCreateDoubleCoordCheck = checkBox(box, "DoNotCreateDoubleCoordCheck",
                                           u"Keine doppelten gleichen Koordinaten erzeugen",
                                           start.DoNotCreateDoubleCoordCheck);
    G91relativeKoordinaten1 = checkBox(box, "G91relativeKoordinaten1", u"G91 relative Koordinaten erzeugen",
                                       start.relativekoordinaten);
    LatheCheck = checkBox(box, "LatheCheck", u"Erzeuge X/Z Koordinaten für Drehmaschine", start.islathe);
    InvertXCoordinates = checkBox(box, "InvertXCoordinates", u"X Koordinaten spiegeln", start.DoInvertXCoordinates);
    DoNotCreateArcs = checkBox(box, "DoNotCreateArcs", u"Keine Kreisbögen erzeugen", start.donotcreatearcs);

    auto* layout = new QVBoxLayout(box);
    layout->addWidget(SetNachKommaCheck);
    addRow(indentedGrid(layout), box, u"Nachkommastellen:", NachkommaEd);
    for (QCheckBox* option : {DoNotCreateDoubleCoordCheck, G91relativeKoordinaten1, LatheCheck, InvertXCoordinates,
                              DoNotCreateArcs})
        layout->addWidget(option);
    return box;
}

QWidget* DxfOptionsPage::buildDepth(QWidget* parent)
{
    const DxfConversionOptions start;
    auto* box = new QGroupBox(QStringLiteral("Z-Achse und Vorschub"), parent);
    Zoutputcheck = checkBox(box, "Zoutputcheck", u"Z Koordinaten ausgeben", start.zoutput);
    SicherEd = valueEdit(box, "SicherEd", start.sicher);
    FraesTiefe = valueEdit(box, "FraesTiefe", start.tiefe);
    VorschubEd = valueEdit(box, "VorschubEd", start.vorschub);

    auto* layout = new QVBoxLayout(box);
    layout->addWidget(Zoutputcheck);
    QGridLayout* grid = valueGrid(layout);
    addRow(grid, box, u"Sicherer Z Abstand:", SicherEd);
    addRow(grid, box, u"Frästiefe:", FraesTiefe);
    addRow(grid, box, u"Vorschub:", VorschubEd);
    return box;
}

QWidget* DxfOptionsPage::buildLaser(QWidget* parent)
{
    const DxfConversionOptions start;
    auto* box = new QGroupBox(QStringLiteral("Laser"), parent);
    CreateLaserCheck = checkBox(box, "CreateLaserCheck", u"Erzeuge Laser ein/aus Kommandos anstatt Z Koordinaten",
                                start.islaser);
    LaserOnEd = dataEdit(box, "LaserOnEd", start.laseron);
    LaserOffEd = dataEdit(box, "LaserOffEd", start.laseroff);

    auto* layout = new QVBoxLayout(box);
    layout->addWidget(CreateLaserCheck);
    // The command texts take the width there is.
    QGridLayout* grid = indentedGrid(layout);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 0);
    addRow(grid, box, u"Laser ein: ", LaserOnEd);
    addRow(grid, box, u"Laser aus: ", LaserOffEd);
    return box;
}

QWidget* DxfOptionsPage::buildLeadIn(QWidget* parent)
{
    const DxfConversionOptions start;
    auto* box = new QGroupBox(QStringLiteral("Anschnitt"), parent);
    AnschnittCheck = checkBox(box, "AnschnittCheck", u"Anschnitt hinzufügen", start.doanschnitt);
    LangAnschnittEd = valueEdit(box, "LangAnschnittEd", start.langschn);
    LangSchnittKreisEd = valueEdit(box, "LangSchnittKreisEd", start.langschnkreis);

    auto* layout = new QVBoxLayout(box);
    layout->addWidget(AnschnittCheck);
    QGridLayout* grid = indentedGrid(layout);
    addRow(grid, box, u"Länge Anschnitt:", LangAnschnittEd);
    addRow(grid, box, u"Länge Anschnitt Kreis:", LangSchnittKreisEd);
    return box;
}

QWidget* DxfOptionsPage::buildWaits(QWidget* parent)
{
    const DxfConversionOptions start;
    auto* box = new QGroupBox(QStringLiteral("Wartezeiten"), parent);
    IncludeWaitTimesCheck = checkBox(box, "IncludeWaitTimesCheck", u"Wartezeiten einbauen", start.includewait);
    ZeileNrEd = countEdit(box, "ZeileNrEd", start.zeilenred, 2);
    WarteED = countEdit(box, "WarteED", start.warteed, 1);

    auto* layout = new QVBoxLayout(box);
    layout->addWidget(IncludeWaitTimesCheck);
    QGridLayout* grid = indentedGrid(layout);
    addRow(grid, box, u"Jede x. Zeile:", ZeileNrEd);
    addRow(grid, box, u"Warte:", WarteED, u"ms");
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
    grid->addWidget(beginLabel, 0, 0);
    grid->addWidget(endLabel, 0, 1);
    grid->addWidget(InsertBeginEd, 1, 0);
    grid->addWidget(InsertEndEd, 1, 1);
    grid->setRowStretch(1, 1);
    return box;
}

DxfConversionOptions DxfOptionsPage::options(bool mainformabsolutecheckchecked) const
{
    DxfConversionOptions o;
    o.setstart = SetStartPositionCheck->isChecked();
    o.xstarted = XStartED->value();
    o.ystarted = YStartEd->value();
    o.setwidth = SetWidthCheck->isChecked();
    o.breite = BreitEd->value();
    o.skalieren = SkalierenEd->value() / 100;
    o.setnachkomma = SetNachKommaCheck->isChecked();
    o.nachkomma = NachkommaEd->value();
    o.zoutput = Zoutputcheck->isChecked();
    o.sicher = SicherEd->value();
    o.tiefe = FraesTiefe->value();
    o.vorschub = VorschubEd->value();
    o.relativekoordinaten = G91relativeKoordinaten1->isChecked();
    o.islathe = LatheCheck->isChecked();
    o.islaser = CreateLaserCheck->isChecked();
    o.laseron = LaserOnEd->text();
    o.laseroff = LaserOffEd->text();
    o.DoNotCreateDoubleCoordCheck = DoNotCreateDoubleCoordCheck->isChecked();
    o.doanschnitt = AnschnittCheck->isChecked();
    o.langschn = LangAnschnittEd->value();
    o.langschnkreis = LangSchnittKreisEd->value();
    o.DoInvertXCoordinates = InvertXCoordinates->isChecked();
    o.donotcreatearcs = DoNotCreateArcs->isChecked();
    o.includewait = IncludeWaitTimesCheck->isChecked();
    // The fields' ranges keep both within qint64.
    o.zeilenred = qint64(std::trunc(ZeileNrEd->value()));
    o.warteed = qint64(std::trunc(WarteED->value()));
    o.insertBegin = InsertBeginEd->toPlainText();
    o.insertEnd = InsertEndEd->toPlainText();
    o.mainformabsolutecheckchecked = mainformabsolutecheckchecked;
    return o;
}

void DxfOptionsPage::setOptions(const DxfConversionOptions& o)
{
    SetStartPositionCheck->setChecked(o.setstart);
    XStartED->setValue(o.xstarted);
    YStartEd->setValue(o.ystarted);
    // A checked radio button cannot be unchecked directly; checking its
    // partner does it.
    (o.setwidth ? SetWidthCheck : OvertakeWidthCheck)->setChecked(true);
    BreitEd->setValue(o.breite);
    SkalierenEd->setValue(o.skalieren * 100);
    SetNachKommaCheck->setChecked(o.setnachkomma);
    NachkommaEd->setValue(o.nachkomma);
    Zoutputcheck->setChecked(o.zoutput);
    SicherEd->setValue(o.sicher);
    FraesTiefe->setValue(o.tiefe);
    VorschubEd->setValue(o.vorschub);
    G91relativeKoordinaten1->setChecked(o.relativekoordinaten);
    LatheCheck->setChecked(o.islathe);
    CreateLaserCheck->setChecked(o.islaser);
    LaserOnEd->setText(o.laseron);
    LaserOffEd->setText(o.laseroff);
    DoNotCreateDoubleCoordCheck->setChecked(o.DoNotCreateDoubleCoordCheck);
    AnschnittCheck->setChecked(o.doanschnitt);
    LangAnschnittEd->setValue(o.langschn);
    LangSchnittKreisEd->setValue(o.langschnkreis);
    InvertXCoordinates->setChecked(o.DoInvertXCoordinates);
    DoNotCreateArcs->setChecked(o.donotcreatearcs);
    IncludeWaitTimesCheck->setChecked(o.includewait);
    ZeileNrEd->setValue(double(o.zeilenred));
    WarteED->setValue(double(o.warteed));
    InsertBeginEd->setPlainText(o.insertBegin);
    InsertEndEd->setPlainText(o.insertEnd);
}

void DxfOptionsPage::addStoredControls(FormSettings& stored)
{
    const std::pair<const char*, QObject*> controls[] = {
        {"SetStartPositionCheck.Checked", SetStartPositionCheck},
        {"XStartED.Value", XStartED},
        {"YStartEd.Value", YStartEd},
        {"SetWidthCheck.Checked", SetWidthCheck},
        {"BreitEd.Value", BreitEd},
        {"OvertakeWidthCheck.Checked", OvertakeWidthCheck},
        {"SkalierenEd.Value", SkalierenEd},
        {"SetNachKommaCheck.Checked", SetNachKommaCheck},
        {"NachkommaEd.Value", NachkommaEd},
        {"Zoutputcheck.Checked", Zoutputcheck},
        {"SicherEd.Value", SicherEd},
        {"FraesTiefe.Value", FraesTiefe},
        {"VorschubEd.Value", VorschubEd},
        {"G91relativeKoordinaten1.Checked", G91relativeKoordinaten1},
        {"LatheCheck.Checked", LatheCheck},
        {"CreateLaserCheck.Checked", CreateLaserCheck},
        {"LaserOnEd.Text", LaserOnEd},
        {"LaserOffEd.Text", LaserOffEd},
        {"DoNotCreateDoubleCoordCheck.Checked", DoNotCreateDoubleCoordCheck},
        {"AnschnittCheck.Checked", AnschnittCheck},
        {"LangAnschnittEd.Value", LangAnschnittEd},
        {"LangSchnittKreisEd.Value", LangSchnittKreisEd},
        {"InvertXCoordinates.Checked", InvertXCoordinates},
        {"DoNotCreateArcs.Checked", DoNotCreateArcs},
        {"IncludeWaitTimesCheck.Checked", IncludeWaitTimesCheck},
        {"ZeileNrEd.Value", ZeileNrEd},
        {"WarteED.Value", WarteED},
        {"InsertBeginEd.Text", InsertBeginEd},
        {"InsertEndEd.Text", InsertEndEd},
    };
    for (const auto& [property, control] : controls)
        stored.add(QString::fromLatin1(property), control);
}

void DxfOptionsPage::putStartTexts()
{
    const DxfConversionOptions start;
    LangAnschnittEd->setValue(start.langschn);
    LangSchnittKreisEd->setValue(start.langschnkreis);
    SicherEd->setValue(start.sicher);
    FraesTiefe->setValue(start.tiefe);
    VorschubEd->setValue(start.vorschub);
    XStartED->setValue(start.xstarted);
    YStartEd->setValue(start.ystarted);
    BreitEd->setValue(start.breite);
}

void DxfOptionsPage::takeFileValues(const CncWindowOptions& file)
{
    SicherEd->setValue(file.sicher);
    FraesTiefe->setValue(file.tiefe);
    VorschubEd->setValue(file.vorschub);
    LangAnschnittEd->setValue(file.langschn);
    LangSchnittKreisEd->setValue(file.langschnkreis);
}

void DxfOptionsPage::putFileValues(CncWindowOptions& file) const
{
    file.sicher = SicherEd->value();
    file.tiefe = FraesTiefe->value();
    file.vorschub = VorschubEd->value();
    file.langschn = LangAnschnittEd->value();
    file.langschnkreis = LangSchnittKreisEd->value();
}
