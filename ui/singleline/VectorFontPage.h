#pragma once

#include "singleline/FonFile.h"
#include "singleline/FontStore.h"
#include "ui/singleline/SingleLineTextPage.h"

#include <vector>

class FileDialogs;
class QLabel;
class SingleLineFonts;
struct AppContext;

// Page 4 of the main window, ".fon Vektor Schriften": typed text in one of
// the Windows vector fonts, converted into a font of the page's own (the
// single-line page keeps its font), shown in the preview and written by the
// single-line writers. The fonts are the vector fonts of the single-line
// font list and .fon files the user loads from elsewhere.
class VectorFontPage : public SingleLineTextPage {
    Q_OBJECT
public:
    VectorFontPage(AppContext& context, SingleLineFonts& fonts, QWidget* parent = nullptr);
    ~VectorFontPage() override;

    const singleline::FontStore& fontStore() const override { return store_; }
    bool hasFont() const override { return current_ >= 0; }

    // Lists the vector fonts and converts the first. Runs once (also on the
    // page's first show).
    void startUp();
    // The fonts listed, in the list's order.
    const std::vector<singleline::VectorFontEntry>& listed() const { return listed_; }
    // Selects the listed font of that face and converts it; false when there
    // is none or it cannot be converted (the current font stays).
    bool selectFont(const QString& face);
    // "Schriftart laden...": a .fon file from anywhere, added to the list.
    void OpenFonFileClick();
    // Converts the file and lists it; false (with a message) when it holds no
    // vector font.
    bool openFonFile(const QString& path);

    // The open dialog used; the default shows a real one. Not owned.
    void setFileDialogs(FileDialogs* dialogs) { dialogs_ = dialogs; }

    QComboBox* fontCombo = nullptr;
    QPushButton* openFontButton = nullptr;
    QLabel* noFontsLabel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    int previewBaseline() const override;

private:
    void fillFontList();
    void chooseFont(int index);
    bool convert(const singleline::VectorFontEntry& font);
    void showCurrent();

    AppContext& context_;
    SingleLineFonts& fonts_;
    singleline::FontStore store_;
    // The files loaded through the button, kept in the list when the
    // single-line font list is made again.
    std::vector<singleline::VectorFontEntry> loaded_;
    std::vector<singleline::VectorFontEntry> listed_;
    QString currentPath_;
    int current_ = -1;
    bool started_ = false;
    FileDialogs* dialogs_ = nullptr;
};
