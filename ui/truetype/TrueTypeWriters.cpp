/*
 * Connects the TrueType page's writer buttons to four exporters: plain DXF, DXF with splines,
 * G-code and ESSI. Each click copies the page's text at the current outdivisor into a
 * TrueTypeText. It then packs the work into job lambdas that receive a font engine and a progress
 * reporter, and the TextWriters base runs them. savefileas writes a plain DXF directly with the
 * page's own engine. writeExitDxf finds this object under the page by its object name and calls
 * savefileas.
 */
#include "ui/truetype/TrueTypeWriters.h"

#include "platform/font/FontEngine.h"
#include "ui/truetype/TrueTypePage.h"
#include "ui/widgets/AppContext.h"
#include "writers/TrueTypeSplineDxf.h"

using namespace writers;

TrueTypeWriters::TrueTypeWriters(AppContext& context, TrueTypePage& page, const WriterLinks& links)
    : TextWriters(context, page, links, QStringLiteral("dxf")), page_(page)
{
    // writeExitDxf looks this object up by this name.
    setObjectName(QStringLiteral("TrueTypeWriters"));
    attach(page.saveDxfButton, &TrueTypeWriters::SaveASDXFClick);
    attach(page.gcodeButton, &TrueTypeWriters::SaveAsGCodeBtnClick);
    attach(page.essiButton, &TrueTypeWriters::ESSI1BtnClick);
    attach(page.saveSplineDxfButton, &TrueTypeWriters::SaveOutlineAsDXFWithSplinesClick);
}

TrueTypeWriters::~TrueTypeWriters() = default;

TrueTypeText TrueTypeWriters::currentText(double outdivisor) const
{
    return pageText<TrueTypeText>(page_, outdivisor);
}

double TrueTypeWriters::dxfDivisor() const
{
    const outline::TrueTypeSettings settings = page_.settings();
    // The DXF divisor comes from the output resolution and the DXF font height set on the page.
    return dxfOutdivisor(settings.outputResolution, settings.fontHeight);
}

bool TrueTypeWriters::savefileas(const QString& fileName)
{
    DxfTextOptions options;
    options.outdivisor = outdivisor_;
    options.noClosedPolylines = noClosedPolylines();
    // On failure the user is told the file cannot be written, and false is returned.
    if (!saveTrueTypeDxf(page_.fonts(), currentText(outdivisor_), options, fileName)) {
        reportUnwritable();
        return false;
    }
    return true;
}

void TrueTypeWriters::SaveASDXFClick()
{
    saveDxf(dxfDivisor(), [this](const QString& fileName) {
        // The text is read from the page when the file name is known. The [=] capture below copies
        // text, options and fileName into the job.
        const TrueTypeText text = currentText(outdivisor_);
        DxfTextOptions options;
        options.outdivisor = outdivisor_;
        options.noClosedPolylines = noClosedPolylines();
        return DxfJob{characterCount(text),
                      [=](outline::FontEngineInterface& fonts, RunProgress& progress) {
                          return saveTrueTypeDxf(fonts, text, options, fileName, nullptr, &progress)
                                     ? DxfStatus::success()
                                     : DxfStatus::failure();
                      },
                      {}};
    });
}

void TrueTypeWriters::SaveOutlineAsDXFWithSplinesClick()
{
    saveDxf(dxfDivisor(), [this](const QString& fileName) {
        const TrueTypeText text = currentText(outdivisor_);
        const double divisor = outdivisor_;
        // The folders are copied so the job keeps no reference into the context.
        const AppFolders folders = context_.folders;
        return DxfJob{characterCount(text),
                      [=](outline::FontEngineInterface& fonts, RunProgress& progress) {
                          return saveTrueTypeSplineDxf(fonts, text, divisor, folders, fileName, &progress);
                      },
                      {}};
    });
}

// The flag passed to writeProgram is true only for the ESSI button.
void TrueTypeWriters::SaveAsGCodeBtnClick() { writeProgram(false); }

void TrueTypeWriters::ESSI1BtnClick() { writeProgram(true); }

TextWriters::ProgramJob TrueTypeWriters::programJob()
{
    const TrueTypeText text = currentText(outdivisor_);
    // The job holds the character count, a measuring lambda, and G-code and ESSI emitters that
    // take the measured TextBounds. Each stage works on the same copied text.
    return {characterCount(text),
            [=](outline::FontEngineInterface& fonts, RunProgress& progress) {
                return measureTrueType(fonts, text, &progress);
            },
            [=](outline::FontEngineInterface& fonts, const GCodeSettings& gcode, const TextBounds& bounds,
                RunProgress& progress) { return trueTypeGCode(fonts, text, gcode, bounds, &progress); },
            [=](outline::FontEngineInterface& fonts, const EssiSettings& essi, const TextBounds& bounds,
                RunProgress& progress) { return trueTypeEssi(fonts, text, essi, bounds, &progress); }};
}

bool writeExitDxf(TrueTypePage& page, const QString& fileName)
{
    auto* writers = page.findChild<TrueTypeWriters*>(QStringLiteral("TrueTypeWriters"));
    // Returns false when no writers object exists under the page or when the save fails.
    return writers && writers->savefileas(fileName);
}
