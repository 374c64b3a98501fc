/*
 * Drives one run of the interpreter. start resets the state and draws the axes. step executes one
 * block and tells the driving window what to do next: continue, wait, pause, show a message or
 * stop. runToEnd loops over step for batch use without waiting. finish ends the run and clears its
 * controls. The default InterpreterHost keeps loaded subprogram files in memory until they are
 * closed.
 */
#include "cnc/Interpreter.h"

#include "cnc/ProgramBuffer.h"
#include "common/LineSource.h"

#include <QFile>

#include <algorithm>
#include <cmath>

InterpreterHost::~InterpreterHost() = default;

// Reads the file whole and keeps the buffer in files_; the returned pointer lives until
// closeSubprogram removes it.
LineSource* InterpreterHost::openSubprogram(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    files_.push_back(std::make_unique<ProgramBuffer>(file.readAll()));
    return files_.back().get();
}

void InterpreterHost::closeSubprogram(LineSource* source)
{
    // Removes every entry owning that source; an unknown pointer leaves the list as it is.
    files_.erase(std::remove_if(files_.begin(), files_.end(), [source](const auto& f) { return f.get() == source; }),
                 files_.end());
}

void InterpreterHost::variableAssigned(int, double) {}

// Without a host, the interpreter creates and owns a default one so host_ is never null.
GcodeInterpreter::GcodeInterpreter(InterpreterHost* host)
    : host_(host), systemClock_(MacroClock::system())
{
    if (!host_) {
        ownHost_ = std::make_unique<InterpreterHost>();
        host_ = ownHost_.get();
    }
}

void GcodeInterpreter::setHost(InterpreterHost* host)
{
    // Ignored during a run, so the host is never swapped while a run is using it.
    if (inrender_)
        return;
    if (!host) {
        // The own default host is created once and reused by later switches back to nullptr.
        if (!ownHost_)
            ownHost_ = std::make_unique<InterpreterHost>();
        host = ownHost_.get();
    }
    host_ = host;
}

GcodeInterpreter::~GcodeInterpreter()
{
    // Destroying the interpreter mid-run still unwinds pending calls.
    if (inrender_)
        unwindCalls();
}

void GcodeInterpreter::resetRunState()
{
    std::fill(cur_, cur_ + 9, 0.0);
    std::fill(prev_, prev_ + 9, 0.0);
    motion_ = 0;
    motionSeen_ = false;
    // Lathe dialects start in plane 18 with feed per revolution; the others start in plane 17 with
    // feed per minute.
    plane_ = opt_.lathe() ? 18 : 17;
    absolute_ = true;
    metric_ = false;
    inchUnits_ = false;
    feedMode_ = opt_.lathe() ? FeedMode::PerRevolution : FeedMode::PerMinute;
    feedWord_ = 0;
    spindleWord_ = 0;
    constantSurfaceSpeed_ = false;
    dwellSeconds_ = 0;
    polar_ = false;
    cycleActive_ = false;
    cycleDepth_ = 0;
    cycleAxis_ = Z;
    transform_ = LineTransform{};
    modalCall_ = false;
    modalSuspended_ = false;
    modalProgram_ = 0;
    modalArgs_.fill(0);
    for (auto& row : workOffsets_)
        std::fill(row, row + 9, 0.0);
    std::fill(activeOffset_, activeOffset_ + 9, 0.0);
    std::fill(localShift_, localShift_ + 9, 0.0);
    filesLoaded_ = 0;
    frozenStart_ = frozenEnd_ = -1;
    stack_.clear();
    std::fill(value_, value_ + 26, 0.0);
    std::fill(present_, present_ + 26, false);
    std::fill(inBlock_, inBlock_ + 26, false);
    essiRapid_ = false;
    essiPos_[0] = essiPos_[1] = 0;
    labels_.clear();
    loopStarts_.clear();
    prepared_.clear();
    parsed_.clear();
    looping_ = false;
    files_.clear();
    filesListed_ = false;
}

