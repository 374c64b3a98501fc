#pragma once

#include "dxfedit/DxfDrawTool.h"
#include "dxfedit/DxfEditor.h"
#include "ui/dxfeditor/DxfPaintBox.h"

#include <QObject>
#include <QPoint>

#include <memory>
#include <optional>

class DxfArrayDialog;
class DxfEditorWindow;
class DxfPolygonDialog;
class DxfRotationDialog;
class DxfScaleDialog;
class DxfTextDialog;
class QAction;
class QActionGroup;
class QDoubleSpinBox;
class QMenu;
struct AppContext;

// The operations that wait for a selection and then for points.
enum class DxfEditOperation { None, Delete, Copy, Move, Rotate, Mirror, Scale, Array };

// The paint box's mouse while no zoom or pan tool is chosen: picking and
// window selection, drags of the selection and of grips, the operations of
// the "Bearbeiten" menu and the drawing tools, their previews and snapping.
// The geometry is the engine's (DxfEditor, DxfDrawTool); this class only
// turns mouse and keys into its calls and shows the dialogs.
class DxfEditController : public QObject, public DxfTool {
    Q_OBJECT
public:
    DxfEditController(DxfEditorWindow& window, DxfDrawing& drawing, DxfScene& scene, AppContext& context);
    ~DxfEditController() override;

    // Adds the menus, tool bars and shortcuts to the window.
    void install();
    DxfEditor& editor() { return editor_; }
    // The scene was rebuilt or the tab changed.
    void sceneChanged();
    // Drops any running tool or operation (a new drawing, another tab).
    void cancel();
    // "Rückgängig".
    void undo();
    // Esc: ends the tool or operation, else clears the selection.
    void escape();

    // Tools and operations, as the buttons and menu items start them.
    void startTool(DxfToolKind kind, int arcmode = 0);
    void startOperation(DxfEditOperation op);
    void selectAll();
    void selectNone();
    // "Klick an diese Stelle (Anstatt Mausklick)": one left click at the
    // drawing point (x, y), without snapping.
    void clickAt(double x, double y);

    const DxfDrawTool* drawTool() const { return tool_.get(); }
    DxfEditOperation operation() const { return op_; }
    bool waitingForPoints() const { return op_ != DxfEditOperation::None && waitPoints_; }

    QAction* scaleByKeyboard = nullptr;
    QAction* rotateByKeyboard = nullptr;
    QDoubleSpinBox* exactX = nullptr;
    QDoubleSpinBox* exactY = nullptr;
    DxfRotationDialog* rotationDialog = nullptr;
    DxfScaleDialog* scaleDialog = nullptr;
    DxfArrayDialog* arrayDialog = nullptr;
    DxfPolygonDialog* polygonDialog = nullptr;
    DxfTextDialog* textDialog = nullptr;

    // DxfTool
    void press(DxfPaintBox& box, QMouseEvent* event) override;
    void move(DxfPaintBox& box, QMouseEvent* event) override;
    void release(DxfPaintBox& box, QMouseEvent* event) override;
    void doubleClick(DxfPaintBox& box, QMouseEvent* event) override;
    void paintOverlay(QPainter& painter) override;
    Qt::CursorShape cursor() const override;

private:
    struct Click {
        QPointF screen;
        DxfPoint at;       // snapped, drawing units
        bool exact = false;
        bool shift = false;
    };
    void leftClick(const Click& c);
    void rightClick();
    void toolClick(const Click& c);
    void operationPoint(const Click& c);
    void runOperation(DxfPoint base, DxfPoint second);
    void handle(const DxfToolOutcome& o);
    void askText();
    void askDimensionText();
    void popupMenu();
    void finishOperation();
    void report(const DxfStatus& status);
    void edited(bool structure);
    void afterWriter();
    void startWaitingForPoints();
    std::optional<DxfScreenXY> reference() const;
    DxfPoint snapped(QPointF screen, bool noSnap, std::optional<DxfScreenXY> ref);
    void updatePreview(QPointF screen, bool noSnap);
    void clearPreview();
    void releaseToolButtons();
    void drop(); // cancel() without the buttons
    QAction* toolAction(QActionGroup* group, const char* icon, const char16_t* hint, const char* name,
                        DxfToolKind kind, int arcmode);
    void buildDrawMenu(QMenu* menu, QActionGroup* group);
    const DxfView& view() const;

    DxfEditorWindow& window_;
    DxfDrawing& drawing_;
    AppContext& context_;
    DxfEditor editor_;
    std::unique_ptr<DxfDrawTool> tool_;
    QActionGroup* toolGroup_ = nullptr;
    DxfEditOperation op_ = DxfEditOperation::None;
    bool waitPoints_ = false;
    std::optional<DxfPoint> base_;
    // Drags and the window selection.
    DxfPickResult drag_;
    QPointF pressAt_;
    DxfPoint pressPoint_;
    std::optional<QPointF> windowCorner_;
    bool stroking_ = false;
    // The preview in screen pixels and the snap marker.
    std::vector<std::vector<QPointF>> preview_;
    std::optional<QPointF> marker_;
};
