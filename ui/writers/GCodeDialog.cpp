/*
 * Builds the G-code output dialog in two columns, with OK/Cancel below. The left column holds
 * units, positions, size and the start and end texts; the right column holds lathe speeds, feed
 * style and axis names. Each control is registered with a FormSettings under the G-code section by
 * a "name.Property" key and restored once construction is done, and done() saves them on every
 * close. setTextSize() supplies the size of the current text so that, under the height or width
 * rule, editing one size recomputes the other and keeps the text's proportions. settings() turns
 * the controls into a GCodeSettings for the writer.
 */
#include "ui/writers/GCodeDialog.h"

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

// Axis letters are short, so the edit is capped at 60 pixels; its first text is the letter it
// replaces.
QLineEdit* axisEdit(QWidget* parent, const char* name, const char* letter)
{
    QLineEdit* edit = dataEdit(parent, name, QString::fromLatin1(letter));
    edit->setMaximumWidth(60);
    return edit;
}



} // namespace

GCodeDialog::GCodeDialog(AppContext& context, QWidget* parent)
    : QDialog(parent),
      stored_(std::make_unique<FormSettings>(context.settings, QString::fromUtf16(writers::kGCodeFormSection), this))
{
    setObjectName(QStringLiteral("TGCodeForm"));
    setWindowTitle(QStringLiteral("Als G-Code ausgeben"));

    // The texts get stretch 1, so spare height goes to the start and end text edits; the right
    // column ends in a stretch that pushes its groups to the top.
    auto* left = new QVBoxLayout;
    left->addWidget(buildUnits());
    left->addWidget(buildPositions());
    left->addWidget(buildSize());
    left->addWidget(buildTexts(), 1);
    auto* right = new QVBoxLayout;
    right->addWidget(buildLathe());
    right->addWidget(buildFeed());
    right->addWidget(buildAxes());
    right->addStretch(1);

    QDialogButtonBox* buttons = okCancelButtons(this);

    auto* columns = new QHBoxLayout;
    // Both columns get stretch 1 and share the width equally.
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addWidget(buttons);

    // These are connected after the build calls, which create the controls; before those calls the
    // pointers are null.
    connect(heightSpin, &QDoubleSpinBox::valueChanged, this, &GCodeDialog::heightChanged);
    connect(widthSpin, &QDoubleSpinBox::valueChanged, this, &GCodeDialog::widthChanged);
    // The decimals spin follows the rounding check, and the three axis edits follow the own-axes
    // check.
    connect(roundCheck, &QCheckBox::toggled, roundDecimalsSpin, &QWidget::setEnabled);
    connect(latheXZCheck, &QCheckBox::toggled, this, [this](bool on) {
        for (QWidget* w : {xAxisEdit, yAxisEdit, zAxisEdit})
            w->setEnabled(on);
    });

    // Each key is the control's object name and a property. Restore and save go only through this
    // table, so a control left out keeps its built-in default and is never saved.
    const std::pair<const char*, QObject*> storedControls[] = {
        {"mmcheck.Checked", millimetreRadio},
        {"Zollcheck.Checked", inchRadio},
        {"G20output.Checked", writeUnitsCheck},
        {"zkoord.Checked", zOutputCheck},
        {"spacees.Checked", spacesCheck},
        {"runden.Checked", roundCheck},
        {"rundened.Value", roundDecimalsSpin},
        {"SicherZ.Value", safeZSpin},
        {"TiefeZ.Value", depthZSpin},
        {"StartX.Value", StartX},
        {"StartY.Value", StartY},
        {"Hochset.Checked", heightRadio},
        {"BreitSet.Checked", widthRadio},
        {"HochBreitUnabCheck.Checked", heightAndWidthRadio},
        {"Hoch.Value", heightSpin},
        {"Breit.Value", widthSpin},
        {"maxspindel.Value", maxSpindleSpin},
        {"schnittgeschwindigkeit.Value", cuttingSpeedSpin},
        {"Vorschub.Value", feedSpin},
        {"coolant.Checked", coolant},
        {"Werkzeugeinausistm04.Checked", toolOnOffIsM04Check},
        {"absolutecheck.Checked", absoluteCentresCheck},
        {"anfang.Text", headerEdit},
        {"ende.Text", trailerEdit},
        {"MirrorCheck.Checked", MirrorCheck},
        {"VertauscheYZCheck.Checked", swapYZCheck},
        {"UseZCXKoordCheck.Checked", latheXZCheck},
        {"XAchseEd.Text", xAxisEdit},
        {"YAchseEd.Text", yAxisEdit},
        {"ZAchseEd.Text", zAxisEdit},
        {"NoFeedrateCheck.Checked", NoFeedrateCheck},
        {"G50Check.Checked", G50Check},
        {"TwoDifferentFeedratesCheck.Checked", TwoDifferentFeedratesCheck},
        {"Vorschub3Ed.Value", plungeFeedSpin},
        {"EinfahrEd.Value", plungeDistanceSpin},
    };
    for (const auto& [property, control] : storedControls)
        stored_->add(QString::fromLatin1(property), control);
    // This runs after the table, so every listed control is filled.
    restoreSettings();
}

