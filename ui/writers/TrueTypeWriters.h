#pragma once

#include "writers/TextBounds.h"
#include "writers/TrueTypeOutput.h"

#include <QObject>
#include <QString>

struct HandedProgram;

class EssiForm;
class GCodeForm;
class MainWindow;
class TrueTypePage;
class WindowSet;
struct AppContext;

// The file output of the TrueType page: "Als DXF speichern...",
// "G-Code und Backplot..." and "Als ESSI Code speichern...". Connects and
// enables the page's buttons; the work runs with a progress dialog and can
// be cancelled. Keeps the output divisor in force for the session (72 until
// "Als DXF speichern..." sets it), which the exit-time DXF and the circular
// arrangement of G-code and ESSI use.
class TrueTypeWriters : public QObject {
    Q_OBJECT
public:
    TrueTypeWriters(AppContext& context, TrueTypePage& page, WindowSet& windows);
    ~TrueTypeWriters() override;

    double outdivisor() const { return outdivisor_; }
    // A button's run is under way; further clicks wait for it.
    bool busy() const { return busy_; }

    // savefileas: the page's text as outline DXF with the divisor in force,
    // without a dialog and without a worker. Reports a file that cannot be
    // written; returns whether it was written.
    bool savefileas(const QString& fileName);

    void SaveASDXFClick();
    void SaveOutlineAsDXFWithSplinesClick();
    void SaveAsGCodeBtnClick();
    void ESSI1BtnClick();

signals:
    // A button's run has ended, written or not.
    void runEnded();

protected:
    // The save dialog of "Als DXF speichern..."; empty when cancelled.
    virtual QString chooseDxfFile();
    // Show the dialogs modally; return the dialog's result.
    virtual int execGCodeForm(GCodeForm& form);
    virtual int execEssiForm(EssiForm& form);

private:
    writers::TrueTypeText currentText(double outdivisor) const;
    bool noClosedPolylines() const;
    bool checkCreatable(const QString& fileName);
    void showScaleProblem(writers::ScaleProblem problem);
    void end();
    void writeProgram(const writers::TrueTypeText& text, const writers::TextBounds& bounds, bool essi);
    void handOver(const HandedProgram& program);

    AppContext& context_;
    TrueTypePage& page_;
    WindowSet& windows_;
    double outdivisor_ = 72;
    bool busy_ = false;
};

// The exit-time DXF of a start with one or two parameters: the TrueType
// page's text written to fileName through the main window's page. Returns
// false (after telling the user) when it could not be written.
bool writeExitDxf(MainWindow& mainWindow, const QString& fileName);