bool GcodeInterpreter::start(const InterpreterOptions& options, LineSource& program)
{
    if (inrender_)
        return false;
    opt_ = options;
    inrender_ = true;
    breakprogram_ = false;
    ended_ = false;
    waitingAfterBlock_ = false;
    messages_.clear();
    error_ = RunError::None;
    errorLimit_ = 0;
    blocks_ = 0;
    lines_.clear();
    // With a plot-from position set, drawing stays off until step reaches the line holding it.
    donotdraw_ = plotvon_ > 0;
    vars_.reset();
    resetRunState();

    // Square-bracket comments swap the roles of the brackets: [ ] become comments and ( )
    // expressions.
    comments_.open = opt_.squareBracketComments ? '[' : '(';
    comments_.close = opt_.squareBracketComments ? ']' : ')';
    comments_.semicolon = opt_.semicolonComments;
    exprOpen_ = opt_.squareBracketComments ? '(' : '[';
    exprClose_ = opt_.squareBracketComments ? ')' : ']';

    main_ = src_ = &program;
    program.FirstLine();

    // The axes: three lines through the origin, then the pen at the origin.
    textStart_ = textEnd_ = -1;
    setPen(opt_.colors.axes, PenStyle::DashDotDot);
    static constexpr double kAxisEnds[3][2][3] = {
        {{1000, 0, 0}, {-1000, 0, 0}}, {{0, 1000, 0}, {0, -1000, 0}}, {{0, 0, 1000}, {0, 0, -1000}}};
    // The axes are drawn even when plotting is held back; the saved flag is restored afterwards.
    const bool hidden = donotdraw_;
    donotdraw_ = false;
    for (const auto& axis : kAxisEnds) {
        double p[9] = {};
        std::copy(axis[0], axis[0] + 3, p);
        moveTo(p);
        std::copy(axis[1], axis[1] + 3, p);
        lineTo(p);
    }
    donotdraw_ = hidden;
    penStyle_ = PenStyle::Solid;
    const double origin[9] = {};
    // Leaves the pen at the origin so the program's first move starts there.
    moveTo(origin);
    return true;
}

bool GcodeInterpreter::lineHolds(qint64 position) const
{
    // Inclusive range of the current line's text, e.g. olpos 10 and lpos 20 cover positions 10 to
    // 19.
    return position >= src_->olpos() && position <= src_->lpos() - 1;
}

StepResult GcodeInterpreter::step()
{
    if (!inrender_)
        return {StepStatus::Finished, 0};
    // A pending message must be answered before anything else runs.
    if (!messages_.empty())
        return {StepStatus::Message, 0};
    // The pause after a block is honoured here, on the next call, so a single-line request or a
    // break releases it.
    if (waitingAfterBlock_) {
        if (!breakprogram_ && pause_ && !oneline_)
            return {StepStatus::Paused, 0};
        oneline_ = false;
        waitingAfterBlock_ = false;
    }
    if (breakprogram_ || ended_) {
        finish();
        return {StepStatus::Finished, 0};
    }
    // blocks_ counts executed blocks, so with maxBlocks 3 the fourth call fails after three
    // blocks.
    if (opt_.maxBlocks > 0 && blocks_ >= opt_.maxBlocks) {
        fail(RunError::BlockLimit, opt_.maxBlocks);
        finish();
        return {StepStatus::Finished, 0};
    }
    if (!src_->NextLine()) {
        finish();
        return {StepStatus::Finished, 0};
    }
    ++blocks_;
    // While a subprogram file runs, the highlighted text stays at the calling block and plot-from
    // is not checked.
    if (filesLoaded_ > 0) {
        textStart_ = frozenStart_;
        textEnd_ = frozenEnd_;
    } else {
        textStart_ = src_->olpos();
        textEnd_ = src_->lpos() - 1;
        if (plotvon_ > 0 && lineHolds(plotvon_))
            donotdraw_ = false;
    }
    if (animatesleep_ > 0)
        src_->MarkLine();

    if (opt_.dialect == Dialect::Essi)
        essiLine();
    else
        executeBlock();

    // Messages from the last block are shown first; the following step then finishes the run.
    if (ended_ || error_ != RunError::None) {
        if (!messages_.empty()) {
            waitingAfterBlock_ = true;
            return {StepStatus::Message, 0};
        }
        finish();
        return {StepStatus::Finished, 0};
    }
    // Reaching the plot-to position turns on a paused animation at sleep 100.
    if (filesLoaded_ == 0 && plotbis_ > 0 && lineHolds(plotbis_)) {
        pause_ = true;
        animatesleep_ = 100;
    }
    waitingAfterBlock_ = true;
    if (!messages_.empty())
        return {StepStatus::Message, 0};
    if (animatesleep_ > 0)
        return {StepStatus::Delay, int(std::clamp(opt_.animationDelayMs, 0.0, 1e9))};
    if (pause_ && !oneline_)
        return {StepStatus::Paused, 0};
    return {StepStatus::Continue, 0};
}

