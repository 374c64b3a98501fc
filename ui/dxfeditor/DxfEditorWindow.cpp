/*
 * Main window for one DXF drawing. `drawing_` holds the data, `scene_` is rebuilt from it by
 * `afterEdit`, and `paintBox_` paints the scene through a `DxfView`. That view's zoom and scroll
 * position are mirrored in two scroll bars and remembered per tab in `views_`. Tab 0 is the model,
 * the other tabs are layouts, and `restoring_` keeps the scroll bar and tab bar signals from
 * feeding back while code sets them. A load goes through `afterLoad` (model tab, fresh views, zoom
 * to fit) and an edit through `afterEdit`. Stored settings are restored on first show and saved on
 * close, which also offers to save the drawing and emits `finished` with `result_`.
 */
#include "ui/dxfeditor/DxfEditorWindow.h"

#include "dxf/DxfTables.h"
#include "dxf/DxfWalk.h"
#include "frame/SettingsStore.h"
#include "texttable/TextTable.h"
#include "ui/dxfeditor/DxfEditTools.h"
#include "ui/dxfeditor/DxfPageSetupDialog.h"
#include "ui/dxfeditor/DxfTableDialogs.h"
#include "ui/widgets/AppContext.h"
#include "ui/widgets/FormSettings.h"
#include "ui/widgets/TranslateAll.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPrinter>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// German message texts; they are looked up in `context_.texts` when shown.
constexpr char16_t kNotDxf[] = u"Die Datei ist keine DXF Datei: ";
constexpr char16_t kSaveQuestion[] = u"Die Datei ist noch nicht gespeichert. Wollen Sie jetzt speichern?";
constexpr char16_t kBlocksSkipped[] =
    u"Einige Blockreferenzen wurden nicht gezeichnet (Block fehlt, bezieht sich auf sich selbst oder ist zu tief verschachtelt).";
constexpr char16_t kTooMuch[] = u"Die Zeichnung enthält zu viele Objekte; sie wurde nur teilweise gezeichnet.";

} // namespace

DxfEditorWindow::DxfEditorWindow(AppContext& context, QWidget* parent) : QMainWindow(parent), context_(context)
{
    setObjectName(kSectionName());
    setWindowTitle(QStringLiteral("DXF Editor"));
    resize(1100, 760);
    // The dialogs, menus, tool bars and widgets must all exist before the closing `afterLoad`,
    // which touches the paint box, tab bar, combo boxes and undo action.
    pageSetup_ = new DxfPageSetupDialog(this);
    layerDialog_ = new DxfLayerDialog(context_.texts, this);
    newLayerDialog_ = new DxfNewLayerDialog(this);
    lineTypeDialog_ = new DxfLineTypeDialog(this);
    viewportDialog_ = new DxfViewportDialog(this);
    // The page setup is read from the settings now, while the action states kept by `stored_` are
    // restored only on first show.
    pageSetup_->load(context_.settings, kSectionName());
    connect(pageSetup_, &DxfPageSetupDialog::printerSetupRequested, this, &DxfEditorWindow::printerSetupClick);

    buildMenus();
    buildToolBars();
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildPropertyBar());
    layout->addWidget(buildCentre(), 1);
    setCentralWidget(central);
    // The edit controller is created after the paint box it installs into, and before the first
    // `afterLoad` needs it.
    edit_ = std::make_unique<DxfEditController>(*this, drawing_, scene_, context_);
    edit_->install();
    coordinates_ = new QLabel(statusBar());
    statusBar()->addPermanentWidget(coordinates_);
    stored_ = std::make_unique<FormSettings>(context_.settings, kSectionName(), this);
    stored_->add(QStringLiteral("Druckvorschau.Checked"), preview_);
    stored_->add(QStringLiteral("Linienbreitezeigen.Checked"), showWeight_);

    // The default file dialogs start in the current file's folder and return an empty string when
    // cancelled, which callers treat as "no file".
    chooseOpenFile = [this] {
        QFileDialog dialog(this, QString(), QFileInfo(drawing_.afilename).absolutePath());
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilter(translated(u"DXF-Dateien") + QStringLiteral(" (*.dxf)"));
        dialog.setDefaultSuffix(QStringLiteral("dxf"));
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    chooseSaveFile = [this] {
        QFileDialog dialog(this, QString(), QFileInfo(drawing_.afilename).absolutePath());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilter(translated(u"DXF Dateien") + QStringLiteral(" (*.dxf)"));
        dialog.setDefaultSuffix(QStringLiteral("dxf"));
        if (!drawing_.afilename.isEmpty())
            dialog.selectFile(drawing_.afilename);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };

    // Every window exists from the start; a missing template leaves an empty
    // drawing here and is reported when the user asks for a new drawing.
    drawing_.NewDrawing(context_.folders, false);
    afterLoad();
}

