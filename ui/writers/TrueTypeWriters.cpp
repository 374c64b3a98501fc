/*
 * Wires the TrueType page's four output buttons to runs on a worker thread. Each click is refused
 * while busy_ is set; otherwise it reads the page's settings and text and hands the font work to a
 * WriterRun. The finish callback runs on the window's thread, reports any failure and calls end(),
 * which clears busy_ and emits runEnded. DXF buttons first set outdivisor_ from the page, ask for
 * a file and probe it. G-code and ESSI first measure the text's bounds, then show their dialog,
 * and writeProgram scales the settings and starts a second run whose lines go to the CNC editor.
 */
#include "ui/writers/TrueTypeWriters.h"

#include "platform/font/FontEngine.h"
#include "texttable/MessageLists.h"
#include "texttable/TextTable.h"
#include "ui/cnc/CNCForm.h"
#include "ui/frame/AppContext.h"
#include "ui/frame/CncHandOff.h"
#include "ui/frame/MainWindow.h"
#include "ui/frame/WindowSet.h"
#include "ui/truetype/KreisForm.h"
#include "ui/truetype/TrueTypePage.h"
#include "ui/writers/EssiForm.h"
#include "ui/writers/GCodeForm.h"
#include "ui/writers/WriterRun.h"
#include "writers/TrueTypeSplineDxf.h"

#include <QAction>
#include <QFileDialog>
#include <QPushButton>
#include <QSaveFile>
#include <memory>

using namespace writers;

namespace {

// What a run hands from its worker back to the window.
struct Outcome {
    // Each run makes its own Outcome with make_shared, and both lambdas capture the pointer by
    // copy, so the worker's results outlive the click handler and reach the finish callback.
    bool written = false;
    TextBounds bounds;
    ProgramResult program;
};

} // namespace

TrueTypeWriters::TrueTypeWriters(AppContext& context, TrueTypePage& page, WindowSet& windows)
    : QObject(&page), context_(context), page_(page), windows_(windows)
{
    // writeExitDxf finds this object by this name with findChild, so renaming it stops the
    // exit-time DXF from being written.
    setObjectName(QStringLiteral("TrueTypeWriters"));
    connect(page.SaveASDXF, &QPushButton::clicked, this, &TrueTypeWriters::SaveASDXFClick);
    connect(page.SaveAsGCodeBtn, &QPushButton::clicked, this, &TrueTypeWriters::SaveAsGCodeBtnClick);
    connect(page.ESSI1Btn, &QPushButton::clicked, this, &TrueTypeWriters::ESSI1BtnClick);
    connect(page.SaveOutlineAsDXFWithSplines, &QPushButton::clicked, this,
            &TrueTypeWriters::SaveOutlineAsDXFWithSplinesClick);
    // The buttons are enabled only here, after their clicks are connected.
    for (QPushButton* button : {page.SaveASDXF, page.SaveAsGCodeBtn, page.ESSI1Btn, page.SaveOutlineAsDXFWithSplines})
        button->setEnabled(true);
}

TrueTypeWriters::~TrueTypeWriters() = default;

TrueTypeText TrueTypeWriters::currentText(double outdivisor) const
{
    TrueTypeText text;
    text.settings = page_.settings();
    text.lines = page_.textLines();
    // Without a circle dialog, text.circle keeps its default-constructed arrangement.
    if (KreisForm* circle = page_.circleDialog())
        text.circle = circle->arrangement(outdivisor);
    // Command-line jobs never use the circular arrangement, even when the dialog has it switched
    // on.
    text.circle.enabled = text.circle.enabled && !context_.commandLine;
    return text;
}

bool TrueTypeWriters::noClosedPolylines() const
{
    // With no such action, the result is false, which means closed polylines.
    const QAction* option = windows_.mainWindow().noClosedPolylinesAction();
    return option && option->isChecked();
}

bool TrueTypeWriters::savefileas(const QString& fileName)
{
    DxfTextOptions options;
    options.outdivisor = outdivisor_;
    options.noClosedPolylines = noClosedPolylines();
    // Runs on the caller's thread with the page's own font engine and the divisor as it stands: 72
    // if no DXF button has set it yet.
    if (!saveTrueTypeDxf(page_.fonts(), currentText(outdivisor_), options, fileName)) {
        context_.ask().error(&page_, QString(), MainMessage(context_.texts, 8));
        return false;
    }
    return true;
}

