#pragma once

#include "ui/textpage/TextPage.h"

#include <memory>

class FormSettings;
class QCheckBox;
class QDoubleSpinBox;
class QSpinBox;
struct AppContext;

namespace platform {
class FontEngine;
}

// Page 0 of the main window, "TrueType Schriftarten (Umriss)": typed text in
// an outline font, shown at once in the preview. The page reads its
// controls into the engine's settings; the writers behind its buttons use
// the same settings and the same line loop.
class TrueTypePage : public TextPage {
    Q_OBJECT
public:
    TrueTypePage(AppContext& context, QWidget* parent = nullptr);
    ~TrueTypePage() override;

    // The page's stored properties in the main window's section.
    void addStoredControls(FormSettings& mainFormSettings);
    // The circle dialog the "Kreisförmig..." button opens. Whichever page
    // opened it, closing it repaints this preview.
    void setCircleDialog(CircleLayoutDialog* dialog);

    // What the controls say, for the preview and the writers.
    outline::TrueTypeSettings settings() const;
    // The font engine the page draws with (the writers use it too).
    platform::FontEngine& fonts() { return *fonts_; }

    // Controls, named as the program knows them.
    QToolButton* alignLeftButton = nullptr;
    QToolButton* alignCentreButton = nullptr;
    QToolButton* alignRightButton = nullptr;
    QPushButton* saveDxfButton = nullptr;
    QPushButton* gcodeButton = nullptr;
    QPushButton* saveSplineDxfButton = nullptr;
    QPushButton* essiButton = nullptr;
    QPushButton* engravingButton = nullptr;
    QCheckBox* boldCheck = nullptr;
    QCheckBox* italicCheck = nullptr;
    QPlainTextEdit* textBox = nullptr;
    QComboBox* fontCombo = nullptr;
    QComboBox* curveLinesCombo = nullptr;
    QSpinBox* lineSpacingSpin = nullptr;
    QSpinBox* charSpacingSpin = nullptr;
    QSpinBox* screenResolutionSpin = nullptr;
    QSpinBox* outputResolution = nullptr;
    QPushButton* circleButton = nullptr;
    QSpinBox* fillEveryNthLineSpin = nullptr;
    QDoubleSpinBox* fontHeightSpin = nullptr;
    QCheckBox* arcsCheck = nullptr;
    QCheckBox* fillCheck = nullptr;
    QCheckBox* rightToLeftCheck = nullptr;
    TrueTypePreviewBox* previewPaintBox = nullptr;

protected:
    void paintPreview(QImage& image) override;

private:
    QWidget* buildToolBar();
    QWidget* buildControls();
    void connectRepaints();
    void openCircleDialog();

    AppContext& context_;
    std::unique_ptr<platform::FontEngine> fonts_;
};
