/*
 * Wires the DXF editor's drawing tools and selection operations into its window. install builds
 * the dialogs, adds to the "Bearbeiten", "Zeichnen" and "Optionen" menus, lays out the two-column
 * tool grid and the exact-coordinate bar, and registers the controller with the paint box as its
 * edit tool. The paint box's mouse events arrive through press, move, release and doubleClick. A
 * left click goes to the running draw tool, else to the operation collecting points, else to a
 * window selection's second corner, else to picking and dragging. Tool results come back as
 * outcomes that handle reports, rebuilds after, answers with dialogs and ends. drop clears all
 * state; the screen-space preview and snap marker are drawn by paintOverlay.
 */
#include "ui/dxfeditor/DxfEditTools.h"

#include "dxf/DxfDrawing.h"
#include "dxfedit/DxfEditTexts.h"
#include "texttable/TextTable.h"
#include "ui/dxfeditor/DxfEditDialogs.h"
#include "ui/dxfeditor/DxfEditorWindow.h"
#include "ui/dxfeditor/DxfTableDialogs.h"
#include "ui/widgets/AppContext.h"
#include "ui/widgets/DialogControls.h"
#include "ui/widgets/ThemeIcons.h"
#include "ui/widgets/UserPrompts.h"

#include <QAction>
#include <QActionGroup>
#include <QDoubleSpinBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QGridLayout>
#include <QToolBar>
#include <QToolButton>

#include <cmath>

namespace {

// Half the side of the snap marker square in screen pixels, so the square is 10 pixels wide.
constexpr double kMarker = 5;
// Outlines a drag shows at most; more would slow every mouse move.
constexpr int kDragOutlines = 500;

// Tool buttons for actions in rows of columns; a null action leaves its
// cell empty, and a row of empty cells is a gap.
QWidget* buttonGrid(QToolBar* bar, const std::vector<QAction*>& actions, int columns)
{
    auto* grid = new QWidget(bar);
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (std::size_t k = 0; k < actions.size(); ++k) {
        // Row and column come from the index: with two columns, index 5 lands in row 2, column 1.
        const int row = int(k) / columns, column = int(k) % columns;
        if (!actions[k]) {
            // A null entry still sets its row's minimum height to 6 pixels, so a row of nulls
            // becomes a narrow gap.
            layout->setRowMinimumHeight(row, 6);
            continue;
        }
        auto* button = new QToolButton(grid);
        button->setDefaultAction(actions[k]);
        button->setAutoRaise(true);
        button->setIconSize(bar->iconSize());
        // Each button follows later icon-size changes of the bar as well.
        QObject::connect(bar, &QToolBar::iconSizeChanged, button, &QToolButton::setIconSize);
        layout->addWidget(button, row, column);
    }
    return grid;
}

// A menu already on the bar whose text equals the title is reused, so menus the window made are
// extended rather than duplicated.
QMenu* menuNamed(QMenuBar* bar, const QString& title)
{
    for (QAction* a : bar->actions())
        if (a->menu() && a->text() == title)
            return a->menu();
    return bar->addMenu(title);
}

} // namespace

// The window is the QObject parent, so the controller is deleted with it; editor_ works on the
// same drawing and scene.
DxfEditController::DxfEditController(DxfEditorWindow& window, DxfDrawing& drawing, DxfScene& scene,
                                     AppContext& context)
    : QObject(&window), window_(window), drawing_(drawing), context_(context), editor_(drawing, scene)
{
}

DxfEditController::~DxfEditController() = default;

// Fetched from the paint box on every use, so each conversion sees the current zoom and scroll.
const DxfView& DxfEditController::view() const { return window_.paintBox()->view(); }

// Each tool action is checkable and belongs to the exclusive group.
QAction* DxfEditController::toolAction(QActionGroup* group, const char* icon, const char16_t* hint, const char* name,
                                       DxfToolKind kind, int arcmode)
{
    auto* a = new QAction(themeicons::icon(QString::fromLatin1(icon)), QString::fromUtf16(hint), group);
    a->setObjectName(QString::fromLatin1(name));
    a->setToolTip(QString::fromUtf16(hint));
    a->setCheckable(true);
    // Checking the action starts its tool with the given variant; unchecking it, which the
    // optional exclusive group allows, cancels.
    connect(a, &QAction::triggered, this, [this, kind, arcmode](bool on) {
        if (on)
            startTool(kind, arcmode);
        else
            cancel();
    });
    return a;
}

