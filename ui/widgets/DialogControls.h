#pragma once

// Controls of the option dialogs and pages, named as the program knows
// them. Numbers are shown and typed with "." whatever the locale.

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QSpinBox>

class QDialog;
class QDialogButtonBox;
class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class TextTable;

namespace dialogcontrols {

// Wide enough for any size or position a machine takes.
inline constexpr double kRealLimit = 1e7;
inline constexpr int kIntegerLimit = 99999999;

inline QDoubleSpinBox* realEdit(QWidget* parent, const char* name, double value, double minimum = -kRealLimit,
                                double maximum = kRealLimit, int decimals = 4)
{
    auto* edit = new QDoubleSpinBox(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setLocale(QLocale::c());
    edit->setDecimals(decimals);
    edit->setRange(minimum, maximum);
    edit->setValue(value);
    return edit;
}

inline QSpinBox* integerEdit(QWidget* parent, const char* name, int value, int minimum = 0,
                             int maximum = kIntegerLimit)
{
    auto* edit = new QSpinBox(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setLocale(QLocale::c());
    edit->setRange(minimum, maximum);
    edit->setValue(value);
    return edit;
}

inline QCheckBox* checkBox(QWidget* parent, const char* name, const char16_t* caption, bool checked)
{
    auto* box = new QCheckBox(QString::fromUtf16(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(checked);
    return box;
}

inline QRadioButton* radioButton(QWidget* parent, const char* name, const char16_t* caption, bool checked)
{
    auto* button = new QRadioButton(QString::fromUtf16(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setChecked(checked);
    return button;
}

inline QLabel* label(QWidget* parent, const char16_t* caption)
{
    return new QLabel(QString::fromUtf16(caption), parent);
}

// Text the user types for the machine (program lines, commands): data,
// never translated.
QLineEdit* dataEdit(QWidget* parent, const char* name, const QString& value);
QPlainTextEdit* programText(QWidget* parent, const char* name, int minimumHeight);

// One row of a grid: caption, control and, where there is one, the unit.
void addRow(QGridLayout* grid, QWidget* parent, const char16_t* caption, QWidget* control,
            const char16_t* unit = nullptr);

// The save dialog of a DXF file ("DXF-Dateien (*.dxf)", ".dxf" added to a
// name without it); empty when cancelled.
QString askDxfSaveName(QWidget* parent, TextTable& texts);

// "OK" (the default button) and "Abbrechen", accepting and rejecting dialog.
QDialogButtonBox* okCancelButtons(QDialog* dialog);

} // namespace dialogcontrols
