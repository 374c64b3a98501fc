/*
 * Builds the "Schriftart neu erzeugen" dialog in a fixed-size window: an editable list of the
 * scalable font families, a thickness field and a parallel-lines check. prepare selects Arial
 * before each showing. The three getters read the controls back, so after the dialog closes they
 * give the user's last choice.
 */
#include "ui/singleline/CreateFontDialog.h"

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
    fontCombo = new QComboBox(this);
    fontCombo->setObjectName(QStringLiteral("FontComboBox2"));
    fontCombo->setEditable(true);
    // NoInsert keeps the list unchanged when a name not in it is typed, but fontName still returns
    // the typed text.
    fontCombo->setInsertPolicy(QComboBox::NoInsert);
    fontCombo->addItems(platform::scalableFontFamilies());
    keepUntranslated(fontCombo);
    thicknessSpin = dialogcontrols::integerEdit(this, "Dicke2", 14, 0, 1000);
    parallelLinesCheck = dialogcontrols::checkBox(this, "Paralelle", u"Statt Mittellinien mehere parallele Linien erzeugen",
                                         false);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Schriftart zum Erzeugen:"), fontCombo);
    form->addRow(QStringLiteral("Dicke für Erkennung:"), thicknessSpin);
    QDialogButtonBox* buttons = dialogcontrols::okCancelButtons(this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(parallelLinesCheck);
    layout->addWidget(buttons);
    // The width is at least 420 pixels and the height follows the layout's hint; the fixed size
    // stops resizing.
    setFixedSize(sizeHint().expandedTo(QSize(420, 0)));
}

void CreateFontDialog::prepare()
{
    // If Arial is not in the list, its name is still typed into the edit field, so fontName
    // returns "Arial" either way.
    const int arial = fontCombo->findText(QStringLiteral("Arial"));
    if (arial >= 0)
        fontCombo->setCurrentIndex(arial);
    else
        fontCombo->setEditText(QStringLiteral("Arial"));
}

QString CreateFontDialog::fontName() const { return fontCombo->currentText(); }
int CreateFontDialog::thickness() const { return thicknessSpin->value(); }
bool CreateFontDialog::parallelLines() const { return parallelLinesCheck->isChecked(); }