// Must run before any tool or operation starts, since the dialogs those use are created here, all
// parented to the window.
void DxfEditController::install()
{
    rotationDialog = new DxfRotationDialog(&window_);
    scaleDialog = new DxfScaleDialog(&window_);
    arrayDialog = new DxfArrayDialog(&window_);
    polygonDialog = new DxfPolygonDialog(&window_);
    textDialog = new DxfTextDialog(&window_);
    QMenuBar* bar = window_.menuBar();

    // "Bearbeiten": the operations on the selection.
    QMenu* edit = menuNamed(bar, QStringLiteral("Bearbeiten"));
    edit->addSeparator();
    struct Op {
        const char* icon;
        const char16_t* text;
        const char* name;
        DxfEditOperation op;
    };
    // Each entry gives an icon, the menu text and tooltip, an object name and the operation
    // started.
    static const Op kOps[] = {
        {"edit-delete", u"Löschen", "Loeschen1", DxfEditOperation::Delete},
        {"edit-copy", u"Kopieren", "Kopieren1", DxfEditOperation::Copy},
        {"lettrax-edit-move", u"Verschieben", "Verschieben1", DxfEditOperation::Move},
        {"object-rotate-left", u"Rotieren", "Rotieren1", DxfEditOperation::Rotate},
        {"object-flip-horizontal", u"Spiegeln", "Spiegeln1", DxfEditOperation::Mirror},
        {"lettrax-edit-scale", u"Skalieren", "Skalieren1", DxfEditOperation::Scale},
        {"lettrax-edit-array", u"Array", "Array1", DxfEditOperation::Array},
    };
    auto* left = new QToolBar(QStringLiteral("Zeichnen"), &window_);
    left->setObjectName(QStringLiteral("ToolBar2"));
    left->setAllowedAreas(Qt::LeftToolBarArea | Qt::RightToolBarArea);
    window_.addToolBar(Qt::LeftToolBarArea, left);
    // Two columns: in one, the buttons do not fit the window's height.
    std::vector<QAction*> buttons;
    for (const Op& o : kOps) {
        QAction* a = edit->addAction(themeicons::icon(QString::fromLatin1(o.icon)), QString::fromUtf16(o.text));
        a->setObjectName(QString::fromLatin1(o.name));
        a->setToolTip(QString::fromUtf16(o.text));
        // Only Delete gets a shortcut; the window context lets it fire wherever focus is in the
        // editor window.
        if (o.op == DxfEditOperation::Delete) {
            a->setShortcut(QKeySequence::Delete);
            a->setShortcutContext(Qt::WindowShortcut);
        }
        // Copied so the lambda captures the value, not the loop variable.
        const DxfEditOperation op = o.op;
        connect(a, &QAction::triggered, this, [this, op] { startOperation(op); });
        buttons.push_back(a);
    }
    edit->addSeparator();
    QAction* all = edit->addAction(themeicons::icon(QStringLiteral("edit-select-all")), QStringLiteral("Alles Auswählen"));
    all->setObjectName(QStringLiteral("AllesAuswaehlen1"));
    all->setShortcut(QKeySequence::SelectAll);
    connect(all, &QAction::triggered, this, &DxfEditController::selectAll);
    QAction* none = edit->addAction(QStringLiteral("Nichts auswählen"));
    none->setObjectName(QStringLiteral("NichtsAuswaehlen1"));
    connect(none, &QAction::triggered, this, &DxfEditController::selectNone);
    // Added to the window rather than a menu, so Escape works without a visible entry.
    auto* esc = new QAction(&window_);
    esc->setObjectName(QStringLiteral("EscapeKey"));
    esc->setShortcut(Qt::Key_Escape);
    connect(esc, &QAction::triggered, this, &DxfEditController::escape);
    window_.addAction(esc);

    // "Zeichnen" and the tool buttons.
    if (buttons.size() % 2)
        buttons.push_back(nullptr); // the drawing tools start on a row of their own
    buttons.push_back(nullptr);
    buttons.push_back(nullptr);
    toolGroup_ = new QActionGroup(this);
    // ExclusiveOptional lets the group have no checked action, which releaseToolButtons and
    // unchecking a tool rely on.
    toolGroup_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    buildDrawMenu(menuNamed(bar, QStringLiteral("Zeichnen")), toolGroup_);
    // Only actions flagged "button" by buildDrawMenu get a grid button; the other variants are
    // reached through the menus.
    for (QAction* a : toolGroup_->actions())
        if (a->property("button").toBool())
            buttons.push_back(a);
    left->addWidget(buttonGrid(left, buttons, 2));

    QMenu* options = menuNamed(bar, QStringLiteral("Optionen"));
    scaleByKeyboard = options->addAction(QStringLiteral("Skalierungsfaktor per Tastatur eingeben"));
    scaleByKeyboard->setObjectName(QStringLiteral("SkalierungTastatur1"));
    scaleByKeyboard->setCheckable(true);
    // Scaling asks a percentage after the base point by default; rotation without the option takes
    // a second point instead.
    scaleByKeyboard->setChecked(true);
    rotateByKeyboard = options->addAction(QStringLiteral("Rotationsrichtung per Tastatur eingeben"));
    rotateByKeyboard->setObjectName(QStringLiteral("RotationTastatur1"));
    rotateByKeyboard->setCheckable(true);

    // Exact input at the bottom.
    auto* exact = new QToolBar(QStringLiteral("Koordinaten"), &window_);
    exact->setObjectName(QStringLiteral("ExactInputBar"));
    window_.addToolBar(Qt::BottomToolBarArea, exact);
    // The exact bar accepts coordinates a hundred times beyond the dialogs' usual limit.
    const double big = dialogcontrols::kRealLimit * 100;
    exactX = dialogcontrols::realEdit(exact, "XEd", 0, -big, big, 4);
    exactY = dialogcontrols::realEdit(exact, "YEd", 0, -big, big, 4);
    exact->addWidget(new QLabel(QStringLiteral("X:"), exact));
    exact->addWidget(exactX);
    exact->addWidget(new QLabel(QStringLiteral("Y:"), exact));
    exact->addWidget(exactY);
    auto* go = new QPushButton(QStringLiteral("Klick an diese Stelle (Anstatt Mausklick)"), exact);
    go->setObjectName(QStringLiteral("ClickHereBtn"));
    // The typed point goes to leftClick without snapping.
    connect(go, &QPushButton::clicked, this, [this] { clickAt(exactX->value(), exactY->value()); });
    exact->addWidget(go);

    // Registered before the first sceneChanged, so the editor is in step with the scene from the
    // start.
    window_.paintBox()->setEditTool(this);
    sceneChanged();
}

