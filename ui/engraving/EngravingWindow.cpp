/*
 * The 3D engraving dialog: a view of the pieces, two tool bars that change the view's state and
 * ask it to repaint, DXF saving and V-carve G-code output. The window owns the engraving given to
 * setEngraving and passes the view a pointer to its pieces vector. G-code goes through the
 * EngravingHost: first the host's settings dialog, then vcarveProgram with the two depth spin
 * boxes, then the host's CNC editor. The depth values are restored per form at construction and
 * saved in done.
 */
#include "ui/engraving/EngravingWindow.h"

#include "common/SaveFile.h"
#include "engraving/VCarveCommand.h"
#include "texttable/MessageLists.h"
#include "texttable/TextTable.h"
#include "ui/engraving/EngravingHost.h"
#include "ui/engraving/EngravingView.h"
#include "ui/widgets/AppContext.h"
#include "ui/widgets/DialogControls.h"
#include "ui/widgets/FormSettings.h"

#include <QActionGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

using namespace dialogcontrols;

EngravingWindow::EngravingWindow(AppContext& context, QWidget* parent) : QDialog(parent), context_(context)
{
    setObjectName(QStringLiteral("TGravur3DForm"));
    setWindowTitle(QStringLiteral("3D Gravur"));
    // FormSettings is keyed by the object name, so setObjectName must come first.
    stored_ = std::make_unique<FormSettings>(context.settings, objectName(), this);
    // The view must exist before buildToolBar, whose actions capture the view pointer.
    view_ = new EngravingView(this);
    buildToolBar();
    backButton = new QPushButton(QStringLiteral("Zurück..."), this);
    backButton->setObjectName(QStringLiteral("BackBtn"));
    saveDxfButton = new QPushButton(QStringLiteral("Als DXF speichern..."), this);
    saveDxfButton->setObjectName(QStringLiteral("SaveDxfBtn"));
    gcodeButton = new QPushButton(QStringLiteral("G-Code und Backplot..."), this);
    gcodeButton->setObjectName(QStringLiteral("GCodeBtn"));
    // Both edits start at 0 and range from 0 to kRealLimit with 4 decimals.
    maxDepthSpin = realEdit(this, "MaxDepthEd", 0, 0, kRealLimit, 4);
    stepDownSpin = realEdit(this, "StepDownEd", 0, 0, kRealLimit, 4);
    maxDepthSpin->setSingleStep(0.1);
    stepDownSpin->setSingleStep(0.1);
    // The special text "-" is shown at the minimum, 0, which the labels define as no limit or a
    // single pass.
    maxDepthSpin->setSpecialValueText(QStringLiteral("-"));
    stepDownSpin->setSpecialValueText(QStringLiteral("-"));

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(backButton);
    bottom->addWidget(saveDxfButton);
    bottom->addStretch();
    bottom->addWidget(label(this, u"Maximale Tiefe (0 = keine Grenze):"));
    bottom->addWidget(maxDepthSpin);
    bottom->addWidget(label(this, u"Zustellung pro Durchgang (0 = ein Durchgang):"));
    bottom->addWidget(stepDownSpin);
    bottom->addWidget(gcodeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(toolBar);
    layout->addWidget(moveBar);
    layout->addWidget(view_, 1);
    layout->addLayout(bottom);
    resize(1100, 700);

    // Restore runs after both edits are registered, so the stored values reach them under the
    // engraving property names.
    stored_->add(QString::fromUtf16(engraving::kMaxDepthProperty), maxDepthSpin);
    stored_->add(QString::fromUtf16(engraving::kStepDownProperty), stepDownSpin);
    stored_->restore();

    // reject goes through done, so leaving with this button also saves the depth settings.
    connect(backButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(saveDxfButton, &QPushButton::clicked, this, &EngravingWindow::SaveDxfBtnClick);
    connect(gcodeButton, &QPushButton::clicked, this, &EngravingWindow::GCodeBtnClick);
    // This default file dialog can be replaced through the public member.
    chooseDxfFile = [this] { return dialogcontrols::askDxfSaveName(this, context_.texts); };
}

EngravingWindow::~EngravingWindow() = default;

void EngravingWindow::buildToolBar()
{
    toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    EngravingView* v = view_;
    // Two rows: the preset views, then zoom, rotation and the drag modes.
    QToolBar* bar = toolBar;
    auto add = [this, &bar](const char* name, const char16_t* hint, std::function<void()> run) {
        QAction* a = bar->addAction(QString::fromUtf16(hint));
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(a->text());
        connect(a, &QAction::triggered, this, std::move(run));
        return a;
    };
    // Each preset returns its own closure that sets the fixed view and repaints.
    auto preset = [v](FixedView fixed) {
        return [v, fixed] {
            applyFixedView(v->view(), fixed);
            v->viewChanged();
        };
    };
    add("ToolButton1", u"Oben", preset(FixedView::Top));
    add("ToolButton2", u"Unten", preset(FixedView::Bottom));
    add("ToolButton3", u"Von vorne", preset(FixedView::Front));
    add("ToolButton5", u"Von hinten", preset(FixedView::Back));
    add("ToolButton8", u"Von rechts", preset(FixedView::Right));
    add("ToolButton10", u"Von links", preset(FixedView::Left));
    add("ToolButton4", u"Isometische 3D Darstellung", preset(FixedView::Iso));
    add("ToolButton25", u"Drehmaschine Radius", preset(FixedView::LatheRadius));
    add("ToolButton27", u"Drehmaschine Durchmesser", preset(FixedView::LatheDiameter));
    moveBar = bar = new QToolBar(this);
    moveBar->setObjectName(QStringLiteral("ToolBar2"));
    // change wraps a BackplotView member function, such as zoomIn, into a closure that runs it on
    // the view and repaints.
    auto change = [v](void (BackplotView::*step)()) {
        return [v, step] {
            (v->view().*step)();
            v->viewChanged();
        };
    };
    add("ToolButton6", u"Vergrößern", change(&BackplotView::zoomIn));
    add("ToolButton7", u"Verkleinern", change(&BackplotView::zoomOut));
    add("RotLeftBtn", u"Nach links rotieren", change(&BackplotView::rotateLeft));
    add("RotRightBtn", u"Nach rechts rotieren", change(&BackplotView::rotateRight));
    add("RotTopBtn", u"Nach oben rotieren", change(&BackplotView::rotateUp));
    add("RotDownBtn", u"Nach unten rotieren", change(&BackplotView::rotateDown));
    add("FitBtn", u"Zoom so dass alles ins Fenster passt", [v] { v->fitToWindow(); });
    moveBar->addSeparator();
    auto* tools = new QActionGroup(this);
    // The three tool actions are checkable and sit in one QActionGroup, which is exclusive by
    // default. Only the view's current tool starts checked, which is Hand for a new view.
    auto tool = [&](const char* name, const char16_t* hint, EngravingView::Tool t) {
        QAction* a = add(name, hint, [v, t] { v->setTool(t); });
        a->setCheckable(true);
        a->setChecked(t == v->tool());
        tools->addAction(a);
    };
    tool("RotBtn", u"Rotieren: rotieren, auswählen; rechte Maustaste: verschieben", EngravingView::Tool::Rotate);
    tool("ZeigerBtn", u"Zeiger: Linien anklicken und auswählen", EngravingView::Tool::Pointer);
    tool("HandBtn", u"Hand: verschieben", EngravingView::Tool::Hand);
}

// The view points at engraving_.pieces, a member whose address stays the same across later
// setEngraving calls. setPieces also repaints.
void EngravingWindow::setEngraving(engraving::Engraving engraving, double outdivisor)
{
    engraving_ = std::move(engraving);
    outdivisor_ = outdivisor;
    view_->setPieces(&engraving_.pieces);
}

engraving::VCarveSettings EngravingWindow::vcarveSettings() const
{
    // The values are passed on unchanged. A 0 in either field keeps the meaning the labels give
    // it.
    return {maxDepthSpin->value(), stepDownSpin->value()};
}

void EngravingWindow::SaveDxfBtnClick()
{
    const QString fileName = chooseDxfFile();
    // An empty name means the file dialog was cancelled.
    if (fileName.isEmpty())
        return;
    // The DXF is built from the engraving with outdivisor_, which turns output pixels into drawing
    // units. On a failed save the text table's main message 8 is shown.
    if (!saveFileAtomically(fileName, engraving::engravingDxf(engraving_, outdivisor_)))
        context_.ask().error(this, QString(), MainMessage(context_.texts, 8));
}

void EngravingWindow::GCodeBtnClick()
{
    // Without a host the button does nothing.
    if (!host_)
        return;
    writers::GCodeSettings gcode;
    // A cancelled G-code dialog produces no program.
    if (!host_->chooseGCodeSettings(engraving_.bounds, gcode))
        return;
    const engraving::VCarveProgram program = engraving::vcarveProgram(engraving_, gcode, vcarveSettings());
    // Both problem cases show an error and return, so nothing reaches the CNC editor.
    switch (program.problem) {
    case engraving::VCarveProblem::Scale:
        context_.ask().error(this, QString(),
                             context_.texts.Translate(
                                 program.scaleProblem == writers::ScaleProblem::NotFinite
                                     ? u"Mit dieser Höhe und Breite lässt sich der Text nicht skalieren. Es wurde nichts ausgegeben."
                                     : u"Der Text hat die Höhe oder Breite 0 und kann nicht auf die angegebene Größe gebracht werden. Es wurde nichts ausgegeben."));
        return;
    case engraving::VCarveProblem::TooManyPasses:
        context_.ask().error(this, QString(),
                             context_.texts.Translate(u"Die Zustellung ist zu klein: mehr als 1000 Durchgänge. Es wurde nichts ausgegeben."));
        return;
    case engraving::VCarveProblem::None:
        break;
    }
    // The window is passed as the parent for the editor.
    host_->showInCncEditor(program.lines, this);
}

// done is the common exit for accept and reject, so saving here covers every way the dialog closes
// through them.
void EngravingWindow::done(int result)
{
    stored_->save();
    QDialog::done(result);
}
