#include "ui/cnc/BackplotPage.h"

#include "cnc/BackplotDxf.h"
#include "texttable/TextTable.h"
#include "ui/cnc/BackplotRun.h"
#include "ui/cnc/BackplotWidget.h"
#include "ui/cnc/ToolBarIcons.h"
#include "ui/cnc/EditorHost.h"
#include "ui/cnc/PicturePrintDialog.h"
#include "ui/editor/TextEditor.h"
#include "ui/widgets/AppContext.h"

#include <QAction>
#include <QActionGroup>
#include <QFileDialog>
#include <QLabel>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

BackplotPage::BackplotPage(AppContext& context, TextEditor* editor, QWidget* parent)
    : QWidget(parent), context_(context), editor_(editor), view_(new BackplotWidget(this)),
      run_(new BackplotRun(context, *editor, *view_, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* runBar = new QToolBar(this);
    BackplotRun* r = run_;
    addButton(runBar, u"Darstellung aktuallisieren", [r] { r->refresh(); });
    addButton(runBar, u"Berechnung unterbrechen", [r] { r->stop(); });
    addButton(runBar, u"Zum Anfang des Programms", [r] { r->toStart(); });
    addButton(runBar, u"Animieren", [r] { r->animate(); });
    addButton(runBar, u"Pause", [r] { r->pause(); });
    addButton(runBar, u"Eine Zeile weiter", [r] { r->oneLine(); });
    addButton(runBar, u"Plot bis zum Cursor", [r] { r->plotTo(); });
    addButton(runBar, u"Plot ab dem Cursor", [r] { r->plotFrom(); });
    addButton(runBar, u"Auswahl bzw aktuelle Zeile plotten", [r] { r->plotSelection(); });
    runBar->addSeparator();
    runBar->addWidget(new QLabel(QStringLiteral("Verzögerung:"), runBar));
    delay_ = new QSpinBox(runBar);
    delay_->setRange(0, 1000000000);
    delay_->setSingleStep(10);
    delay_->setValue(50);
    delay_->setObjectName(QStringLiteral("verzoeg"));
    runBar->addWidget(delay_);
    connect(delay_, &QSpinBox::valueChanged, this, [this](int ms) {
        InterpreterOptions o = run_->options();
        o.animationDelayMs = ms;
        run_->setOptions(o);
    });
    toolbaricons::decorate(runBar);
    layout->addWidget(runBar);

    auto* viewBar = new QToolBar(this);
    struct ViewButton {
        const char16_t* hint;
        FixedView view;
    };
    static constexpr ViewButton views[] = {
        {u"Oben", FixedView::Top},           {u"Unten", FixedView::Bottom},  {u"Von vorne", FixedView::Front},
        {u"Von hinten", FixedView::Back},    {u"Von rechts", FixedView::Right}, {u"Von links", FixedView::Left},
        {u"Isometische 3D Darstellung", FixedView::Iso}};
    for (const ViewButton& b : views)
        addButton(viewBar, b.hint, [this, view = b.view] { fixedView(view); });
    addButton(viewBar, u"Drehmaschine Radius", [this] { latheView(false); });
    addButton(viewBar, u"Drehmaschine Durchmesser", [this] { latheView(true); });
    viewBar->addSeparator();
    BackplotWidget* v = view_;
    auto change = [v](void (BackplotView::*step)()) {
        return [v, step] {
            (v->view().*step)();
            v->viewChanged();
        };
    };
    addButton(viewBar, u"Vergrößern", change(&BackplotView::zoomIn));
    addButton(viewBar, u"Verkleinern", change(&BackplotView::zoomOut));
    addButton(viewBar, u"Nach links rotieren", change(&BackplotView::rotateLeft));
    addButton(viewBar, u"Nach rechts rotieren", change(&BackplotView::rotateRight));
    addButton(viewBar, u"Nach oben rotieren", change(&BackplotView::rotateUp));
    addButton(viewBar, u"Nach unten rotieren", change(&BackplotView::rotateDown));
    addButton(viewBar, u"Zoom so dass alles ins Fenster passt", [v] { v->zoomToFit(); });
    viewBar->addSeparator();
    auto* tools = new QActionGroup(this);
    auto tool = [&](const char16_t* text, BackplotWidget::Tool t) {
        QAction* a = addButton(viewBar, text, [v, t] { v->setTool(t); });
        a->setCheckable(true);
        a->setChecked(t == BackplotWidget::Tool::Rotate);
        tools->addAction(a);
    };
    tool(u"Zeiger: Linien anklicken und auswählen", BackplotWidget::Tool::Pointer);
    tool(u"Rotieren: rotieren, auswählen; rechte Maustaste: verschieben", BackplotWidget::Tool::Rotate);
    tool(u"Hand: verschieben", BackplotWidget::Tool::Hand);
    toolbaricons::decorate(viewBar);
    layout->addWidget(viewBar);

    splitter_ = new QSplitter(Qt::Horizontal, this);
    editors_ = new QStackedWidget(splitter_);
    editors_->addWidget(editor_);
    splitter_->addWidget(editors_);
    host_ = std::make_unique<EditorHost>(*editors_);
    run_->interpreter().setHost(host_.get());
    splitter_->addWidget(view_);
    splitter_->setStretchFactor(0, 1);
    splitter_->setStretchFactor(1, 2);
    layout->addWidget(splitter_, 1);

    rotateTimer_ = new QTimer(this);
    rotateTimer_->setInterval(30);
    connect(rotateTimer_, &QTimer::timeout, this, [v] {
        v->view().autoRotateTick();
        v->viewChanged();
    });
    chooseDxfFile = [this] {
        QFileDialog dialog(this, context_.texts.Translate(QStringLiteral("DXF Export...")));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilter(context_.texts.Translate(QStringLiteral("DXF Dateien")) + QStringLiteral(" (*.dxf)"));
        dialog.setDefaultSuffix(QStringLiteral("dxf"));
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().front()
                                                                                        : QString();
    };
    editTimer_ = new QTimer(this);
    editTimer_->setSingleShot(true);
    editTimer_->setInterval(1000);
    connect(editTimer_, &QTimer::timeout, this, [r] {
        if (!r->running())
            r->refresh();
    });
    connect(run_, &BackplotRun::finished, this, &BackplotPage::runFinished);
}

BackplotPage::~BackplotPage()
{
    // A run still going returns from its subprograms through the host.
    delete run_;
}

QAction* BackplotPage::addButton(QToolBar* bar, const char16_t* text, std::function<void()> run)
{
    const QString german = QString::fromUtf16(text);
    QAction* a = bar->addAction(german);
    a->setToolTip(a->text());
    a->setData(german);
    connect(a, &QAction::triggered, this, std::move(run));
    actions_.append(a);
    return a;
}

QAction* BackplotPage::action(const QString& german) const
{
    for (QAction* a : actions_)
        if (a->data().toString() == german)
            return a;
    return nullptr;
}

void BackplotPage::fixedView(FixedView which)
{
    const bool before = diametermode_;
    diametermode_ = menuDiameter_;
    applyFixedView(view_->view(), which);
    view_->viewChanged();
    view_->zoomToFit();
    // A drawing made in the other mode would show every X at half or double
    // its size, so a change of mode runs again too.
    if ((before || diametermode_) && rerun)
        rerun();
}

void BackplotPage::latheView(bool diameter)
{
    const bool before = diametermode_;
    diametermode_ = diameter;
    applyFixedView(view_->view(), diameter ? FixedView::LatheDiameter : FixedView::LatheRadius);
    view_->viewChanged();
    view_->zoomToFit();
    if (before != diametermode_ && rerun)
        rerun();
}

void BackplotPage::setAutoRotate(bool on)
{
    if (on)
        rotateTimer_->start();
    else
        rotateTimer_->stop();
}

void BackplotPage::refreshSoon(bool fit)
{
    fitAfterRun_ = fitAfterRun_ || fit;
    editTimer_->start();
}

bool BackplotPage::refreshPending() const { return editTimer_->isActive(); }

void BackplotPage::runFinished()
{
    if (!fitAfterRun_)
        return;
    fitAfterRun_ = false;
    view_->zoomToFitWhenShown();
}

bool BackplotPage::DXFExport1Click()
{
    const QString name = chooseDxfFile ? chooseDxfFile() : QString();
    if (name.isEmpty())
        return false;
    QString why;
    if (DXFExport(run_->interpreter().lines(), name, &why))
        return true;
    // Saying nothing here would leave the user believing the file exists.
    context_.ask().error(this, context_.texts.Translate(QStringLiteral("DXF Export...")),
                         context_.texts.Translate(QStringLiteral("Die Datei %1 konnte nicht geschrieben werden."))
                                 .arg(name)
                             + (why.isEmpty() ? QString() : QStringLiteral("\n") + why));
    return false;
}

bool BackplotPage::printBackplot(PicturePrintDialog& dialog, QPrinter& printer)
{
    const QImage picture = view_->picture().copy();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (printPicture(picture, printer, dialog.options(), QStringLiteral("CNC Backplot")))
        return true;
    context_.ask().error(this, QStringLiteral("CNC Backplot"),
                         context_.texts.Translate(QStringLiteral("Der Druck konnte nicht gestartet werden.")));
    return false;
}