// The integer after the kind chooses a variant of that kind; for lines startTool treats 1 as
// construction line and 2 as ray. The hint becomes the tooltip and the caption the menu text, and
// the last flag marks the variant that gets a grid button.
void DxfEditController::buildDrawMenu(QMenu* menu, QActionGroup* group)
{
    menu->addSeparator();
    auto item = [&](QMenu* m, const char* icon, const char16_t* hint, const char16_t* caption, const char* name,
                    DxfToolKind kind, int arcmode, bool button) {
        QAction* a = toolAction(group, icon, hint, name, kind, arcmode);
        a->setText(QString::fromUtf16(caption));
        a->setProperty("button", button);
        m->addAction(a);
        return a;
    };
    // One variant per kind carries the button flag; the other arc, circle and ellipse variants
    // appear only in their submenus.
    item(menu, "lettrax-draw-line", u"Linie", u"Linie", "LinieBtn", DxfToolKind::Line, 0, true);
    item(menu, "lettrax-draw-xline", u"Konstruktionslinie", u"Konstruktionslinie", "KonstruktionslinieBtn",
         DxfToolKind::Line, 1, true);
    item(menu, "lettrax-draw-ray", u"Strahl", u"Strahl", "StrahlBtn", DxfToolKind::Line, 2, true);
    item(menu, "lettrax-draw-polyline", u"Polyline", u"Polylinie", "PolylineBtn", DxfToolKind::Polyline, 0, true);
    item(menu, "lettrax-draw-freehand", u"Freihand", u"Freihand", "FreihandBtn", DxfToolKind::Freehand, 1, true);
    item(menu, "lettrax-draw-spline", u"Spline", u"Spline", "SplineBtn", DxfToolKind::Spline, 2, true);
    item(menu, "lettrax-draw-polygon", u"Vieleck", u"Vieleck", "VieleckBtn", DxfToolKind::Polygon, 5, true);
    item(menu, "lettrax-draw-rectangle", u"Rechteck", u"Rechteck", "RechteckBtn", DxfToolKind::Rectangle, 0, true);
    QMenu* arcs = menu->addMenu(QStringLiteral("Kreisbogen"));
    item(arcs, "lettrax-draw-arc", u"Kreisbogen", u"3 Punkte (Start, Mitte, Ende)", "KreisbogenBtn", DxfToolKind::Arc,
         0, true);
    item(arcs, "lettrax-draw-arc", u"Kreisbogen", u"3 Punkte (Start, Ende, Mitte)", "Kreisbogen3", DxfToolKind::Arc,
         3, false);
    item(arcs, "lettrax-draw-arc", u"Kreisbogen", u"Mittelpunkt, Start, Ende", "Kreisbogen1", DxfToolKind::Arc, 1,
         false);
    QMenu* circles = menu->addMenu(QStringLiteral("Kreis"));
    item(circles, "lettrax-draw-circle", u"Kreis", u"Mittelpunkt, Radius", "KreisBtn", DxfToolKind::Circle, 0, true);
    item(circles, "lettrax-draw-circle", u"Kreis", u"Mittelpunkt, Durchmesser", "Kreis2", DxfToolKind::Circle, 2,
         false);
    item(circles, "lettrax-draw-circle", u"Kreis", u"2 Punkte", "Kreis3", DxfToolKind::Circle, 3, false);
    item(circles, "lettrax-draw-circle", u"Kreis", u"3 Punkte", "Kreis1", DxfToolKind::Circle, 1, false);
    QMenu* ellipses = menu->addMenu(QStringLiteral("Ellipse"));
    item(ellipses, "lettrax-draw-ellipse", u"Ellipse", u"Achsen", "EllipseBtn", DxfToolKind::Ellipse, 0, true);
    item(ellipses, "lettrax-draw-ellipse", u"Ellipse", u"Mittelpunkt", "Ellipse2", DxfToolKind::Ellipse, 2, false);
    item(ellipses, "lettrax-draw-ellipse", u"Ellipse", u"Ellipsenbogen Achsen", "Ellipse1", DxfToolKind::Ellipse, 1,
         false);
    item(ellipses, "lettrax-draw-ellipse", u"Ellipse", u"Ellipsenbogen Mittelpunkt", "Ellipse3", DxfToolKind::Ellipse,
         3, false);
    item(menu, "lettrax-draw-text", u"Text", u"Text", "TextBtn", DxfToolKind::Text, 0, true);
    item(menu, "lettrax-draw-dimension", u"Abmessung", u"Abmessung", "AbmessungBtn", DxfToolKind::Dimension, 0, true);
    item(menu, "lettrax-draw-point", u"Punkt", u"Punkt", "PunktBtn", DxfToolKind::Point, 0, true);
    item(menu, "lettrax-draw-solid", u"Fläche", u"Fläche", "FlaecheBtn", DxfToolKind::Solid, 0, true);
    item(menu, "lettrax-draw-arrow", u"Pfeil", u"Pfeil", "PfeilBtn", DxfToolKind::Arrow, 0, true);
}

