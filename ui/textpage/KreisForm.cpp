/*
 * Dialog for laying out text on a circle, with controls named after their stored keys. It offers
 * an on/off switch, radius, X scale, start shift and an inside switch. FormSettings keeps the
 * values in the "TKreisForm" section, which CircleLayoutDialog also writes, so both dialogs read
 * and write the same entries. Values are restored on request and saved on every close.
 * arrangement() turns them, plus the given divisor, into an outline::CircleArrangement.
 */
#include "ui/textpage/KreisForm.h"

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

// The order of the calls matters: four decimals first, so the range keeps values like 0.1, then
// the range, so setValue is not clamped to the default 0–99.99.
QDoubleSpinBox* realEdit(QWidget* parent, const char* name, double minimum, double maximum, double step,
                         double value)
{
    auto* edit = new QDoubleSpinBox(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setDecimals(4);
    edit->setRange(minimum, maximum);
    edit->setSingleStep(step);
    edit->setValue(value);
    // The C locale keeps the decimal point whatever the user's locale.
    edit->setLocale(QLocale::c());
    return edit;
}

} // namespace

KreisForm::KreisForm(AppContext& context, QWidget* parent)
    : QDialog(parent), stored_(std::make_unique<FormSettings>(context.settings, QStringLiteral("TKreisForm"), this))
{
    setObjectName(QStringLiteral("TKreisForm"));
    setWindowTitle(QStringLiteral("Kreisförmig anordnern"));

    KreisTextCheck = new QCheckBox(QStringLiteral("Text Kreisförmig anordnen"), this);
    KreisTextCheck->setObjectName(QStringLiteral("KreisTextCheck"));
    // The minimum of 0.1 keeps the radius and the scale positive.
    RadiusEd = realEdit(this, "RadiusEd", 0.1, 10000000, 1, 10);
    SkalEd = realEdit(this, "SkalEd", 0.1, 10000000, 0.1, 1);
    // The start shift may be negative, up to ±1e12.
    VerschiebEd = realEdit(this, "VerschiebEd", -1e12, 1e12, 10, 0);
    KreisinneresCheck = new QCheckBox(QStringLiteral("Text im inneren des Kreises anordnen"), this);
    KreisinneresCheck->setObjectName(QStringLiteral("KreisinneresCheck"));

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
    form->addRow(new QLabel(QStringLiteral("Radius:"), this), RadiusEd);
    form->addRow(new QLabel(QStringLiteral("X-Skalierung:"), this), SkalEd);
    form->addRow(new QLabel(QStringLiteral("X Anfang verschieben:"), this), VerschiebEd);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(KreisTextCheck);
    layout->addLayout(form);
    layout->addWidget(KreisinneresCheck);
    layout->addWidget(note);
    layout->addLayout(buttons);

    // Each key is the object name plus the property that is saved.
    stored_->add(QStringLiteral("KreisTextCheck.Checked"), KreisTextCheck);
    stored_->add(QStringLiteral("RadiusEd.Value"), RadiusEd);
    stored_->add(QStringLiteral("SkalEd.Value"), SkalEd);
    stored_->add(QStringLiteral("VerschiebEd.Value"), VerschiebEd);
    stored_->add(QStringLiteral("KreisinneresCheck.Checked"), KreisinneresCheck);
}

KreisForm::~KreisForm() = default;

outline::CircleArrangement KreisForm::arrangement(double outdivisor) const
{
    outline::CircleArrangement circle;
    circle.enabled = KreisTextCheck->isChecked();
    circle.radius = RadiusEd->value();
    circle.xScale = SkalEd->value();
    circle.xShift = VerschiebEd->value();
    circle.inside = KreisinneresCheck->isChecked();
    // The caller's divisor is copied as given.
    circle.outdivisor = outdivisor;
    return circle;
}

void KreisForm::restoreSettings() { stored_->restore(); }
void KreisForm::saveSettings() { stored_->save(); }

// Both OK and closing the window end here, so the values are saved either way.
void KreisForm::done(int result)
{
    saveSettings();
    QDialog::done(result);
}
