#pragma once

#include "dxf/DxfDrawing.h"
#include "dxf/DxfScene.h"
#include "dxf/DxfView.h"
#include "ui/dxfeditor/DxfPaintBox.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <vector>

class DxfEditController;
class DxfLayerDialog;
class DxfLineTypeDialog;
class DxfNewLayerDialog;
class DxfPageSetupDialog;
class DxfViewportDialog;
class FormSettings;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPrinter;
class QScrollBar;
class QTabBar;
struct AppContext;

// TDXFMainForm, "DXF Editor": one DXF drawing shown by tabs (model and
// layouts), zoomed and panned, printed, its layers, line types and
// viewports edited. The editing and drawing tools plug into the paint box
// as DxfTools.
class DxfEditorWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit DxfEditorWindow(AppContext& context, QWidget* parent = nullptr);
    ~DxfEditorWindow() override;

    DxfDrawing& drawing() { return drawing_; }
    const DxfScene& scene() const { return scene_; }
    DxfPaintBox* paintBox() const { return paintBox_; }
    QTabBar* tabBar() const { return tabs_; }
    QScrollBar* horizontalBar() const { return hbar_; }
    QScrollBar* verticalBar() const { return vbar_; }
    DxfPageSetupDialog* pageSetupDialog() const { return pageSetup_; }
    DxfLayerDialog* layerDialog() const { return layerDialog_; }
    DxfNewLayerDialog* newLayerDialog() const { return newLayerDialog_; }
    DxfLineTypeDialog* lineTypeDialog() const { return lineTypeDialog_; }
    DxfViewportDialog* viewportDialog() const { return viewportDialog_; }
    QAction* previewAction() const { return preview_; }
    QAction* showWeightAction() const { return showWeight_; }
    QAction* undoAction() const { return undo_; }
    QComboBox* layerBox() const { return layerBox_; }
    QComboBox* lineTypeBox() const { return lineTypeBox_; }
    QComboBox* colourBox() const { return colourBox_; }
    QComboBox* weightBox() const { return weightBox_; }
    DxfEditController* editController() const { return edit_.get(); }
    // The editing tools changed the drawing (structure: entities or tables
    // came or went) and refreshed the scene.
    void editorChanged(bool structure);

    // File commands. openfilewithname keeps the open drawing when the file
    // cannot be read or is no DXF drawing (the message is shown).
    bool openfilewithname(const QString& name);
    void newDrawing(bool release12);
    bool save();
    bool saveAs();
    // The unsaved-changes question; false when the user cancels (or saving fails).
    bool askToSave();

    // View commands.
    void ZoomFullIn();
    void zoomIn();
    void zoomOut();
    void selectTab(int tab);
    void setPreview(bool on);

    // Printing and viewports.
    void Drucken1Click();
    void pageSetupClick();
    void printerSetupClick();
    // Prints the current tab with the page setup; false when printing failed.
    bool printNow();
    void ViewportAdden(bool showconfig, bool sheet);
    void layersClick();
    void lineTypesClick();
    void undoClick();

    // The printer whose page the sheet shows (a PDF file when the system
    // has no printer).
    QPrinter& printer();
    DxfPaper paper();

    // How the window was left: Accepted by "Okay, G-Code erzeugen...",
    // Rejected otherwise. A caller that showed it modally reads it.
    int result() const { return result_; }
    void finishWith(int result);

    // File dialogs; tests replace them.
    std::function<QString()> chooseOpenFile;
    std::function<QString()> chooseSaveFile;
    // Printing to a file when no printer is installed (the print dialog).
    std::function<bool(QPrinter&)> choosePrintTarget;

signals:
    void finished(int result);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildMenus();
    void buildToolBars();
    QWidget* buildPropertyBar();
    QWidget* buildCentre();
    void afterEdit();       // re-read done: refresh scene, boxes, tabs, caption
    void afterLoad();       // a new text: model tab, zoom to fit
    void refillBoxes();
    void refreshPage();
    void refillTabs();
    void updateCaption();
    void syncScrollBars();
    void storeZoom();
    void viewChangedByBox();
    void showStatus(const DxfStatus& status);
    void reportWalk();
    void setProperty(int which, int index);
    QString translated(const char16_t* german) const;
    static QString kSectionName() { return QStringLiteral("TDXFMainForm"); }

    struct StoredView {
        bool set = false;
        double zoom = 100;
        int h = 0, v = 0;
    };

    AppContext& context_;
    DxfDrawing drawing_;
    DxfScene scene_;
    std::vector<StoredView> views_;
    DxfPaintBox* paintBox_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QScrollBar* hbar_ = nullptr;
    QScrollBar* vbar_ = nullptr;
    QComboBox* layerBox_ = nullptr;
    QComboBox* lineTypeBox_ = nullptr;
    QComboBox* colourBox_ = nullptr;
    QComboBox* weightBox_ = nullptr;
    QLabel* coordinates_ = nullptr;
    QAction* preview_ = nullptr;
    QAction* showWeight_ = nullptr;
    QAction* undo_ = nullptr;
    QAction* zoomTool_ = nullptr;
    QAction* panTool_ = nullptr;
    DxfPageSetupDialog* pageSetup_ = nullptr;
    DxfLayerDialog* layerDialog_ = nullptr;
    DxfNewLayerDialog* newLayerDialog_ = nullptr;
    DxfLineTypeDialog* lineTypeDialog_ = nullptr;
    DxfViewportDialog* viewportDialog_ = nullptr;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<FormSettings> stored_;
    std::unique_ptr<DxfEditController> edit_;
    DxfZoomDragTool zoomDrag_;
    DxfPanTool pan_;
    bool restoring_ = false; // a tab switch sets the view: no StoreZoom
    bool filling_ = false;   // boxes are refilled: no property change
    bool shown_ = false;
    int result_ = 0;
};