// Passed straight on to the editor.
void DxfEditController::sceneChanged()
{
    editor_.sceneChanged();
}

// setChecked does not emit triggered, so unchecking here does not call cancel again.
void DxfEditController::releaseToolButtons()
{
    if (toolGroup_)
        for (QAction* a : toolGroup_->actions())
            a->setChecked(false);
}

// drop resets the state; cancel also lets the tool buttons up.
void DxfEditController::cancel()
{
    drop();
    releaseToolButtons();
}

void DxfEditController::drop()
{
    // Clears every piece of interaction state: tool, operation, base point, drag, window corner
    // and freehand stroke.
    tool_.reset();
    op_ = DxfEditOperation::None;
    waitPoints_ = false;
    base_.reset();
    drag_ = {};
    windowCorner_.reset();
    stroking_ = false;
    clearPreview();
    // Registered again after each change of tool or operation, the states cursor() answers from.
    window_.paintBox()->setEditTool(this);
}

void DxfEditController::startTool(DxfToolKind kind, int arcmode)
{
    // Any running tool or operation is dropped before the new tool starts; its button stays down.
    drop();
    // Release 12 has no ellipses, splines, construction lines or rays.
    const char16_t* refused = nullptr;
    // An old drawing refuses ellipses, splines and lines of variant 1 or 2, with the matching
    // message.
    if (drawing_.isOld()) {
        if (kind == DxfToolKind::Ellipse)
            refused = dxftexts::kNoEllipses;
        else if (kind == DxfToolKind::Spline)
            refused = dxftexts::kNoSplines;
        else if (kind == DxfToolKind::Line && arcmode == 1)
            refused = dxftexts::kNoXlines;
        else if (kind == DxfToolKind::Line && arcmode == 2)
            refused = dxftexts::kNoRays;
    }
    // A refused tool releases the button the user just pressed and leaves no tool running.
    if (refused) {
        releaseToolButtons();
        report(DxfStatus::failure(refused));
        return;
    }
    // Three corners is the default passed to every kind; only the polygon tool asks for its count.
    int corners = 3;
    if (kind == DxfToolKind::Polygon) {
        // Cancelling the corner dialog leaves no tool and no pressed button.
        if (polygonDialog->exec() != QDialog::Accepted) {
            releaseToolButtons();
            return;
        }
        corners = polygonDialog->corners->value();
    }
    tool_ = std::make_unique<DxfDrawTool>(kind, arcmode, corners);
    window_.paintBox()->setEditTool(this);
}

// An operation first cancels any tool, operation or drag still running.
void DxfEditController::startOperation(DxfEditOperation op)
{
    cancel();
    op_ = op;
    // With nothing selected the operation waits: the user selects, then a right click starts it.
    if (editor_.anySelected())
        startWaitingForPoints();
    window_.paintBox()->setEditTool(this);
}

void DxfEditController::startWaitingForPoints()
{
    // Delete and Array need no points and finish at once.
    if (op_ == DxfEditOperation::Delete) {
        report(editor_.Loeschen());
        edited(true);
        finishOperation();
        return;
    }
    if (op_ == DxfEditOperation::Array) {
        if (arrayDialog->exec() == QDialog::Accepted) {
            const DxfArraySpec grid = arrayDialog->grid();
            // copies is computed from the grid and the selection size.
            const long long copies = grid.copies(editor_.selection().size());
            // Above kMaxArrayCopies nothing is made; between kAskArrayCopies and that limit the
            // user must answer Yes first.
            bool go = copies <= kMaxArrayCopies;
            if (go && copies > kAskArrayCopies) {
                const QString q = context_.texts.Translate(dxfedittexts::kArrayQuestion).arg(copies);
                go = context_.ask().question(&window_, window_.windowTitle(), q, QMessageBox::Yes | QMessageBox::No) ==
                     QMessageBox::Yes;
                if (!go) {
                    finishOperation();
                    return;
                }
            }
            report(editor_.MakeArray(grid));
            edited(true);
        }
        finishOperation();
        return;
    }
    // The remaining operations take a base point and usually a second point by mouse or the exact
    // bar.
    waitPoints_ = true;
    window_.paintBox()->setEditTool(this);
}

