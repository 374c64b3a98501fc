#pragma once

#include "singleline/FontStore.h"
#include "singleline/SingleLineLayout.h"
#include "ui/textpage/TextPage.h"

#include <array>
#include <functional>

class QCheckBox;
class QDoubleSpinBox;
class QSpinBox;

namespace textpage {
class ControlGrid;
}

// What the pages that set text in a single-line font have alike: the tool
// bar with the alignment and the four writer buttons, "Schriftzug:", the
// spacing, resolution and height controls, "Kreisförmig..." and the points
// option, and the preview of the page's font. A page adds its font rows and
// says which font it holds; SingleLineWriters writes any of them.
class SingleLineTextPage : public TextPage {
    Q_OBJECT
public:
    // The object names of a page's shared controls.
    struct Names {
        const char* page;
        PreviewNames preview;
        PanSettings pan;
        const char* toolBar;
        std::array<const char*, 3> alignment;
        const char* saveDxf;
        const char* gcode;
        const char* essi;
        const char* splineDxf;
        const char* panel;
        const char* text;
        const char* lineSpacing;
        const char* charSpacing;
        const char* screenResolution;
        const char* lineWidth;
        const char* outputResolution;
        const char* fontHeight;
        const char* circle;
        const char* pointsAsLines;
    };

    ~SingleLineTextPage() override;

    // The font the preview and the writers use.
    virtual const singleline::FontStore& fontStore() const = 0;
    // Whether there is a font to write with; the writer buttons follow it.
    virtual bool hasFont() const { return true; }

    // What the controls say, for the preview and the writers.
    virtual singleline::SingleLineSettings settings() const;
    // Appends lines to "Schriftzug:" (command-line text, projects).
    void appendTextLines(const QStringList& lines);
    // The circle dialog the "Kreisförmig..." button opens.
    void setCircleDialog(CircleLayoutDialog* dialog) { circleDialog_ = dialog; }

    std::array<QPushButton*, 4> writerButtons() const
    {
        return {saveDxfButton, gcodeButton, essiButton, saveSplineDxfButton};
    }

    // Controls, named as the program knows them.
    QPlainTextEdit* textBox = nullptr;
    QSpinBox* lineSpacingSpin = nullptr;
    QSpinBox* screenResolutionSpin = nullptr;
    QSpinBox* lineWidthSpin = nullptr;
    QSpinBox* outputResolution = nullptr;
    QCheckBox* pointsAsLinesCheck = nullptr;
    QSpinBox* charSpacingSpin = nullptr;
    QDoubleSpinBox* fontHeightSpin = nullptr;
    QToolButton* alignLeftButton = nullptr;
    QToolButton* alignCentreButton = nullptr;
    QToolButton* alignRightButton = nullptr;
    QPushButton* saveDxfButton = nullptr;
    QPushButton* gcodeButton = nullptr;
    QPushButton* essiButton = nullptr;
    QPushButton* saveSplineDxfButton = nullptr;
    QPushButton* circleButton = nullptr;
    TrueTypePreviewBox* previewPaintBox = nullptr;

signals:
    // hasFont() changed.
    void fontAvailabilityChanged(bool available);

protected:
    SingleLineTextPage(const Names& names, QWidget* parent);

    using Rows = std::function<void(QWidget* panel, textpage::ControlGrid& grid)>;
    // Builds the page: "Schriftzug:", then fontRows, the layout controls,
    // optionRows and the points option; every shared control repaints.
    void build(const Rows& fontRows, const Rows& optionRows);

    // How far below the preview's top the first baseline lies at scroll
    // position 0, in pixels.
    virtual int previewBaseline() const { return 0; }
    void paintPreview(QImage& image) override;

private:
    QWidget* buildToolBar();
    void openCircleDialog();

    Names names_;
};
