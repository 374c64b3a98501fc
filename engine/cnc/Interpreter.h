#pragma once

#include "cnc/BackplotDxf.h"
#include "cnc/BackplotPath.h"
#include "cnc/InterpreterOptions.h"
#include "cnc/MacroCompiled.h"
#include "cnc/MacroExpression.h"
#include "cnc/MacroVariables.h"
#include "cnc/ProgramText.h"

#include <QFileInfo>
#include <QString>

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class LineSource;

// What a run needs from its window. The default loads subprogram files into
// memory and shows nothing; the editor window overrides it to show a loaded
// subprogram in an editor control.
class InterpreterHost {
public:
    virtual ~InterpreterHost();
    // A line source for the subprogram file at path, or nullptr when it cannot
    // be read. It stays valid until closeSubprogram.
    virtual LineSource* openSubprogram(const QString& path);
    virtual void closeSubprogram(LineSource* source);
    // An assignment was executed (the variables window lists them while an
    // animation runs).
    virtual void variableAssigned(int number, double value);

private:
    std::vector<std::unique_ptr<LineSource>> files_;
};

// One pending subprogram or macro call.
struct SubprogramFrame {
    qint64 returnLine = 0;     // line of the calling block in savedEditor
    qint64 programNumber = 0;
    qint64 repeatsLeft = 0;
    MacroVariables::Locals savedLocals{};
    bool editorSwapped = false; // the subprogram runs from a loaded file
    bool modalCall = false;     // made by G66
    LineSource* savedEditor = nullptr;
    QString subprogramFile;     // the loaded file while editorSwapped
    qint64 callStart = -1;      // text positions of the calling block
    qint64 callEnd = -1;
};

// The message of an assignment to #3000 or #3006. The window shows text in
// an information box captioned with the translated "Makro Ausgabe" and the
// value; caption holds the German caption.
struct MacroMessage {
    QString caption; // "Makro Ausgabe " + value
    QString text;    // the block's line
    double value = 0;
};

enum class RunError { None, BlockLimit, CallDepth, SegmentLimit };

enum class StepStatus {
    Continue, // call step() again
    Delay,    // animation: wait delayMs, then call step()
    Paused,   // waiting for continue or one more line
    Message,  // show message(), then answerMessage()
    Finished  // the run is over
};

struct StepResult {
    StepStatus status = StepStatus::Finished;
    int delayMs = 0;
};

// The G-code (and ESSI) interpreter: reads a program block by block and
// builds the tool path as a segment list. A window drives it with step() from
// a timer; pausing, single steps, animation and stopping are calls between
// steps, so no event loop ever runs inside it.
class GcodeInterpreter {
public:
    explicit GcodeInterpreter(InterpreterHost* host = nullptr);
    // Another host for the next runs (nullptr: the default one). Not while a
    // run is in progress.
    void setHost(InterpreterHost* host);
    ~GcodeInterpreter();
    GcodeInterpreter(const GcodeInterpreter&) = delete;
    GcodeInterpreter& operator=(const GcodeInterpreter&) = delete;

    // Starts a run over program (which must outlive it): clears the segment
    // list and the variables and draws the axes. False while a run is going on.
    bool start(const InterpreterOptions& options, LineSource& program);
    // Executes one block (or one ESSI line) with its end-of-block handling.
    StepResult step();
    // Runs to the end without pauses or delays; messages go to onMessage.
    void runToEnd(const std::function<void(const MacroMessage&)>& onMessage = {});

    bool inrender() const { return inrender_; }
    void requestBreak();           // the stop button: ends after the current block
    void setPause(bool pause) { pause_ = pause; }
    bool paused() const { return pause_; }
    void requestOneLine() { oneline_ = true; }
    void setAnimateSleep(int value) { animatesleep_ = value; }
    int animateSleep() const { return animatesleep_; }
    void setPlotFrom(qint64 position) { plotvon_ = position; } // before start()
    void setPlotTo(qint64 position) { plotbis_ = position; }

    bool hasMessage() const { return !messages_.empty(); }
    MacroMessage message() const { return messages_.empty() ? MacroMessage{} : messages_.front(); }
    void answerMessage();

    const BackplotPath& lines() const { return lines_; }
    const MacroVariables& variables() const { return vars_; }
    RunError error() const { return error_; }
    // The dwells of the run (G4), in seconds.
    double dwellSeconds() const { return dwellSeconds_; }
    // The records are in inches: the last unit code of the run was G20.
    bool inchUnits() const { return inchUnits_; }
    qint64 errorLimit() const { return errorLimit_; }
    qint64 blocksExecuted() const { return blocks_; }
    // The program the run reads now: the main program or a loaded subprogram.
    LineSource* currentSource() const { return src_; }
    int subprogramFilesLoaded() const { return filesLoaded_; }
    const std::vector<SubprogramFrame>& callStack() const { return stack_; }

    // Tests fix the time of the special variables.
    void setClock(const MacroClock* clock) { clock_ = clock; }

private:
    enum Axis { X = 0, Y, Z, A, B, C, U, V, W };
    enum class Pattern { None, Bolt, Arc, Line, Grid };

    struct BlockFlags {
        bool g4 = false, g10 = false, g12 = false, g13 = false, g28 = false, g51 = false, g511 = false;
        bool g52 = false, g53 = false, g65 = false, g66 = false, g68 = false, g92 = false;
        bool cycle = false;
        Pattern pattern = Pattern::None;
        bool haasPattern = false;
    };

    // run
    void resetRunState();
    void finish();
    void fail(RunError error, qint64 limit);
    bool lineHolds(qint64 position) const;