GCodeDialog::~GCodeDialog() = default;

QWidget* GCodeDialog::buildUnits()
{
    auto* box = new QGroupBox(this);
    // The two radios share the group box, so Qt keeps at most one of them checked; millimetres is
    // the default.
    millimetreRadio = radioButton(box, "mmcheck", u"Alle Angaben in mm", true);
    inchRadio = radioButton(box, "Zollcheck", u"Alle Angaben in Zoll", false);
    writeUnitsCheck = checkBox(box, "G20output", u"G20/G21 für mm/inch Wahl", true);
    zOutputCheck = checkBox(box, "zkoord", u"Z Koordinaten ausgeben", true);
    spacesCheck = checkBox(box, "spacees", u"Leerzeichen ausgeben", true);
    roundCheck = checkBox(box, "runden", u"Runden auf", false);
    // Zero to four decimals, 2 at first; the spin stays disabled until the rounding check is on.
    roundDecimalsSpin = integerEdit(box, "rundened", 2, 0, 4);
    roundDecimalsSpin->setEnabled(false);
    coolant = checkBox(box, "coolant", u"Kühlmittel ein/aus", true);
    toolOnOffIsM04Check = checkBox(box, "Werkzeugeinausistm04", u"Werkzeug ein ist M04 statt M03", false);
    absoluteCentresCheck = checkBox(box, "absolutecheck", u"Absolute Koordinaten für Kreisbögenmittelpunkte", false);
    MirrorCheck = checkBox(box, "MirrorCheck", u"Spiegelverkehrt ausgeben (für Stempel usw.)", false);

    auto* rounding = new QHBoxLayout;
    rounding->addWidget(roundCheck);
    rounding->addWidget(roundDecimalsSpin);
    rounding->addWidget(label(box, u"Stellen nach dem Komma"));
    rounding->addStretch(1);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(millimetreRadio);
    layout->addWidget(inchRadio);
    layout->addWidget(writeUnitsCheck);
    layout->addWidget(zOutputCheck);
    layout->addWidget(spacesCheck);
    layout->addLayout(rounding);
    layout->addWidget(coolant);
    layout->addWidget(toolOnOffIsM04Check);
    layout->addWidget(absoluteCentresCheck);
    layout->addWidget(MirrorCheck);
    return box;
}

QWidget* GCodeDialog::buildPositions()
{
    auto* box = new QWidget(this);
    // A safe height of 50 and a depth of -3 at first, both within the default real limits.
    safeZSpin = realEdit(box, "SicherZ", 50);
    depthZSpin = realEdit(box, "TiefeZ", -3);
    StartX = realEdit(box, "StartX", 0);
    StartY = realEdit(box, "StartY", 0);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    addRow(grid, box, u"Sicherer Z-Abstand:", safeZSpin);
    addRow(grid, box, u"Frästiefe Z:", depthZSpin);
    addRow(grid, box, u"Startposition X:", StartX);
    addRow(grid, box, u"Startposition Y:", StartY);
    return box;
}

QWidget* GCodeDialog::buildSize()
{
    auto* box = new QGroupBox(QStringLiteral("Höhe oder Breite angeben: die andere Größe wird automatisch berechnet"), this);
    // Three exclusive radios: the height rules, the width rules, or both sizes are taken as typed.
    heightRadio = radioButton(box, "Hochset", u"Höhe angeben (Breite automatisch)", true);
    widthRadio = radioButton(box, "BreitSet", u"Breite angeben (Höhe automatisch)", false);
    heightAndWidthRadio =
        radioButton(box, "HochBreitUnabCheck", u"Breite und Höhe unabhängig voneinander angeben", false);
    // Height 20 and width 100 at first, until restored or recomputed.
    heightSpin = realEdit(box, "Hoch", 20);
    widthSpin = realEdit(box, "Breit", 100);
    auto* grid = new QGridLayout;
    addRow(grid, box, u"Höhe:", heightSpin);
    addRow(grid, box, u"Breite:", widthSpin);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(heightRadio);
    layout->addWidget(widthRadio);
    layout->addWidget(heightAndWidthRadio);
    layout->addLayout(grid);
    return box;
}

