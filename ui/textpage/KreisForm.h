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
class KreisForm : public QDialog {
    Q_OBJECT
public:
    KreisForm(AppContext& context, QWidget* parent = nullptr);
    ~KreisForm() override;

    // The arrangement as the writers apply it, for a writer's divisor.
    outline::CircleArrangement arrangement(double outdivisor) const;

    void restoreSettings();
    void saveSettings();

    QCheckBox* KreisTextCheck = nullptr;
    QDoubleSpinBox* RadiusEd = nullptr;
    QDoubleSpinBox* SkalEd = nullptr;
    QDoubleSpinBox* VerschiebEd = nullptr;
    QCheckBox* KreisinneresCheck = nullptr;

protected:
    void done(int result) override;

private:
    std::unique_ptr<FormSettings> stored_;
};
