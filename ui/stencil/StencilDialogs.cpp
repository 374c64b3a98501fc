/*
 * Builds the two stencil option dialogs, one for per-character bridge shifts and one for a border.
 * Their controls are public for the stencil page to read. Each dialog registers its controls with
 * a FormSettings under its own section and restores them at the end of the constructor, so stored
 * values are in place before the dialog is first shown. Every done stores the values again.
 */
#include "ui/stencil/StencilDialogs.h"

#include "stencil/StencilStore.h"
#include "ui/widgets/AppContext.h"
#include "ui/widgets/DialogControls.h"
#include "ui/widgets/FormSettings.h"
#include "ui/widgets/TranslateAll.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace dialogcontrols;

namespace {

// The dialog's values are restored when it is made, so the page uses them
// before the dialog is first opened, and kept whenever it closes with OK.
std::unique_ptr<FormSettings> storedValues(AppContext& context, const char16_t* section, QDialog* dialog)
{
    // The FormSettings is kept in a unique_ptr member, so it lives exactly as long as its dialog.
    return std::make_unique<FormSettings>(context.settings, QString::fromUtf16(section), dialog);
}

} // namespace

BridgeShiftDialog::BridgeShiftDialog(AppContext& context, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TStegVerschiebenForm"));
    setWindowTitle(QStringLiteral("Steg individuell verschieben..."));
    stored_ = storedValues(context, stencil::kShiftFormSection, this);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    for (int i = 0; i < stencil::kShiftRows; ++i) {
        // Object names and stored property names count from 1, while grid rows count from 0. The
        // first row is therefore Buchstaben1Ed in grid row 0.
        const int row = i + 1;
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("Buchstaben%1Ed").arg(row));
        // The characters a row applies to are user data and must not be translated.
        keepUntranslated(edit);
        auto* shift = new QSpinBox(this);
        shift->setObjectName(QStringLiteral("StegVerschieben%1ED").arg(row));
        // The C locale keeps the spin's number format the same in every UI language.
        shift->setLocale(QLocale::c());
        shift->setRange(-1000, 1000);
        shift->setSingleStep(10);
        grid->addWidget(label(this, u"Bei diesen Buchstaben:"), i, 0);
        grid->addWidget(edit, i, 1);
        grid->addWidget(label(this, u"Steg verschieben:"), i, 2);
        grid->addWidget(shift, i, 3);
        // The arrays keep the edits in row order, and rows() and setRows read and write them in
        // that order.
        characters[std::size_t(i)] = edit;
        shifts[std::size_t(i)] = shift;
        stored_->add(stencil::shiftCharactersProperty(row), edit);
        stored_->add(stencil::shiftValueProperty(row), shift);
    }
    layout->addLayout(grid);
    auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(ok, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(ok);
    // Runs after every control is added, so each stored value finds the control it belongs to.
    stored_->restore();
}

BridgeShiftDialog::~BridgeShiftDialog() = default;

std::array<stencil::BridgeShiftRow, stencil::kShiftRows> BridgeShiftDialog::rows() const
{
    std::array<stencil::BridgeShiftRow, stencil::kShiftRows> rows;
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = {characters[i]->text(), shifts[i]->value()};
    return rows;
}

void BridgeShiftDialog::setRows(const std::array<stencil::BridgeShiftRow, stencil::kShiftRows>& rows)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Only fills the controls; nothing is stored until the dialog next closes.
        characters[i]->setText(rows[i].characters);
        shifts[i]->setValue(rows[i].shift);
    }
}

void BridgeShiftDialog::done(int result)
{
    // Qt routes both accept and reject through done, so the values are saved on every close,
    // whatever the result.
    stored_->save();
    QDialog::done(result);
}

BorderDialog::BorderDialog(AppContext& context, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TUmrandungForm"));
    setWindowTitle(QStringLiteral("Umrandung"));
    stored_ = storedValues(context, stencil::kBorderFormSection, this);
    borderCheck = checkBox(this, "UmrandungCheck", u"Umrandung", false);
    borderDistanceSpin = realEdit(this, "AbstandEd", 1, 0, 10000000, 4);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // The check spans both columns, above the caption and the distance edit.
    grid->addWidget(borderCheck, 0, 0, 1, 2);
    grid->addWidget(label(this, u"Abstand zur Umrandung:"), 1, 0);
    grid->addWidget(borderDistanceSpin, 1, 1);
    layout->addLayout(grid);
    auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(ok, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(ok);
    stored_->add(QString::fromUtf16(stencil::kBorderProperty), borderCheck);
    stored_->add(QString::fromUtf16(stencil::kBorderDistanceProperty), borderDistanceSpin);
    // Restores after both controls are registered, for the same reason as in the shift dialog.
    stored_->restore();
}

BorderDialog::~BorderDialog() = default;

bool BorderDialog::border() const { return borderCheck->isChecked(); }

double BorderDialog::distance() const { return borderDistanceSpin->value(); }

void BorderDialog::done(int result)
{
    stored_->save();
    QDialog::done(result);
}
