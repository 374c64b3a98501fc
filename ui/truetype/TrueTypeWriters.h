#pragma once

#include "ui/writers/TextWriters.h"
#include "writers/TrueTypeOutput.h"

class TrueTypePage;

// The file output of the TrueType page: "Als DXF speichern...", "Als DXF
// mit Splines speichern...", "G-Code und Backplot..." and "Als ESSI Code
// speichern...". Connects and enables the page's buttons. Keeps the output
// divisor in force for the session (72 until a DXF button sets it), which
// the exit-time DXF and the circular arrangement of G-code and ESSI use.
class TrueTypeWriters : public TextWriters {
    Q_OBJECT
public:
    TrueTypeWriters(AppContext& context, TrueTypePage& page, const WriterLinks& links);
    ~TrueTypeWriters() override;

    // savefileas: the page's text as outline DXF with the divisor in force,
    // without a dialog and without a worker. Reports a file that cannot be
    // written; returns whether it was written.
    bool savefileas(const QString& fileName);

    void SaveASDXFClick();
    void SaveOutlineAsDXFWithSplinesClick();
    void SaveAsGCodeBtnClick();
    void ESSI1BtnClick();

protected:
    ProgramJob programJob() override;

private:
    writers::TrueTypeText currentText(double outdivisor) const;
    double dxfDivisor() const;

    TrueTypePage& page_;
};

// The exit-time DXF of a start with one or two parameters: the TrueType
// page's text written to fileName through the page's writers. Returns false
// (after telling the user) when it could not be written.
bool writeExitDxf(TrueTypePage& page, const QString& fileName);
