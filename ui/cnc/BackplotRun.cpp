#include "ui/cnc/BackplotRun.h"

#include "texttable/TextTable.h"
#include "ui/cnc/BackplotWidget.h"
#include "ui/editor/TextEditor.h"
#include "ui/widgets/AppContext.h"

#include <QElapsedTimer>

namespace {
// The time between two turns of the event loop while a run goes on: long
// enough that the view's share of a run stays small, short enough that the
// window answers at once. The interpreter gets what the view leaves of it.
constexpr double kTurnMs = 40;
constexpr double kLeastStepMs = 5;
} // namespace

BackplotRun::BackplotRun(AppContext& context, TextEditor& editor, BackplotWidget& view, QObject* parent)
    : QObject(parent), context_(context), editor_(editor), view_(view)
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &BackplotRun::pump);
    view_.setPath(&run_.lines());
    connect(&view_, &BackplotWidget::segmentPicked, this, [this](qint64 from, qint64 to) {
        editor_.setCaretPosition(from);
        editor_.setCaretPosition(to, true);
        view_.setCaret(editor_.document().curx());
    });
    // The marker follows the caret wherever it moves: keys, search, go to,
    // mouse.
    connect(&editor_, &TextEditor::caretMoved, this, [this] { view_.setCaret(editor_.document().curx()); });
}

BackplotRun::~BackplotRun()
{
    if (run_.inrender()) {
        run_.requestBreak();
        run_.step();
    }
}

void BackplotRun::start()
{
    if (run_.inrender())
        return;
    options_.animationDelayMs = std::max(0.0, options_.animationDelayMs);
    run_.start(options_, editor_);
    view_.setDiameterMode(options_.effectiveDiameterMode());
    view_.pathRestarted();
    schedule(0);
}

void BackplotRun::schedule(int delayMs)
{
    timer_.start(std::max(0, delayMs));
}

void BackplotRun::pump()
{
    // What adding a slice to the picture costs per millisecond of stepping,
    // smoothed over the slices: the view's work grows with what was stepped.
    const double budget = std::max(kLeastStepMs, kTurnMs / (1.0 + viewShare_));
    QElapsedTimer slice;
    slice.start();
    auto grow = [this, &slice] {
        const qint64 stepped = slice.nsecsElapsed();
        QElapsedTimer drawing;
        drawing.start();
        view_.pathGrew();
        if (stepped > 1'000'000) {
            const double share = double(drawing.nsecsElapsed()) / double(stepped);
            viewShare_ = std::min(4.0, 0.5 * viewShare_ + 0.5 * share);
        }
    };
    for (;;) {
        const StepResult r = run_.step();
        switch (r.status) {
        case StepStatus::Continue:
            if (double(slice.nsecsElapsed()) < budget * 1e6)
                continue;
            grow();
            schedule(0);
            return;
        case StepStatus::Delay:
            grow();
            view_.setCaret(editor_.document().curx());
            schedule(r.delayMs);
            return;
        case StepStatus::Paused:
            grow();
            view_.setCaret(editor_.document().curx());
            return; // oneLine / animate / stop resume it
        case StepStatus::Message: {
            grow();
            showMessage(run_.message());
            run_.answerMessage();
            schedule(0);
            return;
        }
        case StepStatus::Finished:
            finishRun();
            return;
        }
    }
}

void BackplotRun::showMessage(const MacroMessage& m)
{
    const QString prefix = QStringLiteral("Makro Ausgabe");
    QString caption = m.caption;
    if (caption.startsWith(prefix))
        caption = context_.texts.Translate(prefix) + caption.mid(prefix.size());
    context_.ask().information(view_.window(), caption, m.text);
}

void BackplotRun::finishRun()
{
    timer_.stop();
    view_.pathGrew();
    if (run_.error() != RunError::None) {
        const QString text = context_.texts.Translate(runErrorGerman(run_.error())).arg(run_.errorLimit());
        context_.ask().error(view_.window(), QStringLiteral("Lettrax"), text);
    }
    emit finished();
}

void BackplotRun::runNow()
{
    if (run_.inrender()) {
        run_.requestBreak();
        run_.step();
    }
    timer_.stop();
    run_.setPause(false);
    run_.setAnimateSleep(0);
    if (!run_.start(options_, editor_))
        return;
    view_.setDiameterMode(options_.effectiveDiameterMode());
    run_.runToEnd([this](const MacroMessage& m) {
        showMessage(m);
    });
    view_.pathRestarted();
    finishRun();
}

void BackplotRun::refresh()
{
    run_.setPause(false);
    run_.setAnimateSleep(0);
    if (run_.inrender())
        schedule(0);
    else
        start();
}

void BackplotRun::stop()
{
    if (!run_.inrender())
        return;
    run_.requestBreak();
    schedule(0);
}

void BackplotRun::toStart()
{
    stop();
    QTimer::singleShot(100, this, [this] {
        if (run_.inrender()) {
            toStart();
            return;
        }
        oneLine();
    });
}

void BackplotRun::animate()
{
    if (run_.inrender() && run_.paused()) {
        run_.setPause(false);
        schedule(0);
        return;
    }
    run_.setAnimateSleep(100);
    if (!run_.inrender())
        start();
}

void BackplotRun::pause()
{
    if (run_.inrender())
        run_.setPause(true);
}

void BackplotRun::oneLine()
{
    run_.setPause(true);
    run_.setAnimateSleep(100);
    if (run_.inrender()) {
        run_.requestOneLine();
        if (!timer_.isActive())
            schedule(0);
    } else {
        start();
    }
}

void BackplotRun::plot(Plot kind, qint64 caret, qint64 anchor)
{
    switch (kind) {
    case Plot::To:
        run_.setPlotTo(caret);
        run_.setAnimateSleep(0);
        break;
    case Plot::From:
        run_.setPlotFrom(caret);
        run_.setAnimateSleep(0);
        break;
    case Plot::Selection:
        run_.setPlotFrom(std::min(caret, anchor));
        run_.setPlotTo(std::max(caret, anchor));
        run_.setPause(false);
        run_.setAnimateSleep(0);
        break;
    }
    start();
}

void BackplotRun::replot(Plot kind)
{
    const qint64 caret = editor_.document().curx();
    const qint64 anchor = editor_.document().markx();
    if (!run_.inrender()) {
        plot(kind, caret, anchor);
        return;
    }
    // Stop the run first; the remembered caret marks both ends afterwards.
    stop();
    QTimer::singleShot(100, this, [this, kind, caret] { retryPlot(kind, caret); });
}

void BackplotRun::retryPlot(Plot kind, qint64 caret)
{
    if (run_.inrender()) {
        QTimer::singleShot(100, this, [this, kind, caret] { retryPlot(kind, caret); });
        return;
    }
    plot(kind, caret, caret);
}

void BackplotRun::plotTo() { replot(Plot::To); }
void BackplotRun::plotFrom() { replot(Plot::From); }
void BackplotRun::plotSelection() { replot(Plot::Selection); }
