#pragma once

#include "dxf/DxfView.h"

#include <QDialog>

class QDoubleSpinBox;
class SettingsStore;

// "Drucken/Seite einrichten": the paper scale, the origin's offset and the
// margin, each millimetre field with its inch twin.
class DxfPageSetupDialog : public QDialog {
    Q_OBJECT
public:
    // The result of "Vorschau": show the print preview instead of printing.
    static constexpr int PreviewResult = 2;

    explicit DxfPageSetupDialog(QWidget* parent = nullptr);

    DxfPageSetup setup() const;
    void setSetup(const DxfPageSetup& setup);
    // The values are kept between runs in the editor's section of the
    // settings file (the inch twins follow from them).
    void load(SettingsStore& store, const QString& section);
    void save(SettingsStore& store, const QString& section) const;

    QDoubleSpinBox* millimetresSpin = nullptr;
    QDoubleSpinBox* unitsSpin = nullptr;
    QDoubleSpinBox* xOffsetSpin = nullptr;
    QDoubleSpinBox* yOffsetSpin = nullptr;
    QDoubleSpinBox* marginSpin = nullptr;
    QDoubleSpinBox* mmInch = nullptr;      // RxSpinEdit4
    QDoubleSpinBox* xOffsetInch = nullptr; // RxSpinEdit1
    QDoubleSpinBox* yOffsetInch = nullptr; // RxSpinEdit2
    QDoubleSpinBox* marginInch = nullptr;  // RxSpinEdit3

signals:
    // "Drucker einrichten".
    void printerSetupRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void link(QDoubleSpinBox* mm, QDoubleSpinBox* inch);
    void updateInches();
    bool dontch_ = false; // a twin is being set: its own change must not write back
};