    // block (InterpreterBlock.cpp)
    void executeBlock();
    void clearWords();
    void removeBlockNumbers(std::string& block) const;
    bool controlStatements(std::string& block);
    void evaluateBrackets(std::string& block);
    // HandleExpression, from the parsed form on lines met again.
    std::string evaluateExpression(std::string_view text, ExpressionContext& ctx);
    void readWords(const std::string& block);
    void handleWord(char letter, const std::string& valueText);
    void handleG(double value);
    void selectWorkOffset(int index);
    void setMetric(bool metric);
    void takeFeedWords(bool callBlock);
    ExpressionContext expressionContext();

    // block effects and motion (InterpreterMotion.cpp)
    void blockEffects();
    void updatePosition();
    void coordinateBlocks(const double given[9], const bool has[9]);
    bool blockMoves() const;
    bool hasAxisOrIjkWord() const;
    void motion();
    void arcMotion(bool clockwise);
    void arcTo(int plane, double cp, double cq, double radius, bool decreasing, const double from[9],
               const double to[9], bool useL);
    void moveTo(const double p[9]);
    void lineTo(const double p[9]);
    void addPoint(const double p[9], bool visible);
    void setPen(quint32 color, PenStyle style) { penColor_ = color; penStyle_ = style; }
    BackplotPath::Attributes attributes(bool visible) const;
    bool reserveSegments(qint64 count);
    void toPolar(double v[9]) const;
    void toCartesian(double v[9]) const;

    // cycles and patterns (InterpreterPatterns.cpp)
    void plunge();
    void holeAt(double x, double y);
    void drawPattern();
    void drawCircles(bool clockwise);

    // calls (InterpreterCalls.cpp)
    void handleMCodes();
    void callProgram(qint64 number, qint64 repeats, bool modal, const MacroVariables::Locals* args);
    bool lookupProgram(SubprogramFrame& frame);
    void returnFromSubprogram();
    void unwindCalls();
    MacroVariables::Locals argumentsFromWords(MacroVariables::Locals base) const;
    const std::vector<QFileInfo>& subprogramFiles();

    // ESSI (EssiReader.cpp)
    void essiLine();

    bool present(char letter) const { return present_[letter - 'A']; }
    double word(char letter) const { return value_[letter - 'A']; }
    void clearWord(char letter) { present_[letter - 'A'] = false; inBlock_[letter - 'A'] = false; }

    InterpreterOptions opt_;
    InterpreterHost* host_;
    std::unique_ptr<InterpreterHost> ownHost_;
    const MacroClock* clock_ = nullptr;
    MacroClock systemClock_;

    LineSource* main_ = nullptr;
    LineSource* src_ = nullptr;
    std::unordered_map<LineSource*, LabelIndex> labels_;
    std::unordered_map<LineSource*, std::unordered_map<qint64, qint64>> loopStarts_; // END line → DO line
    std::unordered_map<LineSource*, std::unordered_map<qint64, std::string>> prepared_; // line → stripped block
    bool looping_ = false; // the run has jumped back: lines come again
    ExpressionCache parsed_;
    std::vector<QFileInfo> files_;
    bool filesListed_ = false;
    CommentStyle comments_;
    char exprOpen_ = '[';
    char exprClose_ = ']';

    BackplotPath lines_;
    MacroVariables vars_;
    NumberTextCache numbers_;

    // modal state
    double cur_[9] = {};
    double prev_[9] = {};
    int motion_ = 0;
    bool motionSeen_ = false;
    int plane_ = 17;
    bool absolute_ = true;
    bool metric_ = false;
    bool inchUnits_ = false;
    // Feed and spindle words for the time estimate; they do not change the
    // drawing.
    enum class FeedMode { PerMinute, PerRevolution, InverseTime };
    FeedMode feedMode_ = FeedMode::PerMinute;
    double feedWord_ = 0;
    double spindleWord_ = 0;
    bool constantSurfaceSpeed_ = false;
    double dwellSeconds_ = 0;
    bool polar_ = false;
    bool cycleActive_ = false;
    double cycleDepth_ = 0;
    int cycleAxis_ = Z;
    LineTransform transform_;
    bool modalCall_ = false;
    bool modalSuspended_ = false;
    qint64 modalProgram_ = 0;
    MacroVariables::Locals modalArgs_{};
    double workOffsets_[6][9] = {};
    double activeOffset_[9] = {};
    double localShift_[9] = {};
    int filesLoaded_ = 0;
    qint64 frozenStart_ = -1;
    qint64 frozenEnd_ = -1;
    std::vector<SubprogramFrame> stack_;

    // the current block
    double value_[26] = {};
    bool present_[26] = {};
    bool inBlock_[26] = {};
    std::vector<int> mCodes_;
    BlockFlags flags_;
    qint64 textStart_ = -1;
    qint64 textEnd_ = -1;

    quint32 penColor_ = 0;
    PenStyle penStyle_ = PenStyle::Solid;
    bool donotdraw_ = false;

    // ESSI
    bool essiRapid_ = false;
    double essiPos_[2] = {0, 0};

    // run control
    bool inrender_ = false;
    bool breakprogram_ = false;
    bool pause_ = false;
    bool oneline_ = false;
    int animatesleep_ = 0;
    qint64 plotvon_ = 0;
    qint64 plotbis_ = 0;
    bool waitingAfterBlock_ = false;
    bool ended_ = false;
    std::deque<MacroMessage> messages_;
    RunError error_ = RunError::None;
    qint64 errorLimit_ = 0;
    qint64 blocks_ = 0;
};

// The figures of the run's tool path with its machining time, rapid moves
// at rapidMmPerMinute.
ToolpathStats runStats(const GcodeInterpreter& interpreter, double rapidMmPerMinute);

// Texts of a run error, German for the window (through the text table) and
// English for the command line. %1 is the limit.
QString runErrorGerman(RunError error);
QString runErrorEnglish(RunError error);
