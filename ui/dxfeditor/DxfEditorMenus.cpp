/*
 * Builds the editor window's menu bar, its tool bar and the row of property boxes, and wires each
 * item to a window member or a lambda around one. Every action gets a German text and a Latin-1
 * object name. The undo state passes from the drawing to the menu item and then to the tool bar
 * button, so buildMenus must run before buildToolBars. The zoom and pan buttons take turns as the
 * paint box's tool, and the four combo boxes send their index to setProperty.
 */
#include "ui/dxfeditor/DxfEditorWindow.h"

#include "dxf/DxfTables.h"
#include "ui/dxfeditor/DxfTableDialogs.h"
#include "ui/widgets/TranslateAll.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>

namespace {

// The shortcut defaults to an empty key sequence, which gives the item no shortcut; the action
// belongs to the menu.
QAction* addItem(QMenu* menu, const char16_t* german, const char* name, QKeySequence keys = {})
{
    QAction* a = menu->addAction(QString::fromUtf16(german));
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcut(keys);
    return a;
}

// The width is a minimum in pixels; the combo box belongs to the parent widget, so the caller does
// not delete it.
QComboBox* box(QWidget* parent, const char* name, const char16_t* hint, int width)
{
    auto* b = new QComboBox(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(QString::fromUtf16(hint));
    b->setMinimumWidth(width);
    return b;
}

} // namespace

void DxfEditorWindow::buildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("Datei"));
    // When askToSave returns false, nothing happens; this item passes false, and the R12 item
    // below passes true.
    connect(addItem(file, u"Neue DXF Datei ", "NeueDXFDatei1", QKeySequence::New), &QAction::triggered, this,
            [this] {
                if (askToSave())
                    newDrawing(false);
            });
    connect(addItem(file, u"Neue DXF Datei (R12 ohne Spline/ohne Ellipse usw.)", "NeueDXFDateiR121"),
            &QAction::triggered, this, [this] {
                if (askToSave())
                    newDrawing(true);
            });
    connect(addItem(file, u"Öffnen...", "ffnen1", QKeySequence::Open), &QAction::triggered, this, [this] {
        if (!askToSave())
            return;
        // If chooseOpenFile is not set, or it returns an empty name (e.g. when the dialog is
        // cancelled), no file is opened.
        const QString name = chooseOpenFile ? chooseOpenFile() : QString();
        if (!name.isEmpty())
            openfilewithname(name);
    });
    connect(addItem(file, u"Speichern", "Speichern1", QKeySequence::Save), &QAction::triggered, this,
            &DxfEditorWindow::save);
    connect(addItem(file, u"Speichern unter...", "Speichernunter1"), &QAction::triggered, this,
            &DxfEditorWindow::saveAs);
    file->addSeparator();
    connect(addItem(file, u"Drucken...", "Drucken1", QKeySequence::Print), &QAction::triggered, this,
            &DxfEditorWindow::Drucken1Click);
    connect(addItem(file, u"Seite einrichten...", "Seiteeinrichten1"), &QAction::triggered, this,
            &DxfEditorWindow::pageSetupClick);
    connect(addItem(file, u"Drucker einrichten...", "Druckereinrichten1"), &QAction::triggered, this,
            &DxfEditorWindow::printerSetupClick);
    // This flips the current check state of the Ansicht item, so both items drive the same
    // preview; preview_ is only read when the item is triggered, after buildMenus has created it.
    connect(addItem(file, u"Druckvorschau  an/aus", "Druckvorschauanaus1"), &QAction::triggered, this,
            [this] { setPreview(!preview_->isChecked()); });
    file->addSeparator();
    // Both return items differ only in the argument: 1 produces G-code, 0 does not.
    connect(addItem(file, u"Zurück zum Hauptprogramm und G-Code erzeugen", "ZurueckGCode1"), &QAction::triggered,
            this, [this] { finishWith(1); });
    connect(addItem(file, u"Zurück zum Hauptprogramm aber keinen G-Code erzeugen", "ZurueckOhne1"),
            &QAction::triggered, this, [this] { finishWith(0); });

    QMenu* edit = menuBar()->addMenu(QStringLiteral("Bearbeiten"));
    undo_ = addItem(edit, u"Rückgängig", "Rueckgaengig1", QKeySequence::Undo);
    connect(undo_, &QAction::triggered, this, &DxfEditorWindow::undoClick);
    // The enabled state is refreshed only when the menu opens, so between openings undo_ may lag
    // behind the drawing.
    connect(edit, &QMenu::aboutToShow, this, [this] { undo_->setEnabled(drawing_.canUndo()); });

    QMenu* view = menuBar()->addMenu(QStringLiteral("Ansicht"));
    connect(addItem(view, u"Alles zeigen", "Allesanzeigen1"), &QAction::triggered, this,
            &DxfEditorWindow::ZoomFullIn);
    connect(addItem(view, u"Vergrößern", "Vergroessern1", QKeySequence::ZoomIn), &QAction::triggered, this,
            &DxfEditorWindow::zoomIn);
    connect(addItem(view, u"Verkleinern", "Verkleinern1", QKeySequence::ZoomOut), &QAction::triggered, this,
            &DxfEditorWindow::zoomOut);
    view->addSeparator();
    preview_ = addItem(view, u"Druckvorschau", "Druckvorschau1");
    preview_->setCheckable(true);
    connect(preview_, &QAction::triggered, this, [this](bool on) { setPreview(on); });
    showWeight_ = addItem(view, u"Linienbreite zeigen", "Linienbreitezeigen1");
    showWeight_->setCheckable(true);
    // This uses toggled rather than triggered, so a programmatic setChecked also updates the paint
    // box and repaints it.
    connect(showWeight_, &QAction::toggled, this, [this](bool on) {
        paintBox_->options().showWeight = on;
        paintBox_->invalidate();
    });

    QMenu* draw = menuBar()->addMenu(QStringLiteral("Zeichnen"));
    connect(addItem(draw, u"Viewport hinzufügen...", "Viewporthinzufgen1"), &QAction::triggered, this,
            [this] { ViewportAdden(true, false); });

    QMenu* format = menuBar()->addMenu(QStringLiteral("Format"));
    connect(addItem(format, u"Ebenen...", "Ebenen1"), &QAction::triggered, this, &DxfEditorWindow::layersClick);
    connect(addItem(format, u"Linienstile...", "Linienstile1"), &QAction::triggered, this,
            &DxfEditorWindow::lineTypesClick);
}

