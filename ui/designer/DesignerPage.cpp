/*
 * Hosts the text designer: a canvas, two scroll bars and a tool bar around a sheet of text
 * objects. The canvas forwards paint and mouse events to the page. The page paints the sheet into
 * an image and turns each press into an add, select-to-move or delete action, depending on the
 * checked tool. Zoom and scroll values form the view passed to every sheet call. Each change goes
 * through edited, which refreshes undo and redo and repaints. Fonts are read again on each show,
 * and DXF output is saved through a file dialog.
 */
#include "ui/designer/DesignerPage.h"

#include "common/SaveFile.h"
#include "texttable/MessageLists.h"
#include "texttable/TextTable.h"
#include "ui/designer/DesignerDialogs.h"
#include "ui/widgets/AppContext.h"
#include "ui/widgets/DialogControls.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

using designer::DesignerObject;
using designer::ObjectKind;

namespace {

// Creates a checkable button that shows the hint as both tooltip and text beside a theme icon, and
// adds it to the group; the group's exclusivity keeps one tool current.
QToolButton* toolButton(QWidget* parent, const char* name, const char16_t* hint, const char* icon,
                        QButtonGroup* group)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(QString::fromUtf16(hint));
    button->setText(QString::fromUtf16(hint));
    button->setIcon(QIcon::fromTheme(QString::fromLatin1(icon)));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setCheckable(true);
    group->addButton(button);
    return button;
}

} // namespace

DesignerCanvas::DesignerCanvas(DesignerPage& page) : QWidget(&page), page_(page)
{
    setObjectName(QStringLiteral("PaintBox7"));
    setCursor(Qt::CrossCursor);
    setMouseTracking(false);
    setMinimumSize(200, 150);
}

void DesignerCanvas::paintEvent(QPaintEvent*)
{
    // On every paint, the whole sheet is drawn into a new image of the widget's size and then
    // copied to the widget in a single draw.
    QImage image(size(), QImage::Format_RGB32);
    page_.paintSheet(image);
    QPainter(this).drawImage(0, 0, image);
}

void DesignerCanvas::mousePressEvent(QMouseEvent* event)
{
    // Only left and right presses act, and pressAt handles both the same way.
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        page_.pressAt(event->position().toPoint());
}

// Mouse tracking is off, so moves arrive only while a button is held.
void DesignerCanvas::mouseMoveEvent(QMouseEvent* event) { page_.dragTo(event->position().toPoint()); }

void DesignerCanvas::mouseReleaseEvent(QMouseEvent* event) { page_.releaseAt(event->position().toPoint()); }

DesignerPage::DesignerPage(AppContext& context, DesignerLinks links, QWidget* parent)
    : QWidget(parent), context_(context), links_(std::move(links))
{
    setObjectName(QStringLiteral("TabSheet7"));
    // fonts_ must exist before any paint, because paintSheet dereferences it.
    fonts_ = std::make_unique<designer::SingleLineFontCache>(links_.offeredFonts(), links_.singleLineStore,
                                                              QStringLiteral("Unbekannt"));
    sheetBox = new DesignerCanvas(*this);
    horizontalBar = new QScrollBar(Qt::Horizontal, this);
    horizontalBar->setObjectName(QStringLiteral("ScrollBar13"));
    verticalBar = new QScrollBar(Qt::Vertical, this);
    verticalBar->setObjectName(QStringLiteral("ScrollBar14"));
    // Both bars span -10000 to 10000, and any value change repaints, because their values are the
    // view's offsets.
    for (QScrollBar* bar : {horizontalBar, verticalBar}) {
        bar->setRange(-10000, 10000);
        bar->setPageStep(100);
        bar->setSingleStep(10);
        connect(bar, &QScrollBar::valueChanged, this, &DesignerPage::repaintSheet);
    }
    // These calls come after the connect, so the start values already request a repaint.
    horizontalBar->setValue(-100);
    verticalBar->setValue(-500);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(buildToolBar(), 0, 0, 1, 2);
    grid->addWidget(sheetBox, 1, 0);
    grid->addWidget(verticalBar, 1, 1);
    grid->addWidget(horizontalBar, 2, 0);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(0, 1);
}

DesignerPage::~DesignerPage() = default;

