#pragma once

#include "cnc/Interpreter.h"

#include <QObject>
#include <QTimer>

struct AppContext;
class BackplotWidget;
class TextEditor;

// Drives the interpreter over the editor's program for the backplot: runs in
// short slices from the event loop so the window stays usable, adds what
// each slice drew to the view, and carries out the run-control buttons.
class BackplotRun : public QObject {
    Q_OBJECT
public:
    BackplotRun(AppContext& context, TextEditor& editor, BackplotWidget& view, QObject* parent = nullptr);
    ~BackplotRun() override;

    GcodeInterpreter& interpreter() { return run_; }
    void setOptions(const InterpreterOptions& options) { options_ = options; }
    const InterpreterOptions& options() const { return options_; }
    bool running() const { return run_.inrender(); }
    bool paused() const { return running() && run_.paused(); }

    void refresh();    // "Darstellung aktuallisieren"
    void stop();       // "Berechnung unterbrechen"
    void toStart();    // "Zum Anfang des Programms"
    void animate();    // "Animieren"
    void pause();      // "Pause"
    void oneLine();    // "Eine Zeile weiter"
    void plotTo();     // "Plot bis zum Cursor"
    void plotFrom();   // "Plot ab dem Cursor"
    void plotSelection(); // "Auswahl bzw aktuelle Zeile plotten"

    // Runs synchronously to the end (the window's first drawing, tests).
    void runNow();

signals:
    void finished();

private:
    enum class Plot { To, From, Selection };
    void start();
    void pump();
    void schedule(int delayMs);
    void finishRun();
    void plot(Plot kind, qint64 caret, qint64 anchor);
    void replot(Plot kind);
    void retryPlot(Plot kind, qint64 caret);
    void showMessage(const MacroMessage& m);

    AppContext& context_;
    TextEditor& editor_;
    BackplotWidget& view_;
    GcodeInterpreter run_;
    InterpreterOptions options_;
    QTimer timer_;
    double viewShare_ = 1.0;
};
