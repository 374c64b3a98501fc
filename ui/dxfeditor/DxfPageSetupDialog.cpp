/*
 * Dialog for the print scale (millimetres per drawing units), the offset and the page margin. Each
 * millimetre field is paired with an inch field that is kept in step with it. `setup()` reads only
 * the millimetre fields and the units, so the inch fields are purely derived. `load` and `save`
 * keep the five values under their field names in a settings section, and missing entries keep the
 * current values. Vorschau ends the dialog with `PreviewResult`, while Drucker einrichten only
 * emits `printerSetupRequested` and leaves the dialog open.
 */
#include "ui/dxfeditor/DxfPageSetupDialog.h"

#include "dxf/DxfWalk.h"
#include "frame/SettingsStore.h"
#include "ui/widgets/DialogControls.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The scale fields stay between these bounds, so neither side of the scale can be zero or
// negative.
constexpr double kMin = 0.0001;
constexpr double kMax = 10000000000.0;

QDoubleSpinBox* field(QWidget* parent, const char* name, double value, double min, double max, double step = 1)
{
    // All fields show four decimals and are right aligned.
    QDoubleSpinBox* e = dialogcontrols::realEdit(parent, name, value, min, max, 4);
    e->setSingleStep(step);
    e->setAlignment(Qt::AlignRight);
    return e;
}

} // namespace

DxfPageSetupDialog::DxfPageSetupDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TDruckenForm"));
    setWindowTitle(QStringLiteral("Drucken/Seite einrichten"));
    using dialogcontrols::kRealLimit;
    millimetresSpin = field(this, "mmEd", 1, kMin, kMax);
    unitsSpin = field(this, "UnitsEd", 1, kMin, kMax);
    // Starts at the inch equivalent of the 1 mm default, so the pair agrees before the first
    // `updateInches`.
    mmInch = field(this, "RxSpinEdit4", 1 / kMillimetresPerInch, kMin, kMax, 0.1);
    xOffsetSpin = field(this, "XOffsetEd", 0, -kRealLimit, kRealLimit);
    yOffsetSpin = field(this, "YOffsetEd", 0, -kRealLimit, kRealLimit);
    xOffsetInch = field(this, "RxSpinEdit1", 0, -kRealLimit, kRealLimit, 0.1);
    yOffsetInch = field(this, "RxSpinEdit2", 0, -kRealLimit, kRealLimit, 0.1);
    // The margin cannot go below zero, unlike the offsets.
    marginSpin = field(this, "RandEd", 0, 0, kRealLimit);
    marginInch = field(this, "RxSpinEdit3", 0, 0, kRealLimit, 0.1);

    auto* scale = new QGroupBox(QStringLiteral("Skalierung"), this);
    auto* sg = new QGridLayout(scale);
    sg->addWidget(millimetresSpin, 0, 0);
    sg->addWidget(new QLabel(QStringLiteral("mm ="), scale), 0, 1);
    sg->addWidget(unitsSpin, 0, 2);
    sg->addWidget(new QLabel(QStringLiteral("Einheiten"), scale), 0, 3);
    sg->addWidget(mmInch, 1, 0);
    sg->addWidget(new QLabel(QStringLiteral("Zoll"), scale), 1, 1);

    auto* offset = new QGroupBox(QStringLiteral("Offset"), this);
    auto* og = new QGridLayout(offset);
    og->addWidget(new QLabel(QStringLiteral("X:"), offset), 0, 0);
    og->addWidget(xOffsetSpin, 0, 1);
    og->addWidget(new QLabel(QStringLiteral("mm"), offset), 0, 2);
    og->addWidget(xOffsetInch, 0, 3);
    og->addWidget(new QLabel(QStringLiteral("Zoll"), offset), 0, 4);
    og->addWidget(new QLabel(QStringLiteral("Y:"), offset), 1, 0);
    og->addWidget(yOffsetSpin, 1, 1);
    og->addWidget(new QLabel(QStringLiteral("mm"), offset), 1, 2);
    og->addWidget(yOffsetInch, 1, 3);
    og->addWidget(new QLabel(QStringLiteral("Zoll"), offset), 1, 4);

    auto* margin = new QGridLayout;
    margin->addWidget(new QLabel(QStringLiteral("Seitenrand:"), this), 0, 0);
    margin->addWidget(marginSpin, 0, 1);
    margin->addWidget(new QLabel(QStringLiteral("mm"), this), 0, 2);
    margin->addWidget(marginInch, 0, 3);
    margin->addWidget(new QLabel(QStringLiteral("Zoll"), this), 0, 4);

    auto* buttons = new QDialogButtonBox(this);
    auto* printer = buttons->addButton(QStringLiteral("Drucker einrichten"), QDialogButtonBox::ActionRole);
    printer->setObjectName(QStringLiteral("PrinterSetupBtn"));
    auto* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OkBtn"));
    ok->setDefault(true);
    auto* preview = buttons->addButton(QStringLiteral("Vorschau"), QDialogButtonBox::ActionRole);
    preview->setObjectName(QStringLiteral("PreviewBtn"));
    auto* cancel = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    // OK accepts and Abbrechen rejects; Vorschau ends with its own result code, which callers
    // compare against `PreviewResult`.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(preview, &QPushButton::clicked, this, [this] { done(PreviewResult); });
    connect(printer, &QPushButton::clicked, this, &DxfPageSetupDialog::printerSetupRequested);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scale);
    layout->addWidget(offset);
    layout->addLayout(margin);
    layout->addWidget(buttons);

    link(millimetresSpin, mmInch);
    link(xOffsetSpin, xOffsetInch);
    link(yOffsetSpin, yOffsetInch);
    link(marginSpin, marginInch);
}

