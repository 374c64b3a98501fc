/*
 * Builds the standard controls of the option dialogs. Each widget is created with a parent, so the
 * parent's deletion takes it along, and each gets the object name the caller passes. The two edits
 * for machine text are marked so translation leaves their contents alone.
 */
#include "ui/widgets/DialogControls.h"

#include "texttable/TextTable.h"
#include "ui/widgets/TranslateAll.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QPushButton>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace dialogcontrols {

QString askDxfSaveName(QWidget* parent, TextTable& texts)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(texts.Translate(u"DXF-Dateien (*.dxf)"));
    dialog.setDefaultSuffix(QStringLiteral("dxf"));
    // Cancelling, or accepting with no file selected, gives an empty string. A name typed without
    // a suffix gets ".dxf", so "plan" becomes "plan.dxf".
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

QLineEdit* dataEdit(QWidget* parent, const char* name, const QString& value)
{
    auto* edit = new QLineEdit(value, parent);
    edit->setObjectName(QString::fromLatin1(name));
    keepUntranslated(edit);
    return edit;
}

QPlainTextEdit* programText(QWidget* parent, const char* name, int minimumHeight)
{
    auto* edit = new QPlainTextEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // Without wrapping, each program line stays one visual line.
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->setMinimumHeight(minimumHeight);
    keepUntranslated(edit);
    return edit;
}

void addRow(QGridLayout* grid, QWidget* parent, const char16_t* caption, QWidget* control, const char16_t* unit)
{
    // Each call appends its row after the rows the grid already has.
    const int row = grid->rowCount();
    QLabel* text = label(parent, caption);
    // As the caption's buddy, the control takes focus when the caption's mnemonic is pressed.
    text->setBuddy(control);
    grid->addWidget(text, row, 0);
    grid->addWidget(control, row, 1);
    if (unit)
        grid->addWidget(label(parent, unit), row, 2);
}

QDialogButtonBox* okCancelButtons(QDialog* dialog)
{
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OKBtn"));
    // As the default button, OK is the one Enter presses.
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace dialogcontrols
