#pragma once

#include "designer/SerialOutput.h"
#include "ui/writers/TextWriters.h"

class DesignerPage;
class SerialPrintDialog;

// "G-Code und Backplot..." and "Als ESSI Code speichern..." of the whole
// arrangement: each object in its own font at its place, measured and
// written as one piece through the G-code and ESSI dialogs and handed to
// the CNC editor. "Seriendruck...": one DXF or G-code file per row of a
// data file, the objects' fields filled from the row. Connects and enables
// the page's buttons.
class DesignerWriters : public TextWriters {
    Q_OBJECT
public:
    DesignerWriters(AppContext& context, DesignerPage& page, const WriterLinks& links);
    ~DesignerWriters() override;

    void SaveAsGCodeBtnClick();
    void ESSI1BtnClick();
    void serialPrintClick();

    SerialPrintDialog& serialDialog();

protected:
    ProgramJob programJob() override;
    // Shows the dialog modally; tests answer it.
    virtual int execSerialDialog(SerialPrintDialog& dialog);

private:
    // The job the dialog describes, checked; false (the user told why) when
    // it cannot run as it stands.
    bool prepareSerial(designer::SerialJob& job, designer::SerialPlan& plan);
    void runSerial(designer::SerialJob job, designer::SerialPlan plan);
    void showMessage(const designer::DataMessage& message, bool error);

    DesignerPage& page_;
    SerialPrintDialog* serialDialog_ = nullptr;
};