DxfEditorWindow::~DxfEditorWindow() = default;

// German source text is the lookup key into the translation table.
QString DxfEditorWindow::translated(const char16_t* german) const { return context_.texts.Translate(german); }

QWidget* DxfEditorWindow::buildCentre()
{
    auto* centre = new QWidget(this);
    auto* grid = new QGridLayout(centre);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    tabs_ = new QTabBar(centre);
    tabs_->setObjectName(QStringLiteral("TabControl1"));
    tabs_->setShape(QTabBar::RoundedSouth);
    tabs_->setExpanding(false);
    keepUntranslated(tabs_); // layout names
    paintBox_ = new DxfPaintBox(centre);
    paintBox_->setScene(&scene_);
    hbar_ = new QScrollBar(Qt::Horizontal, centre);
    hbar_->setObjectName(QStringLiteral("ScrollBar1"));
    vbar_ = new QScrollBar(Qt::Vertical, centre);
    vbar_->setObjectName(QStringLiteral("ScrollBar2"));
    // Both bars share one range and steps; a user scroll moves the view and records it for the
    // current tab, unless code is setting the bars itself.
    for (QScrollBar* bar : {hbar_, vbar_}) {
        bar->setRange(-DxfView::kScrollRange, DxfView::kScrollRange);
        bar->setSingleStep(DxfView::kSmallStep);
        bar->setPageStep(DxfView::kLargeStep);
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            if (restoring_)
                return;
            paintBox_->setView(paintBox_->view().zoom, hbar_->value(), vbar_->value());
            storeZoom();
        });
    }
    grid->addWidget(paintBox_, 0, 0);
    grid->addWidget(vbar_, 0, 1);
    grid->addWidget(hbar_, 1, 0);
    grid->addWidget(tabs_, 2, 0, 1, 2);
    // `currentChanged` reports -1 when the bar becomes empty, and a programmatic change is ignored
    // while `restoring_` is set.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int t) {
        if (!restoring_ && t >= 0)
            selectTab(t);
    });
    connect(paintBox_, &DxfPaintBox::viewChanged, this, &DxfEditorWindow::viewChangedByBox);
    connect(paintBox_, &DxfPaintBox::toolEnded, this, [this] {
        zoomTool_->setChecked(false);
        panTool_->setChecked(false);
    });
    // Cursor coordinates are shown with four decimals; for example, 12.5 and 3 become "12.5000,
    // 3.0000".
    connect(paintBox_, &DxfPaintBox::mouseAt, this, [this](double x, double y) {
        coordinates_->setText(QStringLiteral("%1, %2").arg(x, 0, 'f', 4).arg(y, 0, 'f', 4));
    });
    return centre;
}

void DxfEditorWindow::showEvent(QShowEvent* event)
{
    // Only the first show restores the stored actions; preview is applied before `refreshPage`
    // because `refreshPage` reads the preview state to decide whether to fetch the paper.
    if (!shown_) {
        shown_ = true;
        stored_->restore();
        paintBox_->options().preview = preview_->isChecked();
        refreshPage();
        paintBox_->options().showWeight = showWeight_->isChecked();
        paintBox_->invalidate();
    }
    // The result is cleared on every show, so a reopened window does not report the outcome of an
    // earlier session.
    result_ = 0;
    QMainWindow::showEvent(event);
    updateCaption();
    // The paint box gets its size once the layout has run.
    QMetaObject::invokeMethod(this, [this] {
        if (!views_.empty() && !views_[std::size_t(std::max(0, drawing_.tab))].set)
            ZoomFullIn();
    }, Qt::QueuedConnection);
}

