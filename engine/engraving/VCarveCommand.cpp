/*
 * Builds a V-carve milling file from the command line. The stored settings supply the text layout,
 * the G-code dialog's values and the depth limits, and the arguments replace only the font, the
 * height and the text lines. Checks run in order: the arguments, then the engraving, then the
 * program. Each failing check writes its reason on err and stops before the file is touched. Only
 * a complete program is saved, and a one-line summary goes to out.
 */
#include "engraving/VCarveCommand.h"

#include "common/SaveFile.h"
#include "frame/SettingsStore.h"
#include "writers/StoredSettings.h"

#include <cmath>

namespace engraving {

namespace {

// A missing key, text that does not convert, infinity, NaN, zero and negative numbers all give 0,
// which VCarveSettings reads as full depth or a single pass.
double storedNonNegative(const SettingsStore& store, const char16_t* key)
{
    bool ok = false;
    const double v =
        store.value(QString::fromUtf16(kEngravingFormSection), QString::fromUtf16(key)).toDouble(&ok);
    return ok && std::isfinite(v) && v > 0 ? v : 0;
}

} // namespace

VCarveSettings readStoredVCarveSettings(const SettingsStore& store)
{
    return {storedNonNegative(store, kMaxDepthProperty), storedNonNegative(store, kStepDownProperty)};
}

int runVCarveCommand(const QStringList& args, outline::FontEngineInterface& fonts, const SettingsStore& store,
                     const AppFolders& folders, QTextStream& out, QTextStream& err)
{
    if (args.size() < 4) {
        err << "lettrax: usage: --vcarve FONT HEIGHT OUT.nc TEXT..." << Qt::endl;
        return 2;
    }
    bool ok = false;
    const double height = args[1].toDouble(&ok);
    // For example, "abc", "0", "-5", "inf" and "2e6" are all refused with exit code 2.
    if (!ok || !std::isfinite(height) || !(height > 0) || height > 1e6) {
        err << "lettrax: HEIGHT must be a number above 0, not " << args[1] << Qt::endl;
        return 2;
    }
    writers::TrueTypeText text;
    // Only the font name and the text lines replace the TrueType page's stored values, so the
    // stored spacing still applies.
    text.settings = writers::readMainWindowValues(store, folders).trueType;
    text.settings.fontName = args[0];
    text.lines = args.mid(3);
    const Engraving engraving = buildEngraving(fonts, text);
    if (!engraving.ok()) {
        err << "lettrax: nothing written: " << problemText(engraving) << Qt::endl;
        return 1;
    }
    writers::GCodeSettings gcode = writers::readGCodeSettings(store);
    // HEIGHT replaces the stored "Höhe:" value; every other stored value of the dialog is kept.
    gcode.height = height;
    const VCarveProgram program = vcarveProgram(engraving, gcode, readStoredVCarveSettings(store));
    // Both program problems are checked before saving, so a refused scale or pass count leaves any
    // existing OUT file as it was.
    if (program.problem == VCarveProblem::Scale) {
        err << "lettrax: nothing written: " << writers::scaleProblemText(program.scaleProblem) << Qt::endl;
        return 1;
    }
    if (program.problem == VCarveProblem::TooManyPasses) {
        err << "lettrax: nothing written: the step-down gives more than " << kMaxPasses << " passes" << Qt::endl;
        return 1;
    }
    QString error;
    if (!saveFileAtomically(args[2], writers::programFileContents(program.lines), &error)) {
        err << "lettrax: cannot create " << args[2] << ": " << error << Qt::endl;
        return 1;
    }
    // Prints, for example, "12 characters, 30 pieces, 1 pass".
    out << engraving.characters << " characters, " << engraving.pieces.size() << " pieces, " << program.passes
        << (program.passes == 1 ? " pass" : " passes") << Qt::endl;
    return 0;
}

} // namespace engraving