// Ends an operation without touching tool_ or the tool buttons.
void DxfEditController::finishOperation()
{
    op_ = DxfEditOperation::None;
    waitPoints_ = false;
    base_.reset();
    clearPreview();
    window_.paintBox()->setEditTool(this);
}

// Cross while points are picked, pointing hand while an operation waits for a selection, arrow
// otherwise.
Qt::CursorShape DxfEditController::cursor() const
{
    if (tool_ || waitingForPoints())
        return Qt::CrossCursor;
    if (op_ != DxfEditOperation::None)
        return Qt::PointingHandCursor;
    return Qt::ArrowCursor;
}

// Statuses with an empty message are silent, so only failures show a box.
void DxfEditController::report(const DxfStatus& status)
{
    if (!status.message.isEmpty())
        context_.ask().error(&window_, window_.windowTitle(), status.text(context_.texts));
}

// true after deletes, arrays, copies, mirrors, text changes, undo and tool writes; moves,
// rotations, scales and viewport changes pass false.
void DxfEditController::edited(bool structure)
{
    window_.editorChanged(structure);
}

// The scene is rebuilt from the drawing first, so the window sees the entity a tool just wrote.
void DxfEditController::afterWriter()
{
    editor_.rebuildScene();
    edited(true);
}

void DxfEditController::undo()
{
    // Any tool or operation in progress is cancelled before the drawing is undone.
    cancel();
    editor_.undo();
    edited(true);
}

// The paint box only gets the look changes when the selection actually changed.
void DxfEditController::selectAll()
{
    if (editor_.selectAll())
        window_.paintBox()->changed(editor_.takeLookChanges());
}

void DxfEditController::selectNone()
{
    if (editor_.selectNone())
        window_.paintBox()->changed(editor_.takeLookChanges());
}

void DxfEditController::escape()
{
    // A running tool gets its escape outcome handled first, which may write what it has, and is
    // then cancelled.
    if (tool_) {
        DxfToolOutcome o = tool_->escape(drawing_);
        handle(o);
        cancel();
        return;
    }
    // Otherwise a pending operation or window selection is cancelled; with none, Escape clears the
    // selection.
    if (op_ != DxfEditOperation::None || windowCorner_) {
        cancel();
        return;
    }
    selectNone();
}

// The point snapping measures from: the tool's reference, else the operation's base point, turned
// into screen pixels.
std::optional<DxfScreenXY> DxfEditController::reference() const
{
    std::optional<DxfPoint> r;
    if (tool_)
        r = tool_->reference();
    else if (base_)
        r = base_;
    if (!r)
        return std::nullopt;
    return DxfScreenXY{view().toScreenX(r->x), view().toScreenY(r->y)};
}

// The marker is set only when the snap landed on an object; the returned point has z 0.
DxfPoint DxfEditController::snapped(QPointF screen, bool noSnap, std::optional<DxfScreenXY> ref)
{
    const DxfSnapResult s = editor_.snap(view(), screen.x(), screen.y(), ref, noSnap);
    if (s.onObject)
        marker_ = QPointF(s.marker.x, s.marker.y);
    else
        marker_.reset();
    return {s.x, s.y, 0};
}

// A right press goes to rightClick in every state; only the left button reaches the rest.
void DxfEditController::press(DxfPaintBox&, QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        rightClick();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // Holding Ctrl turns snapping off.
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    Click c;
    c.screen = event->position();
    c.shift = event->modifiers() & Qt::ShiftModifier;
    // Points are snapped only while a tool or operation picks them; for picking and dragging the
    // raw drawing point is used.
    const bool picksPoints = tool_ || waitingForPoints();
    c.at = picksPoints ? snapped(c.screen, ctrl, reference())
                       : DxfPoint{view().toDrawingX(c.screen.x()), view().toDrawingY(c.screen.y()), 0};
    // Freehand starts its stroke on the press instead of taking a click; release ends it.
    if (tool_ && tool_->kind() == DxfToolKind::Freehand) {
        tool_->strokeStart(c.at);
        stroking_ = true;
        return;
    }
    leftClick(c);
}

// Stands in for a mouse click at drawing coordinates.
void DxfEditController::clickAt(double x, double y)
{
    Click c;
    c.at = {x, y, 0};
    c.screen = QPointF(view().toScreenX(x), view().toScreenY(y));
    // exact keeps leftClick from starting a drag, since no release follows.
    c.exact = true;
    leftClick(c);
}

