/*
 * Ties the designer page's G-code, ESSI and serial-print buttons to the shared writer machinery,
 * handing over the whole arrangement as one program job. programJob copies the sheet's objects,
 * the settings in force and a snapshot of the single-line fonts, and builds the measuring and
 * writing lambdas that TextWriters runs from those copies. Serial printing first loops through the
 * dialog in prepareSerial until the job plans without a message. For G-code it then measures the
 * first data row to ask the G-code settings. runSerial writes one file per row on the worker and
 * reports the outcome. A click while busy() is set is ignored; runSerial sets it and its finishing
 * callback calls end().
 */
#include "ui/designer/DesignerWriters.h"

#include "designer/DesignerPrograms.h"
#include "designer/SerialOutput.h"
#include "texttable/TextTable.h"
#include "ui/designer/DesignerPage.h"
#include "ui/designer/SerialPrintDialog.h"
#include "ui/widgets/AppContext.h"
#include "ui/writers/GCodeDialog.h"

#include <memory>

using namespace writers;

// The page is the base's widget and is also kept as page_, from which every job reads the sheet,
// the settings and the fonts.
DesignerWriters::DesignerWriters(AppContext& context, DesignerPage& page, const WriterLinks& links)
    : TextWriters(context, static_cast<QWidget&>(page), links, QStringLiteral("dxf")), page_(page)
{
    setObjectName(QStringLiteral("DesignerWriters"));
    // Each of the page's three writer buttons is bound to one handler here.
    attach(page.gcodeButton, &DesignerWriters::SaveAsGCodeBtnClick);
    attach(page.essiButton, &DesignerWriters::ESSI1BtnClick);
    attach(page.serialButton, &DesignerWriters::serialPrintClick);
}

DesignerWriters::~DesignerWriters() = default;

// G-code and ESSI share writeProgram; the flag chooses ESSI when true.
void DesignerWriters::SaveAsGCodeBtnClick() { writeProgram(false); }

void DesignerWriters::ESSI1BtnClick() { writeProgram(true); }

// The lambdas capture everything by value, so edits made on the sheet after the click do not reach
// a job already running.
TextWriters::ProgramJob DesignerWriters::programJob()
{
    const std::vector<designer::DesignerObject> objects = page_.sheet().objects();
    const designer::DesignerSettings settings = page_.settings();
    // The worker reads copies: the window's font cache stays the window's.
    const auto fonts = std::make_shared<designer::SingleLineFontSnapshot>(objects, page_.singleLineFonts());
    // The job's first field is designer::characterCount of the objects. The three lambdas measure
    // the arrangement, write its G-code and write its ESSI code, each from the same copies and
    // each reporting to the run's progress.
    return {designer::characterCount(objects),
            [=](outline::FontEngineInterface& trueType, RunProgress& progress) {
                return designer::measureArrangement(objects, trueType, *fonts, settings, &progress);
            },
            [=](outline::FontEngineInterface& trueType, const GCodeSettings& gcode, const TextBounds& bounds,
                RunProgress& progress) {
                return designer::arrangementGCode(objects, trueType, *fonts, settings, gcode, bounds, &progress);
            },
            [=](outline::FontEngineInterface& trueType, const EssiSettings& essi, const TextBounds& bounds,
                RunProgress& progress) {
                return designer::arrangementEssi(objects, trueType, *fonts, settings, essi, bounds, &progress);
            }};
}

SerialPrintDialog& DesignerWriters::serialDialog()
{
    // Made once with the page as parent and then reused, so the data file, folder, names and
    // format stay as the user left them.
    if (!serialDialog_)
        serialDialog_ = new SerialPrintDialog(context_, &page_);
    return *serialDialog_;
}

int DesignerWriters::execSerialDialog(SerialPrintDialog& dialog) { return dialog.exec(); }

