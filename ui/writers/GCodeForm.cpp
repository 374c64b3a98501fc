/*
 * Builds the G-code output dialog as two columns of grouped controls above OK/Cancel: units, start
 * positions, size and program texts on the left, and lathe speeds, feed style and axis names on
 * the right. Each control is registered with a FormSettings store under a property string,
 * restored at the end of construction and saved whenever the dialog closes. The height and width
 * edits are coupled through the text proportion that setTextSize supplies, and only the edit
 * chosen by the size radio buttons drives the other. settings() reads every control into one
 * writers::GCodeSettings value for the writer.
 */
#include "ui/writers/GCodeForm.h"

#include "ui/widgets/AppContext.h"
#include "ui/widgets/DialogControls.h"
#include "ui/widgets/FormSettings.h"
#include "ui/widgets/TranslateAll.h"
#include "writers/StoredSettings.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace dialogcontrols;

namespace {

// Builds one of the three axis-name edits and caps it at 60 pixels wide.
QLineEdit* axisEdit(QWidget* parent, const char* name, const char* letter)
{
    QLineEdit* edit = dataEdit(parent, name, QString::fromLatin1(letter));
    edit->setMaximumWidth(60);
    return edit;
}



} // namespace

// The store is created in the initializer with this dialog as its parent, so it exists before any
// control does. The body then builds the controls, connects them, registers them and restores
// them, in that order. Registering before the build functions run would hand the store null
// pointers.
GCodeForm::GCodeForm(AppContext& context, QWidget* parent)
    : QDialog(parent),
      stored_(std::make_unique<FormSettings>(context.settings, QString::fromUtf16(writers::kGCodeFormSection), this))
{
    setObjectName(QStringLiteral("TGCodeForm"));
    setWindowTitle(QStringLiteral("Als G-Code ausgeben"));

    auto* left = new QVBoxLayout;
    left->addWidget(buildUnits());
    left->addWidget(buildPositions());
    left->addWidget(buildSize());
    // The texts block gets stretch 1, so the two program-text edits take the spare height of the
    // left column.
    left->addWidget(buildTexts(), 1);
    auto* right = new QVBoxLayout;
    right->addWidget(buildLathe());
    right->addWidget(buildFeed());
    right->addWidget(buildAxes());
    right->addStretch(1);

    QDialogButtonBox* buttons = okCancelButtons(this);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addWidget(buttons);

    // Either size edit can drive the other, but only in the mode its radio button selects. Each
    // handler blocks the signals of the edit it writes, so setting one never calls the opposite
    // handler.
    connect(Hoch, &QDoubleSpinBox::valueChanged, this, &GCodeForm::heightChanged);
    connect(Breit, &QDoubleSpinBox::valueChanged, this, &GCodeForm::widthChanged);
    // The decimals edit is usable only while rounding is on.
    connect(runden, &QCheckBox::toggled, rundened, &QWidget::setEnabled);
    connect(UseZCXKoordCheck, &QCheckBox::toggled, this, [this](bool on) {
        for (QWidget* w : {XAchseEd, YAchseEd, ZAchseEd})
            w->setEnabled(on);
    });

    // Each string is the stored key for its control: the control's name plus the property kept
    // (Checked, Value or Text). Renaming a string leaves any value already saved under the old key
    // unread, so the control falls back to its built-in default.
    const std::pair<const char*, QObject*> storedControls[] = {
        {"mmcheck.Checked", mmcheck},
        {"Zollcheck.Checked", Zollcheck},
        {"G20output.Checked", G20output},
        {"zkoord.Checked", zkoord},
        {"spacees.Checked", spacees},
        {"runden.Checked", runden},
        {"rundened.Value", rundened},
        {"SicherZ.Value", SicherZ},
        {"TiefeZ.Value", TiefeZ},
        {"StartX.Value", StartX},
        {"StartY.Value", StartY},
        {"Hochset.Checked", Hochset},
        {"BreitSet.Checked", BreitSet},
        {"HochBreitUnabCheck.Checked", HochBreitUnabCheck},
        {"Hoch.Value", Hoch},
        {"Breit.Value", Breit},
        {"maxspindel.Value", maxspindel},
        {"schnittgeschwindigkeit.Value", schnittgeschwindigkeit},
        {"Vorschub.Value", Vorschub},
        {"coolant.Checked", coolant},
        {"Werkzeugeinausistm04.Checked", Werkzeugeinausistm04},
        {"absolutecheck.Checked", absolutecheck},
        {"anfang.Text", anfang},
        {"ende.Text", ende},
        {"MirrorCheck.Checked", MirrorCheck},
        {"VertauscheYZCheck.Checked", VertauscheYZCheck},
        {"UseZCXKoordCheck.Checked", UseZCXKoordCheck},
        {"XAchseEd.Text", XAchseEd},
        {"YAchseEd.Text", YAchseEd},
        {"ZAchseEd.Text", ZAchseEd},
        {"NoFeedrateCheck.Checked", NoFeedrateCheck},
        {"G50Check.Checked", G50Check},
        {"TwoDifferentFeedratesCheck.Checked", TwoDifferentFeedratesCheck},
        {"Vorschub3Ed.Value", Vorschub3Ed},
        {"EinfahrEd.Value", EinfahrEd},
    };
    for (const auto& [property, control] : storedControls)
        stored_->add(QString::fromLatin1(property), control);
    // Runs last, after the connections exist, so the restored values and the enabled states agree.
    restoreSettings();
}

