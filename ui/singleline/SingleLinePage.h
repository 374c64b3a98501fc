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
    void setCircleDialog(KreisForm* dialog) { circleDialog_ = dialog; }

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
    QPlainTextEdit* Memo4 = nullptr;
    QComboBox* FontOpenCombo = nullptr;
    QPushButton* OpenFontNow = nullptr;
    QSpinBox* zeilened = nullptr;
    QSpinBox* schirmres3 = nullptr;
    QSpinBox* starked = nullptr;
    QComboBox* Anzlinien2 = nullptr;
    QSpinBox* ausgaberes2 = nullptr;
    QCheckBox* arcscheck2 = nullptr;
    QCheckBox* CreateLinesForPointsCheck = nullptr;
    QSpinBox* CharSpace2Ed = nullptr;
    QDoubleSpinBox* FontHeight2Ed = nullptr;
    QToolButton* LeftMidLine = nullptr;
    QToolButton* ZentrMidLine = nullptr;
    QToolButton* RightMidLine = nullptr;
    QPushButton* SaveAsDXFtheMLF = nullptr;
    QPushButton* SaveMidLineAsGCode = nullptr;
    QPushButton* ESSICodeMidLineBtn = nullptr;
    QPushButton* SaveAsSplineDXF = nullptr;
    QPushButton* KreisBtn2 = nullptr;
    TrueTypePreviewBox* PaintBox5 = nullptr;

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