QWidget* GCodeDialog::buildLathe()
{
    auto* box = new QGroupBox(this);
    maxSpindleSpin = integerEdit(box, "maxspindel", 2000);
    cuttingSpeedSpin = integerEdit(box, "schnittgeschwindigkeit", 60);
    // Feed per revolution has a minimum of 0; the speeds use the integer defaults of 0 up to the
    // integer limit.
    feedSpin = realEdit(box, "Vorschub", 0.5, 0);
    auto* grid = new QGridLayout(box);
    addRow(grid, box, u"Max. Spindel Geschw.", maxSpindleSpin, u"Umdrehungen pro Minute");
    addRow(grid, box, u"Schnittgeschwindigkeit:", cuttingSpeedSpin, u"Meter/Feet pro Minute");
    addRow(grid, box, u"Vorschub", feedSpin, u"mm/Zoll pro Umdrehung");
    return box;
}

QWidget* GCodeDialog::buildFeed()
{
    auto* box = new QGroupBox(QStringLiteral("Vorschub"), this);
    // The feed radios are exclusive within their group; G50/G96/F is the default.
    NoFeedrateCheck = radioButton(box, "NoFeedrateCheck", u"Vorschub nicht angeben", false);
    G50Check = radioButton(box, "G50Check", u"G50/G96/F ausgeben", true);
    TwoDifferentFeedratesCheck =
        radioButton(box, "TwoDifferentFeedratesCheck", u"Vorschub/Einfahrgesch. in mm/Zoll pro Minute", false);
    plungeFeedSpin = integerEdit(box, "Vorschub3Ed", 900);
    plungeDistanceSpin = integerEdit(box, "EinfahrEd", 120);
    auto* grid = new QGridLayout;
    addRow(grid, box, u"Vorschub:", plungeFeedSpin, u"mm/Zoll pro Minute");
    addRow(grid, box, u"Einfahrgeschwindigkeit:", plungeDistanceSpin, u"mm/Zoll pro Minute");
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(NoFeedrateCheck);
    layout->addWidget(G50Check);
    layout->addWidget(TwoDifferentFeedratesCheck);
    layout->addLayout(grid);
    return box;
}

QWidget* GCodeDialog::buildAxes()
{
    auto* box = new QGroupBox(this);
    swapYZCheck = checkBox(box, "VertauscheYZCheck", u"Vertausche Y und Z Koordinate", false);
    latheXZCheck = checkBox(box, "UseZCXKoordCheck", u"Benutze eigene Achsen Bezeichnungen", false);
    xAxisEdit = axisEdit(box, "XAchseEd", "X");
    yAxisEdit = axisEdit(box, "YAchseEd", "Y");
    zAxisEdit = axisEdit(box, "ZAchseEd", "Z");
    // The axis names can be edited only while the own-axes check is on.
    for (QWidget* w : {xAxisEdit, yAxisEdit, zAxisEdit})
        w->setEnabled(false);
    auto* grid = new QGridLayout;
    addRow(grid, box, u"Statt X Achse benutze:", xAxisEdit);
    addRow(grid, box, u"Statt Y Achse benutze:", yAxisEdit);
    addRow(grid, box, u"Statt Z Achse benutze:", zAxisEdit);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(swapYZCheck);
    layout->addWidget(latheXZCheck);
    layout->addLayout(grid);
    return box;
}

QWidget* GCodeDialog::buildTexts()
{
    auto* box = new QWidget(this);
    headerEdit = programText(box, "anfang", 60);
    trailerEdit = programText(box, "ende", 60);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label(box, u"Am Anfang einfügen:"));
    // Both edits take stretch 1 and split the spare height.
    layout->addWidget(headerEdit, 1);
    layout->addWidget(label(box, u"Am Ende einfügen:"));
    layout->addWidget(trailerEdit, 1);
    return box;
}

