#pragma once

#include "stencil/StencilText.h"
#include "ui/textpage/TextPage.h"

#include <functional>
#include <memory>

class BorderDialog;
class BridgeShiftDialog;
class FormSettings;
class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;
class QTimer;
class StencilPrintDialog;
struct AppContext;

namespace platform {
class FontEngine;
}

// Page 5 of the main window, "Schablonen": text in an outline font cut by
// bridges, shown at once, written as DXF and printed at a chosen letter
// height. The bridge width, the shift and the characters without bridges
// take effect a second after the last change, so typing rebuilds once.
class StencilPage : public TextPage {
    Q_OBJECT
public:
    StencilPage(AppContext& context, QWidget* parent = nullptr);
    ~StencilPage() override;

    // The page's stored properties in the main window's section.
    void addStoredControls(FormSettings& mainFormSettings);
    // The dialogs behind the page's buttons (owned by the window set).
    void setDialogs(CircleLayoutDialog* circle, BridgeShiftDialog* shifts, BorderDialog* border, StencilPrintDialog* print);

    // Everything the controls and dialogs say now.
    stencil::StencilSettings settings() const;
    // What the preview shows: the settings with the bridge values as they
    // were when the one-second timer last fired.
    stencil::StencilSettings previewSettings() const;
    stencil::StencilGlyphCache& cache() { return *cache_; }
    QTimer* rebuildTimer() const { return rebuildTimer_; }

    // The file dialog of "Als DXF speichern..."; tests replace it.
    std::function<QString()> chooseDxfFile;

    void SaveStencilBtnClick();
    void PrintBtnClick();

    QToolButton* alignLeftButton = nullptr;
    QToolButton* alignCentreButton = nullptr;
    QToolButton* alignRightButton = nullptr;
    QPushButton* saveDxfButton = nullptr;
    QPushButton* printButton = nullptr;
    QPlainTextEdit* textBox = nullptr;
    QComboBox* fontCombo = nullptr;
    QCheckBox* boldCheck = nullptr;
    QCheckBox* italicCheck = nullptr;
    QSpinBox* lineSpacingSpin = nullptr;
    QComboBox* curveLinesCombo = nullptr;
    QSpinBox* screenResolutionSpin = nullptr;
    QSpinBox* outputResolution = nullptr;
    QSpinBox* bridgeWidthSpin = nullptr;
    QSpinBox* bridgeShiftSpin = nullptr;
    QLineEdit* noBridgesEdit = nullptr;
    QCheckBox* bridgesOnlyWhenNeededCheck = nullptr;
    QSpinBox* charSpacingSpin = nullptr;
    QDoubleSpinBox* fontHeightSpin = nullptr;
    QPushButton* circleButton = nullptr;
    QPushButton* borderButton = nullptr;
    QPushButton* shiftButton = nullptr;

protected:
    void paintPreview(QImage& image) override;
    // The page becoming the active tab starts the glyphs afresh, so a font
    // installed or changed meanwhile is picked up.
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildToolBar();
    QWidget* buildControls();
    void connectControls();
    void applyBridgeValues();

    AppContext& context_;
    std::unique_ptr<platform::FontEngine> fonts_;
    std::unique_ptr<stencil::StencilGlyphCache> cache_;
    QTimer* rebuildTimer_ = nullptr;
    BridgeShiftDialog* shifts_ = nullptr;
    BorderDialog* border_ = nullptr;
    StencilPrintDialog* print_ = nullptr;
    // The debounced values.
    int bridgeWidth_ = 15;
    int bridgeShift_ = 0;
    QString noBridges_;
    bool saving_ = false;
};
