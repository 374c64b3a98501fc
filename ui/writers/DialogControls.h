/*
 * Factories create each control as a child of the given parent, give it the object name that
 * settings keys and lookups use, and set its range and first value.
 */
#pragma once

// Controls of the writer dialogs, named as the program knows them. Numbers
// are shown and typed with "." whatever the locale.

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QSpinBox>

namespace writerdialogs {

// Wide enough for any size or position a machine takes.
inline constexpr double kRealLimit = 1e7;
// Eight digits, the default upper bound of integer spins; it fits in an int.
inline constexpr int kIntegerLimit = 99999999;

inline QDoubleSpinBox* realEdit(QWidget* parent, const char* name, double value, double minimum = -kRealLimit,
                                double maximum = kRealLimit)
{
    auto* edit = new QDoubleSpinBox(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setLocale(QLocale::c());
    // Values are kept to four decimals, so 1.23456 becomes 1.2346.
    edit->setDecimals(4);
    // The range is set before the value because setValue clamps to the range in force: with the
    // default range of 0 to 99.99, a starting value of 1000 would become 99.99.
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
    // The label gets no object name.
    return new QLabel(QString::fromUtf16(caption), parent);
}

} // namespace writerdialogs
