/*
 * Runs one command-line single-line job. It reads the main window's stored values and the
 * subdivision from options.dat, loads Arial.mlf and then the named font over it, applies the job's
 * numbers, and writes DXF, a G-code program or built-in font DXF through an atomic save. Messages
 * go to err with the prefix "lettrax:". A job that is not single-line or has no output file
 * returns 2; a failed save or an unscalable G-code text returns 1; success returns 0. Font
 * problems are only warnings: the text is still written with whatever the store holds.
 */
#include "singleline/SingleLineJobs.h"

#include "common/Folders.h"
#include "common/SaveFile.h"
#include "frame/MainOptions.h"
#include "frame/SettingsStore.h"
#include "singleline/BuiltInFontDxf.h"
#include "singleline/FontList.h"
#include "singleline/SingleLineFiles.h"
#include "writers/StoredSettings.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace singleline {

namespace {

// The range of "Ausgabe Schriftauflösung:".
constexpr int kMinResolution = 100;
// A job's resolution is clamped to 100…32000, so 50 becomes 100 and 40000 becomes 32000.
constexpr int kMaxResolution = 32000;
// The divisor in force when no DXF writer has set one.
constexpr double kStartDivisor = 72;

// Every stored value read in this file comes from this one section.
const QString kSection = QStringLiteral("TMainForm");

// Leaves value untouched when the key is missing or unusable, so the defaults of StoredValues
// stay. Ints are read through double and truncated, so 12.7 gives 12 and -3.9 gives -3; non-finite
// values and magnitudes of 2147483647 or more are ignored.
template <typename T>
void readStored(const SettingsStore& store, const char* key, T& value)
{
    const QVariant v = store.value(kSection, QLatin1String(key));
    if (!v.isValid())
        return;
    // A bool key takes QVariant::toBool of whatever is stored.
    if constexpr (std::is_same_v<T, bool>) {
        value = v.toBool();
    } else if constexpr (std::is_same_v<T, int>) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (ok && std::isfinite(d) && std::abs(d) < 2147483647.0)
            value = int(d);
    } else {
        // Doubles accept any finite number; range limits are applied by the caller.
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (ok && std::isfinite(d))
            value = d;
    }
}

// settings start from the SingleLineSettings defaults. lineStep is used only by intern jobs.
struct StoredValues {
    SingleLineSettings settings;
    bool noClosedPolylines = false;
    int lineStep = kBuiltInLineStep;
};

StoredValues readStoredValues(const SettingsStore& store, const AppFolders& folders)
{
    StoredValues v;
    readStored(store, "zeilened.Value", v.settings.lineSpacing);
    readStored(store, "arcscheck2.Checked", v.settings.arcs);
    readStored(store, "FontHeight2Ed.Value", v.settings.fontHeight);
    readStored(store, "CreateLinesForPointsCheck.Checked", v.settings.linesForPoints);
    readStored(store, "LineSpaceEd.Value", v.lineStep);
    // fontHeight is kept in 0.001…32000: a stored 0 becomes 0.001, and 50000 becomes 32000.
    // readStored has already kept non-finite values out.
    v.settings.fontHeight = std::clamp(v.settings.fontHeight, 0.001, 32000.0);
    const QVariant noClosed = store.value(kSection, QString::fromUtf16(writers::kNoClosedPolylinesProperty));
    // A missing key means closed polylines are allowed.
    v.noClosedPolylines = noClosed.isValid() && noClosed.toBool();
    QFile file(folders.dataFolder(false) + QLatin1Char('/') + QString::fromUtf16(kMainOptionsFileName));
    if (file.open(QIODevice::ReadOnly)) {
        // Only the first 64 bytes are parsed. The subdivision keeps its stored default unless the
        // parsed entry at index 1 is present; a file that cannot be opened also leaves it
        // unchanged.
        const LoadedMainOptions loaded = parseMainOptions(file.read(64));
        if (loaded.subdivision[1])
            v.settings.subdivision = *loaded.subdivision[1];
    }
    return v;
}

// Returns the job's exit status: 0 when written, 1 after the error text goes to err.
int save(const QString& path, const QByteArray& data, QTextStream& err)
{
    QString error;
    if (!saveFileAtomically(path, data, &error)) {
        err << "lettrax: cannot create " << path << ": " << error << Qt::endl;
        return 1;
    }
    return 0;
}

// nullptr means no warning is printed. Both open failures share one text, and the final return
// covers values outside the enum.
const char* loadProblem(FontChoiceResult::Status status)
{
    using Status = FontChoiceResult::Status;
    switch (status) {
    case Status::Loaded:
        return nullptr;
    case Status::Truncated:
        return "the font file ends early; the characters up to its end are used";
    case Status::NotAFont:
        return "the file is not a single-line font";
    case Status::CannotOpen:
    case Status::FonCannotOpen:
        return "the font file cannot be opened";
    case Status::NotAVectorFont:
        return "the file is not a vector font";
    }
    return nullptr;
}