GCodeForm::~GCodeForm() = default;

QWidget* GCodeForm::buildUnits()
{
    auto* box = new QGroupBox(this);
    mmcheck = radioButton(box, "mmcheck", u"Alle Angaben in mm", true);
    Zollcheck = radioButton(box, "Zollcheck", u"Alle Angaben in Zoll", false);
    G20output = checkBox(box, "G20output", u"G20/G21 für mm/inch Wahl", true);
    zkoord = checkBox(box, "zkoord", u"Z Koordinaten ausgeben", true);
    spacees = checkBox(box, "spacees", u"Leerzeichen ausgeben", true);
    runden = checkBox(box, "runden", u"Runden auf", false);
    rundened = integerEdit(box, "rundened", 2, 0, 4);
    // Starts disabled to match the default of the rounding box, which is unchecked.
    rundened->setEnabled(false);
    coolant = checkBox(box, "coolant", u"Kühlmittel ein/aus", true);
    Werkzeugeinausistm04 = checkBox(box, "Werkzeugeinausistm04", u"Werkzeug ein ist M04 statt M03", false);
    absolutecheck = checkBox(box, "absolutecheck", u"Absolute Koordinaten für Kreisbögenmittelpunkte", false);
    MirrorCheck = checkBox(box, "MirrorCheck", u"Spiegelverkehrt ausgeben (für Stempel usw.)", false);

    auto* rounding = new QHBoxLayout;
    rounding->addWidget(runden);
    rounding->addWidget(rundened);
    rounding->addWidget(label(box, u"Stellen nach dem Komma"));
    rounding->addStretch(1);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(mmcheck);
    layout->addWidget(Zollcheck);
    layout->addWidget(G20output);
    layout->addWidget(zkoord);
    layout->addWidget(spacees);
    layout->addLayout(rounding);
    layout->addWidget(coolant);
    layout->addWidget(Werkzeugeinausistm04);
    layout->addWidget(absolutecheck);
    layout->addWidget(MirrorCheck);
    return box;
}

QWidget* GCodeForm::buildPositions()
{
    auto* box = new QWidget(this);
    SicherZ = realEdit(box, "SicherZ", 50);
    TiefeZ = realEdit(box, "TiefeZ", -3);
    StartX = realEdit(box, "StartX", 0);
    StartY = realEdit(box, "StartY", 0);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    addRow(grid, box, u"Sicherer Z-Abstand:", SicherZ);
    addRow(grid, box, u"Frästiefe Z:", TiefeZ);
    addRow(grid, box, u"Startposition X:", StartX);
    addRow(grid, box, u"Startposition Y:", StartY);
    return box;
}

