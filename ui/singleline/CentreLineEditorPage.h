#pragma once

#include "singleline/FontGeneration.h"
#include "singleline/GlyphEditor.h"

#include <QWidget>
#include <array>
#include <memory>

class CreateFontDialog;
class FormSettings;
class GlyphCanvas;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollBar;
class QSpinBox;
class QTimer;
class QToolButton;
class SingleLineFonts;
struct AppContext;
namespace platform {
class FontEngine;
}

// Page 2 of the main window, "Mittellinien Editor": draws and changes the
// glyphs of the single-line font store over a TrueType template, computes
// centre lines from outlines and makes whole fonts. The behaviour is the
// editor engine's; the page maps mouse, keys and buttons onto it.
class CentreLineEditorPage : public QWidget {
    Q_OBJECT
public:
    CentreLineEditorPage(AppContext& context, SingleLineFonts& fonts, QWidget* parent = nullptr);
    ~CentreLineEditorPage() override;

    void addStoredControls(FormSettings& mainFormSettings);

    // Before the font is given up (closing the program, another font): a
    // changed font may be saved first. False when the user cancels.
    bool confirmLeave();

    singleline::GlyphEditor& editor() { return editor_; }
    GlyphCanvas* canvas() const { return canvas_; }
    CreateFontDialog* createFontDialog() const { return createFontDialog_; }
    // A whole-font or width run is going.
    bool running() const { return run_ != nullptr; }
    // Drives a running run to its end (tests, scripts).
    void finishRun();

    QComboBox* characterEdit = nullptr;
    QLineEdit* Edit1 = nullptr;
    QComboBox* fontCombo = nullptr;
    QSpinBox* resolutionSpin = nullptr;
    QCheckBox* hideTemplateCheck = nullptr;
    QCheckBox* boldCheck = nullptr;
    QCheckBox* italicCheck = nullptr;
    QSpinBox* thicknessSpin = nullptr;
    QScrollBar* horizontalBar = nullptr;
    QScrollBar* verticalBar = nullptr;
    QLabel* widthLabel = nullptr;
    QPushButton* takeOutlineButton = nullptr;
    QPushButton* takeWidthsButton = nullptr;
    QPushButton* overtake = nullptr;
    QPushButton* CreateFont = nullptr;
    QProgressBar* progress = nullptr;
    QPushButton* cancelRun = nullptr;
    QAction* openButton = nullptr;
    QAction* saveButton = nullptr;
    QAction* saveAsButton = nullptr;
    QAction* newFontButton = nullptr;
    QAction* newCharacterButton = nullptr;
    QAction* undoButton = nullptr;
    QAction* redoButton = nullptr;
    std::array<QToolButton*, singleline::kEditorToolCount> tools{};

private:
    QWidget* buildToolBar();
    QWidget* buildControls();
    void connectControls();
    singleline::TemplateFont templateFont() const;
    void updatePicture();
    void selectCode(int code);
    void fontChanged();
    void editorChanged();

    void OpenBtnClick();
    void save(bool askForName);
    void ToolButton1Click();
    void NewCharBtnClick();
    void OvertakeUmrissClick();
    void OvertakeBtnClick();
    void overtakeClick();
    void CreateFontClick();
    void startRun(singleline::FontGeneration::Kind kind, const singleline::GenerationSettings& settings);
    void stepRun();
    void endRun(bool keep);

    AppContext& context_;
    SingleLineFonts& fonts_;
    singleline::GlyphEditor editor_;
    std::unique_ptr<platform::FontEngine> fontEngine_;
    std::unique_ptr<platform::FontEngine> runEngine_;
    GlyphCanvas* canvas_ = nullptr;
    CreateFontDialog* createFontDialog_ = nullptr;
    std::unique_ptr<FormSettings> dialogSettings_;
    std::unique_ptr<singleline::FontGeneration> run_;
    singleline::FontGeneration::Kind kind_ = singleline::FontGeneration::Kind::Widths;
    QTimer* runTimer_ = nullptr;
    QList<QWidget*> lockedWhileRunning_;
    bool ownChange_ = false;
};
