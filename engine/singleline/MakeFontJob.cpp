/*
 * Runs the whole-font generation from the command line. It parses and checks the arguments,
 * refuses an unusable target before the slow run, then fills GenerationSettings from the arguments
 * and from values stored by the editor and the create-font dialog. FontGeneration then runs in
 * steps while percent progress goes to err, and the result is saved with SaveMLFontFile. It
 * returns 2 for bad arguments, 1 when the target cannot be written or the save fails, and 0 on
 * success.
 */
#include "singleline/MakeFontJob.h"

#include "frame/CommandLineJob.h"
#include "frame/SettingsStore.h"
#include "singleline/FontGeneration.h"
#include "singleline/MlfFile.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace singleline {

namespace {

// The range of the editor's "Bildschirm Schriftauflösung:".
constexpr int kMinResolution = 10;
constexpr int kMaxResolution = 10000;

struct MakeFontArguments {
    QStringList positional;
    double thickness = 14;
    // Records whether --thickness was given, so the stored dialog value replaces the default of 14
    // only when it was not.
    bool thicknessGiven = false;
    bool bold = false;
    bool italic = false;
};

bool parseArguments(const QStringList& args, MakeFontArguments& out, QTextStream& err)
{
    QString error;
    // --bold and --italic are flags and --thickness takes a value; anything parseCommandOptions
    // rejects ends the run with its message.
    const auto parsed = parseCommandOptions(args, {QStringLiteral("--bold"), QStringLiteral("--italic")},
                                            {QStringLiteral("--thickness")}, error);
    if (!parsed) {
        err << "lettrax: " << error << " for --make-font" << Qt::endl;
        return false;
    }
    out.positional = parsed->positional;
    out.bold = parsed->has(QStringLiteral("--bold"));
    out.italic = parsed->has(QStringLiteral("--italic"));
    if (parsed->values.contains(QStringLiteral("--thickness"))) {
        bool ok = false;
        const double d = parsed->values.value(QStringLiteral("--thickness")).toDouble(&ok);
        // Rejects text that is not a number, infinities, NaN and negative values; 0 is accepted.
        if (!ok || !std::isfinite(d) || d < 0) {
            err << "lettrax: --thickness needs a number of pixels, 0 or more" << Qt::endl;
            return false;
        }
        out.thickness = d;
        out.thicknessGiven = true;
    }
    // Exactly two positional arguments are required. The font name must not be blank after
    // trimming, and the output path must not be empty.
    if (out.positional.size() != 2 || out.positional[0].trimmed().isEmpty() || out.positional[1].isEmpty()) {
        err << "usage: lettrax --make-font \"TRUETYPE FONT\" OUT.mlf [--thickness D] [--bold] [--italic]"
            << Qt::endl;
        return false;
    }
    return true;
}

double storedNumber(const SettingsStore& store, const char* window, const char* key, double fallback)
{
    bool ok = false;
    const double v = store.value(QLatin1String(window), QLatin1String(key)).toDouble(&ok);
    // A missing, non-numeric or non-finite stored value gives the fallback.
    return ok && std::isfinite(v) ? v : fallback;
}

} // namespace

int runMakeFont(const QStringList& args, outline::FontEngineInterface& fonts, const SettingsStore& store,
                QTextStream& err)
{
    MakeFontArguments arguments;
    if (!parseArguments(args, arguments, err))
        return 2;
    const QString out = arguments.positional[1];
    // A run takes seconds: a place the font cannot go is said before it.
    const QFileInfo target(out);
    const QFileInfo folder(target.absolutePath());
    // Fails when the folder is missing or not writable, or when the target exists but is not a
    // writable file.
    if (!folder.isDir() || !folder.isWritable() || (target.exists() && (!target.isFile() || !target.isWritable()))) {
        err << "lettrax: cannot create " << out << ": the folder is missing or the file or folder is read-only"
            << Qt::endl;
        return 1;
    }

    GenerationSettings settings;
    settings.font.fontName = arguments.positional[0];
    settings.font.bold = arguments.bold;
    settings.font.italic = arguments.italic;
    // The stored resolution is clamped to 10…10000 and then truncated, so 12345.6 gives 10000 and
    // 299.9 gives 299.
    settings.font.resolution = int(std::clamp(storedNumber(store, "TMainForm", "schirmresedit.Value", 300),
                                              double(kMinResolution), double(kMaxResolution)));
    settings.thickness = arguments.thicknessGiven ? arguments.thickness
                                                  : storedNumber(store, "TCreateFontForm", "Dicke2.Value", 14);
    settings.parallelLines = store.value(QStringLiteral("TCreateFontForm"), QStringLiteral("Paralelle.Checked"))
                                 .toBool();

    // Generation starts from an empty FontStore.
    FontGeneration run(fonts, FontStore{}, FontGeneration::Kind::WholeFont, settings);
    int shown = -1;
    while (run.step(512)) {
        const int percent = int(run.progress() * 100);
        // Because −1 / 10 is 0 in integer division, the first line is printed at 10 % and then at
        // each later ten; the final 100 % line is always printed after the loop.
        if (percent / 10 != shown / 10) {
            shown = percent;
            err << "making font: " << percent << " %" << Qt::endl;
        }
    }
    err << "making font: 100 %" << Qt::endl;
    const FontStore font = run.takeResult();
    QString error;
    if (!SaveMLFontFile(out, font, &error)) {
        err << "lettrax: cannot create " << out << ": " << error << Qt::endl;
        return 1;
    }
    // The count is of codes the generated font has filled, not of all codes.
    err << "lettrax: " << font.filledCodes().size() << " characters written to " << out << Qt::endl;
    return 0;
}

} // namespace singleline
