/*
 * Builds the ESSI output dialog with the height-or-width choice in a group box, the two sizes and
 * the start position in a caption grid, and OK/Cancel below. A FormSettings under the ESSI section
 * keeps the radio choice and both sizes: they are restored as the constructor ends and saved by
 * done() whenever the dialog closes. settings() collects all the controls into an EssiSettings.
 */
#include "ui/writers/EssiForm.h"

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

EssiForm::EssiForm(AppContext& context, QWidget* parent)
    : QDialog(parent),
      stored_(std::make_unique<FormSettings>(context.settings, QString::fromUtf16(writers::kEssiFormSection), this))
{
    setObjectName(QStringLiteral("TESSIForm"));
    setWindowTitle(QStringLiteral("Als ESSI Code ausgeben"));

    auto* size = new QGroupBox(QStringLiteral("Höhe oder Breite angeben: die andere Größe wird automatisch berechnet"), this);
    Hochset = radioButton(size, "Hochset", u"Höhe angeben (Breite automatisch)", true);
    BreitSet = radioButton(size, "BreitSet", u"Breite angeben (Höhe automatisch)", false);
    // Both sizes range from 1 to the integer limit and show 1000 until restoring overrides them.
    Hoch = integerEdit(size, "Hoch", 1000, 1);
    Breit = integerEdit(size, "Breit", 1000, 1);
    auto* sizeLayout = new QVBoxLayout(size);
    sizeLayout->addWidget(Hochset);
    sizeLayout->addWidget(BreitSet);

    StartX = realEdit(this, "StartX", 0);
    StartY = realEdit(this, "StartY", 0);
    auto* grid = new QGridLayout;
    const std::pair<const char16_t*, QWidget*> rows[] = {
        {u"Höhe:", Hoch}, {u"Breite:", Breit}, {u"Startposition X:", StartX}, {u"Startposition Y:", StartY}};
    for (const auto& [caption, control] : rows) {
        // The row index is read from the grid as it grows, so the captions follow the order of the
        // table.
        const int row = grid->rowCount();
        grid->addWidget(label(this, caption), row, 0);
        grid->addWidget(control, row, 1);
    }

    QDialogButtonBox* buttons = okCancelButtons(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(size);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    stored_->add(QStringLiteral("Hochset.Checked"), Hochset);
    stored_->add(QStringLiteral("BreitSet.Checked"), BreitSet);
    stored_->add(QStringLiteral("Hoch.Value"), Hoch);
    stored_->add(QStringLiteral("Breit.Value"), Breit);
    // Restoring comes last, so every registered control already exists; StartX and StartY are not
    // registered and always open at 0.
    restoreSettings();
}

EssiForm::~EssiForm() = default;

void EssiForm::restoreSettings() { stored_->restore(); }

void EssiForm::saveSettings() { stored_->save(); }

void EssiForm::done(int result)
{
    // Saved before the base class closes the dialog, so this happens on Cancel too.
    saveSettings();
    QDialog::done(result);
}

writers::EssiSettings EssiForm::settings() const
{
    writers::EssiSettings s;
    s.size = BreitSet->isChecked() ? writers::SizeRule::Width : writers::SizeRule::Height;
    s.height = Hoch->value();
    s.width = Breit->value();
    s.startX = StartX->value();
    s.startY = StartY->value();
    return s;
}
