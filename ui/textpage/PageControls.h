#pragma once

#include "outline/TrueTypeText.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QLayout;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QToolButton;
class QWidget;

// The controls the text pages build alike. Each gets the object name the
// program knows it by; captions are German and reach the translation pass
// through the widget.
namespace textpage {

QToolButton* alignmentButton(QWidget* parent, const char* name, const char* hint, outline::Alignment alignment);
QPushButton* pushButton(QWidget* parent, const char* name, const char* caption);
QSpinBox* spinEdit(QWidget* parent, const char* name, int minimum, int maximum, int step, int value);
// Line or character spacing in percent, unbounded either way.
QSpinBox* spacingEdit(QWidget* parent, const char* name, int step, int value);
QCheckBox* checkBox(QWidget* parent, const char* name, const char* caption, bool checked);
// "Schriftzug:": the user's own text, neither wrapped nor translated.
QPlainTextEdit* textEdit(QWidget* parent, const char* name);
// "Spline Kurven teilen in": "1" … "512", the fourth item selected.
QComboBox* subdivisionChoice(QWidget* parent, const char* name);
// "Schriftart:": the scalable fonts of the system, "Arial" chosen (typed in
// where no face has that name: the font engine finds its stand-in).
QComboBox* fontChoice(QWidget* parent, const char* name);
// "Schrifthöhe in der DXF Datei:", with a decimal point whatever the locale.
QDoubleSpinBox* fontHeightEdit(QWidget* parent, const char* name);

// The column of controls beside the preview: captions left, controls right,
// full-width rows for the rest, row after row.
class ControlGrid {
public:
    explicit ControlGrid(QWidget* panel);

    void addCaption(const char* caption);
    void addWide(QWidget* control);
    void addWide(QLayout* controls);
    void addCaptioned(const char* caption, QWidget* control);
    // In the control column without a caption of its own.
    void addUncaptioned(QWidget* control);
    // "Spline Kurven teilen in" [choice] "Linien/Kreisbögen".
    // The subdivision box between its caption and the unit after it.
    void addSubdivision(QComboBox* combo, const char* unit = "Linien/Kreisbögen");
    // Closes the column: the rows keep to the top, the column to its width.
    void finish();

private:
    QWidget* panel_;
    QGridLayout* grid_;
    int row_ = 0;
};

} // namespace textpage