QWidget* DesignerPage::buildToolBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("DesignerToolBar"));
    // The tools above, the outputs below: in every language both rows fit
    // a window of ordinary width.
    auto* rows = new QVBoxLayout(bar);
    rows->setContentsMargins(4, 4, 4, 4);
    auto* row = new QHBoxLayout;
    auto* outputs = new QHBoxLayout;
    rows->addLayout(row);
    rows->addLayout(outputs);
    auto* tools = new QButtonGroup(bar);
    tools->setExclusive(true);
    addTextButton = toolButton(bar, "AddTextBtn", u"Text Objekt erzeugen", "insert-text", tools);
    addSingleLineTextButton = toolButton(bar, "SingeLTextBtn", u"Single Line Text Objekt erzeugen", "draw-freehand", tools);
    moveButton = toolButton(bar, "Zeig2Btn", u"Text Objekte verschieben", "transform-move", tools);
    deleteButton = toolButton(bar, "Del2Btn", u"Textobjekte löschen", "edit-delete", tools);
    addTextButton->setChecked(true);
    for (QToolButton* b : {addTextButton, addSingleLineTextButton, moveButton, deleteButton})
        row->addWidget(b);
    // Switching tools only repaints; the checked tool is read from the buttons when a press
    // arrives.
    connect(tools, &QButtonGroup::buttonClicked, this, &DesignerPage::repaintSheet);

    row->addSpacing(12);
    row->addWidget(dialogcontrols::label(bar, u"Zoom in %:"));
    zoomSpin = dialogcontrols::integerEdit(bar, "ZoomEd", 100, 1, 10000);
    zoomSpin->setSingleStep(10);
    row->addWidget(zoomSpin);
    connect(zoomSpin, &QSpinBox::valueChanged, this, &DesignerPage::repaintSheet);

    undoAction = new QAction(QIcon::fromTheme(QStringLiteral("edit-undo")), QStringLiteral("Rückgängig"), this);
    undoAction->setObjectName(QStringLiteral("DesignerUndo"));
    undoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redoAction = new QAction(QIcon::fromTheme(QStringLiteral("edit-redo")), QStringLiteral("Wiederherstellen"), this);
    redoAction->setObjectName(QStringLiteral("DesignerRedo"));
    redoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
    for (QAction* action : {undoAction, redoAction}) {
        // The shortcuts work only while focus is in this page or one of its children.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // Both actions stay disabled until edited finds something to undo or redo.
        action->setEnabled(false);
        addAction(action);
        auto* button = new QToolButton(bar);
        button->setDefaultAction(action);
        row->addWidget(button);
    }
    connect(undoAction, &QAction::triggered, this, [this] {
        sheet_.undo();
        edited();
    });
    connect(redoAction, &QAction::triggered, this, [this] {
        sheet_.redo();
        edited();
    });

    row->addStretch(1);
    saveDxfButton = new QPushButton(QStringLiteral("Als DXF speichern..."), bar);
    saveDxfButton->setObjectName(QStringLiteral("SaveAsDXFDesignerBtn"));
    saveDxfButton->setIcon(QIcon::fromTheme(QStringLiteral("document-save-as")));
    outputs->addWidget(saveDxfButton);
    connect(saveDxfButton, &QPushButton::clicked, this, &DesignerPage::saveDxfClicked);
    gcodeButton = new QPushButton(QStringLiteral("G-Code und Backplot..."), bar);
    gcodeButton->setObjectName(QStringLiteral("SaveAsGCodeDesignerBtn"));
    gcodeButton->setIcon(QIcon::fromTheme(QStringLiteral("system-run")));
    essiButton = new QPushButton(QStringLiteral("Als ESSI Code speichern..."), bar);
    essiButton->setObjectName(QStringLiteral("ESSIDesignerBtn"));
    essiButton->setIcon(QIcon::fromTheme(QStringLiteral("document-save-as")));
    serialButton = new QPushButton(QStringLiteral("Seriendruck..."), bar);
    serialButton->setObjectName(QStringLiteral("SerialPrintBtn"));
    serialButton->setIcon(QIcon::fromTheme(QStringLiteral("document-multiple")));
    for (QPushButton* button : {gcodeButton, essiButton, serialButton}) {
        button->setEnabled(false);
        outputs->addWidget(button);
    }
    outputs->addStretch(1);
    return bar;
}

designer::DesignerView DesignerPage::view() const
{
    // The view is rebuilt from the widgets on each call: the zoom percentage and the two scroll
    // offsets.
    return designer::DesignerView{zoomSpin->value(), horizontalBar->value(), verticalBar->value()};
}

void DesignerPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Fonts saved or added since the last visit are read again.
    forgetFonts();
}

void DesignerPage::forgetFonts()
{
    // Reads the offered font list from links_ again and repaints, so new fonts are drawn at once.
    fonts_->setOffered(links_.offeredFonts());
    repaintSheet();
}

void DesignerPage::repaintSheet() { sheetBox->update(); }

void DesignerPage::paintSheet(QImage& image)
{
    // During a move, the offset from the press to the current pointer is passed so that the
    // selection is drawn displaced; otherwise the offset is zero.
    const QPoint travel = moving_ ? moveCurrent_ - moveStart_ : QPoint();
    designer::paintSheet(image, sheet_.measuredObjects(), view(), links_.trueTypeFonts, *fonts_, links_.settings(),
                         outlines_, travel.x(), travel.y());
}

void DesignerPage::edited()
{
    // Called after every sheet change, so the undo and redo states never lag behind the sheet.
    undoAction->setEnabled(sheet_.canUndo());
    redoAction->setEnabled(sheet_.canRedo());
    repaintSheet();
}