// Order matters: the tool, then the operation's points, then a window's second corner, then
// picking.
void DxfEditController::leftClick(const Click& c)
{
    if (tool_) {
        toolClick(c);
        return;
    }
    if (waitingForPoints()) {
        operationPoint(c);
        return;
    }
    if (windowCorner_) {
        DxfBox rect;
        // The first corner was kept in screen pixels and is turned into drawing units now.
        rect.add(view().toDrawingX(windowCorner_->x()), view().toDrawingY(windowCorner_->y()));
        rect.add(c.at.x, c.at.y);
        windowCorner_.reset();
        clearPreview();
        editor_.massSelect(rect, c.shift);
        window_.paintBox()->changed(editor_.takeLookChanges());
        return;
    }
    // Shift is passed on to pick and massSelect as the click's Shift state.
    const DxfPickResult r = editor_.pick(view(), c.screen.x(), c.screen.y(), c.shift);
    // A click on empty space starts a window selection; the next click closes it.
    if (r.window()) {
        windowCorner_ = c.screen;
        return;
    }
    window_.paintBox()->changed(editor_.takeLookChanges());
    // With nothing to drag, or for a typed point, the click ends here.
    if (r.drag == DxfPickResult::Drag::None || c.exact)
        return;
    drag_ = r;
    pressAt_ = c.screen;
    pressPoint_ = c.at;
    // The press pixel and point are kept for release and the drag preview.
    if (r.drag == DxfPickResult::Drag::Grip && drawing_.index().polys[std::size_t(r.entity)].kind == DxfKind::Viewport &&
        r.grip == kViewportDialogGrip) {
        // The centre grip of a viewport opens its dialog.
        drag_ = {};
        DxfViewportDialog* dialog = window_.viewportDialog();
        const DxfViewportValues v = dxfViewportValues(drawing_, r.entity);
        dialog->setFields({v.width, v.height, v.centerx, v.centery, v.viewx, v.viewy, v.viewheight});
        if (dialog->exec() == QDialog::Accepted) {
            const DxfViewportFields f = dialog->fields();
            report(editor_.setViewport(r.entity, {f.width, f.height, f.centerx, f.centery, f.viewx, f.viewy,
                                                  f.viewheight}));
            edited(false);
        }
    }
}

// A freehand stroke ends on any button's release.
void DxfEditController::release(DxfPaintBox&, QMouseEvent* event)
{
    if (stroking_ && tool_) {
        stroking_ = false;
        handle(tool_->strokeEnd(drawing_));
        return;
    }
    if (drag_.drag == DxfPickResult::Drag::None || event->button() != Qt::LeftButton)
        return;
    const DxfPickResult d = drag_;
    drag_ = {};
    clearPreview();
    // Released on the press pixel counts as a plain click and changes nothing.
    if (event->position() == pressAt_)
        return;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // Snapping measures from the grip for a grip drag and from the press point for a move.
    const DxfScreenXY from{view().toScreenX(d.drag == DxfPickResult::Drag::Grip ? d.gripx : pressPoint_.x),
                           view().toScreenY(d.drag == DxfPickResult::Drag::Grip ? d.gripy : pressPoint_.y)};
    const DxfPoint to = snapped(event->position(), ctrl, from);
    marker_.reset();
    DxfStatus status;
    if (d.drag == DxfPickResult::Drag::Move) {
        // A snapped point equal to the press point moves nothing.
        if (to.x == pressPoint_.x && to.y == pressPoint_.y)
            return;
        status = editor_.MoveObjects(to.x - pressPoint_.x, to.y - pressPoint_.y);
    } else {
        // The grip lands on the released (snapped) point.
        if (to.x == d.gripx && to.y == d.gripy)
            return;
        status = editor_.MovePoint(d.entity, d.grip, to.x - d.gripx, to.y - d.gripy);
    }
    report(status);
    edited(false);
}

// Text is edited by double click only when no tool or operation is active.
void DxfEditController::doubleClick(DxfPaintBox&, QMouseEvent* event)
{
    if (tool_ || op_ != DxfEditOperation::None)
        return;
    const int text = editor_.textAt(view(), event->position().x(), event->position().y());
    // A negative index means no text is under the pointer.
    if (text < 0)
        return;
    // Clears the drag that the first click of the double click began.
    drag_ = {};
    // The text's height is kept in the entity's radius; a height that is not positive opens the
    // dialog with 1.
    const double height = drawing_.poly(text).radius;
    textDialog->setText(dxfTextLines(drawing_, text), height > 0 ? height : 1);
    if (textDialog->exec() != QDialog::Accepted)
        return;
    report(editor_.ChangeText(text, textDialog->lines()));
    edited(true);
}