QString TrueTypeWriters::chooseDxfFile()
{
    QFileDialog dialog(&page_);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(context_.texts.Translate(u"DXF-Dateien (*.dxf)"));
    dialog.setDefaultSuffix(QStringLiteral("dxf"));
    // Both a cancelled dialog and an empty selection give an empty name, which the callers take as
    // "write nothing".
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

int TrueTypeWriters::execGCodeForm(GCodeForm& form) { return form.exec(); }

int TrueTypeWriters::execEssiForm(EssiForm& form) { return form.exec(); }

// The file is tried before the work starts, so a name that cannot be
// written is reported at once; the file itself is replaced only when the
// whole drawing is there.
bool TrueTypeWriters::checkCreatable(const QString& fileName)
{
    // QSaveFile writes to a temporary file, and cancelWriting below discards it, so an existing
    // file of that name is left as it was.
    QSaveFile probe(fileName);
    if (!probe.open(QIODevice::WriteOnly)) {
        context_.ask().error(&page_, QString(), MainMessage(context_.texts, 8));
        return false;
    }
    probe.cancelWriting();
    return true;
}

void TrueTypeWriters::showScaleProblem(ScaleProblem problem)
{
    // NotFinite gets its own message, and every other problem gets the zero-size message.
    const QString text =
        problem == ScaleProblem::NotFinite
            ? context_.texts.Translate(u"Mit dieser Höhe und Breite lässt sich der Text nicht skalieren. Es wurde nichts ausgegeben.")
            : context_.texts.Translate(u"Der Text hat die Höhe oder Breite 0 und kann nicht auf die angegebene Größe gebracht werden. Es wurde nichts ausgegeben.");
    context_.ask().error(&page_, QString(), text);
}

void TrueTypeWriters::end()
{
    // end() is the only place busy_ is cleared. Every path after busy_ = true must reach it once,
    // including the early returns in the finish callbacks.
    busy_ = false;
    emit runEnded();
}

void TrueTypeWriters::SaveASDXFClick()
{
    if (busy_)
        return;
    const outline::TrueTypeSettings settings = page_.settings();
    // The divisor is set before the dialog, so cancelling the save still leaves the new value for
    // G-code, ESSI and the exit-time DXF. For example, a cancelled save after changing the font
    // height still changes the circle arrangement.
    outdivisor_ = dxfOutdivisor(settings.outputResolution, settings.fontHeight);
    const QString fileName = chooseDxfFile();
    if (fileName.isEmpty() || !checkCreatable(fileName))
        return;

    // busy_ is set only once a file is accepted, so the early return above needs no end().
    busy_ = true;
    const TrueTypeText text = currentText(outdivisor_);
    DxfTextOptions options;
    options.outdivisor = outdivisor_;
    options.noClosedPolylines = noClosedPolylines();
    auto outcome = std::make_shared<Outcome>();
    WriterRun::start(
        &page_, context_.texts.Translate(u"Ausgabe wird erzeugt..."), context_.texts.Translate(u"Abbrechen"),
        characterCount(text),
        [=](outline::FontEngineInterface& fonts, RunProgress& progress) {
            // The worker uses the font engine WriterRun gives it, not page_.fonts(). Text, options
            // and file name are captured by value.
            outcome->written = saveTrueTypeDxf(fonts, text, options, fileName, nullptr, &progress);
        },
        [=, this](bool completed) {
            // A cancelled or failed run shows nothing here; only a completed run that wrote
            // nothing reports the file as unwritable.
            if (completed && !outcome->written)
                context_.ask().error(&page_, QString(), MainMessage(context_.texts, 8));
            end();
        });
}

void TrueTypeWriters::SaveOutlineAsDXFWithSplinesClick()
{
    if (busy_)
        return;
    const outline::TrueTypeSettings settings = page_.settings();
    outdivisor_ = dxfOutdivisor(settings.outputResolution, settings.fontHeight);
    const QString fileName = chooseDxfFile();
    if (fileName.isEmpty() || !checkCreatable(fileName))
        return;

    busy_ = true;
    const TrueTypeText text = currentText(outdivisor_);
    // The divisor and folders are copied so the worker lambda reads nothing from this object.
    const double divisor = outdivisor_;
    const AppFolders folders = context_.folders;
    auto status = std::make_shared<DxfStatus>();
    WriterRun::start(
        &page_, context_.texts.Translate(u"Ausgabe wird erzeugt..."), context_.texts.Translate(u"Abbrechen"),
        characterCount(text),
        [=](outline::FontEngineInterface& fonts, RunProgress& progress) {
            *status = saveTrueTypeSplineDxf(fonts, text, divisor, folders, fileName, &progress);
        },
        [=, this](bool completed) {
            if (completed && !status->ok) {
                // When the writer gives no message of its own, the general unwritable-file message
                // is shown.
                const QString message = status->message.isEmpty() ? MainMessage(context_.texts, 8)
                                                                  : status->text(context_.texts);
                context_.ask().error(&page_, QString(), message);
            }
            end();
        });
}

void TrueTypeWriters::SaveAsGCodeBtnClick()
{
    if (busy_)
        return;
    busy_ = true;
    // G-code and ESSI use outdivisor_ as last set by a DXF button, without recomputing it.
    const TrueTypeText text = currentText(outdivisor_);
    auto outcome = std::make_shared<Outcome>();
    WriterRun::start(
        &page_, context_.texts.Translate(u"Ausgabe wird erzeugt..."), context_.texts.Translate(u"Abbrechen"),
        characterCount(text),
        [=](outline::FontEngineInterface& fonts, RunProgress& progress) {
            // This first pass only measures; the dialog is looked up afterwards on the window's
            // thread.
            outcome->bounds = measureTrueType(fonts, text, &progress);
        },
        [=, this](bool completed) {
            GCodeForm* form = windows_.get<GCodeForm>(QStringLiteral("TGCodeForm"));
            // With no G-code dialog available, the run ends without a message.
            if (!completed || !form) {
                end();
                return;
            }
            // The dialog gets the measured size before it is shown, for its coupling of width and
            // height.
            form->setTextSize(outcome->bounds.width(), outcome->bounds.height());
            if (execGCodeForm(*form) != QDialog::Accepted) {
                end();
                return;
            }
            // From here writeProgram is responsible for calling end().
            writeProgram(text, outcome->bounds, false);
        });
}

void TrueTypeWriters::ESSI1BtnClick()
{
    if (busy_)
        return;
    busy_ = true;
    const TrueTypeText text = currentText(outdivisor_);
    auto outcome = std::make_shared<Outcome>();
    WriterRun::start(
        &page_, context_.texts.Translate(u"Ausgabe wird erzeugt..."), context_.texts.Translate(u"Abbrechen"),
        characterCount(text),
        [=](outline::FontEngineInterface& fonts, RunProgress& progress) {
            outcome->bounds = measureTrueType(fonts, text, &progress);
        },
        [=, this](bool completed) {
            EssiForm* form = windows_.get<EssiForm>(QStringLiteral("TESSIForm"));
            // Unlike the G-code dialog, the ESSI dialog is shown without the text size.
            if (!completed || !form || execEssiForm(*form) != QDialog::Accepted) {
                end();
                return;
            }
            writeProgram(text, outcome->bounds, true);
        });
}

void TrueTypeWriters::writeProgram(const TrueTypeText& text, const TextBounds& bounds, bool essi)
{
    ProgramScale scale;
    GCodeSettings gcode;
    EssiSettings essiSettings;
    ScaleProblem problem = ScaleProblem::None;
    if (essi) {
        // Settings are read only after the dialog was accepted in the caller, so they are the
        // confirmed values.
        essiSettings = windows_.get<EssiForm>(QStringLiteral("TESSIForm"))->settings();
        problem = essiScale(essiSettings, bounds, scale);
    } else {
        gcode = windows_.get<GCodeForm>(QStringLiteral("TGCodeForm"))->settings();
        problem = gcodeScale(gcode, bounds, scale);
    }
    // When scaling fails, no second run is started and busy_ is cleared at once.
    if (problem != ScaleProblem::None) {
        showScaleProblem(problem);
        end();
        return;
    }
    auto outcome = std::make_shared<Outcome>();
    WriterRun::start(
        &page_, context_.texts.Translate(u"Ausgabe wird erzeugt..."), context_.texts.Translate(u"Abbrechen"),
        characterCount(text),
        [=](outline::FontEngineInterface& fonts, RunProgress& progress) {
            // The second pass reuses the text and the bounds from the first, so the scale matches
            // what was measured.
            outcome->program = essi ? trueTypeEssi(fonts, text, essiSettings, bounds, &progress)
                                    : trueTypeGCode(fonts, text, gcode, bounds, &progress);
        },
        [=, this](bool completed) {
            if (completed && outcome->program.ok())
                handOver({outcome->program.lines, essi ? HandedDialect::Essi : HandedDialect::Mill,
                          !essi && gcode.absoluteArcCentres});
            else if (completed)
                showScaleProblem(outcome->program.problem);
            end();
        });
}

void TrueTypeWriters::handOver(const HandedProgram& program)
{
    // Without a CNC editor window, the program is dropped without a message.
    if (CNCForm* cnc = windows_.get<CNCForm>(QStringLiteral("TCNCForm")))
        handProgramToCncEditor(context_, *cnc, program, &page_);
}

bool writeExitDxf(MainWindow& mainWindow, const QString& fileName)
{
    // If no object of that name is found, the result is false and no message is shown.
    auto* writers = mainWindow.findChild<TrueTypeWriters*>(QStringLiteral("TrueTypeWriters"));
    return writers && writers->savefileas(fileName);
}