void DxfEditorWindow::closeEvent(QCloseEvent* event)
{
    // Cancelling the save question keeps the window open; the stored actions are saved only if
    // they were restored at a show, otherwise defaults would overwrite them.
    if (!askToSave()) {
        event->ignore();
        return;
    }
    pageSetup_->save(context_.settings, kSectionName());
    if (shown_)
        stored_->save();
    event->accept();
    emit finished(result_);
}

void DxfEditorWindow::finishWith(int result)
{
    // The result must be in place before `close()`, because `closeEvent` emits it; if the close is
    // refused, the result goes back to 0.
    result_ = result;
    const int kept = result;
    if (close())
        result_ = kept;
    else
        result_ = 0;
}

bool DxfEditorWindow::askToSave()
{
    // An unchanged drawing needs no question; Yes returns whether saving worked, No allows
    // closing, and Cancel refuses.
    if (!drawing_.changed)
        return true;
    const auto answer = context_.ask().question(this, translated(u"Speichern"), translated(kSaveQuestion),
                                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Yes)
        return save();
    return answer == QMessageBox::No;
}

void DxfEditorWindow::showStatus(const DxfStatus& status)
{
    // A status with neither message nor detail shows nothing, so a plain success stays silent.
    if (!status.message.isEmpty() || !status.detail.isEmpty())
        context_.ask().error(this, windowTitle(), status.text(context_.texts));
}

bool DxfEditorWindow::openfilewithname(const QString& name)
{
    // The file is read into a separate drawing, so a failure leaves the open drawing untouched; a
    // file read without error but with no sections is rejected as not DXF.
    DxfDrawing loaded;
    DxfStatus status = loaded.openfilewithname(name);
    if (status.ok && loaded.index().sections == 0)
        status = DxfStatus::failure(kNotDxf, name);
    if (!status.ok) {
        showStatus(status);
        return false;
    }
    drawing_ = std::move(loaded);
    afterLoad();
    return true;
}

void DxfEditorWindow::newDrawing(bool release12)
{
    // As with opening, the new drawing replaces the current one only after it was created
    // successfully.
    DxfDrawing fresh;
    const DxfStatus status = fresh.NewDrawing(context_.folders, release12);
    if (!status.ok) {
        showStatus(status);
        return;
    }
    drawing_ = std::move(fresh);
    afterLoad();
}

bool DxfEditorWindow::save()
{
    // A drawing that has never been saved has no file name, so it goes through the save dialog.
    if (drawing_.afilename.isEmpty())
        return saveAs();
    const DxfStatus status = drawing_.SaveTheFile();
    showStatus(status);
    updateCaption();
    return status.ok;
}

bool DxfEditorWindow::saveAs()
{
    // No hook or a cancelled dialog returns false without a message, which lets `askToSave` keep
    // the window open.
    const QString name = chooseSaveFile ? chooseSaveFile() : QString();
    if (name.isEmpty())
        return false;
    const DxfStatus status = drawing_.SaveAs(name);
    showStatus(status);
    updateCaption();
    return status.ok;
}

void DxfEditorWindow::afterLoad()
{
    // Any running edit is cancelled before the views are reset for the newly loaded drawing.
    if (edit_)
        edit_->cancel();
    drawing_.tab = 0;
    // There is one view slot per tab, at least one even if the index lists no tabs; all slots are
    // unset, so each tab fits itself on its first visit.
    views_.assign(std::size_t(std::max<qsizetype>(1, drawing_.index().tabs.size())), StoredView());
    afterEdit();
    // Fitting comes after `afterEdit`, because the extents are taken from the rebuilt scene.
    ZoomFullIn();
}

void DxfEditorWindow::afterEdit()
{
    // The scene is rebuilt first; the edit controller, the tab extents and the repaint all read
    // it.
    scene_.rebuild(drawing_);
    if (edit_)
        edit_->sceneChanged();
    refillBoxes();
    refillTabs();
    updateCaption();
    undo_->setEnabled(drawing_.canUndo());
    paintBox_->options().tab = drawing_.tab;
    refreshPage();
    paintBox_->invalidate();
    reportWalk();
}

