/*
 * Builds the "Seriendruck" dialog and keeps its fields in step with each other. Choosing a data
 * file puts its directory into an empty folder field and lists the file's header fields and row
 * count under the file name. It also proposes a name pattern from the first field when none is
 * typed. Switching between DXF and G-code swaps the pattern's suffix. The getters trim the file
 * and folder but return the name pattern exactly as typed.
 */
#include "ui/designer/SerialPrintDialog.h"

#include "texttable/TextTable.h"
#include "ui/widgets/AppContext.h"
#include "ui/widgets/DialogControls.h"
#include "ui/widgets/TranslateAll.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace dialogcontrols;

namespace {

// The edit stretches with factor 1 while the button keeps its own size. Zero margins let the pair
// line up with the grid's single-widget rows.
QWidget* withButton(QWidget* parent, QLineEdit* edit, QPushButton* button)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    // The box becomes the parent of both widgets when the layout takes them.
    row->addWidget(edit, 1);
    row->addWidget(button);
    return box;
}

QPushButton* browseButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(QStringLiteral("Durchsuchen..."), parent);
    // The object name is all that tells the two otherwise identical buttons apart.
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace

SerialPrintDialog::SerialPrintDialog(AppContext& context, QWidget* parent) : QDialog(parent), context_(context)
{
    setObjectName(QStringLiteral("SerialPrintForm"));
    setWindowTitle(QStringLiteral("Seriendruck"));
    dataEdit = dialogcontrols::dataEdit(this, "DataFileEdit", QString());
    dataBrowseButton = browseButton(this, "DataFileButton");
    folderEdit = dialogcontrols::dataEdit(this, "FolderEdit", QString());
    folderBrowseButton = browseButton(this, "FolderButton");
    namesEdit = dialogcontrols::dataEdit(this, "NamesEdit", QString());
    // Only a hint: namePattern() still returns an empty string when nothing is typed.
    namesEdit->setPlaceholderText(QStringLiteral("{serial}.dxf"));
    dxfRadio = radioButton(this, "DxfRadio", u"DXF Dateien", true);
    gcodeRadio = radioButton(this, "GCodeRadio", u"G-Code Dateien", false);
    fieldsLabel = new QLabel(this);
    fieldsLabel->setObjectName(QStringLiteral("FieldsLabel"));
    fieldsLabel->setWordWrap(true);
    // showFields fills this label from Translate results and the file's own field names.
    keepUntranslated(fieldsLabel);

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    addRow(grid, this, u"Datendatei (CSV):", withButton(this, dataEdit, dataBrowseButton));
    // grid->rowCount() is the next free row, so the field label and each radio button get a row of
    // their own in column 1.
    grid->addWidget(fieldsLabel, grid->rowCount(), 1);
    addRow(grid, this, u"Zielordner:", withButton(this, folderEdit, folderBrowseButton));
    addRow(grid, this, u"Dateinamen:", namesEdit);
    grid->addWidget(dxfRadio, grid->rowCount(), 1);
    grid->addWidget(gcodeRadio, grid->rowCount(), 1);
    // The hint sits under the grid and wraps to the dialog's width.
    auto* hint = label(this, u"Felder wie {Name} im Text der Objekte und in den Dateinamen werden aus der Kopfzeile der Datendatei gefüllt, eine Datei je Zeile.");
    hint->setWordWrap(true);
    layout->addWidget(hint);
    layout->addWidget(okCancelButtons(this));
    setMinimumWidth(560);

    // The folder is filled only when empty, so a folder the user chose is not replaced by a later
    // file choice.
    connect(dataBrowseButton, &QPushButton::clicked, this, [this] {
        const QString file = chooseDataFile();
        if (!file.isEmpty()) {
            dataEdit->setText(file);
            if (folderEdit->text().isEmpty())
                folderEdit->setText(QFileInfo(file).absolutePath());
            // Called directly because setText does not emit editingFinished, which is the only
            // other path to showFields.
            showFields();
        }
    });
    connect(folderBrowseButton, &QPushButton::clicked, this, [this] {
        const QString dir = chooseFolder();
        if (!dir.isEmpty())
            folderEdit->setText(dir);
    });
    // Read when the name is complete, not at every key: the file may be long.
    connect(dataEdit, &QLineEdit::editingFinished, this, &SerialPrintDialog::showFields);
    // Only the G-code button is connected; with the two buttons exclusive, choosing DXF unchecks
    // it and fires toggled as well.
    connect(gcodeRadio, &QRadioButton::toggled, this, &SerialPrintDialog::formatChanged);
    // Runs last so that every widget built above is covered.
    TranslateAll(context.texts, this);
}