void DxfEditorWindow::buildToolBars()
{
    QToolBar* bar = addToolBar(QStringLiteral("Werkzeuge"));
    bar->setObjectName(QStringLiteral("ToolBar1"));
    // The lambda captures bar by reference and is used only inside this method; a theme without
    // the icon gives an empty icon, and with icon-only buttons the tooltip is then the only hint.
    auto tool = [&](const char* icon, const char16_t* hint, const char* name) {
        QAction* a = bar->addAction(QIcon::fromTheme(QString::fromLatin1(icon)), QString::fromUtf16(hint));
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(QString::fromUtf16(hint));
        return a;
    };
    connect(tool("document-new", u"Neue DXF Datei ", "NewBtn"), &QAction::triggered, this, [this] {
        if (askToSave())
            newDrawing(false);
    });
    connect(tool("document-open", u"Öffnen...", "OpenBtn"), &QAction::triggered, this, [this] {
        if (!askToSave())
            return;
        const QString name = chooseOpenFile ? chooseOpenFile() : QString();
        if (!name.isEmpty())
            openfilewithname(name);
    });
    connect(tool("document-save", u"Speichern", "SaveBtn"), &QAction::triggered, this, &DxfEditorWindow::save);
    connect(tool("document-print", u"Drucken", "PrintBtn"), &QAction::triggered, this,
            &DxfEditorWindow::Drucken1Click);
    QAction* undo = tool("edit-undo", u"Rückgängig", "UndoBtn");
    connect(undo, &QAction::triggered, this, &DxfEditorWindow::undoClick);
    // This needs undo_ from buildMenus and mirrors it, because QAction::changed fires on
    // setEnabled; after the menu refreshes undo_, the button follows.
    connect(undo_, &QAction::changed, undo, [undo, this] { undo->setEnabled(undo_->isEnabled()); });
    bar->addSeparator();
    connect(tool("zoom-in", u"Vergrößern", "ZoomInBtn"), &QAction::triggered, this, &DxfEditorWindow::zoomIn);
    connect(tool("zoom-out", u"Verkleinern", "ZoomOutBtn"), &QAction::triggered, this, &DxfEditorWindow::zoomOut);
    zoomTool_ = tool("zoom-original", u"Vergrößern/Verkleinern", "ZoomToolBtn");
    panTool_ = tool("transform-move", u"Verschieben", "PanToolBtn");
    zoomTool_->setCheckable(true);
    panTool_->setCheckable(true);
    // Unchecking the other button with setChecked does not emit triggered, so only this lambda
    // runs. Passing nullptr leaves the paint box with no zoom or pan tool, so the edit controller
    // gets the mouse again.
    connect(zoomTool_, &QAction::triggered, this, [this](bool on) {
        panTool_->setChecked(false);
        paintBox_->setTool(on ? &zoomDrag_ : nullptr);
    });
    connect(panTool_, &QAction::triggered, this, [this](bool on) {
        zoomTool_->setChecked(false);
        paintBox_->setTool(on ? &pan_ : nullptr);
    });
    connect(tool("zoom-fit-best", u"Alles zeigen", "ZoomAllBtn"), &QAction::triggered, this,
            &DxfEditorWindow::ZoomFullIn);
    bar->addSeparator();
    QAction* ok = tool("dialog-ok", u"Okay, G-Code erzeugen...", "OkGcodeBtn");
    ok->setText(QStringLiteral("Okay, G-Code erzeugen..."));
    connect(ok, &QAction::triggered, this, [this] { finishWith(1); });
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
}