// Arial.mlf, then the job's font where the list has one by that name.
FontStore jobFont(const CommandLineJob& job, const AppFolders& folders, QTextStream& err)
{
    // The store starts default-constructed. If Arial.mlf is not found and the named font fails
    // too, the layout runs on that default store. "Unbekannt" becomes the width-font name when a
    // file holds none.
    FontStore font;
    const QString unknown = QStringLiteral("Unbekannt");
    const QString arial = folders.findReadable(QString::fromUtf16(kStartFontFile));
    if (!arial.isEmpty()) {
        const FontChoiceResult loaded = loadMlfFont(font, arial, unknown);
        if (const char* problem = loadProblem(loaded.status))
            err << "lettrax: warning: " << arial << ": " << problem << Qt::endl;
    }
    // The offered list is built from the vector font folders under the shipped folders.
    const auto offered = buildFontList(folders, FindAllFonts(vectorFontFolders(folders.shippedFolders())));
    const int index = findOffered(offered, job.fontName);
    if (index < 0) {
        err << "lettrax: warning: no single-line font named \"" << job.fontName
            << "\"; the text is written in Arial" << Qt::endl;
        return font;
    }
    const OfferedFont& entry = offered[std::size_t(index)];
    // Absolute paths are compared so that Arial.mlf is not read a second time when it is the font
    // the job names.
    if (!arial.isEmpty() && entry.path == QFileInfo(arial).absoluteFilePath())
        return font; // already loaded
    const FontChoiceResult chosen = loadOfferedFont(font, entry, unknown);
    if (const char* problem = loadProblem(chosen.status)) {
        // The "written in Arial" note is added only when the failed load left the store unchanged.
        // A store that did change, for example by a truncated file, is used as it is.
        err << "lettrax: warning: " << chosen.path << ": " << problem
            << (chosen.changedStore() ? "" : "; the text is written in Arial") << Qt::endl;
    }
    return font;
}

// None gives an empty text.
const char* problemText(writers::ScaleProblem problem)
{
    switch (problem) {
    case writers::ScaleProblem::ZeroHeight:
        return "the text has no height, so it cannot be scaled to the height asked for";
    case writers::ScaleProblem::ZeroWidth:
        return "the text has no width, so it cannot be scaled to the width asked for";
    case writers::ScaleProblem::NotFinite:
        return "the height and width asked for give no usable scale";
    case writers::ScaleProblem::None:
        break;
    }
    return "";
}

} // namespace

// Exactly four modes belong here; every other mode is refused by runSingleLineJob with exit 2.
bool isSingleLineJob(const CommandLineJob& job)
{
    return job.mode == JobMode::SingleDxf || job.mode == JobMode::SingleGCode || job.mode == JobMode::Single
           || job.mode == JobMode::Intern;
}

int runSingleLineJob(const CommandLineJob& job, const SettingsStore& store, const AppFolders& folders,
                     QTextStream& err)
{
    if (!isSingleLineJob(job)) {
        err << "lettrax: not a single-line job" << Qt::endl;
        return 2;
    }
    if (job.outputFile.isEmpty()) {
        err << "lettrax: no output file given" << Qt::endl;
        return 2;
    }
    const StoredValues values = readStoredValues(store, folders);
    // Intern jobs skip font loading and layout: the text lines go straight to the built-in font
    // DXF, with the stored line step and the start divisor 72.
    if (job.mode == JobMode::Intern)
        return save(job.outputFile, builtInFontDxf(job.textLines, values.lineStep, kStartDivisor), err);

    SingleLineText text;
    text.settings = values.settings;
    if (job.lineSpacing)
        text.settings.lineSpacing = *job.lineSpacing;
    if (job.charSpacing)
        text.settings.charSpacing = *job.charSpacing;
    if (job.outputResolution)
        text.settings.outputResolution = std::clamp(*job.outputResolution, kMinResolution, kMaxResolution);
    text.lines = job.textLines;
    // Command-line jobs never use the circular arrangement, whatever the stored settings hold.
    text.circle.enabled = false;
    const FontStore font = jobFont(job, folders, err);

    // Every mode except SingleGCode that reaches this point writes DXF.
    if (job.mode != JobMode::SingleGCode)
        return save(job.outputFile, savefileas4(font, text, values.noClosedPolylines), err);

    // Only the job's height overrides the G-code dialog's stored values.
    writers::GCodeSettings settings = writers::readGCodeSettings(store);
    if (job.height)
        settings.height = *job.height;
    // The bounds pass and the program pass lay out the same font and text, so the scale fits
    // exactly the strokes written.
    const writers::ProgramResult program = singleLineGCode(font, text, settings, measureSingleLine(font, text));
    if (!program.ok()) {
        err << "lettrax: nothing written: " << problemText(program.problem) << Qt::endl;
        return 1;
    }
    // programFileContents turns the program lines into the bytes that are saved.
    return save(job.outputFile, writers::programFileContents(program.lines), err);
}

} // namespace singleline