QWidget* GCodeForm::buildSize()
{
    // The group title tells the user that the size not entered is computed, which heightChanged
    // and widthChanged carry out.
    auto* box = new QGroupBox(QStringLiteral("Höhe oder Breite angeben: die andere Größe wird automatisch berechnet"), this);
    Hochset = radioButton(box, "Hochset", u"Höhe angeben (Breite automatisch)", true);
    BreitSet = radioButton(box, "BreitSet", u"Breite angeben (Höhe automatisch)", false);
    HochBreitUnabCheck =
        radioButton(box, "HochBreitUnabCheck", u"Breite und Höhe unabhängig voneinander angeben", false);
    Hoch = realEdit(box, "Hoch", 20);
    Breit = realEdit(box, "Breit", 100);
    auto* grid = new QGridLayout;
    addRow(grid, box, u"Höhe:", Hoch);
    addRow(grid, box, u"Breite:", Breit);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(Hochset);
    layout->addWidget(BreitSet);
    layout->addWidget(HochBreitUnabCheck);
    layout->addLayout(grid);
    return box;
}

QWidget* GCodeForm::buildLathe()
{
    auto* box = new QGroupBox(this);
    maxspindel = integerEdit(box, "maxspindel", 2000);
    schnittgeschwindigkeit = integerEdit(box, "schnittgeschwindigkeit", 60);
    Vorschub = realEdit(box, "Vorschub", 0.5, 0);
    auto* grid = new QGridLayout(box);
    addRow(grid, box, u"Max. Spindel Geschw.", maxspindel, u"Umdrehungen pro Minute");
    addRow(grid, box, u"Schnittgeschwindigkeit:", schnittgeschwindigkeit, u"Meter/Feet pro Minute");
    addRow(grid, box, u"Vorschub", Vorschub, u"mm/Zoll pro Umdrehung");
    return box;
}

QWidget* GCodeForm::buildFeed()
{
    auto* box = new QGroupBox(QStringLiteral("Vorschub"), this);
    NoFeedrateCheck = radioButton(box, "NoFeedrateCheck", u"Vorschub nicht angeben", false);
    G50Check = radioButton(box, "G50Check", u"G50/G96/F ausgeben", true);
    TwoDifferentFeedratesCheck =
        radioButton(box, "TwoDifferentFeedratesCheck", u"Vorschub/Einfahrgesch. in mm/Zoll pro Minute", false);
    Vorschub3Ed = integerEdit(box, "Vorschub3Ed", 900);
    EinfahrEd = integerEdit(box, "EinfahrEd", 120);
    auto* grid = new QGridLayout;
    addRow(grid, box, u"Vorschub:", Vorschub3Ed, u"mm/Zoll pro Minute");
    addRow(grid, box, u"Einfahrgeschwindigkeit:", EinfahrEd, u"mm/Zoll pro Minute");
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(NoFeedrateCheck);
    layout->addWidget(G50Check);
    layout->addWidget(TwoDifferentFeedratesCheck);
    layout->addLayout(grid);
    return box;
}

QWidget* GCodeForm::buildAxes()
{
    auto* box = new QGroupBox(this);
    VertauscheYZCheck = checkBox(box, "VertauscheYZCheck", u"Vertausche Y und Z Koordinate", false);
    UseZCXKoordCheck = checkBox(box, "UseZCXKoordCheck", u"Benutze eigene Achsen Bezeichnungen", false);
    XAchseEd = axisEdit(box, "XAchseEd", "X");
    YAchseEd = axisEdit(box, "YAchseEd", "Y");
    ZAchseEd = axisEdit(box, "ZAchseEd", "Z");
    // The axis edits start disabled to match the custom-axes box, which is unchecked by default.
    for (QWidget* w : {XAchseEd, YAchseEd, ZAchseEd})
        w->setEnabled(false);
    auto* grid = new QGridLayout;
    addRow(grid, box, u"Statt X Achse benutze:", XAchseEd);
    addRow(grid, box, u"Statt Y Achse benutze:", YAchseEd);
    addRow(grid, box, u"Statt Z Achse benutze:", ZAchseEd);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(VertauscheYZCheck);
    layout->addWidget(UseZCXKoordCheck);
    layout->addLayout(grid);
    return box;
}

QWidget* GCodeForm::buildTexts()
{
    auto* box = new QWidget(this);
    anfang = programText(box, "anfang", 60);
    ende = programText(box, "ende", 60);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label(box, u"Am Anfang einfügen:"));
    layout->addWidget(anfang, 1);
    layout->addWidget(label(box, u"Am Ende einfügen:"));
    layout->addWidget(ende, 1);
    return box;
}

