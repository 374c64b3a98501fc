/*
 * Builds the ESSI output dialog: a group with the height-or-width choice, a grid pairing captions
 * with the two sizes and the start position, then OK/Cancel. The choice and both sizes are
 * registered with a FormSettings under the ESSI section and restored at the end of construction.
 * done() saves them on every close, and settings() reads the controls into an EssiSettings.
 */
#include "ui/writers/EssiDialog.h"

#include "ui/widgets/AppContext.h"
#include "ui/widgets/DialogControls.h"
#include "ui/widgets/FormSettings.h"
#include "writers/StoredSettings.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

using namespace dialogcontrols;

EssiDialog::EssiDialog(AppContext& context, QWidget* parent)
    : QDialog(parent),
      stored_(std::make_unique<FormSettings>(context.settings, QString::fromUtf16(writers::kEssiFormSection), this))
{
    setObjectName(QStringLiteral("TESSIForm"));
    setWindowTitle(QStringLiteral("Als ESSI Code ausgeben"));

    auto* size = new QGroupBox(QStringLiteral("Höhe oder Breite angeben: die andere Größe wird automatisch berechnet"), this);
    heightRadio = radioButton(size, "Hochset", u"Höhe angeben (Breite automatisch)", true);
    widthRadio = radioButton(size, "BreitSet", u"Breite angeben (Höhe automatisch)", false);
    // Both sizes start at 1000 with a minimum of 1 until a stored value replaces them.
    heightSpin = integerEdit(size, "Hoch", 1000, 1);
    widthSpin = integerEdit(size, "Breit", 1000, 1);
    auto* sizeLayout = new QVBoxLayout(size);
    sizeLayout->addWidget(heightRadio);
    sizeLayout->addWidget(widthRadio);

    StartX = realEdit(this, "StartX", 0);
    StartY = realEdit(this, "StartY", 0);
    auto* grid = new QGridLayout;
    const std::pair<const char16_t*, QWidget*> rows[] = {
        {u"Höhe:", heightSpin}, {u"Breite:", widthSpin}, {u"Startposition X:", StartX}, {u"Startposition Y:", StartY}};
    // Each pair takes the next free row, with the caption on the left and the control on the
    // right.
    for (const auto& [caption, control] : rows) {
        const int row = grid->rowCount();
        grid->addWidget(label(this, caption), row, 0);
        grid->addWidget(control, row, 1);
    }

    QDialogButtonBox* buttons = okCancelButtons(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(size);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    // Only these four are registered, so the start position opens at 0, 0 in every new dialog.
    stored_->add(QStringLiteral("Hochset.Checked"), heightRadio);
    stored_->add(QStringLiteral("BreitSet.Checked"), widthRadio);
    stored_->add(QStringLiteral("Hoch.Value"), heightSpin);
    stored_->add(QStringLiteral("Breit.Value"), widthSpin);
    restoreSettings();
}

EssiDialog::~EssiDialog() = default;

void EssiDialog::restoreSettings() { stored_->restore(); }

void EssiDialog::saveSettings() { stored_->save(); }

void EssiDialog::done(int result)
{
    // Saving before QDialog::done keeps the edited choice and sizes on Cancel as well as on OK.
    saveSettings();
    QDialog::done(result);
}

writers::EssiSettings EssiDialog::settings() const
{
    writers::EssiSettings s;
    // Anything other than the width choice counts as Height.
    s.size = widthRadio->isChecked() ? writers::SizeRule::Width : writers::SizeRule::Height;
    s.height = heightSpin->value();
    s.width = widthSpin->value();
    s.startX = StartX->value();
    s.startY = StartY->value();
    return s;
}
