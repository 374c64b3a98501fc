#pragma once

#include "singleline/SingleLineLayout.h"

#include "ui/textpage/TextPage.h"

#include <QPointer>

class BuiltInFontPage;
class FormSettings;
class QCheckBox;
class QDoubleSpinBox;
class QSpinBox;
class SingleLineFonts;
struct AppContext;

// Page 1 of the main window, "Single Line Schrift (Mittellinie)": typed
// text in the single-line font of the font store, shown at once in the
// preview and written by the page's writers with the same layout.
class SingleLinePage : public TextPage {
    Q_OBJECT
public:
    SingleLinePage(AppContext& context, QWidget* parent = nullptr);
    ~SingleLinePage() override;

    // The page's stored properties in the main window's section.
    void addStoredControls(FormSettings& mainFormSettings);
    // The circle dialog the "Kreisförmig..." button opens.
    void setCircleDialog(CircleLayoutDialog* dialog) { circleDialog_ = dialog; }

    // The page of the built-in font (hidden tab), made with this page; its
    // "Zeilenabstand:" is among this page's stored controls.
    BuiltInFontPage* builtInFontPage() const;

    // The font store and the font commands, shared with the centre-line
    // editor.
    SingleLineFonts& fonts() { return *fonts_; }

    // The start-up step's part: lists the fonts, loads Arial.mlf and
    // selects it. Runs once (also on the page's first show).
    void startUp();

    // What the controls say, for the preview and the writers.
    singleline::SingleLineSettings settings() const;
    // Appends lines to "Schriftzug:" (command-line text, projects).
    void appendTextLines(const QStringList& lines);
    // Selects the offered font of that name and loads it; false when there
    // is none of that name (the current font stays).
    bool selectFont(const QString& name);

    // Controls, named as the program knows them.
    QPlainTextEdit* textBox = nullptr;
    QComboBox* fontCombo = nullptr;
    QPushButton* openFontButton = nullptr;
    QSpinBox* lineSpacingSpin = nullptr;
    QSpinBox* screenResolutionSpin = nullptr;
    QSpinBox* lineWidthSpin = nullptr;
    QComboBox* curveLinesCombo = nullptr;
    QSpinBox* outputResolution = nullptr;
    QCheckBox* arcsCheck = nullptr;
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

protected:
    void showEvent(QShowEvent* event) override;
    void paintPreview(QImage& image) override;

private:
    QWidget* buildToolBar();
    QWidget* buildControls();
    void connectControls();
    void fillFontCombo(int select);
    void FontOpenComboChange(int index);
    void OpenFontNowClick();
    void openCircleDialog();

    AppContext& context_;
    SingleLineFonts* fonts_ = nullptr;
    QPointer<BuiltInFontPage> builtInFontPage_;
    int currentFont_ = -1;
};
