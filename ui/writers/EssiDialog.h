#pragma once

#include "writers/ProgramSettings.h"

#include <QDialog>
#include <memory>

class FormSettings;
class QDoubleSpinBox;
class QRadioButton;
class QSpinBox;
struct AppContext;

// TESSIForm "Als ESSI Code ausgeben": the size of an ESSI program in the
// machine's units and its start position. The size choice and both sizes
// are kept by the settings store; the start position is not.
class EssiDialog : public QDialog {
    Q_OBJECT
public:
    explicit EssiDialog(AppContext& context, QWidget* parent = nullptr);
    ~EssiDialog() override;

    writers::EssiSettings settings() const;

    void restoreSettings();
    void saveSettings();

    QRadioButton* heightRadio = nullptr;
    QRadioButton* widthRadio = nullptr;
    QSpinBox* heightSpin = nullptr;
    QSpinBox* widthSpin = nullptr;
    QDoubleSpinBox* StartX = nullptr;
    QDoubleSpinBox* StartY = nullptr;

protected:
    void done(int result) override;

private:
    std::unique_ptr<FormSettings> stored_;
};
