/*
 * Builds the small modal input dialogs of the DXF editor. Each dialog gets its object name, title,
 * grid of rows and OK/cancel buttons from frame and exposes its edits as public fields that the
 * caller reads after exec. Only the array dialog gathers its values into a spec of its own. The
 * text dialog joins lines into its memo and splits them out again at newlines.
 */
#include "ui/dxfeditor/DxfEditDialogs.h"

#include "ui/widgets/DialogControls.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// A dialog of rows with OK and "Abbrechen" under them.
QGridLayout* frame(QDialog* dialog, const char* name, const char16_t* title)
{
    // The object name is Latin-1 and the title UTF-16, matching the literals every caller passes.
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->setWindowTitle(QString::fromUtf16(title));
    auto* layout = new QVBoxLayout(dialog);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    // The buttons go into the outer layout after the grid, so rows added to the grid later still
    // show above them.
    layout->addWidget(dialogcontrols::okCancelButtons(dialog));
    return grid;
}

} // namespace

DxfRotationDialog::DxfRotationDialog(QWidget* parent) : QDialog(parent)
{
    // The caller reads angle's value after exec and applies it as a clockwise rotation.
    QGridLayout* grid = frame(this, "TRotationsForm", u"Rotationswinkel eingeben");
    angle = dialogcontrols::realEdit(this, "RotationEd", 0, -360000, 360000, 4);
    dialogcontrols::addRow(grid, this, u"Rotation in °:", angle);
    // The note spans three columns on the row after the angle.
    grid->addWidget(dialogcontrols::label(this, u"Die Rotation erfolgt im Uhrzeigersinn."), grid->rowCount(), 0, 1, 3);
}

DxfScaleDialog::DxfScaleDialog(QWidget* parent) : QDialog(parent)
{
    QGridLayout* grid = frame(this, "TSkalierungForm", u"Skalierungsfaktor eingeben");
    // The value is read as a percentage; the caller divides it by 100 before scaling.
    percent = dialogcontrols::realEdit(this, "ScaleEd", 100, 0.00001, 100000, 5);
    dialogcontrols::addRow(grid, this, u"Skalierung in %:", percent);
}

DxfArrayDialog::DxfArrayDialog(QWidget* parent) : QDialog(parent)
{
    QGridLayout* grid = frame(this, "TArrayForm", u"Array erstellen");
    columns = dialogcontrols::integerEdit(this, "SpaltenEd", 4, 1, 10000);
    rows = dialogcontrols::integerEdit(this, "ZeilenEd", 4, 1, 10000);
    columnSpacing = dialogcontrols::realEdit(this, "SpaltenAbstandEd", 4);
    rowSpacing = dialogcontrols::realEdit(this, "ZeilenAbstandEd", 4);
    rotation = dialogcontrols::realEdit(this, "RotierenEd", 0, -360, 360);
    dialogcontrols::addRow(grid, this, u"Spalten:", columns);
    dialogcontrols::addRow(grid, this, u"Zeilen:", rows);
    dialogcontrols::addRow(grid, this, u"Spalten Abstand:", columnSpacing);
    dialogcontrols::addRow(grid, this, u"Zeilen Abstand:", rowSpacing);
    dialogcontrols::addRow(grid, this, u"Rotieren:", rotation);
}

// Copies each edit's current value, whether or not the dialog was accepted.
DxfArraySpec DxfArrayDialog::grid() const
{
    DxfArraySpec s;
    s.columns = columns->value();
    s.rows = rows->value();
    s.columnSpacing = columnSpacing->value();
    s.rowSpacing = rowSpacing->value();
    s.rotation = rotation->value();
    return s;
}

DxfPolygonDialog::DxfPolygonDialog(QWidget* parent) : QDialog(parent)
{
    QGridLayout* grid = frame(this, "TPolygonForm", u"Vieleck");
    corners = dialogcontrols::integerEdit(this, "EckenEd", 3, 3, 1000);
    dialogcontrols::addRow(grid, this, u"Ecken:", corners);
}

DxfTextDialog::DxfTextDialog(QWidget* parent) : QDialog(parent)
{
    QGridLayout* grid = frame(this, "TCNCAddTextForm", u"Text hinzufügen");
    memo = dialogcontrols::programText(this, "Memo1", 120);
    height = dialogcontrols::realEdit(this, "HoeheEd", 1, 0.0001, dialogcontrols::kRealLimit);
    // The angle is a plain line edit whose text is handed on unparsed.
    angle = dialogcontrols::dataEdit(this, "WinkelEd", QStringLiteral("0"));
    grid->addWidget(memo, 0, 0, 1, 3);
    dialogcontrols::addRow(grid, this, u"Höhe:", height);
    dialogcontrols::addRow(grid, this, u"Winkel in °:", angle);
    resize(420, 280);
}

void DxfTextDialog::setText(const QStringList& lines, double h)
{
    // Lines are joined with '\n' here and split on '\n' in lines(), so a list of lines comes back
    // the same.
    memo->setPlainText(lines.join(QLatin1Char('\n')));
    height->setValue(h);
    // Focus goes to the memo so the user can type at once.
    memo->setFocus();
}

// An empty memo gives one empty line, not an empty list; "a\nb" gives "a" and "b".
QStringList DxfTextDialog::lines() const { return memo->toPlainText().split(QLatin1Char('\n')); }