void GcodeInterpreter::runToEnd(const std::function<void(const MacroMessage&)>& onMessage)
{
    for (;;) {
        const StepResult r = step();
        if (r.status == StepStatus::Finished)
            return;
        if (r.status == StepStatus::Message) {
            if (onMessage)
                onMessage(message());
            answerMessage();
        } else if (r.status == StepStatus::Paused) {
            // Pauses are cleared and Delay results are looped through at once, so nothing waits.
            pause_ = false;
        }
    }
}

void GcodeInterpreter::requestBreak()
{
    breakprogram_ = true;
    // Clearing the pause lets the next step reach the break check instead of staying paused.
    pause_ = false;
}

void GcodeInterpreter::answerMessage()
{
    if (!messages_.empty())
        messages_.pop_front();
}

void GcodeInterpreter::fail(RunError error, qint64 limit)
{
    // Only the first error and its limit are kept; later failures just end the run.
    if (error_ == RunError::None) {
        error_ = error;
        errorLimit_ = limit;
    }
    ended_ = true;
}

void GcodeInterpreter::finish()
{
    // A second call does nothing, so several paths may finish the same run.
    if (!inrender_)
        return;
    unwindCalls();
    messages_.clear();
    animatesleep_ = 0;
    plotbis_ = 0;
    // Plot range and animation are cleared, so setPlotFrom must be called again before each start.
    plotvon_ = 0;
    pause_ = false;
    oneline_ = false;
    waitingAfterBlock_ = false;
    inrender_ = false;
}

QString runErrorGerman(RunError error)
{
    switch (error) {
    case RunError::None: return {};
    case RunError::BlockLimit:
        // %1 is filled in by the caller with the limit.
        return QStringLiteral("Die Höchstzahl von %1 Sätzen wurde erreicht. Das Programm läuft vermutlich endlos.");
    case RunError::CallDepth:
        return QStringLiteral("Zu viele verschachtelte Unterprogrammaufrufe (mehr als %1).");
    case RunError::SegmentLimit:
        return QStringLiteral("Die Werkzeugbahn hat mehr als %1 Punkte.");
    }
    return {};
}

QString runErrorEnglish(RunError error)
{
    switch (error) {
    case RunError::None: return {};
    case RunError::BlockLimit: return QStringLiteral("block limit of %1 reached; the program probably loops endlessly");
    case RunError::CallDepth: return QStringLiteral("too many nested subprogram calls (more than %1)");
    case RunError::SegmentLimit: return QStringLiteral("the tool path has more than %1 points");
    }
    return {};
}

ToolpathStats runStats(const GcodeInterpreter& interpreter, double rapidMmPerMinute)
{
    TimeBasis basis;
    // A run ending in inch units turns the rate into inches per minute, e.g. 5000 mm/min becomes
    // about 196.85.
    basis.rapidRate = interpreter.inchUnits() ? rapidMmPerMinute / 25.4 : rapidMmPerMinute;
    basis.dwellSeconds = interpreter.dwellSeconds();
    return computeToolpathStats(interpreter.lines(), basis);
}
