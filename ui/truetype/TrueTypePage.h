#pragma once

#include "outline/TrueTypeText.h"

#include <QStringList>
#include <QWidget>
#include <memory>

class FormSettings;
class KreisForm;
class PreviewFrame;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QToolButton;
class TrueTypePreviewBox;
struct AppContext;

namespace platform {
class FontEngine;
}

// Page 0 of the main window, "TrueType Schriftarten (Umriss)": typed text in
// an outline font, shown at once in the preview. The page reads its
// controls into the engine's settings; the writers behind its buttons use
// the same settings and the same line loop.
class TrueTypePage : public QWidget {
    Q_OBJECT
public:
    TrueTypePage(AppContext& context, QWidget* parent = nullptr);
    ~TrueTypePage() override;

    // The subdivision choice ("Anzlinien"), filled with "1" … "512", item 3
    // selected; its index is kept in options.dat by the main window.
    QComboBox* subdivisionCombo() const { return Anzlinien; }
    // The page's stored properties in the main window's section.
    void addStoredControls(FormSettings& mainFormSettings);
    // The circle dialog the "Kreisförmig..." button opens. Whichever page
    // opened it, closing it repaints this preview.
    void setCircleDialog(KreisForm* dialog);
    KreisForm* circleDialog() const { return circleDialog_; }

    // What the controls say, for the preview and the writers.
    outline::TrueTypeSettings settings() const;
    QStringList textLines() const;
    // The font engine the page draws with (the writers use it too).
    platform::FontEngine& fonts() { return *fonts_; }

    // Repaints the preview (after a change the page does not see, such as
    // a project being loaded).
    void repaintPreview();
    TrueTypePreviewBox* previewBox() const { return PaintBox1; }
    PreviewFrame* previewFrame() const { return previewFrame_; }

    // Controls, named as the program knows them.
    QToolButton* LinksBtn = nullptr;
    QToolButton* ZentrBtn = nullptr;
    QToolButton* RightBtn = nullptr;
    QPushButton* SaveASDXF = nullptr;
    QPushButton* SaveAsGCodeBtn = nullptr;
    QPushButton* SaveOutlineAsDXFWithSplines = nullptr;
    QPushButton* ESSI1Btn = nullptr;
    QPushButton* Save3DBtn = nullptr;
    QCheckBox* fettcheck = nullptr;
    QCheckBox* kursivcheck = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QComboBox* FontBox = nullptr;
    QComboBox* Anzlinien = nullptr;
    QSpinBox* LineSpEd = nullptr;
    QSpinBox* CharSpaceEd = nullptr;
    QSpinBox* schirmres = nullptr;
    QSpinBox* ausgaberes = nullptr;
    QPushButton* KreisBtn = nullptr;
    QSpinBox* FilleveryxthlineEd = nullptr;
    QDoubleSpinBox* FontHeight1Ed = nullptr;
    QCheckBox* arcscheck = nullptr;
    QCheckBox* AusfraesenCheck = nullptr;
    QCheckBox* WriteRightToLeftCheck = nullptr;
    TrueTypePreviewBox* PaintBox1 = nullptr;

private:
    QWidget* buildToolBar();
    QWidget* buildControls();
    void connectRepaints();
    void paintPreview(QImage& image);
    void openCircleDialog();

    AppContext& context_;
    std::unique_ptr<platform::FontEngine> fonts_;
    QButtonGroup* alignment_ = nullptr;
    PreviewFrame* previewFrame_ = nullptr;
    KreisForm* circleDialog_ = nullptr;
};
