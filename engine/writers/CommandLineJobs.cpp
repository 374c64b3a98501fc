/*
 * Runs a TrueType command-line job without a window. jobText starts from the stored main-window
 * TrueType settings and lets the job override the font, spacings and resolution, with the circular
 * arrangement off. runTrueTypeJob then writes DXF for every TrueType mode except NormalGCode,
 * which writes G-code with the stored G-code settings and the job's height. The exit code is 2 for
 * an unusable job, 1 when nothing could be written, and 0 on success.
 */
#include "writers/CommandLineJobs.h"

#include "writers/StoredSettings.h"
#include "writers/TextBounds.h"
#include "writers/TrueTypeOutput.h"

#include <algorithm>

namespace writers {

namespace {

// The range of "Ausgabe Schriftauflösung:".
constexpr int kMinResolution = 100;
constexpr int kMaxResolution = 32000;
// The divisor in force when nothing has set it.
constexpr double kStartDivisor = 72;

// The font always comes from the job, while spacings and resolution are replaced only when the job
// gives them. Example: resolution 50 becomes 100 and 40000 becomes 32000.
TrueTypeText jobText(const CommandLineJob& job, const MainWindowValues& values)
{
    TrueTypeText text;
    text.settings = values.trueType;
    text.settings.fontName = job.fontName;
    if (job.lineSpacing)
        text.settings.lineSpacing = *job.lineSpacing;
    if (job.charSpacing)
        text.settings.charSpacing = *job.charSpacing;
    if (job.outputResolution)
        text.settings.outputResolution = std::clamp(*job.outputResolution, kMinResolution, kMaxResolution);
    text.lines = job.textLines;
    // Off whatever the stored values say.
    text.circle.enabled = false;
    return text;
}

} // namespace

bool isTrueTypeJob(const CommandLineJob& job)
{
    // FontName is a TrueType job and, not being NormalGCode, goes the DXF path.
    return job.mode == JobMode::NormalDxf || job.mode == JobMode::NormalGCode || job.mode == JobMode::FontName;
}

int runTrueTypeJob(const CommandLineJob& job, outline::FontEngineInterface& fonts, const SettingsStore& store,
                   const AppFolders& folders, QTextStream& err)
{
    if (!isTrueTypeJob(job)) {
        err << "lettrax: not a TrueType job" << Qt::endl;
        return 2;
    }
    if (job.outputFile.isEmpty()) {
        err << "lettrax: no output file given" << Qt::endl;
        return 2;
    }
    const MainWindowValues values = readMainWindowValues(store, folders);
    const TrueTypeText text = jobText(job, values);

    if (job.mode != JobMode::NormalGCode) {
        DxfTextOptions options;
        // The divisor is the fixed 72 whatever resolution the job gives.
        options.outdivisor = kStartDivisor;
        options.noClosedPolylines = values.noClosedPolylines;
        QString error;
        if (!saveTrueTypeDxf(fonts, text, options, job.outputFile, &error)) {
            err << "lettrax: cannot create " << job.outputFile << ": " << error << Qt::endl;
            return 1;
        }
        return 0;
    }

    // The stored G-code dialog values, with the height replaced only when the job gives one.
    GCodeSettings settings = readGCodeSettings(store);
    if (job.height)
        settings.height = *job.height;
    ScaleProblem problem = ScaleProblem::None;
    QString error;
    // The measured bounds of the text go with it. When scaling fails, problem is set and the call
    // returns false.
    if (saveTrueTypeGCode(fonts, text, settings, measureTrueType(fonts, text), job.outputFile, problem, &error))
        return 0;
    // A scale problem is reported in its own words; only without one is the file error shown.
    if (problem != ScaleProblem::None)
        err << "lettrax: nothing written: " << scaleProblemText(problem) << Qt::endl;
    else
        err << "lettrax: cannot create " << job.outputFile << ": " << error << Qt::endl;
    return 1;
}

} // namespace writers
