#pragma once

#include "ui/singleline/SingleLineTextPage.h"

#include <QPointer>

class BuiltInFontPage;
class FormSettings;
class SingleLineFonts;
struct AppContext;

// Page 1 of the main window, "Single Line Schrift (Mittellinie)": typed
// text in the single-line font of the font store, shown at once in the
// preview and written by the page's writers with the same layout.
class SingleLinePage : public SingleLineTextPage {
    Q_OBJECT
public:
    SingleLinePage(AppContext& context, QWidget* parent = nullptr);
    ~SingleLinePage() override;

    // The page's stored properties in the main window's section.
    void addStoredControls(FormSettings& mainFormSettings);

    // The page of the built-in font (hidden tab), made with this page; its
    // "Zeilenabstand:" is among this page's stored controls.
    BuiltInFontPage* builtInFontPage() const;

    // The font store and the font commands, shared with the centre-line
    // editor.
    SingleLineFonts& fonts() { return *fonts_; }
    const singleline::FontStore& fontStore() const override;

    // The start-up step's part: lists the fonts, loads Arial.mlf and
    // selects it. Runs once (also on the page's first show).
    void startUp();

    singleline::SingleLineSettings settings() const override;
    // Selects the offered font of that name and loads it; false when there
    // is none of that name (the current font stays).
    bool selectFont(const QString& name);

    // Controls of this page only.
    QComboBox* fontCombo = nullptr;
    QPushButton* openFontButton = nullptr;
    QComboBox* curveLinesCombo = nullptr;
    QCheckBox* arcsCheck = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void connectControls();
    void fillFontCombo(int select);
    void FontOpenComboChange(int index);
    void OpenFontNowClick();

    AppContext& context_;
    SingleLineFonts* fonts_ = nullptr;
    QPointer<BuiltInFontPage> builtInFontPage_;
    int currentFont_ = -1;
};