// The translated text's placeholders are filled in order by QString::arg from message.args. The
// box has no title, and the flag chooses an error box over an information box.
void DesignerWriters::showMessage(const designer::DataMessage& message, bool error)
{
    QString text = context_.texts.Translate(message.text);
    for (const QString& arg : message.args)
        text = text.arg(arg);
    if (error)
        context_.ask().error(&page_, QString(), text);
    else
        context_.ask().information(&page_, QString(), text);
}

// The dialog is shown again after a message, with everything as the user
// left it, until the job checks out or the user cancels.
bool DesignerWriters::prepareSerial(designer::SerialJob& job, designer::SerialPlan& plan)
{
    SerialPrintDialog& dialog = serialDialog();
    for (;;) {
        if (execSerialDialog(dialog) != QDialog::Accepted)
            return false;
        designer::DataMessage message;
        // Read afresh on each pass, so the job describes the sheet and settings as they stand when
        // OK is pressed.
        job.objects = page_.sheet().objects();
        job.namePattern = dialog.namePattern();
        job.folder = dialog.folder();
        job.format = dialog.format();
        job.settings = page_.settings();
        // The plan is only made once the table has loaded; whichever step fails leaves its reason
        // in message.
        if (designer::loadDataTable(dialog.dataFile(), job.data, &message)
            && designer::planSerialOutput(job, plan, &message))
            return true;
        // After the message the loop opens the same dialog again.
        showMessage(message, true);
    }
}

void DesignerWriters::serialPrintClick()
{
    // A serial run or program run already going makes the click do nothing.
    if (busy())
        return;
    designer::SerialJob job;
    designer::SerialPlan plan;
    if (!prepareSerial(job, plan))
        return;
    if (job.format == designer::SerialFormat::GCode) {
        // The dialog's height couples to the width by the first row's
        // proportion, which every file is scaled by.
        std::vector<designer::DesignerObject> first = job.objects;
        // Each object's text is filled from the first data row through plan.texts at the same
        // index as the object in job.objects.
        for (std::size_t i = 0; i < first.size(); ++i)
            first[i].text = plan.texts[i].fill(job.data.rows.front());
        // This measurement runs on the window's thread with the page's own fonts, not with the
        // worker's snapshot.
        const TextBounds bounds =
            designer::measureArrangement(first, page_.trueTypeFonts(), page_.singleLineFonts(), job.settings);
        // Null when the G-code dialog is cancelled; nothing is written then.
        GCodeDialog* form = askGCodeSettings(bounds.width(), bounds.height());
        if (!form)
            return;
        job.gcode = form->settings();
    }
    runSerial(std::move(job), std::move(plan));
}

void DesignerWriters::runSerial(designer::SerialJob job, designer::SerialPlan plan)
{
    // Marked busy before the worker starts, so the button is ignored until end() runs.
    setBusy();
    const auto fonts = std::make_shared<designer::SingleLineFontSnapshot>(job.objects, page_.singleLineFonts());
    // Job and plan move into one immutable shared pair, so both lambdas reach the same data table
    // without copying it again.
    const auto shared = std::make_shared<const std::pair<designer::SerialJob, designer::SerialPlan>>(
        std::move(job), std::move(plan));
    // Filled by the worker and read by the finishing callback through the same pointer.
    const auto result = std::make_shared<designer::SerialResult>();
    // The row count is handed to run first and is also the total named in the cancelled message.
    const qint64 rows = qint64(shared->first.data.rows.size());
    run(
        rows,
        [=](outline::FontEngineInterface& trueType, RunProgress& progress) {
            *result = designer::writeSerialFiles(shared->first, shared->second, trueType, *fonts, &progress);
        },
        [=, this](bool completed) {
            // An error wins over cancellation. A cancelled run names rows written out of all rows,
            // for example 3 and 10. A completed one reports the written count.
            if (!result->error.isEmpty())
                showMessage(result->error, true);
            else if (!completed)
                showMessage({QString::fromUtf16(designer::SerialText::kCancelled),
                             {QString::number(result->written), QString::number(rows)}},
                            false);
            else
                showMessage(designer::serialWrittenMessage(result->written), false);
            // end() comes after the message, whichever of the three was shown.
            end();
        });
}