void DxfEditorWindow::refreshPage()
{
    // Calling `paper()` creates the printer on first use.
    paintBox_->options().page = pageSetup_->setup();
    // Only layout tabs and the preview show the sheet; asking the printer
    // for its page is left until then.
    if (drawing_.tab > 0 || preview_->isChecked())
        paintBox_->options().paper = paper();
}

void DxfEditorWindow::reportWalk()
{
    // The report is that of the last repaint; give it the next one.
    QMetaObject::invokeMethod(this, [this] {
        const DxfWalkReport& r = paintBox_->lastReport();
        // Truncation takes precedence over skipped blocks; a clean repaint clears any earlier
        // message.
        if (r.truncated)
            statusBar()->showMessage(translated(kTooMuch));
        else if (r.missingBlocks + r.cycles + r.tooDeep > 0)
            statusBar()->showMessage(translated(kBlocksSkipped));
        else
            statusBar()->clearMessage();
    }, Qt::QueuedConnection);
}

void DxfEditorWindow::refillTabs()
{
    // `restoring_` keeps `currentChanged` from calling `selectTab` while tabs are renamed, removed
    // from the end or appended, which reuses existing tabs. `views_` can grow but never shrinks,
    // and a tab index beyond the new count falls back to the model tab.
    restoring_ = true;
    const QStringList& names = drawing_.index().tabs;
    while (tabs_->count() > names.size())
        tabs_->removeTab(tabs_->count() - 1);
    for (int t = 0; t < names.size(); ++t) {
        if (t < tabs_->count())
            tabs_->setTabText(t, names[t]);
        else
            tabs_->addTab(names[t]);
    }
    if (views_.size() < std::size_t(names.size()))
        views_.resize(std::size_t(names.size()));
    if (drawing_.tab >= names.size())
        drawing_.tab = 0;
    tabs_->setCurrentIndex(drawing_.tab);
    restoring_ = false;
}

void DxfEditorWindow::updateCaption()
{
    // The caption with the file name is set only while the window is shown,
    // so the translation pass at start-up never looks it up as a text.
    if (isVisible())
        setWindowTitle(drawing_.caption(context_.texts, translated(u"DXF Editor")));
}

void DxfEditorWindow::syncScrollBars()
{
    // Setting the bars would fire their `valueChanged` handlers, which would set the view again
    // and store it; `restoring_` suppresses that echo.
    restoring_ = true;
    hbar_->setValue(paintBox_->view().h);
    vbar_->setValue(paintBox_->view().v);
    restoring_ = false;
}

void DxfEditorWindow::storeZoom()
{
    // Nothing is stored while code is restoring a view; `views_` is grown if the current tab lies
    // beyond it.
    if (restoring_)
        return;
    const std::size_t t = std::size_t(std::max(0, drawing_.tab));
    if (t >= views_.size())
        views_.resize(t + 1);
    views_[t] = {true, paintBox_->view().zoom, paintBox_->view().h, paintBox_->view().v};
}

void DxfEditorWindow::viewChangedByBox()
{
    syncScrollBars();
    storeZoom();
}

void DxfEditorWindow::ZoomFullIn()
{
    DxfView& view = paintBox_->view();
    // The fit uses the paint box's current pixel size; layout tabs are widened to the page so the
    // whole sheet is visible.
    view.width = paintBox_->width();
    view.height = paintBox_->height();
    DxfBox box = dxfTabExtents(scene_, drawing_.tab);
    if (drawing_.tab > 0)
        box = dxfWidenToPage(box, pageSetup_->setup(), paper());
    DxfView fitted = view;
    fitted.fit(box);
    paintBox_->setView(fitted.zoom, fitted.h, fitted.v);
    syncScrollBars();
    // Before the window is visible, the view is not marked as stored, so the queued fit in
    // `showEvent` still refits once the paint box has its real size.
    if (isVisible())
        storeZoom();
}

void DxfEditorWindow::zoomIn()
{
    // The view zooms around its centre, and `viewChangedByBox` then updates the bars and records
    // the view for the tab.
    paintBox_->view().zoomInAtCentre();
    paintBox_->update();
    viewChangedByBox();
}