void GCodeDialog::restoreSettings()
{
    stored_->restore();
    // Enabled states are set here from the restored checks rather than left to the toggled
    // connections. Those fire only when a check actually changes, and a check restored to its
    // current state sends no signal.
    roundDecimalsSpin->setEnabled(roundCheck->isChecked());
    for (QWidget* w : {xAxisEdit, yAxisEdit, zAxisEdit})
        w->setEnabled(latheXZCheck->isChecked());
}

void GCodeDialog::saveSettings() { stored_->save(); }

void GCodeDialog::done(int result)
{
    // Saving first keeps what was edited even when the dialog is cancelled.
    saveSettings();
    QDialog::done(result);
}

void GCodeDialog::setTextSize(double width, double height)
{
    // The ratio of textWidth_ to textHeight_ is what the size not chosen is computed from.
    textWidth_ = width;
    textHeight_ = height;
    // The value that is computed shows for this text at once, not the one
    // of an earlier text until the given one is touched.
    heightChanged();
    // Only the call whose radio is checked changes anything; with independent sizes, neither call
    // does.
    widthChanged();
}

void GCodeDialog::heightChanged()
{
    // Nothing is computed unless the height rules and a text height is known; the zero check also
    // keeps the division below from dividing by zero.
    if (!heightRadio->isChecked() || textHeight_ == 0)
        return;
    // Blocks widthSpin's valueChanged, so setting the width here does not also run widthChanged.
    const QSignalBlocker block(widthSpin);
    // Keeps the text's proportions: a text 50 wide and 10 high at height 20 gives a width of 20 ×
    // 50 / 10 = 100.
    widthSpin->setValue(heightSpin->value() * textWidth_ / textHeight_);
}

void GCodeDialog::widthChanged()
{
    // The mirror of heightChanged: it acts only under the width rule and with a known text width.
    if (!widthRadio->isChecked() || textWidth_ == 0)
        return;
    const QSignalBlocker block(heightSpin);
    // The same text at width 100 gives a height of 100 × 10 / 50 = 20.
    heightSpin->setValue(widthSpin->value() * textHeight_ / textWidth_);
}

writers::GCodeSettings GCodeDialog::settings() const
{
    writers::GCodeSettings s;
    s.inch = inchRadio->isChecked();
    s.unitLine = writeUnitsCheck->isChecked();
    s.zMoves = zOutputCheck->isChecked();
    s.blanks = spacesCheck->isChecked();
    s.round = roundCheck->isChecked();
    s.decimals = roundDecimalsSpin->value();
    s.safeZ = safeZSpin->value();
    s.depthZ = depthZSpin->value();
    s.startX = StartX->value();
    s.startY = StartY->value();
    // Width is tested first, then independent; anything else, including no radio checked, counts
    // as Height.
    s.size = widthRadio->isChecked()             ? writers::SizeRule::Width
             : heightAndWidthRadio->isChecked() ? writers::SizeRule::Independent
                                               : writers::SizeRule::Height;
    s.height = heightSpin->value();
    s.width = widthSpin->value();
    s.maxSpindle = maxSpindleSpin->value();
    s.cuttingSpeed = cuttingSpeedSpin->value();
    s.feedPerRev = feedSpin->value();
    s.coolant = coolant->isChecked();
    s.spindleM04 = toolOnOffIsM04Check->isChecked();
    s.absoluteArcCentres = absoluteCentresCheck->isChecked();
    s.startText = headerEdit->toPlainText();
    s.endText = trailerEdit->toPlainText();
    s.mirror = MirrorCheck->isChecked();
    s.swapYZ = swapYZCheck->isChecked();
    s.customAxes = latheXZCheck->isChecked();
    s.xAxis = xAxisEdit->text();
    s.yAxis = yAxisEdit->text();
    s.zAxis = zAxisEdit->text();
    // No feed is tested first, then per-minute feeds; anything else means the G50/G96/F lathe
    // speeds.
    s.feed = NoFeedrateCheck->isChecked()              ? writers::FeedStyle::None
             : TwoDifferentFeedratesCheck->isChecked() ? writers::FeedStyle::PerMinute
                                                       : writers::FeedStyle::LatheSpeeds;
    // The spin captioned Vorschub fills feedPerMinute, and the one captioned
    // Einfahrgeschwindigkeit fills plungeFeed.
    s.feedPerMinute = plungeFeedSpin->value();
    s.plungeFeed = plungeDistanceSpin->value();
    return s;
}
