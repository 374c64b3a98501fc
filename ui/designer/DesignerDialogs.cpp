/*
 * Builds the two text-object dialogs from shared helpers. Each dialog gets a text edit named
 * Edit1, a font list and a height field, laid out in a grid above OK and Cancel buttons, and then
 * has its captions translated. The TrueType dialog also has bold and italic boxes and preselects
 * Arial. Every time either dialog is shown, its text is selected and focused.
 */
#include "ui/designer/DesignerDialogs.h"

#include "ui/widgets/AppContext.h"
#include "ui/widgets/DialogControls.h"
#include "ui/widgets/TranslateAll.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

using namespace dialogcontrols;

QDoubleSpinBox* heightEdit(QWidget* parent) { return realEdit(parent, "FontHeight1Ed", 2, 0.001, 32000, 3); }

QLineEdit* textEdit(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("Edit1"));
    keepUntranslated(edit);
    return edit;
}

// The text is there to be replaced: all of it selected, the cursor in it.
void focusText(QLineEdit* edit)
{
    edit->selectAll();
    edit->setFocus();
}

// Returns the inner grid for the rows. The outer vertical layout, installed on the dialog, places
// the OK and Cancel buttons beneath it.
QGridLayout* frame(QDialog* dialog)
{
    auto* layout = new QVBoxLayout(dialog);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    layout->addWidget(okCancelButtons(dialog));
    return grid;
}

} // namespace

AddTextDialog::AddTextDialog(AppContext& context, const QStringList& faces, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TAddTextForm"));
    setWindowTitle(QStringLiteral("Text Objekt hinzufügen"));
    Edit1 = textEdit(this);
    fontCombo = new QComboBox(this);
    fontCombo->setObjectName(QStringLiteral("FontBox"));
    // Editable with NoInsert: a typed face name becomes the current text but is not added to the
    // list.
    fontCombo->setEditable(true);
    fontCombo->setInsertPolicy(QComboBox::NoInsert);
    fontCombo->addItems(faces);
    keepUntranslated(fontCombo);
    // If Arial is not among the faces, it is still set as typed text, so currentText returns Arial
    // in both cases.
    const int arial = fontCombo->findText(QStringLiteral("Arial"));
    if (arial >= 0)
        fontCombo->setCurrentIndex(arial);
    else
        fontCombo->setEditText(QStringLiteral("Arial"));
    boldCheck = checkBox(this, "fettcheck", u"Fett", false);
    italicCheck = checkBox(this, "kursivcheck", u"Kursiv", false);
    fontHeightSpin = heightEdit(this);

    QGridLayout* grid = frame(this);
    addRow(grid, this, u"Text:", Edit1);
    addRow(grid, this, u"Schriftart:", fontCombo);
    // rowCount grows with each widget added, so the two check boxes go on separate new rows in
    // column 1, under the fields.
    grid->addWidget(boldCheck, grid->rowCount(), 1);
    grid->addWidget(italicCheck, grid->rowCount(), 1);
    addRow(grid, this, u"Schrifthöhe in der DXF Datei:", fontHeightSpin);
    TranslateAll(context.texts, this);
}

// Runs on every show, so a reused dialog opens with its previous text selected and ready to be
// overwritten.
void AddTextDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    focusText(Edit1);
}

SingleLineTextDialog::SingleLineTextDialog(AppContext& context, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TSingleTextForm"));
    setWindowTitle(QStringLiteral("Single Line Text Object hinzufügen"));
    Edit1 = textEdit(this);
    // The list starts empty; setFonts fills it before each use.
    fontCombo = new QComboBox(this);
    fontCombo->setObjectName(QStringLiteral("FontOpenCombo"));
    keepUntranslated(fontCombo);
    fontHeightSpin = heightEdit(this);

    QGridLayout* grid = frame(this);
    addRow(grid, this, u"Text:", Edit1);
    addRow(grid, this, u"Schriftart:", fontCombo);
    addRow(grid, this, u"Schrifthöhe in der DXF Datei:", fontHeightSpin);
    TranslateAll(context.texts, this);
}

void SingleLineTextDialog::setFonts(const QStringList& names)
{
    const QString previous = fontCombo->currentText();
    fontCombo->clear();
    fontCombo->addItems(names);
    // For example, a previous choice of "B" in {A, B} keeps index 1. A name that is no longer
    // offered gives -1 from indexOf, which max raises to 0.
    fontCombo->setCurrentIndex(std::max(0, int(names.indexOf(previous))));
}

void SingleLineTextDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    focusText(Edit1);
}
