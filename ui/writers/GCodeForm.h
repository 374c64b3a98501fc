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
class GCodeForm : public QDialog {
    Q_OBJECT
public:
    explicit GCodeForm(AppContext& context, QWidget* parent = nullptr);
    ~GCodeForm() override;

    writers::GCodeSettings settings() const;

    // The text size of the bounds pass, for the height/width coupling.
    void setTextSize(double width, double height);

    void restoreSettings();
    void saveSettings();

    QRadioButton* mmcheck = nullptr;
    QRadioButton* Zollcheck = nullptr;
    QCheckBox* G20output = nullptr;
    QCheckBox* zkoord = nullptr;
    QCheckBox* spacees = nullptr;
    QCheckBox* runden = nullptr;
    QSpinBox* rundened = nullptr;
    QDoubleSpinBox* SicherZ = nullptr;
    QDoubleSpinBox* TiefeZ = nullptr;
    QDoubleSpinBox* StartX = nullptr;
    QDoubleSpinBox* StartY = nullptr;
    QRadioButton* Hochset = nullptr;
    QRadioButton* BreitSet = nullptr;
    QRadioButton* HochBreitUnabCheck = nullptr;
    QDoubleSpinBox* Hoch = nullptr;
    QDoubleSpinBox* Breit = nullptr;
    QSpinBox* maxspindel = nullptr;
    QSpinBox* schnittgeschwindigkeit = nullptr;
    QDoubleSpinBox* Vorschub = nullptr;
    QCheckBox* coolant = nullptr;
    QCheckBox* Werkzeugeinausistm04 = nullptr;
    QCheckBox* absolutecheck = nullptr;
    QPlainTextEdit* anfang = nullptr;
    QPlainTextEdit* ende = nullptr;
    QCheckBox* MirrorCheck = nullptr;
    QCheckBox* VertauscheYZCheck = nullptr;
    QCheckBox* UseZCXKoordCheck = nullptr;
    QLineEdit* XAchseEd = nullptr;
    QLineEdit* YAchseEd = nullptr;
    QLineEdit* ZAchseEd = nullptr;
    QRadioButton* NoFeedrateCheck = nullptr;
    QRadioButton* G50Check = nullptr;
    QRadioButton* TwoDifferentFeedratesCheck = nullptr;
    QSpinBox* Vorschub3Ed = nullptr;
    QSpinBox* EinfahrEd = nullptr;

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
