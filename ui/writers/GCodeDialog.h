#pragma once

#include "writers/ProgramSettings.h"

#include <QDialog>
#include <memory>

class FormSettings;
class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
struct AppContext;

// TGCodeForm "Als G-Code ausgeben": the parameters of a G-code program.
// Every value is kept by the settings store under the names the command-
// line job reads; they are restored when the dialog is made and saved when
// it closes.
class GCodeDialog : public QDialog {
    Q_OBJECT
public:
    explicit GCodeDialog(AppContext& context, QWidget* parent = nullptr);
    ~GCodeDialog() override;

    writers::GCodeSettings settings() const;

    // The text size of the bounds pass, for the height/width coupling.
    void setTextSize(double width, double height);

    void restoreSettings();
    void saveSettings();

    QRadioButton* millimetreRadio = nullptr;
    QRadioButton* inchRadio = nullptr;
    QCheckBox* writeUnitsCheck = nullptr;
    QCheckBox* zOutputCheck = nullptr;
    QCheckBox* spacesCheck = nullptr;
    QCheckBox* roundCheck = nullptr;
    QSpinBox* roundDecimalsSpin = nullptr;
    QDoubleSpinBox* safeZSpin = nullptr;
    QDoubleSpinBox* depthZSpin = nullptr;
    QDoubleSpinBox* StartX = nullptr;
    QDoubleSpinBox* StartY = nullptr;
    QRadioButton* heightRadio = nullptr;
    QRadioButton* widthRadio = nullptr;
    QRadioButton* heightAndWidthRadio = nullptr;
    QDoubleSpinBox* heightSpin = nullptr;
    QDoubleSpinBox* widthSpin = nullptr;
    QSpinBox* maxSpindleSpin = nullptr;
    QSpinBox* cuttingSpeedSpin = nullptr;
    QDoubleSpinBox* feedSpin = nullptr;
    QCheckBox* coolant = nullptr;
    QCheckBox* toolOnOffIsM04Check = nullptr;
    QCheckBox* absoluteCentresCheck = nullptr;
    QPlainTextEdit* headerEdit = nullptr;
    QPlainTextEdit* trailerEdit = nullptr;
    QCheckBox* MirrorCheck = nullptr;
    QCheckBox* swapYZCheck = nullptr;
    QCheckBox* latheXZCheck = nullptr;
    QLineEdit* xAxisEdit = nullptr;
    QLineEdit* yAxisEdit = nullptr;
    QLineEdit* zAxisEdit = nullptr;
    QRadioButton* NoFeedrateCheck = nullptr;
    QRadioButton* G50Check = nullptr;
    QRadioButton* TwoDifferentFeedratesCheck = nullptr;
    QSpinBox* plungeFeedSpin = nullptr;
    QSpinBox* plungeDistanceSpin = nullptr;

protected:
    void done(int result) override;

private:
    QWidget* buildUnits();
    QWidget* buildPositions();
    QWidget* buildSize();
    QWidget* buildLathe();
    QWidget* buildFeed();
    QWidget* buildAxes();
    QWidget* buildTexts();
    void heightChanged();
    void widthChanged();

    std::unique_ptr<FormSettings> stored_;
    double textWidth_ = 0;
    double textHeight_ = 0;
};
