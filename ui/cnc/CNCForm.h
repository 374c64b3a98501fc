#pragma once

#include <QMainWindow>

#include <memory>

struct AppContext;
class BackplotPage;
class QAction;
class QLabel;
class QMenu;
class QPrinter;
class TTextEditorLF;

// The CNC editor window: the program text in the editor control, the file
// commands with the changed marker in the caption, printing, and the edit
// menu of the control.
class CNCForm : public QMainWindow {
    Q_OBJECT
public:
    explicit CNCForm(AppContext& context, QWidget* parent = nullptr);
    ~CNCForm() override;

    TTextEditorLF* editor() const { return editor_; }
    BackplotPage* backplot() const { return page_; }
    const QString& fileName() const { return afilename_; }
    bool isChanged() const { return changed_; }

    // Loads a program; on success it becomes the window's file.
    bool OpenFileWithName(const QString& name);
    // Saves under the current name, or asks for one; true when saved.
    bool SaveFile();
    // Writes the program to name; true when it was written.
    bool SaveTheFile(const QString& name);
    // An empty program without a file name.
    void NewAll();

    // Menu commands.
    void Neu1Click();
    void ffnen1Click();
    void Speichern1Click();
    void Speichernunter1Click();
    void Druckereinrichten1Click();
    void Drucken1Click();

    // The caption: maincap - [name] with "*" while changed.
    void updateCaption();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // File dialogs, replaced in tests. Empty means cancelled.
    virtual QString chooseOpenFile();
    virtual QString chooseSaveFile();

private:
    void buildMenus();
    void enableEditItems();
    // The unsaved-changes question; true when the caller may go on.
    bool askToSave();
    void textChanged();
    QString fileFilter(bool withNgc) const;

    AppContext& context_;
    TTextEditorLF* editor_;
    BackplotPage* page_ = nullptr;
    QString maincap_;
    QString afilename_;
    bool changed_ = false;
    bool notfirst_ = false;
    std::unique_ptr<QPrinter> printer_;

    QMenu* editMenu_ = nullptr;
    QAction* undoGroup_ = nullptr;
    QAction* redoGroup_ = nullptr;
    QAction* undoOne_ = nullptr;
    QAction* redoOne_ = nullptr;
    QAction* cut_ = nullptr;
    QAction* copyBinary_ = nullptr;
    QAction* copy_ = nullptr;
    QAction* paste_ = nullptr;
    QAction* delete_ = nullptr;
};