void DxfEditorWindow::zoomOut()
{
    paintBox_->view().zoomOutAtCentre();
    paintBox_->update();
    viewChangedByBox();
}

void DxfEditorWindow::selectTab(int tab)
{
    // Out-of-range tabs are ignored.
    if (tab < 0 || tab >= drawing_.index().tabs.size())
        return;
    drawing_.tab = tab;
    // The guard stops the tab bar's `currentChanged` from re-entering `selectTab`; it is lifted
    // before `setView` or `ZoomFullIn`, so a freshly fitted view can be stored.
    restoring_ = true;
    tabs_->setCurrentIndex(tab);
    paintBox_->options().tab = tab;
    refreshPage();
    const StoredView& stored = views_[std::size_t(tab)];
    restoring_ = false;
    if (stored.set) {
        paintBox_->setView(stored.zoom, stored.h, stored.v);
        syncScrollBars();
    } else {
        ZoomFullIn();
    }
    if (edit_) {
        edit_->cancel();
        edit_->sceneChanged();
    }
    // On a layout tab, viewports are ensured; a full `afterEdit` follows only when some were
    // added.
    if (tab > 0 && dxfEnsureLayoutViewports(drawing_, pageSetup_->setup(), paper()) > 0)
        afterEdit();
    paintBox_->invalidate();
}

void DxfEditorWindow::setPreview(bool on)
{
    preview_->setChecked(on);
    paintBox_->options().preview = on;
    refreshPage();
    paintBox_->invalidate();
}

void DxfEditorWindow::undoClick()
{
    // Undo is passed to the edit controller only when the drawing has something to undo.
    if (drawing_.canUndo())
        edit_->undo();
}

void DxfEditorWindow::editorChanged(bool structure)
{
    // Only structural changes refill the combo boxes and tabs. Otherwise the paint box receives
    // just the look changes taken from the editor, or a full repaint when there is no controller.
    if (structure) {
        refillBoxes();
        refillTabs();
    }
    updateCaption();
    undo_->setEnabled(drawing_.canUndo());
    if (edit_)
        paintBox_->changed(edit_->editor().takeLookChanges());
    else
        paintBox_->invalidate();
}

void DxfEditorWindow::refillBoxes()
{
    // `filling_` blocks `setProperty` while the boxes are cleared and refilled; all four boxes end
    // on their first item.
    filling_ = true;
    const DxfIndex& ix = drawing_.index();
    layerBox_->clear();
    for (const TLayer& l : ix.layers)
        layerBox_->addItem(l.name);
    lineTypeBox_->clear();
    for (const TLineType& t : ix.linetype)
        lineTypeBox_->addItem(t.name);
    layerBox_->setCurrentIndex(0);
    lineTypeBox_->setCurrentIndex(0);
    colourBox_->setCurrentIndex(0);
    weightBox_->setCurrentIndex(0);
    filling_ = false;
}

void DxfEditorWindow::setProperty(int which, int index)
{
    // Ignored during refills and for -1, which a cleared combo box reports.
    if (filling_ || index < 0)
        return;
    DxfProperty property = DxfProperty::Layer;
    QString value;
    // `which` selects the box: 0 layer, 1 line type, 2 colour, anything else line weight.
    switch (which) {
    case 0:
        value = layerBox_->itemText(index);
        break;
    case 1:
        property = DxfProperty::LineType;
        value = lineTypeBox_->itemText(index);
        break;
    case 2:
        property = DxfProperty::Colour;
        // Colour index 0 maps to 256, index 1 to 0, and index n above that to n - 1; for example,
        // index 3 gives 2.
        value = QString::number(index == 0 ? 256 : index == 1 ? 0 : index - 1);
        break;
    default:
        property = DxfProperty::LineWeight;
        // Weight index 0 maps to -3; index n maps to entry n - 1 of `dxfLineWeights()`.
        value = QString::number(index == 0 ? -3 : dxfLineWeights()[std::size_t(index - 1)]);
        break;
    }
    // The property is applied to the drawing, and the view is refreshed only on success.
    const DxfStatus status = dxfSetProperty(drawing_, property, value);
    showStatus(status);
    if (status.ok)
        afterEdit();
}
