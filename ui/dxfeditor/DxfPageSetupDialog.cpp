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

constexpr double kMin = 0.0001;
constexpr double kMax = 10000000000.0;

QDoubleSpinBox* field(QWidget* parent, const char* name, double value, double min, double max, double step = 1)
{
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
    mmEd = field(this, "mmEd", 1, kMin, kMax);
    UnitsEd = field(this, "UnitsEd", 1, kMin, kMax);
    mmInch = field(this, "RxSpinEdit4", 1 / kMillimetresPerInch, kMin, kMax, 0.1);
    XOffsetEd = field(this, "XOffsetEd", 0, -kRealLimit, kRealLimit);
    YOffsetEd = field(this, "YOffsetEd", 0, -kRealLimit, kRealLimit);
    xOffsetInch = field(this, "RxSpinEdit1", 0, -kRealLimit, kRealLimit, 0.1);
    yOffsetInch = field(this, "RxSpinEdit2", 0, -kRealLimit, kRealLimit, 0.1);
    RandEd = field(this, "RandEd", 0, 0, kRealLimit);
    marginInch = field(this, "RxSpinEdit3", 0, 0, kRealLimit, 0.1);

    auto* scale = new QGroupBox(QStringLiteral("Skalierung"), this);
    auto* sg = new QGridLayout(scale);
    sg->addWidget(mmEd, 0, 0);
    sg->addWidget(new QLabel(QStringLiteral("mm ="), scale), 0, 1);
    sg->addWidget(UnitsEd, 0, 2);
    sg->addWidget(new QLabel(QStringLiteral("Einheiten"), scale), 0, 3);
    sg->addWidget(mmInch, 1, 0);
    sg->addWidget(new QLabel(QStringLiteral("Zoll"), scale), 1, 1);

    auto* offset = new QGroupBox(QStringLiteral("Offset"), this);
    auto* og = new QGridLayout(offset);
    og->addWidget(new QLabel(QStringLiteral("X:"), offset), 0, 0);
    og->addWidget(XOffsetEd, 0, 1);
    og->addWidget(new QLabel(QStringLiteral("mm"), offset), 0, 2);
    og->addWidget(xOffsetInch, 0, 3);
    og->addWidget(new QLabel(QStringLiteral("Zoll"), offset), 0, 4);
    og->addWidget(new QLabel(QStringLiteral("Y:"), offset), 1, 0);
    og->addWidget(YOffsetEd, 1, 1);
    og->addWidget(new QLabel(QStringLiteral("mm"), offset), 1, 2);
    og->addWidget(yOffsetInch, 1, 3);
    og->addWidget(new QLabel(QStringLiteral("Zoll"), offset), 1, 4);

    auto* margin = new QGridLayout;
    margin->addWidget(new QLabel(QStringLiteral("Seitenrand:"), this), 0, 0);
    margin->addWidget(RandEd, 0, 1);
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
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(preview, &QPushButton::clicked, this, [this] { done(PreviewResult); });
    connect(printer, &QPushButton::clicked, this, &DxfPageSetupDialog::printerSetupRequested);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scale);
    layout->addWidget(offset);
    layout->addLayout(margin);
    layout->addWidget(buttons);

    link(mmEd, mmInch);
    link(XOffsetEd, xOffsetInch);
    link(YOffsetEd, yOffsetInch);
    link(RandEd, marginInch);
}

void DxfPageSetupDialog::link(QDoubleSpinBox* mm, QDoubleSpinBox* inch)
{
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
    dontch_ = true;
    mmInch->setValue(mmEd->value() / kMillimetresPerInch);
    xOffsetInch->setValue(XOffsetEd->value() / kMillimetresPerInch);
    yOffsetInch->setValue(YOffsetEd->value() / kMillimetresPerInch);
    marginInch->setValue(RandEd->value() / kMillimetresPerInch);
    dontch_ = false;
}

void DxfPageSetupDialog::showEvent(QShowEvent* event)
{
    updateInches();
    QDialog::showEvent(event);
}

DxfPageSetup DxfPageSetupDialog::setup() const
{
    DxfPageSetup s;
    s.mm = mmEd->value();
    s.units = UnitsEd->value();
    s.xoffset = XOffsetEd->value();
    s.yoffset = YOffsetEd->value();
    s.margin = RandEd->value();
    return s;
}

void DxfPageSetupDialog::setSetup(const DxfPageSetup& s)
{
    mmEd->setValue(s.mm);
    UnitsEd->setValue(s.units);
    XOffsetEd->setValue(s.xoffset);
    YOffsetEd->setValue(s.yoffset);
    RandEd->setValue(s.margin);
    updateInches();
}

void DxfPageSetupDialog::load(SettingsStore& store, const QString& section)
{
    DxfPageSetup s = setup();
    s.mm = store.value(section, QStringLiteral("mmEd.Value"), s.mm).toDouble();
    s.units = store.value(section, QStringLiteral("UnitsEd.Value"), s.units).toDouble();
    s.xoffset = store.value(section, QStringLiteral("XOffsetEd.Value"), s.xoffset).toDouble();
    s.yoffset = store.value(section, QStringLiteral("YOffsetEd.Value"), s.yoffset).toDouble();
    s.margin = store.value(section, QStringLiteral("RandEd.Value"), s.margin).toDouble();
    setSetup(s);
}

void DxfPageSetupDialog::save(SettingsStore& store, const QString& section) const
{
    store.setValue(section, QStringLiteral("mmEd.Value"), mmEd->value());
    store.setValue(section, QStringLiteral("UnitsEd.Value"), UnitsEd->value());
    store.setValue(section, QStringLiteral("XOffsetEd.Value"), XOffsetEd->value());
    store.setValue(section, QStringLiteral("YOffsetEd.Value"), YOffsetEd->value());
    store.setValue(section, QStringLiteral("RandEd.Value"), RandEd->value());
}