// File and folder are trimmed; the name pattern is not, so spaces typed into it stay in the file
// names.
QString SerialPrintDialog::dataFile() const { return dataEdit->text().trimmed(); }

QString SerialPrintDialog::folder() const { return folderEdit->text().trimmed(); }

QString SerialPrintDialog::namePattern() const { return namesEdit->text(); }

designer::SerialFormat SerialPrintDialog::format() const
{
    return gcodeRadio->isChecked() ? designer::SerialFormat::GCode : designer::SerialFormat::Dxf;
}

QString SerialPrintDialog::chooseDataFile()
{
    // The file dialog opens in the directory of the file currently named in the edit.
    return QFileDialog::getOpenFileName(this, QString(), QFileInfo(dataFile()).absolutePath(),
                                        context_.texts.Translate(u"CSV-Dateien (*.csv *.txt)"));
}

QString SerialPrintDialog::chooseFolder()
{
    // Starts at the folder currently typed.
    return QFileDialog::getExistingDirectory(this, QString(), folder());
}

// The fields of the file, so that the user sees what the texts may name;
// the file's own problems are reported when OK is pressed.
void SerialPrintDialog::showFields()
{
    designer::DataTable table;
    QString shown;
    // The isFile check avoids reading a folder or a missing name. A null message keeps problems
    // silent here, and on any failure the label is cleared.
    if (QFileInfo(dataFile()).isFile() && designer::loadDataTable(dataFile(), table, nullptr)) {
        QStringList names;
        for (const QString& field : table.fields)
            names << u'{' + field + u'}';
        const QString list = names.join(QStringLiteral(", "));
        // Singular and plural forms: fields Name and Ort with three rows give "Felder: {Name},
        // {Ort} (3 Zeilen)" before translation.
        shown = table.rows.size() == 1
                    ? context_.texts.Translate(u"Felder: %1 (1 Zeile)").arg(list)
                    : context_.texts.Translate(u"Felder: %1 (%2 Zeilen)").arg(list).arg(table.rows.size());
        // Only an empty pattern is filled, from the first field followed by the chosen format's
        // suffix, so "Name" becomes "{Name}" plus that suffix.
        if (namesEdit->text().isEmpty() && !table.fields.isEmpty())
            namesEdit->setText(u'{' + table.fields.constFirst() + u'}' + designer::serialSuffix(format()));
    }
    fieldsLabel->setText(shown);
}

// A pattern that ends in the other format's suffix follows the choice.
void SerialPrintDialog::formatChanged()
{
    // Called after the radio has changed, so format() is already the new choice and other is the
    // suffix of the one just left.
    const QString other = designer::serialSuffix(format() == designer::SerialFormat::Dxf ? designer::SerialFormat::GCode
                                                                                           : designer::SerialFormat::Dxf);
    QString pattern = namesEdit->text();
    // Compared case-insensitively, so a suffix typed in capitals is swapped as well; a pattern
    // without that suffix is left as it is.
    if (pattern.endsWith(other, Qt::CaseInsensitive)) {
        pattern.chop(other.size());
        namesEdit->setText(pattern + designer::serialSuffix(format()));
    }
}