// The enabled states are set again from the restored check boxes, so they are right whether or not
// restoring emits the toggled signals.
void GCodeForm::restoreSettings()
{
    stored_->restore();
    rundened->setEnabled(runden->isChecked());
    for (QWidget* w : {XAchseEd, YAchseEd, ZAchseEd})
        w->setEnabled(UseZCXKoordCheck->isChecked());
}

void GCodeForm::saveSettings() { stored_->save(); }

// Saves on every close, accepted or cancelled, so edits made before Cancel are kept as well. The
// save runs before the base class ends the dialog.
void GCodeForm::done(int result)
{
    saveSettings();
    QDialog::done(result);
}

// Both handlers are called, but only the one whose radio button is checked changes anything. With
// independent sizes neither one does.
void GCodeForm::setTextSize(double width, double height)
{
    textWidth_ = width;
    textHeight_ = height;
    // The value that is computed shows for this text at once, not the one
    // of an earlier text until the given one is touched.
    heightChanged();
    widthChanged();
}

// Width follows height by the text's proportion. With a text 200 wide and 50 high, a height of 20
// gives a width of 20 * 200 / 50 = 80. The early return skips other modes and a zero text height,
// which is the case before any setTextSize call and would otherwise divide by zero.
void GCodeForm::heightChanged()
{
    if (!Hochset->isChecked() || textHeight_ == 0)
        return;
    const QSignalBlocker block(Breit);
    Breit->setValue(Hoch->value() * textWidth_ / textHeight_);
}

// Height follows width by the inverse proportion. With the same 200 by 50 text, a width of 100
// gives a height of 100 * 50 / 200 = 25. A zero text width returns early for the same reason as in
// heightChanged.
void GCodeForm::widthChanged()
{
    if (!BreitSet->isChecked() || textWidth_ == 0)
        return;
    const QSignalBlocker block(Hoch);
    Hoch->setValue(Breit->value() * textHeight_ / textWidth_);
}

writers::GCodeSettings GCodeForm::settings() const
{
    writers::GCodeSettings s;
    s.inch = Zollcheck->isChecked();
    s.unitLine = G20output->isChecked();
    s.zMoves = zkoord->isChecked();
    s.blanks = spacees->isChecked();
    s.round = runden->isChecked();
    // The decimals are copied even when rounding is off. The round flag tells the writer whether
    // to use them.
    s.decimals = rundened->value();
    s.safeZ = SicherZ->value();
    s.depthZ = TiefeZ->value();
    s.startX = StartX->value();
    s.startY = StartY->value();
    // Height is the fallback, so it is chosen both when its radio button is checked and when none
    // of the three is.
    s.size = BreitSet->isChecked()             ? writers::SizeRule::Width
             : HochBreitUnabCheck->isChecked() ? writers::SizeRule::Independent
                                               : writers::SizeRule::Height;
    // Both sizes are always passed, whatever the size rule. In a coupled mode one of them holds
    // the value computed from the text's proportion.
    s.height = Hoch->value();
    s.width = Breit->value();
    s.maxSpindle = maxspindel->value();
    s.cuttingSpeed = schnittgeschwindigkeit->value();
    s.feedPerRev = Vorschub->value();
    s.coolant = coolant->isChecked();
    s.spindleM04 = Werkzeugeinausistm04->isChecked();
    s.absoluteArcCentres = absolutecheck->isChecked();
    s.startText = anfang->toPlainText();
    s.endText = ende->toPlainText();
    s.mirror = MirrorCheck->isChecked();
    s.swapYZ = VertauscheYZCheck->isChecked();
    s.customAxes = UseZCXKoordCheck->isChecked();
    s.xAxis = XAchseEd->text();
    s.yAxis = YAchseEd->text();
    s.zAxis = ZAchseEd->text();
    // LatheSpeeds is the fallback, so the G50/G96/F button and a state with no feed button checked
    // both map to it.
    s.feed = NoFeedrateCheck->isChecked()              ? writers::FeedStyle::None
             : TwoDifferentFeedratesCheck->isChecked() ? writers::FeedStyle::PerMinute
                                                       : writers::FeedStyle::LatheSpeeds;
    // The per-minute feed and the plunge feed are copied for every feed style, not only for
    // PerMinute.
    s.feedPerMinute = Vorschub3Ed->value();
    s.plungeFeed = EinfahrEd->value();
    return s;
}
