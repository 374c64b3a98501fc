#pragma once

#include "singleline/FontGeneration.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QSpinBox;

// TCreateFontForm, "Schriftart neu erzeugen": the font to make a single-line
// font from, the thickness for the centre lines or parallel lines instead.
class CreateFontDialog : public QDialog {
    Q_OBJECT
public:
    explicit CreateFontDialog(QWidget* parent = nullptr);

    // "Arial" preselected each time, as the dialog opens.
    void prepare();
    QString fontName() const;
    int thickness() const;
    bool parallelLines() const;

    QComboBox* fontCombo = nullptr;
    QSpinBox* thicknessSpin = nullptr;
    QCheckBox* parallelLinesCheck = nullptr;
};
