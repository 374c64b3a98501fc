#pragma once

#include "cncfiles/RecentFiles.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>

struct AppContext;
class ExpressionCalculatorDialog;
class BackplotPage;
class DncMenu;
class DxfOptionsPage;
class DxfScene;
class DrawingConfirmation;
class FileBrowserPage;
class FormatMenu;
class FormSettings;
class MachineMenu;
class ViewSettingsDialog;
class SubprogramFolderDialog;
class PicturePrintDialog;
class QAction;
class QLabel;
class QMenu;
class QPrinter;
class QTabWidget;
class VariablesWindow;
class TextEditor;
class WindowOpener;

// The dialogs the editor window opens; they live in the window set.
struct CncDialogs {
    ViewSettingsDialog* options = nullptr;       // "Ansichteinstellungen...."
    PicturePrintDialog* print = nullptr;            // "Backplot drucken"
    SubprogramFolderDialog* folders = nullptr;         // "Ordner für Unterprogramme..."
    VariablesWindow* variables = nullptr; // "Variablen anzeigen..."
    ExpressionCalculatorDialog* calculator = nullptr; // "Ausdruck berechnen..."
    QWidget* about = nullptr;              // "Über das Programm..."
};

// The CNC editor window: the program text with its backplot, the file
// browser and conversion pages, the file commands with the changed marker in
// the caption, the recent list, the machine and view options, printing and
// help.
class CncEditorWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit CncEditorWindow(AppContext& context, QWidget* parent = nullptr);
    ~CncEditorWindow() override;

    void setWindowSet(const WindowOpener& windows);
    // The DXF editor that shows a drawing for the import.
    void setDrawingConfirmation(DrawingConfirmation* drawings) { drawings_ = drawings; }
    void setDialogs(const CncDialogs& dialogs);

    TextEditor* editor() const { return editor_; }
    BackplotPage* backplot() const { return page_; }
    QTabWidget* pages() const { return pages_; }
    FileBrowserPage* cncFilesPage() const { return cncFiles_; }
    FileBrowserPage* dxfFilesPage() const { return dxfFiles_; }
    DxfOptionsPage* dxfOptionsPage() const { return dxfOptions_; }
    MachineMenu* machine() const { return machine_; }
    QLabel* dialectLabel() const { return dialectLabel_; }
    FormatMenu* formatMenu() const { return format_; }
    DncMenu* dncMenu() const { return dnc_; }
    const QString& fileName() const { return afilename_; }
    bool isChanged() const { return changed_; }
    // A menu item by its German caption (tests, tool bar).
    QAction* menuItem(const QString& german) const;

    // Loads a program; on success it becomes the window's file and enters
    // the recent list. The next automatic refresh also zooms to fit.
    bool OpenFileWithName(const QString& name);
    // A program handed over by the main window: loaded into the editor
    // without becoming the window's file.
    bool loadHandedProgram(const QString& path);
    // Saves under the current name, or asks for one; true when saved.
    bool SaveFile();
    // Writes the program to name; true when it was written.
    bool SaveTheFile(const QString& name);
    // An empty program without a file name.
    void NewAll();
    // The next show selects the milling or the ESSI dialect.
    void selectMillOnShow() { setmill_ = true; }
    void selectEssiOnShow() { setessi_ = true; }
    // "Absolute Koordinaten für Kreisbögen Mittelpunkte" of the Maschine menu.
    void setAbsoluteArcCentres(bool on);

    // Menu commands.
    void Neu1Click();
    void ffnen1Click();
    void Speichern1Click();
    void Speichernunter1Click();
    void Druckereinrichten1Click();
    void Drucken1Click();
    void BackplotDrucken1Click();
    void openRecent(int index);
    void Ansichteinstellungen1Click();
    // "DXF Import...": a drawing chosen in the file dialog, then as
    // opentheDXFnow.
    void DXFImport1Click();
    // Shows the drawing in the DXF editor; when the user confirms it there,
    // importDrawing follows. False when the editor could not open it.
    bool opentheDXFnow(const QString& name);
    // The confirmed drawing as the program: converted with the options of
    // the page "Optionen für DXF Umwandlung", handed over through
    // tempout.cnc, run and shown from the top. A drawing that gives no
    // program is reported and the program text stays as it was.
    void importDrawing(const DxfScene& scene, int tab);
    void Hilfe1Click();

    // The recent list, most recent first (five names, empty ones included).
    QStringList recentFiles() const;

    // The caption: maincap - [name] with "*" while changed.
    void updateCaption();

    // Runs the program again with the window's current options.
    void rerun();

    // File dialogs and the help viewer, replaced in tests. Empty means
    // cancelled; the viewer returns false when it could not open the file.
    std::function<QString()> chooseOpenFile;
    std::function<QString()> chooseSaveFile;
    std::function<QString()> chooseDrawing;
    std::function<bool(const QString& path)> showHelpFile;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildPages();
    void buildMenus();
    void buildFileMenu();
    void buildEditMenu();
    void buildCalculateMenu();
    void buildOptionsMenu();
    void buildHelpMenu();
    void buildFormatAndDncMenus(bool dnc);
    void buildToolBar();
    void enableEditItems();
    void firstShow();
    void applyRunOptions();
    void applyEndpointMarks();
    void addToRecent(const QString& name);
    void updateRecentItems();
    void loadOptions();
    void saveOptions();
    QString fileFilter(bool withNgc) const;
    QString dialogFolder() const;
    // The unsaved-changes question; true when the caller may go on.
    bool askToSave();
    void textChanged();
    void rememberFile(const QString& name);
    // The machining time of the last run in the status bar.
    void showMachiningTime();
    // Shows a modeless window the editor opens as a window of its own, so it
    // takes clicks while the editor is shown modally; the first time beside
    // the editor's text, not at the screen's corner.
    void showToolWindow(QWidget* window);
    // The dialect in the status bar, with a hint when the last run drew
    // nothing of a program that holds G-code moves.
    void showDialect(bool drewNothingOfMoves = false);
    void runFinished();
    // The help could not be shown: says so, with the file's path.
    void reportHelpNotShown(const QString& path);

    AppContext& context_;
    TextEditor* editor_;
    QTabWidget* pages_ = nullptr;
    BackplotPage* page_ = nullptr;
    FileBrowserPage* cncFiles_ = nullptr;
    FileBrowserPage* dxfFiles_ = nullptr;
    DxfOptionsPage* dxfOptions_ = nullptr;
    QLabel* machiningTime_ = nullptr;
    std::array<int, 5> portIndexes_{0, 5, 1, 0, 0};
    MachineMenu* machine_ = nullptr;
    QLabel* dialectLabel_ = nullptr;
    FormatMenu* format_ = nullptr;
    DncMenu* dnc_ = nullptr;
    CncDialogs dialogs_;
    DrawingConfirmation* drawings_ = nullptr;
    std::unique_ptr<FormSettings> stored_;
    std::unique_ptr<QPrinter> printer_;

    QString maincap_;
    QString afilename_;
    QString progpath_;
    QString saveFolder_;
    RecentFiles fav_;
    bool changed_ = false;
    bool notfirst_ = false;
    bool nosavenow_ = true;
    bool setessi_ = false;
    bool setmill_ = false;

    QList<QAction*> items_;
    QMenu* editMenu_ = nullptr;
    std::array<QAction*, 5> recentItems_{};
    QAction* autoRefresh_ = nullptr;
    QAction* allcaps_ = nullptr;
    QAction* autoRotate_ = nullptr;
    QAction* showsubs_ = nullptr;
    QAction* marksAll_ = nullptr;
    QAction* marksRapid_ = nullptr;
    QAction* marksNone_ = nullptr;
};
