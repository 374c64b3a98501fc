/*
 * Drives the DXF and machine-program output of a text page, each as a background run with a
 * progress dialog and a Cancel button, started through WriterRun. The busy_ flag refuses a second
 * start until end() clears it and emits runEnded, and every path that sets the flag reaches end().
 * DXF output picks a file, checks that it can be written, runs the prepared work and then, on
 * success, the job's store step. Program output first runs a measuring pass for the text bounds,
 * then shows the G-code or ESSI dialog. It computes the scale, runs the writer with copies of the
 * chosen settings and hands the resulting lines on through the hand-off link.
 */
#include "ui/writers/TextWriters.h"

#include "texttable/MessageLists.h"
#include "texttable/TextTable.h"
#include "ui/textpage/CircleLayoutDialog.h"
#include "ui/textpage/TextPage.h"
#include "ui/widgets/AppContext.h"
#include "ui/widgets/ProgramHandOff.h"
#include "ui/widgets/WindowOpener.h"
#include "ui/writers/EssiDialog.h"
#include "ui/writers/GCodeDialog.h"
#include "ui/writers/WriterRun.h"
#include "ui/widgets/StartFolders.h"

#include <QAction>
#include <QFileDialog>
#include <QSaveFile>
#include <memory>

using namespace writers;

// Only this constructor records the text page, which circle() needs to reach the page's circle
// layout dialog.
TextWriters::TextWriters(AppContext& context, TextPage& page, const WriterLinks& links, const QString& dxfSuffix)
    : TextWriters(context, static_cast<QWidget&>(page), links, dxfSuffix)
{
    textPage_ = &page;
}

// The page is the QObject parent, so this object is deleted together with the page.
TextWriters::TextWriters(AppContext& context, QWidget& page, const WriterLinks& links, const QString& dxfSuffix)
    : QObject(&page), context_(context), page_(page), links_(links), dxfSuffix_(dxfSuffix)
{
}

TextWriters::~TextWriters() = default;

// Returns an empty string when the dialog is cancelled or returns no file. Otherwise it remembers
// the chosen file's location as the next start folder for output.
QString TextWriters::chooseDxfFile()
{
    QFileDialog dialog(&page_, QString(), startfolders::folder(context_, startfolders::Kind::Output));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(context_.texts.Translate(u"DXF-Dateien (*.dxf)"));
    dialog.setDefaultSuffix(dxfSuffix_);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    startfolders::remember(context_, startfolders::Kind::Output, dialog.selectedFiles().first());
    return dialog.selectedFiles().first();
}

int TextWriters::execGCodeForm(GCodeDialog& form) { return form.exec(); }

int TextWriters::execEssiForm(EssiDialog& form) { return form.exec(); }

// Without a text page or a circle dialog, the default arrangement is used. In command-line mode
// the circle layout is always disabled.
outline::CircleArrangement TextWriters::circle(double divisor) const
{
    outline::CircleArrangement arrangement;
    if (CircleLayoutDialog* dialog = textPage_ ? textPage_->circleDialog() : nullptr)
        arrangement = dialog->arrangement(divisor);
    arrangement.enabled = arrangement.enabled && !context_.commandLine;
    return arrangement;
}

// False when no check box is linked, so an absent option counts as off.
bool TextWriters::noClosedPolylines() const
{
    return links_.noClosedPolylines && links_.noClosedPolylines->isChecked();
}

void TextWriters::reportUnwritable() { context_.ask().error(&page_, QString(), MainMessage(context_.texts, 8)); }

// Every caller passes the job's character count as total, which sets the range of the progress
// dialog.
void TextWriters::run(std::int64_t total, Work work, std::function<void(bool completed)> finished)
{
    WriterRun::start(&page_, context_.texts.Translate(u"Ausgabe wird erzeugt..."),
                     context_.texts.Translate(u"Abbrechen"), total, std::move(work), std::move(finished));
}

// The file is tried before the work starts, so a name that cannot be
// written is reported at once; the file itself is replaced only when the
// whole drawing is there.
bool TextWriters::checkCreatable(const QString& fileName)
{
    QSaveFile probe(fileName);
    if (!probe.open(QIODevice::WriteOnly)) {
        reportUnwritable();
        return false;
    }
    // Discards the probe, so an existing file keeps its old content until the real store writes
    // it.
    probe.cancelWriting();
    return true;
}

void TextWriters::showScaleProblem(ScaleProblem problem)
{
    context_.ask().error(&page_, QString(), context_.texts.Translate(scaleProblemMessage(problem)));
}

void TextWriters::end()
{
    busy_ = false;
    emit runEnded();
}