// A running tool decides what a right click means and may ask for the polyline menu.
void DxfEditController::rightClick()
{
    if (tool_) {
        const DxfToolOutcome o = tool_->rightClick(drawing_);
        if (o.ask == DxfToolOutcome::Ask::Popup) {
            popupMenu();
            return;
        }
        handle(o);
        return;
    }
    // A waiting operation is cancelled; one waiting for a selection starts if something is now
    // selected, else it is cancelled.
    if (op_ != DxfEditOperation::None) {
        if (waitPoints_)
            cancel();
        else if (editor_.anySelected())
            startWaitingForPoints();
        else
            cancel();
        return;
    }
    // A right click abandons an open window selection.
    if (windowCorner_) {
        windowCorner_.reset();
        clearPreview();
    }
}

// The fourth entry needs no variable: any choice other than the first three means line segments.
void DxfEditController::popupMenu()
{
    QMenu menu(&window_);
    QAction* done = menu.addAction(context_.texts.Translate(u"Fertig"));
    QAction* close = menu.addAction(context_.texts.Translate(u"Linienzug schließen"));
    QAction* arcs = menu.addAction(context_.texts.Translate(u"Kreisbogen"));
    menu.addAction(context_.texts.Translate(u"Linie"));
    QAction* chosen = menu.exec(QCursor::pos());
    // Checked again after the menu's own event loop returns; a dismissed menu returns null.
    if (!chosen || !tool_)
        return;
    const DxfPolylineMenu entry = chosen == done    ? DxfPolylineMenu::Done
                                  : chosen == close ? DxfPolylineMenu::Close
                                  : chosen == arcs  ? DxfPolylineMenu::ArcSegments
                                                    : DxfPolylineMenu::LineSegments;
    handle(tool_->menu(drawing_, entry));
}

// The kind is read first because handle may reset tool_.
void DxfEditController::toolClick(const Click& c)
{
    const DxfToolKind kind = tool_->kind();
    handle(tool_->click(drawing_, c.at, view()));
    // The button goes up with the first point, while the tool runs on to
    // its last one; a later press on it starts a fresh entity. The
    // repeating tools keep theirs down until they are ended.
    if (tool_ && kind != DxfToolKind::Line && kind != DxfToolKind::Point && kind != DxfToolKind::Freehand)
        releaseToolButtons();
}

// Order: report, rebuild after a write, ask a dialog the tool requested (which feeds back into
// handle), then end the tool if it says so.
void DxfEditController::handle(const DxfToolOutcome& o)
{
    report(o.status);
    if (o.wrote)
        afterWriter();
    if (o.ask == DxfToolOutcome::Ask::Text)
        askText();
    else if (o.ask == DxfToolOutcome::Ask::DimensionText)
        askDimensionText();
    // tool_ is checked because a dialog's answer handled above may already have ended it.
    if (o.ended && tool_) {
        tool_.reset();
        releaseToolButtons();
        clearPreview();
        window_.paintBox()->setEditTool(this);
    }
}

void DxfEditController::askText()
{
    // A new text starts empty with height 1.
    textDialog->setText({}, 1);
    if (textDialog->exec() != QDialog::Accepted) {
        handle(tool_->cancelDialog());
        return;
    }
    handle(tool_->finishText(drawing_, textDialog->lines(), textDialog->height->value(), textDialog->angle->text()));
}

void DxfEditController::askDimensionText()
{
    // The dimension text is prefilled with the tool's proposal at height 0.5.
    textDialog->setText({tool_->dimensionProposal()}, 0.5);
    if (textDialog->exec() != QDialog::Accepted) {
        handle(tool_->cancelDialog());
        return;
    }
    const QStringList lines = textDialog->lines();
    const double height = textDialog->height->value();
    // The text is centred on its point by its size at a 50-pixel font.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(50);
    const QFontMetricsF metrics(font);
    double width = 0;
    for (const QString& l : lines)
        width = std::max(width, metrics.horizontalAdvance(l));
    const QSizeF size(width / 100 * height / 0.5, metrics.height() * lines.size() / 100 * height / 0.5);
    handle(tool_->finishDimension(drawing_, lines, height, size));
}

void DxfEditController::operationPoint(const Click& c)
{
    // The first point becomes the base. Rotating or scaling by keyboard ends right after it with
    // the typed value.
    if (!base_) {
        base_ = c.at;
        if (op_ == DxfEditOperation::Rotate && rotateByKeyboard->isChecked()) {
            if (rotationDialog->exec() == QDialog::Accepted) {
                report(editor_.rotateBy(c.at.x, c.at.y, rotationDialog->angle->value()));
                edited(false);
            }
            finishOperation();
        } else if (op_ == DxfEditOperation::Scale && scaleByKeyboard->isChecked()) {
            if (scaleDialog->exec() == QDialog::Accepted) {
                // The percentage becomes a factor: 150 gives 1.5.
                report(editor_.scaleBy(c.at.x, c.at.y, scaleDialog->percent->value() / 100));
                edited(false);
            }
            finishOperation();
        }
        return;
    }
    // The second point runs the operation from base to it, and then the operation ends.
    const DxfPoint base = *base_;
    runOperation(base, c.at);
    finishOperation();
}

