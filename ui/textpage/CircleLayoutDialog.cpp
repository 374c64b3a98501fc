/*
 * Edits the circular text arrangement: one switch for the layout, radius, horizontal scale, start
 * shift and an inside-the-circle switch. The values are kept in the settings store under
 * "TKreisForm", the same section KreisForm uses, with each value keyed by control name plus
 * ".Checked" or ".Value". restoreSettings loads them, and closing the dialog by any path saves
 * them. arrangement() copies the current control values into an outline::CircleArrangement
 * together with the caller's divisor.
 */
#include "ui/textpage/CircleLayoutDialog.h"

#include "ui/widgets/AppContext.h"
#include "ui/widgets/FormSettings.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Decimals are set before the range, and the range before the value. QDoubleSpinBox rounds the
// range to the current decimals and clamps the value to the current range, so a value above its
// default maximum of 99.99 would otherwise be lost.
QDoubleSpinBox* realEdit(QWidget* parent, const char* name, double minimum, double maximum, double step,
                         double value)
{
    auto* edit = new QDoubleSpinBox(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setDecimals(4);
    edit->setRange(minimum, maximum);
    edit->setSingleStep(step);
    edit->setValue(value);
    // The C locale always uses a decimal point, whatever the system language.
    edit->setLocale(QLocale::c());
    return edit;
}

} // namespace

CircleLayoutDialog::CircleLayoutDialog(AppContext& context, QWidget* parent)
    : QDialog(parent), stored_(std::make_unique<FormSettings>(context.settings, QStringLiteral("TKreisForm"), this))
{
    setObjectName(QStringLiteral("TKreisForm"));
    setWindowTitle(QStringLiteral("Kreisförmig anordnern"));

    circleTextCheck = new QCheckBox(QStringLiteral("Text Kreisförmig anordnen"), this);
    circleTextCheck->setObjectName(QStringLiteral("KreisTextCheck"));
    // Radius and scale stay at 0.1 or above, so neither can be zero or negative. The shift can be
    // negative.
    radiusSpin = realEdit(this, "RadiusEd", 0.1, 10000000, 1, 10);
    scaleSpin = realEdit(this, "SkalEd", 0.1, 10000000, 0.1, 1);
    shiftSpin = realEdit(this, "VerschiebEd", -1e12, 1e12, 10, 0);
    insideCircleCheck = new QCheckBox(QStringLiteral("Text im inneren des Kreises anordnen"), this);
    insideCircleCheck->setObjectName(QStringLiteral("KreisinneresCheck"));

    auto* note = new QLabel(QStringLiteral("Dies wird in der Vorschau nicht angezeigt."), this);
    note->setObjectName(QStringLiteral("Label4"));
    QFont bold = note->font();
    bold.setBold(true);
    note->setFont(bold);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* form = new QFormLayout;
    form->addRow(new QLabel(QStringLiteral("Radius:"), this), radiusSpin);
    form->addRow(new QLabel(QStringLiteral("X-Skalierung:"), this), scaleSpin);
    form->addRow(new QLabel(QStringLiteral("X Anfang verschieben:"), this), shiftSpin);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(circleTextCheck);
    layout->addLayout(form);
    layout->addWidget(insideCircleCheck);
    layout->addWidget(note);
    layout->addLayout(buttons);

    // The keys are the object names followed by the property they store.
    stored_->add(QStringLiteral("KreisTextCheck.Checked"), circleTextCheck);
    stored_->add(QStringLiteral("RadiusEd.Value"), radiusSpin);
    stored_->add(QStringLiteral("SkalEd.Value"), scaleSpin);
    stored_->add(QStringLiteral("VerschiebEd.Value"), shiftSpin);
    stored_->add(QStringLiteral("KreisinneresCheck.Checked"), insideCircleCheck);
}

CircleLayoutDialog::~CircleLayoutDialog() = default;

outline::CircleArrangement CircleLayoutDialog::arrangement(double outdivisor) const
{
    outline::CircleArrangement circle;
    circle.enabled = circleTextCheck->isChecked();
    circle.radius = radiusSpin->value();
    circle.xScale = scaleSpin->value();
    circle.xShift = shiftSpin->value();
    circle.inside = insideCircleCheck->isChecked();
    // The divisor is passed through unchanged, which lets each writer supply its own.
    circle.outdivisor = outdivisor;
    return circle;
}

void CircleLayoutDialog::restoreSettings() { stored_->restore(); }
void CircleLayoutDialog::saveSettings() { stored_->save(); }

// done() covers both accepting and rejecting the dialog, so the values are saved even when it is
// closed without OK.
void CircleLayoutDialog::done(int result)
{
    saveSettings();
    QDialog::done(result);
}
