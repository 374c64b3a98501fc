#pragma once

#include "stencil/StencilSettings.h"

#include <QDialog>
#include <array>
#include <memory>

class FormSettings;
class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;
struct AppContext;

// TStegVerschiebenForm, "Steg individuell verschieben...": ten rows of
// characters and the bridge shift they get. The values are kept from one
// run to the next.
class BridgeShiftDialog : public QDialog {
    Q_OBJECT
public:
    explicit BridgeShiftDialog(AppContext& context, QWidget* parent = nullptr);
    ~BridgeShiftDialog() override;

    std::array<stencil::BridgeShiftRow, stencil::kShiftRows> rows() const;
    void setRows(const std::array<stencil::BridgeShiftRow, stencil::kShiftRows>& rows);

    std::array<QLineEdit*, stencil::kShiftRows> characters{};
    std::array<QSpinBox*, stencil::kShiftRows> shifts{};

protected:
    void done(int result) override;

private:
    std::unique_ptr<FormSettings> stored_;
};

// TUmrandungForm, "Umrandung": a rectangle around the stencil DXF and its
// distance from the text. Kept from one run to the next.
class BorderDialog : public QDialog {
    Q_OBJECT
public:
    explicit BorderDialog(AppContext& context, QWidget* parent = nullptr);
    ~BorderDialog() override;

    bool border() const;
    double distance() const;

    QCheckBox* borderCheck = nullptr;
    QDoubleSpinBox* borderDistanceSpin = nullptr;

protected:
    void done(int result) override;

private:
    std::unique_ptr<FormSettings> stored_;
};