void DxfPageSetupDialog::link(QDoubleSpinBox* mm, QDoubleSpinBox* inch)
{
    // Each side converts into the other. `dontch_` stops the partner's handler from writing back:
    // the spin boxes round to four decimals, so an echo would alter the value just typed.
    connect(mm, &QDoubleSpinBox::valueChanged, this, [this, inch](double v) {
        if (dontch_)
            return;
        dontch_ = true;
        inch->setValue(v / kMillimetresPerInch);
        dontch_ = false;
    });
    connect(inch, &QDoubleSpinBox::valueChanged, this, [this, mm](double v) {
        if (dontch_)
            return;
        dontch_ = true;
        mm->setValue(v * kMillimetresPerInch);
        dontch_ = false;
    });
}

void DxfPageSetupDialog::updateInches()
{
    // All inch fields are recomputed from the millimetre fields under the guard, so the millimetre
    // values stay exactly as set.
    dontch_ = true;
    mmInch->setValue(millimetresSpin->value() / kMillimetresPerInch);
    xOffsetInch->setValue(xOffsetSpin->value() / kMillimetresPerInch);
    yOffsetInch->setValue(yOffsetSpin->value() / kMillimetresPerInch);
    marginInch->setValue(marginSpin->value() / kMillimetresPerInch);
    dontch_ = false;
}

void DxfPageSetupDialog::showEvent(QShowEvent* event)
{
    // The inch fields are refreshed on every show.
    updateInches();
    QDialog::showEvent(event);
}

DxfPageSetup DxfPageSetupDialog::setup() const
{
    // Only the millimetre fields and the units are returned; the inch fields are not read.
    DxfPageSetup s;
    s.mm = millimetresSpin->value();
    s.units = unitsSpin->value();
    s.xoffset = xOffsetSpin->value();
    s.yoffset = yOffsetSpin->value();
    s.margin = marginSpin->value();
    return s;
}

void DxfPageSetupDialog::setSetup(const DxfPageSetup& s)
{
    millimetresSpin->setValue(s.mm);
    unitsSpin->setValue(s.units);
    xOffsetSpin->setValue(s.xoffset);
    yOffsetSpin->setValue(s.yoffset);
    marginSpin->setValue(s.margin);
    updateInches();
}

void DxfPageSetupDialog::load(SettingsStore& store, const QString& section)
{
    // The current field values serve as defaults for entries missing from the store.
    DxfPageSetup s = setup();
    s.mm = store.value(section, QStringLiteral("mmEd.Value"), s.mm).toDouble();
    s.units = store.value(section, QStringLiteral("UnitsEd.Value"), s.units).toDouble();
    s.xoffset = store.value(section, QStringLiteral("XOffsetEd.Value"), s.xoffset).toDouble();
    s.yoffset = store.value(section, QStringLiteral("YOffsetEd.Value"), s.yoffset).toDouble();
    s.margin = store.value(section, QStringLiteral("RandEd.Value"), s.margin).toDouble();
    // `setSetup` also refreshes the inch fields.
    setSetup(s);
}

void DxfPageSetupDialog::save(SettingsStore& store, const QString& section) const
{
    // The keys match those read in `load`.
    store.setValue(section, QStringLiteral("mmEd.Value"), millimetresSpin->value());
    store.setValue(section, QStringLiteral("UnitsEd.Value"), unitsSpin->value());
    store.setValue(section, QStringLiteral("XOffsetEd.Value"), xOffsetSpin->value());
    store.setValue(section, QStringLiteral("YOffsetEd.Value"), yOffsetSpin->value());
    store.setValue(section, QStringLiteral("RandEd.Value"), marginSpin->value());
}
