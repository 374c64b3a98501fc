/*
 * Connects a single-line text page's four writer buttons to DXF, spline DXF, G-code and ESSI
 * output, each handed to the TextWriters base as a job made of callbacks. Every click takes a
 * snapshot of the page. fontCopy copies the page's FontStore into a shared pointer, currentText
 * reads the text, and the lambdas capture both by value, so edits made on the page while a job
 * runs do not reach it. The buttons' enabled state follows the page's hasFont, first at
 * construction and afterwards through fontAvailabilityChanged.
 */
#include "ui/singleline/SingleLineWriters.h"

#include "common/SaveFile.h"
#include "singleline/SingleLineSplineDxf.h"
#include "ui/singleline/SingleLineTextPage.h"
#include "ui/widgets/AppContext.h"

using namespace singleline;
using writers::RunProgress;
using writers::TextBounds;

SingleLineWriters::SingleLineWriters(AppContext& context, SingleLineTextPage& page, const WriterLinks& links)
    : TextWriters(context, page, links, QStringLiteral("DXF")), page_(page)
{
    setObjectName(QStringLiteral("SingleLineWriters"));
    attach(page.saveDxfButton, &SingleLineWriters::SaveAsDXFtheMLFClick);
    attach(page.saveSplineDxfButton, &SingleLineWriters::SaveAsSplineDXFClick);
    attach(page.gcodeButton, &SingleLineWriters::SaveMidLineAsGCodeClick);
    attach(page.essiButton, &SingleLineWriters::ESSICodeMidLineBtnClick);
    // Sets the starting state once, because the signal below only reports changes and a page that
    // starts without a font would otherwise leave the buttons enabled.
    enableButtons(page.hasFont());
    connect(&page, &SingleLineTextPage::fontAvailabilityChanged, this, &SingleLineWriters::enableButtons);
}

void SingleLineWriters::enableButtons(bool available)
{
    for (QPushButton* button : page_.writerButtons())
        button->setEnabled(available);
}

SingleLineWriters::~SingleLineWriters() = default;

SingleLineText SingleLineWriters::currentText(double outdivisor) const
{
    return pageText<SingleLineText>(page_, outdivisor);
}

std::shared_ptr<const FontStore> SingleLineWriters::fontCopy() const
{
    // Copy-constructs a const FontStore from the page's current font, so a later font change on
    // the page does not alter the font a running job reads.
    return std::make_shared<const FontStore>(page_.fontStore());
}

void SingleLineWriters::SaveAsDXFtheMLFClick()
{
    saveDxf(singleLineDivisor(page_.settings()), [this](const QString& fileName) {
        const auto font = fontCopy();
        const SingleLineText text = currentText(outdivisor_);
        // Read at the click, so the job keeps the polyline choice made at that moment.
        const bool single = noClosedPolylines();
        // Shared by both callbacks: the work step fills these bytes and the finishing step writes
        // the same bytes to fileName.
        auto data = std::make_shared<QByteArray>();
        return DxfJob{characterCount(text),
                      [=](outline::FontEngineInterface&, RunProgress& progress) {
                          *data = savefileas4(*font, text, single, &progress);
                          return DxfStatus::success();
                      },
                      [=] {
                          // The DXF bytes are built in memory first, and the file is then written
                          // atomically, so a failed write reports failure instead of leaving a
                          // half-written file.
                          return saveFileAtomically(fileName, *data) ? DxfStatus::success() : DxfStatus::failure();
                      }};
    });
}

void SingleLineWriters::SaveAsSplineDXFClick()
{
    saveDxf(singleLineDivisor(page_.settings()), [this](const QString& fileName) {
        const auto font = fontCopy();
        const SingleLineText text = currentText(outdivisor_);
        // Copied out of the context so the work callback holds its own folders value rather than a
        // reference into context_.
        const AppFolders folders = context_.folders;
        return DxfJob{characterCount(text),
                      [=](outline::FontEngineInterface&, RunProgress& progress) {
                          // This writer takes the file name itself, so the job has no separate
                          // finishing step, as the empty third member shows.
                          return savefileasSplineDXF(*font, text.settings, text.lines, folders, fileName, &progress);
                      },
                      {}};
    });
}

// G-code and ESSI share one path through writeProgram, which is told only which of the two to
// produce.
void SingleLineWriters::SaveMidLineAsGCodeClick() { writeProgram(false); }

void SingleLineWriters::ESSICodeMidLineBtnClick() { writeProgram(true); }

TextWriters::ProgramJob SingleLineWriters::programJob()
{
    // One font copy and one text snapshot serve all three callbacks. Measuring, G-code and ESSI
    // therefore work on identical input, and each ignores the font engine it is passed.
    const auto font = fontCopy();
    const SingleLineText text = currentText(outdivisor_);
    return {characterCount(text),
            [=](outline::FontEngineInterface&, RunProgress& progress) {
                return measureSingleLine(*font, text, &progress);
            },
            [=](outline::FontEngineInterface&, const writers::GCodeSettings& gcode, const TextBounds& bounds,
                RunProgress& progress) { return singleLineGCode(*font, text, gcode, bounds, &progress); },
            [=](outline::FontEngineInterface&, const writers::EssiSettings& essi, const TextBounds& bounds,
                RunProgress& progress) { return singleLineEssi(*font, text, essi, bounds, &progress); }};
}
