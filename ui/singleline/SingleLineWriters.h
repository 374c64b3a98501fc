#pragma once

#include "singleline/SingleLineFiles.h"

#include <QObject>
#include <QString>
#include <memory>

class EssiForm;
class GCodeForm;
class SingleLinePage;
class WindowSet;
struct AppContext;

// The file output of the single-line page: "Als DXF speichern...", "Als
// DXF mit Splines speichern...", "G-Code und Backplot..." and "Als ESSI Code
// speichern...". Connects and enables the page's buttons; the work runs on a
// copy of the font with a progress dialog and can be cancelled.
class SingleLineWriters : public QObject {
    Q_OBJECT
public:
    SingleLineWriters(AppContext& context, SingleLinePage& page, WindowSet& windows);
    ~SingleLineWriters() override;

    // The divisor the last DXF of this page used (72 before the first); the
    // circular arrangement of G-code and ESSI is taken with it.
    double outdivisor() const { return outdivisor_; }
    bool busy() const { return busy_; }

    void SaveAsDXFtheMLFClick();
    void SaveAsSplineDXFClick();
    void SaveMidLineAsGCodeClick();
    void ESSICodeMidLineBtnClick();

signals:
    // A button's run has ended, written or not.
    void runEnded();

protected:
    // The save dialog of the two DXF buttons; empty when cancelled.
    virtual QString chooseDxfFile();
    // Show the dialogs modally; return the dialog's result.
    virtual int execGCodeForm(GCodeForm& form);
    virtual int execEssiForm(EssiForm& form);

private:
    singleline::SingleLineText currentText(double outdivisor) const;
    bool noClosedPolylines() const;
    bool checkCreatable(const QString& fileName);
    void showScaleProblem(writers::ScaleProblem problem);
    void measureThen(bool essi);
    void writeProgram(const singleline::SingleLineText& text, const writers::TextBounds& bounds, bool essi);
    void end();

    AppContext& context_;
    SingleLinePage& page_;
    WindowSet& windows_;
    std::shared_ptr<const singleline::FontStore> font_;
    double outdivisor_ = 72;
    bool busy_ = false;
};