// Copy and Move shift by the difference of the points; Rotate, Mirror and Scale all go through
// RotateObjects with both points and the mode.
void DxfEditController::runOperation(DxfPoint base, DxfPoint second)
{
    DxfStatus status;
    switch (op_) {
    case DxfEditOperation::Copy:
        status = editor_.CopyObjects(second.x - base.x, second.y - base.y);
        break;
    case DxfEditOperation::Move:
        status = editor_.MoveObjects(second.x - base.x, second.y - base.y);
        break;
    case DxfEditOperation::Rotate:
        status = editor_.RotateObjects(DxfTransformMode::Rotate, base.x, base.y, second.x, second.y);
        break;
    case DxfEditOperation::Mirror:
        status = editor_.RotateObjects(DxfTransformMode::Mirror, base.x, base.y, second.x, second.y);
        break;
    case DxfEditOperation::Scale:
        status = editor_.RotateObjects(DxfTransformMode::Scale, base.x, base.y, second.x, second.y);
        break;
    // Any other operation reports nothing and does not mark the drawing edited.
    default:
        return;
    }
    report(status);
    // Only copies and mirrors pass true.
    edited(op_ == DxfEditOperation::Copy || op_ == DxfEditOperation::Mirror);
}

void DxfEditController::move(DxfPaintBox& box, QMouseEvent* event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // Freehand collects raw drawing points, unsnapped, while the stroke lasts.
    if (stroking_ && tool_) {
        tool_->strokeMove({view().toDrawingX(event->position().x()), view().toDrawingY(event->position().y()), 0});
    }
    updatePreview(event->position(), ctrl);
    box.update();
}

void DxfEditController::clearPreview()
{
    preview_.clear();
    marker_.reset();
    window_.paintBox()->update();
}

// Follows leftClick's order of states; the preview is built in screen pixels and the snap marker
// set again on each move.
void DxfEditController::updatePreview(QPointF screen, bool noSnap)
{
    preview_.clear();
    marker_.reset();
    auto toScreen = [&](const std::vector<DxfPoint>& pts) {
        std::vector<QPointF> out;
        out.reserve(pts.size());
        for (const DxfPoint& p : pts)
            out.emplace_back(view().toScreenX(p.x), view().toScreenY(p.y));
        return out;
    };
    // A tool's preview comes from the tool at the snapped point.
    if (tool_) {
        const DxfPoint at = snapped(screen, noSnap, reference());
        for (const auto& outline : tool_->preview(at, view()))
            preview_.push_back(toScreen(outline));
        return;
    }
    if (waitingForPoints()) {
        const DxfPoint at = snapped(screen, noSnap, reference());
        if (base_)
            preview_.push_back(toScreen({*base_, at}));
        return;
    }
    // A window selection shows the rectangle from the first corner to the pointer.
    if (windowCorner_) {
        const QPointF a = *windowCorner_;
        // Five points close the rectangle back at its first corner.
        preview_.push_back({a, QPointF(screen.x(), a.y()), screen, QPointF(a.x(), screen.y()), a});
        return;
    }
    // A grip drag shows the line from the grip to the snapped point.
    if (drag_.drag == DxfPickResult::Drag::Grip) {
        const DxfScreenXY from{view().toScreenX(drag_.gripx), view().toScreenY(drag_.gripy)};
        const DxfPoint at = snapped(screen, noSnap, from);
        preview_.push_back(toScreen({{drag_.gripx, drag_.gripy, 0}, at}));
        return;
    }
    if (drag_.drag == DxfPickResult::Drag::Move) {
        const DxfScreenXY from{view().toScreenX(pressPoint_.x), view().toScreenY(pressPoint_.y)};
        const DxfPoint at = snapped(screen, noSnap, from);
        const double dx = at.x - pressPoint_.x, dy = at.y - pressPoint_.y;
        // At most kDragOutlines outlines of the selection, shifted, plus a line from the press
        // point to the pointer.
        for (const auto& outline : editor_.movedOutlines(dx, dy, kDragOutlines))
            preview_.push_back(toScreen(outline));
        preview_.push_back(toScreen({pressPoint_, at}));
    }
}

// Draws the preview lines and the snap marker over the picture.
void DxfEditController::paintOverlay(QPainter& painter)
{
    if (preview_.empty() && !marker_)
        return;
    painter.save();
    // Drawn inverted over the picture, as the rubber bands of old.
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::NoBrush);
    // Entries with fewer than two points draw nothing.
    for (const auto& line : preview_)
        if (line.size() > 1)
            painter.drawPolyline(line.data(), int(line.size()));
    // The marker square is centred on the snapped point.
    if (marker_)
        painter.drawRect(QRectF(marker_->x() - kMarker, marker_->y() - kMarker, 2 * kMarker, 2 * kMarker));
    painter.restore();
}
