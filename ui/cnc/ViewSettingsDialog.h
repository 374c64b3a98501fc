#pragma once

#include "cnc/InterpreterOptions.h"

#include <QDialog>

#include <functional>

struct AppContext;
class QDoubleSpinBox;
class QPushButton;
class QSpinBox;

// "Optionen" of the backplot: the six colours, the font size of the program
// text and the rapid rate of the time estimate, kept in the settings store
// under the dialog's name.
class ViewSettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit ViewSettingsDialog(AppContext& context, QWidget* parent = nullptr);

    BackplotColors colors() const { return colors_; }
    void setColors(const BackplotColors& colors);
    int fontSize() const;
    void setFontSize(int size);
    double rapidRate() const; // mm/min
    QDoubleSpinBox* rapidRateBox() const { return rapidRate_; }

    // Reads the stored choices over the current ones; writes them back.
    void restore();
    void save();

    // The colour dialog of a button; tests replace it. An invalid colour
    // means cancelled.
    std::function<QColor(const QColor& current)> chooseColor;
    QPushButton* colorButton(int shape) const { return buttons_[shape - 1]; }

private:
    quint32& shape(int n);
    void pick(int n);

    AppContext& context_;
    BackplotColors colors_;
    QPushButton* buttons_[6] = {};
    QSpinBox* fontSize_ = nullptr;
    QDoubleSpinBox* rapidRate_ = nullptr;
};