QWidget* DxfEditorWindow::buildPropertyBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("PropertyBar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 4, 2);
    auto* layers = new QPushButton(QStringLiteral("Ebenen..."), bar);
    layers->setObjectName(QStringLiteral("LayerBtn"));
    connect(layers, &QPushButton::clicked, this, &DxfEditorWindow::layersClick);
    layerBox_ = box(bar, "LayerBox", u"Ebene", 140);
    lineTypeBox_ = box(bar, "LineTypeBox", u"Linienstil", 140);
    colourBox_ = box(bar, "ColorBox", u"Farbe", 110);
    weightBox_ = box(bar, "LineWeightBox", u"Linienbreite", 100);
    // Layer and line-type names are the drawing's, not texts of the program.
    keepUntranslated(layerBox_);
    keepUntranslated(lineTypeBox_);
    // The index includes the leading entries: in the colour box 0 is "Wie Ebene", 1 is "Wie Block"
    // and the first colour name is 2; in the weight box the first weight is 1.
    colourBox_->addItems(QStringList{QStringLiteral("Wie Ebene"), QStringLiteral("Wie Block")} +
                         dxfeditor::colourNames());
    weightBox_->addItems(QStringList{QStringLiteral("Wie Ebene")} + dxfeditor::lineWeightTexts());
    // The box's position selects the property: 0 layer, 1 line type, 2 colour, 3 weight. which is
    // captured by value, and activated fires only when the user picks an entry, not when
    // setCurrentIndex is called.
    const QComboBox* boxes[] = {layerBox_, lineTypeBox_, colourBox_, weightBox_};
    for (int which = 0; which < 4; ++which)
        connect(boxes[which], &QComboBox::activated, this, [this, which](int index) { setProperty(which, index); });
    row->addWidget(layers);
    row->addWidget(layerBox_);
    row->addWidget(lineTypeBox_);
    row->addWidget(colourBox_);
    row->addWidget(weightBox_);
    // The stretch takes up the spare width, so the boxes stay packed to the left.
    row->addStretch(1);
    return bar;
}
