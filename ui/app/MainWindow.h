#pragma once

#include "frame/MainOptions.h"

#include <QMainWindow>
#include <array>
#include <memory>

class CentreLineEditorPage;
class FormSettings;
class LanguageMenu;
class QAction;
class QComboBox;
class QPushButton;
class QTabWidget;
class TrueTypePage;
class VectorFontPage;
class SingleLinePage;
class StencilPage;
class DesignerPage;
class ProjectCommands;
class WindowSet;
struct AppContext;

// TMainForm: the pages that turn text into geometry, the bottom button bar
// and the "Datei" and "Optionen" menus. Its first show runs the start-up
// step; closing it saves options.dat and ends the program.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    enum Page { TrueTypePage, SingleLinePage, CentreLineEditorPage, BuiltInVectorFontPage, FonVectorFontPage,
                StencilPage, DesignerPage, PageCount };

    explicit MainWindow(AppContext& context, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Connects the pages to the windows they use (circle dialog, G-code and
    // ESSI dialogs, CNC editor); called once all windows exist.
    void setWindowSet(WindowSet* windows);

    QTabWidget* pages() const { return pages_; }
    ::TrueTypePage* trueTypePage() const { return trueTypePage_; }
    ::SingleLinePage* singleLinePage() const { return singleLinePage_; }
    ::StencilPage* stencilPage() const { return stencilPage_; }
    ::CentreLineEditorPage* centreLineEditor() const { return centreLineEditor_; }
    ::VectorFontPage* vectorFontPage() const { return vectorFontPage_; }
    ::DesignerPage* designerPage() const { return designerPage_; }
    ProjectCommands* projects() const { return projects_; }
    // The subdivision choice of the TrueType (0), single-line (1) and stencil
    // (2) pages, kept in options.dat.
    QComboBox* subdivisionCombo(int which) const { return subdivision_[which]; }
    LanguageMenu* languageMenu() const { return languageMenu_; }
    QPushButton* languageButton() const { return languageButton_; }
    QAction* noClosedPolylinesAction() const { return noClosedPolylines_; }
    // "Optionen" > "Vektorschrift-Seiten anzeigen": shows the tabs of the two
    // vector font pages, hidden unless the user asks for them.
    QAction* showVectorFontPagesAction() const { return showVectorFontPages_; }
    // The main window's stored control values (section "TMainForm"); pages
    // add theirs.
    FormSettings& storedSettings() { return *stored_; }

    // The start-up step of the first show; later shows do nothing.
    void startUp();
    bool notfirst() const { return notfirst_; }
    int languagesetto() const { return languagesetto_; }
    const QString& applicationTitle() const { return applicationTitle_; }

    void LoadOptions();
    bool SaveOptions() const;
    MainOptions currentOptions() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void replacePage(int index, QWidget* page);
    void buildPages();
    QWidget* buildBottomBar();
    void chooseLanguage(int language);
    void openTranslateEditor();
    void showAbout();
    void openWebPage();

    AppContext& context_;
    WindowSet* windows_ = nullptr;
    QTabWidget* pages_ = nullptr;
    ::TrueTypePage* trueTypePage_ = nullptr;
    ::SingleLinePage* singleLinePage_ = nullptr;
    ::StencilPage* stencilPage_ = nullptr;
    ::CentreLineEditorPage* centreLineEditor_ = nullptr;
    ::VectorFontPage* vectorFontPage_ = nullptr;
    ::DesignerPage* designerPage_ = nullptr;
    ProjectCommands* projects_ = nullptr;
    std::array<QComboBox*, 3> subdivision_{};
    LanguageMenu* languageMenu_ = nullptr;
    QPushButton* languageButton_ = nullptr;
    QAction* noClosedPolylines_ = nullptr;
    QAction* showVectorFontPages_ = nullptr;
    std::unique_ptr<FormSettings> stored_;
    bool notfirst_ = false;
    int languagesetto_ = kDefaultLanguageId;
    QString applicationTitle_;

    static constexpr int kDefaultLanguageId = 1;
};
