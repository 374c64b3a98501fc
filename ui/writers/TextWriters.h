#pragma once

#include "dxf/DxfTexts.h"
#include "outline/CircleArrangement.h"
#include "writers/TrueTypeOutput.h"

#include <QObject>
#include <QPushButton>
#include <QString>
#include <cstdint>
#include <functional>

class EssiDialog;
class GCodeDialog;
class ProgramHandOff;
class QAction;
class TextPage;
class WindowOpener;
struct AppContext;

// What a page's writers take from the program around them; the application's
// top fills it in.
struct WriterLinks {
    // Where the G-code and ESSI dialogs ("TGCodeForm", "TESSIForm") are found.
    const WindowOpener& windows;
    // Where a written program goes.
    ProgramHandOff& handOff;
    // The main window's "Keine geschlossenen Polylines erzeugen, sondern
    // einzelne Linien" option; none means closed polylines.
    const QAction* noClosedPolylines = nullptr;
};

// How a text page's buttons write: a DXF file after the save dialog, or a
// G-code or ESSI program through its dialog to the CNC editor. The work runs
// with a progress dialog and can be cancelled; one run at a time. A page's
// writers supply what their font makes of the text; the dialogs, the checks
// and every message are the same for all.
class TextWriters : public QObject {
    Q_OBJECT
public:
    ~TextWriters() override;

    // The divisor the last DXF of the page used (72 before the first); the
    // circular arrangement of G-code and ESSI is taken with it.
    double outdivisor() const { return outdivisor_; }
    // A button's run is under way; further clicks wait for it.
    bool busy() const { return busy_; }

signals:
    // A button's run has ended, written or not.
    void runEnded();

protected:
    // dxfSuffix: what the save dialog appends to a name without one.
    TextWriters(AppContext& context, TextPage& page, const WriterLinks& links, const QString& dxfSuffix);
    // A page without the circular arrangement (the designer's sheet).
    TextWriters(AppContext& context, QWidget& page, const WriterLinks& links, const QString& dxfSuffix);

    // The save dialog of the DXF buttons; empty when cancelled.
    virtual QString chooseDxfFile();
    // Show the dialogs modally; return the dialog's result.
    virtual int execGCodeForm(GCodeDialog& form);
    virtual int execEssiForm(EssiDialog& form);

    // A DXF of the page's text. The work runs on the worker thread; store,
    // when given, then runs on the window's thread with what it made.
    struct DxfJob {
        std::int64_t characters = 0;
        std::function<DxfStatus(outline::FontEngineInterface& fonts, writers::RunProgress& progress)> work;
        std::function<DxfStatus()> store;
    };
    // Takes the divisor, asks for the file and tries it, then runs the job
    // prepare makes for that file and reports a failure.
    void saveDxf(double divisor, const std::function<DxfJob(const QString& fileName)>& prepare);

    // A program of the page's text: the bounds pass, then the chosen writer
    // with the dialog's settings scaled to those bounds.
    struct ProgramJob {
        std::int64_t characters = 0;
        std::function<writers::TextBounds(outline::FontEngineInterface& fonts, writers::RunProgress& progress)>
            measure;
        std::function<writers::ProgramResult(outline::FontEngineInterface& fonts, const writers::GCodeSettings& gcode,
                                             const writers::TextBounds& bounds, writers::RunProgress& progress)>
            gcode;
        std::function<writers::ProgramResult(outline::FontEngineInterface& fonts, const writers::EssiSettings& essi,
                                             const writers::TextBounds& bounds, writers::RunProgress& progress)>
            essi;
    };
    // The page's text as it stands, with the divisor in force.
    virtual ProgramJob programJob() = 0;
    // Measures, shows the G-code or ESSI dialog, writes and hands the
    // program to the CNC editor.
    void writeProgram(bool essi);

    // Connects a page button to its click and enables it.
    template <class Writers> void attach(QPushButton* button, void (Writers::*click)())
    {
        connect(button, &QPushButton::clicked, static_cast<Writers*>(this), click);
        button->setEnabled(true);
    }

    // What the page says, the circular arrangement taken with divisor (off
    // for command-line jobs).
    template <class Text, class Page> Text pageText(const Page& page, double divisor) const
    {
        Text text;
        text.settings = page.settings();
        text.lines = page.textLines();
        text.circle = circle(divisor);
        return text;
    }
    bool noClosedPolylines() const;
    // Tells the user the file could not be written.
    void reportUnwritable();
    // The G-code dialog, shown modally with the text size for its coupling;
    // nullptr when it was cancelled or there is none.
    GCodeDialog* askGCodeSettings(double textWidth, double textHeight);
    // Work on the worker thread behind a progress dialog with "Abbrechen";
    // total is what progress.characters counts up to.
    using Work = std::function<void(outline::FontEngineInterface& fonts, writers::RunProgress& progress)>;
    void run(std::int64_t total, Work work, std::function<void(bool completed)> finished);
    void setBusy() { busy_ = true; }
    void end();

    AppContext& context_;
    double outdivisor_ = 72;

private:
    outline::CircleArrangement circle(double divisor) const;
    bool checkCreatable(const QString& fileName);
    bool chooseProgramSettings(bool essi, const writers::TextBounds& bounds);
    void writeMeasured(const ProgramJob& job, const writers::TextBounds& bounds, bool essi);
    void showScaleProblem(writers::ScaleProblem problem);

    QWidget& page_;
    TextPage* textPage_ = nullptr;
    WriterLinks links_;
    QString dxfSuffix_;
    bool busy_ = false;
};