void DesignerPage::setObjects(std::vector<DesignerObject> objects)
{
    // Any drag in progress is dropped before the objects are replaced.
    moving_ = false;
    sheet_.replaceAll(std::move(objects));
    edited();
}

AddTextDialog& DesignerPage::addTextDialog()
{
    // Created on first use and kept as a child, so its fields keep their last values from one
    // object to the next.
    if (!addTextDialog_)
        addTextDialog_ = new AddTextDialog(context_, links_.trueTypeFaces, this);
    return *addTextDialog_;
}

SingleLineTextDialog& DesignerPage::singleLineTextDialog()
{
    if (!singleLineTextDialog_)
        singleLineTextDialog_ = new SingleLineTextDialog(context_, this);
    return *singleLineTextDialog_;
}

int DesignerPage::execDialog(QDialog& dialog) { return dialog.exec(); }

void DesignerPage::pressAt(QPoint pixel)
{
    // The view is captured before any dialog runs, so the pixel is mapped with the zoom and
    // offsets that were in effect at the press.
    const designer::DesignerView v = view();
    if (addTextButton->isChecked()) {
        AddTextDialog& dialog = addTextDialog();
        // A cancelled dialog adds nothing and leaves the undo state untouched.
        if (execDialog(dialog) != QDialog::Accepted)
            return;
        DesignerObject object;
        object.kind = std::int32_t(ObjectKind::TrueType);
        object.text = dialog.Edit1->text();
        object.fontname = dialog.fontCombo->currentText();
        object.bold = dialog.boldCheck->isChecked();
        object.italic = dialog.italicCheck->isChecked();
        object.fontheight = dialog.fontHeightSpin->value();
        sheet_.add(std::move(object), v, pixel.x(), pixel.y());
        edited();
    } else if (addSingleLineTextButton->isChecked()) {
        SingleLineTextDialog& dialog = singleLineTextDialog();
        // The list is taken from the cache each time, so fonts read again by forgetFonts appear in
        // the dialog.
        QStringList names;
        for (const singleline::OfferedFont& font : fonts_->offered())
            names << font.name;
        dialog.setFonts(names);
        if (execDialog(dialog) != QDialog::Accepted)
            return;
        DesignerObject object;
        object.kind = std::int32_t(ObjectKind::SingleLine);
        object.text = dialog.Edit1->text();
        object.fontname = dialog.fontCombo->currentText();
        object.fontheight = dialog.fontHeightSpin->value();
        sheet_.add(std::move(object), v, pixel.x(), pixel.y());
        edited();
    } else if (moveButton->isChecked()) {
        // A drag starts only when the press selects at least one object; otherwise no drag starts,
        // but the sheet is repainted in both cases.
        if (sheet_.selectAt(v, pixel.x(), pixel.y()) > 0) {
            moving_ = true;
            moveStart_ = moveCurrent_ = pixel;
        }
        repaintSheet();
    } else if (deleteButton->isChecked()) {
        // edited runs only if something was deleted, so a miss leaves the undo state and the
        // display as they are.
        if (sheet_.deleteAt(v, pixel.x(), pixel.y()) > 0)
            edited();
    }
}

void DesignerPage::dragTo(QPoint pixel)
{
    // Moves and releases without a started drag are ignored.
    if (!moving_)
        return;
    moveCurrent_ = pixel;
    repaintSheet();
}

void DesignerPage::releaseAt(QPoint pixel)
{
    if (!moving_)
        return;
    moving_ = false;
    // The travel is measured from the press pixel. For example, a press at (10,20) and a release
    // at (40,25) move the selection by (30,5) pixels, which moveSelected converts using the view.
    const QPoint travel = pixel - moveStart_;
    sheet_.moveSelected(view(), travel.x(), travel.y());
    edited();
}

QString DesignerPage::chooseDxfFile()
{
    QFileDialog dialog(this, QString(), lastFolder_, context_.texts.Translate(QStringLiteral("DXF-Dateien (*.dxf)")));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("dxf"));
    // Cancelling or selecting nothing returns an empty name, and saveDxfClicked then does nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // The folder is remembered only after a successful choice, and the next dialog opens there.
    lastFolder_ = dialog.directory().absolutePath();
    return dialog.selectedFiles().constFirst();
}

void DesignerPage::saveDxfClicked()
{
    const QString fileName = chooseDxfFile();
    if (!fileName.isEmpty())
        saveDxf(fileName);
}

// Writes the whole file through saveFileAtomically. On failure it shows an error message from the
// main list and returns false.
bool DesignerPage::saveDxf(const QString& fileName)
{
    const QByteArray data = designer::designerDxf(sheet_.objects(), links_.trueTypeFonts, *fonts_, links_.settings());
    if (saveFileAtomically(fileName, data))
        return true;
    context_.ask().error(this, QString(), MainMessage(context_.texts, 8));
    return false;
}
