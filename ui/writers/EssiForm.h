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
class EssiForm : public QDialog {
    Q_OBJECT
public:
    explicit EssiForm(AppContext& context, QWidget* parent = nullptr);
    ~EssiForm() override;

    writers::EssiSettings settings() const;

    void restoreSettings();
    void saveSettings();

    QRadioButton* Hochset = nullptr;
    QRadioButton* BreitSet = nullptr;
    QSpinBox* Hoch = nullptr;
    QSpinBox* Breit = nullptr;
    QDoubleSpinBox* StartX = nullptr;
    QDoubleSpinBox* StartY = nullptr;

protected:
    void done(int result) override;

private:
    std::unique_ptr<FormSettings> stored_;
};
