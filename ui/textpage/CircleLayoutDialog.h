#pragma once

#include "outline/CircleArrangement.h"

#include <QDialog>
#include <memory>

class FormSettings;
class QCheckBox;
class QDoubleSpinBox;
struct AppContext;

// TKreisForm: the circular arrangement of written text. Its values are kept
// by the settings store (restored in the start-up step, saved on close);
// they apply to files only, never to the preview.
class CircleLayoutDialog : public QDialog {
    Q_OBJECT
public:
    CircleLayoutDialog(AppContext& context, QWidget* parent = nullptr);
    ~CircleLayoutDialog() override;

    // The arrangement as the writers apply it, for a writer's divisor.
    outline::CircleArrangement arrangement(double outdivisor) const;

    void restoreSettings();
    void saveSettings();

    QCheckBox* circleTextCheck = nullptr;
    QDoubleSpinBox* radiusSpin = nullptr;
    QDoubleSpinBox* scaleSpin = nullptr;
    QDoubleSpinBox* shiftSpin = nullptr;
    QCheckBox* insideCircleCheck = nullptr;

protected:
    void done(int result) override;

private:
    std::unique_ptr<FormSettings> stored_;
};
