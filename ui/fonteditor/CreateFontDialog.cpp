/*
 * A dialog that asks for a scalable font family, a detection thickness and whether to make
 * parallel lines instead of centre lines. The caller reads the answers through the three accessors
 * after the dialog closes. The family box is editable, so fontName can return a name that is not
 * in the list.
 */
#include "ui/fonteditor/CreateFontDialog.h"

#include "platform/font/FontResolver.h"
#include "ui/widgets/DialogControls.h"
#include "ui/widgets/TranslateAll.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QVBoxLayout>

CreateFontDialog::CreateFontDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TCreateFontForm"));
    setWindowTitle(QStringLiteral("Schriftart neu erzeugen"));
    FontComboBox2 = new QComboBox(this);
    FontComboBox2->setObjectName(QStringLiteral("FontComboBox2"));
    FontComboBox2->setEditable(true);
    // With NoInsert a typed name is not added to the list.
    FontComboBox2->setInsertPolicy(QComboBox::NoInsert);
    FontComboBox2->addItems(platform::scalableFontFamilies());
    // The list holds font family names, which are kept out of translation.
    keepUntranslated(FontComboBox2);
    // Starts at 14 and accepts 0 to 1000.
    Dicke2 = dialogcontrols::integerEdit(this, "Dicke2", 14, 0, 1000);
    Paralelle = dialogcontrols::checkBox(this, "Paralelle", u"Statt Mittellinien mehere parallele Linien erzeugen",
                                         false);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Schriftart zum Erzeugen:"), FontComboBox2);
    form->addRow(QStringLiteral("Dicke für Erkennung:"), Dicke2);
    QDialogButtonBox* buttons = dialogcontrols::okCancelButtons(this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(Paralelle);
    layout->addWidget(buttons);
    // The size is fixed at the layout's natural size, but at least 420 pixels wide.
    setFixedSize(sizeHint().expandedTo(QSize(420, 0)));
}

// Preselects Arial. If Arial is not among the scalable families, its name is typed into the edit
// field instead, so fontName still returns "Arial".
void CreateFontDialog::prepare()
{
    const int arial = FontComboBox2->findText(QStringLiteral("Arial"));
    if (arial >= 0)
        FontComboBox2->setCurrentIndex(arial);
    else
        FontComboBox2->setEditText(QStringLiteral("Arial"));
}

QString CreateFontDialog::fontName() const { return FontComboBox2->currentText(); }
int CreateFontDialog::thickness() const { return Dicke2->value(); }
bool CreateFontDialog::parallelLines() const { return Paralelle->isChecked(); }