// The divisor is recorded before the file dialog opens. busy_ is set only after a writable file
// has been chosen, so cancelling leaves the writer free.
void TextWriters::saveDxf(double divisor, const std::function<DxfJob(const QString& fileName)>& prepare)
{
    if (busy_)
        return;
    outdivisor_ = divisor;
    const QString fileName = chooseDxfFile();
    if (fileName.isEmpty() || !checkCreatable(fileName))
        return;

    busy_ = true;
    const DxfJob job = prepare(fileName);
    // The status lives in a shared pointer, so the work lambda can write it and the finishing
    // lambda, which runs later, can still read it.
    auto status = std::make_shared<DxfStatus>();
    run(
        job.characters,
        [status, work = job.work](outline::FontEngineInterface& fonts, RunProgress& progress) {
            *status = work(fonts, progress);
        },
        [this, status, store = job.store](bool completed) {
            // The store step runs only after a completed, successful work pass, and its own status
            // replaces the work's status.
            if (completed && status->ok && store)
                *status = store();
            if (completed && !status->ok) {
                // A failure without a message is reported with the general cannot-write error.
                if (status->message.isEmpty())
                    reportUnwritable();
                else
                    context_.ask().error(&page_, QString(), status->text(context_.texts));
            }
            end();
        });
}

// busy_ stays set across both runs and the dialog shown between them, so a second request during
// any of the three is ignored.
void TextWriters::writeProgram(bool essi)
{
    if (busy_)
        return;
    busy_ = true;
    const ProgramJob job = programJob();
    auto bounds = std::make_shared<TextBounds>();
    run(
        job.characters,
        [bounds, measure = job.measure](outline::FontEngineInterface& fonts, RunProgress& progress) {
            *bounds = measure(fonts, progress);
        },
        [this, job, bounds, essi](bool completed) {
            // A cancelled measuring pass, a missing dialog or a cancelled dialog all end the
            // output without writing anything.
            if (!completed || !chooseProgramSettings(essi, *bounds)) {
                end();
                return;
            }
            writeMeasured(job, *bounds, essi);
        });
}

// The dialog of the chosen writer; false when there is none or it was
// cancelled. The G-code dialog couples height and width by the text's
// proportion.
bool TextWriters::chooseProgramSettings(bool essi, const TextBounds& bounds)
{
    if (essi) {
        EssiDialog* form = links_.windows.get<EssiDialog>(QStringLiteral("TESSIForm"));
        return form && execEssiForm(*form) == QDialog::Accepted;
    }
    return askGCodeSettings(bounds.width(), bounds.height()) != nullptr;
}

// The text size is passed in before exec, so the height/width coupling opens with this text's
// proportion rather than a previous one.
GCodeDialog* TextWriters::askGCodeSettings(double textWidth, double textHeight)
{
    GCodeDialog* form = links_.windows.get<GCodeDialog>(QStringLiteral("TGCodeForm"));
    if (!form)
        return nullptr;
    form->setTextSize(textWidth, textHeight);
    return execGCodeForm(*form) == QDialog::Accepted ? form : nullptr;
}

// The settings are read back from the same named dialogs that chooseProgramSettings has just
// shown. A scale problem is reported before any program run starts.
void TextWriters::writeMeasured(const ProgramJob& job, const TextBounds& bounds, bool essi)
{
    ProgramScale scale;
    GCodeSettings gcode;
    EssiSettings essiSettings;
    ScaleProblem problem = ScaleProblem::None;
    if (essi) {
        essiSettings = links_.windows.get<EssiDialog>(QStringLiteral("TESSIForm"))->settings();
        problem = essiScale(essiSettings, bounds, scale);
    } else {
        gcode = links_.windows.get<GCodeDialog>(QStringLiteral("TGCodeForm"))->settings();
        problem = gcodeScale(gcode, bounds, scale);
    }
    if (problem != ScaleProblem::None) {
        showScaleProblem(problem);
        end();
        return;
    }
    auto program = std::make_shared<ProgramResult>();
    // The lambdas capture by value, so the background work uses copies of the settings, the bounds
    // and the job instead of reading the dialogs.
    run(
        job.characters,
        [=](outline::FontEngineInterface& fonts, RunProgress& progress) {
            *program = essi ? job.essi(fonts, essiSettings, bounds, progress)
                            : job.gcode(fonts, gcode, bounds, progress);
        },
        [=, this](bool completed) {
            if (completed && program->ok()) {
                // ESSI output is handed over in the ESSI dialect, G-code in the Mill dialect. The
                // absolute-arc-centres flag is passed only for G-code.
                links_.handOff.handProgram(
                    {program->lines, essi ? HandedDialect::Essi : HandedDialect::Mill, !essi && gcode.absoluteArcCentres},
                    &page_);
            } else if (completed) {
                // A run that completed but produced no usable program reports the problem stored
                // in the result.
                showScaleProblem(program->problem);
            }
            end();
        });
}
