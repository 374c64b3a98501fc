#pragma once

#include "singleline/FontList.h"
#include "singleline/FontStore.h"

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

class FileDialogs;
class QWidget;
struct AppContext;

// The main window's single-line font store with the list of offered fonts
// and the font commands of the single-line page and the centre-line editor:
// choosing a font, "Schriftart laden...", saving, a new font and a new
// character. Messages go through the context's prompts.
class SingleLineFonts : public QObject {
    Q_OBJECT
public:
    SingleLineFonts(AppContext& context, QObject* parent = nullptr);
    ~SingleLineFonts() override;

    singleline::FontStore& store() { return store_; }
    const singleline::FontStore& store() const { return store_; }

    // The fonts offered: .mlf files of the data and shipped folders, the
    // vector fonts, "Build in".
    const std::vector<singleline::OfferedFont>& offered() const { return offered_; }
    // Builds the list (once; later calls do nothing) and loads Arial.mlf.
    // Returns the index of the entry to select: the loaded Arial, else 0.
    int startUp();
    bool started() const { return started_; }
    // Builds the list of offered fonts unless it was built; loads nothing.
    // The vector font page lists its fonts from it.
    void listFonts();
    // Lists the fonts again; returns the index of the entry called name, or
    // −1. Saving a font does it (and signals fontListChanged), so a font
    // saved into the data folder is offered at once.
    int refresh(const QString& name);

    // FontOpenComboChange: loads entry index into the store. Messages are
    // shown for failures; returns whether the store now holds that font.
    bool chooseFont(int index, QWidget* parent);
    // OpenMLFontFile with its messages.
    bool openFontFile(const QString& path, QWidget* parent);

    // OpenBtnClick / OpenFontNowClick: the open dialog, then openFontFile.
    bool OpenBtnClick(QWidget* parent);
    // SaveBtnClick: the save dialog, then SaveMLFontFile. Returns whether a
    // file was written.
    bool SaveBtnClick(QWidget* parent);
    // SaveMLFontFile to path with its message; the path becomes the
    // current one.
    bool saveTo(const QString& path, QWidget* parent);
    // The .mlf file last loaded or saved by a font command (empty after
    // choosing an entry of the list).
    const QString& currentPath() const { return currentPath_; }
    // The store no longer holds the font of that file (a new font was made).
    void forgetPath() { currentPath_.clear(); }
    // ToolButton1Click ("new font") and NewCharBtnClick ("Buchstabe neu"),
    // each after a Yes/No question.
    bool ToolButton1Click(QWidget* parent);
    bool NewCharBtnClick(int code, QWidget* parent);

    // UI text 33, a blank and the width-font name.
    QString widthFontLabel() const;

    // Asked before a command gives the font in the store up for another
    // (choosing an entry, loading, a new font); false keeps the font.
    void setLeaveGuard(std::function<bool(QWidget*)> guard) { leaveGuard_ = std::move(guard); }

    // The dialogs used; the default shows real ones. Not owned.
    void setFileDialogs(FileDialogs* dialogs) { dialogs_ = dialogs; }

signals:
    // The store changed (a font loaded or converted, glyphs emptied).
    void fontChanged();
    // The list of offered fonts was made again.
    void fontListChanged();

private:
    std::vector<singleline::OfferedFont> scanFonts() const;
    // Shows what a load asks for; signals a changed store.
    bool chooseResult(const singleline::FontChoiceResult& result, QWidget* parent);
    FileDialogs& dialogs();
    QString fontFilter() const;

    AppContext& context_;
    singleline::FontStore store_;
    std::vector<singleline::OfferedFont> offered_;
    bool started_ = false;
    bool listed_ = false;
    QString currentPath_;
    std::function<bool(QWidget*)> leaveGuard_;
    FileDialogs* dialogs_ = nullptr;
    std::unique_ptr<FileDialogs> defaultDialogs_;
};

// Tells the user what a font choice asks to be told (nothing for a loaded
// font). Returns whether the store now holds the font.
bool reportFontChoice(AppContext& context, QWidget* parent, const singleline::FontChoiceResult& result);
