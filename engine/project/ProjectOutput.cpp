/*
 * Exports a project's designer objects from the command line and converts stored project values
 * into designer settings. runProjectOut parses and checks the arguments and loads the project. It
 * then builds DesignerSettings with designerSettings and gathers the single-line font list, with
 * the page font as the fallback. After that it either writes one file through writeOne or, given a
 * data table, plans and writes one file per row. Each stage reports to err and returns early, so a
 * later stage runs only on input the earlier ones accepted.
 */
#include "project/ProjectOutput.h"

#include "common/Folders.h"
#include "designer/DesignerPrograms.h"
#include "designer/SerialOutput.h"
#include "singleline/FontList.h"
#include "texttable/TextTable.h"
#include "writers/StoredSettings.h"

#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

namespace project {

namespace {

// The page controls' ranges.
constexpr int kMinOutputResolution = 100;
// Both pages' output resolutions are clamped to 100…32000.
constexpr int kMaxOutputResolution = 32000;
// There are this many subdivision items, so valid stored indices run from 0 to 9.
constexpr int kSubdivisionItems = 10;

// A stored index outside 0…9, such as 12 or −1, keeps current (the settings' own default) instead
// of being clamped.
int subdivision(std::int32_t stored, int current)
{
    return stored >= 0 && stored < kSubdivisionItems ? stored : current;
}

// Out-of-range values are clamped, not replaced: 50 gives 100 and 40000 gives 32000.
int outputResolution(std::int32_t stored)
{
    return std::clamp<int>(stored, kMinOutputResolution, kMaxOutputResolution);
}

QString translated(TextTable& texts, const designer::DataMessage& message)
{
    // Translation comes first, then each arg fills the lowest-numbered remaining %n marker in
    // turn, so translated texts must keep their markers.
    QString text = texts.Translate(message.text);
    for (const QString& arg : message.args)
        text = text.arg(arg);
    return text;
}

struct Arguments {
    QString project;
    QString out;
    QString data;
    QString names;
};

// args must not contain the --project-out switch itself, because any other word starting with "--"
// is refused here.
bool parse(const QStringList& args, Arguments& parsed, QTextStream& err)
{
    QStringList positional;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Both options take the following word as their value, even one that starts with "--"; if
        // an option is given twice, the last value wins.
        if (a == QLatin1String("--data") || a == QLatin1String("--names")) {
            if (i + 1 >= args.size()) {
                err << "lettrax: " << a << ": value missing" << Qt::endl;
                return false;
            }
            (a == QLatin1String("--data") ? parsed.data : parsed.names) = args[++i];
        } else if (a.startsWith(QLatin1String("--"))) {
            err << "lettrax: unknown option " << a << Qt::endl;
            return false;
        } else {
            positional << a;
        }
    }
    // Options may stand anywhere; the first positional word is the project and the second is the
    // output.
    if (positional.size() != 2) {
        err << "lettrax: usage: --project-out PROJECT.spr OUT.(dxf|nc) [--data ROWS.csv --names PATTERN]"
            << Qt::endl;
        return false;
    }
    parsed.project = positional[0];
    parsed.out = positional[1];
    // --data without --names is accepted; the file names then come from OUT.
    if (!parsed.names.isEmpty() && parsed.data.isEmpty()) {
        err << "lettrax: --names needs --data" << Qt::endl;
        return false;
    }
    return true;
}

bool formatOf(const QString& out, designer::SerialFormat& format, QTextStream& err)
{
    // Only the text after the last dot counts, compared case-insensitively: "a.tar.NC" selects
    // G-code.
    const QString suffix = QFileInfo(out).suffix().toLower();
    if (suffix == QLatin1String("dxf"))
        format = designer::SerialFormat::Dxf;
    else if (suffix == QLatin1String("nc"))
        format = designer::SerialFormat::GCode;
    else {
        err << "lettrax: OUT must end in .dxf or .nc: " << out << Qt::endl;
        return false;
    }
    return true;
}

// The single-line page's font as the project leaves it: Arial.mlf, then
// the project's font where the list has it.
singleline::FontStore storeFont(const std::vector<singleline::OfferedFont>& offered, const QString& name,
                                const AppFolders& folders)
{
    // The store starts empty; if the start font file is not found and the name is not offered, it
    // stays without glyphs.
    singleline::FontStore font;
    const QString unknown = QStringLiteral("Unbekannt");
    const QString arial = folders.findReadable(QString::fromUtf16(singleline::kStartFontFile));
    if (!arial.isEmpty())
        singleline::loadMlfFont(font, arial, unknown);
    const int index = singleline::findOffered(offered, name);
    // The offered font is loaded into the same store after the start font.
    if (index >= 0)
        singleline::loadOfferedFont(font, offered[std::size_t(index)], unknown);
    return font;
}

int writeOne(const ProjectState& state, const designer::DesignerSettings& settings, designer::SerialFormat format,
             const QString& out, outline::FontEngineInterface& trueTypeFonts,
             designer::SingleLineFontSource& singleLineFonts, const SettingsStore& store, QTextStream& err)
{
    QString error;
    if (format == designer::SerialFormat::Dxf) {
        // QSaveFile replaces out only on commit, so a failed write leaves any existing file in
        // place.
        QSaveFile file(out);
        bool ok = file.open(QIODevice::WriteOnly);
        if (ok) {
            writers::DxfTextWriter writer(designer::dxfOptions(settings));
            writer.setDevice(&file);
            designer::writeDesignerDxf(writer, state.objects, trueTypeFonts, singleLineFonts, settings);
            // commit runs only if flush succeeded, so a partly written drawing is never committed.
            ok = writer.flush() && file.commit();
        }
        if (!ok) {
            err << "lettrax: cannot create " << out << ": " << file.errorString() << Qt::endl;
            return 1;
        }
        return 0;
    }
    const writers::GCodeSettings gcode = writers::readGCodeSettings(store);
    // The whole arrangement is measured first and its bounds passed to the G-code writer, which
    // can refuse them as a scale problem.
    const writers::TextBounds bounds =
        designer::measureArrangement(state.objects, trueTypeFonts, singleLineFonts, settings);
    writers::ScaleProblem problem = writers::ScaleProblem::None;
    if (designer::saveArrangementGCode(state.objects, trueTypeFonts, singleLineFonts, settings, gcode, bounds, out,
                                       problem, &error))
        return 0;
    // A scale problem is reported on its own, since nothing was written; otherwise error holds the
    // file message.
    if (problem != writers::ScaleProblem::None)
        err << "lettrax: " << writers::scaleProblemText(problem) << "; nothing written" << Qt::endl;
    else
        err << "lettrax: cannot create " << out << ": " << error << Qt::endl;
    return 1;
}

} // namespace

// Only these values come from the project; alignment, fonts, bold, italic, line spacing and all
// other settings keep DesignerSettings' defaults.
designer::DesignerSettings designerSettings(const ProjectState& s, bool noClosedPolylines)
{
    designer::DesignerSettings settings;
    outline::TrueTypeSettings& t = settings.trueType;
    t.subdivision = subdivision(s.trueTypeSubdivision, t.subdivision);
    t.charSpacing = s.trueTypeCharSpacing;
    t.outputResolution = outputResolution(s.trueTypeOutputResolution);
    // A stored 0 or a negative value becomes 1, and anything above 1000 becomes 1000.
    t.fillStep = std::clamp<int>(s.fillEveryNthLine, 1, 1000);
    t.arcs = s.trueTypeArcs;
    t.fill = s.fillWithLines;
    singleline::SingleLineSettings& l = settings.singleLine;
    l.subdivision = subdivision(s.singleLineSubdivision, l.subdivision);
    l.charSpacing = s.singleLineCharSpacing;
    l.outputResolution = outputResolution(s.singleLineOutputResolution);
    l.arcs = s.singleLineArcs;
    l.linesForPoints = s.pointsAsShortLines;
    settings.noClosedPolylines = noClosedPolylines;
    return settings;
}

int runProjectOut(const QStringList& args, outline::FontEngineInterface& trueTypeFonts, const SettingsStore& store,
                  const AppFolders& folders, TextTable& texts, QTextStream& out, QTextStream& err)
{
    Arguments parsed;
    designer::SerialFormat format = designer::SerialFormat::Dxf;
    // Return code 2 covers argument errors, including an output name with the wrong ending.
    if (!parse(args, parsed, err) || !formatOf(parsed.out, format, err))
        return 2;
    ProjectState state;
    QString error;
    if (!loadProject(parsed.project, state, &error)) {
        // The loader's message is a German UI text, so it goes through the translation table.
        err << "lettrax: " << parsed.project << ": " << texts.Translate(error) << Qt::endl;
        return 1;
    }
    const designer::DesignerSettings settings =
        designerSettings(state, writers::readMainWindowValues(store, folders).noClosedPolylines);
    const auto offered = singleline::buildFontList(
        folders, singleline::FindAllFonts(singleline::vectorFontFolders(folders.shippedFolders())));
    const singleline::FontStore pageFont = storeFont(offered, state.singleLineFont, folders);
    designer::SingleLineFontCache singleLineFonts(offered, pageFont, QStringLiteral("Unbekannt"));
    QStringList missing;
    // Only single-line objects are checked, and each missing name is warned about once, however
    // many objects use it.
    for (const designer::DesignerObject& object : state.objects)
        if (object.objectKind() == designer::ObjectKind::SingleLine && singleline::findOffered(offered, object.fontname) < 0
            && !missing.contains(object.fontname))
            missing << object.fontname;
    for (const QString& name : missing)
        err << "lettrax: warning: no single-line font named \"" << name
            << "\"; its objects are written in the single-line page's font" << Qt::endl;
    if (parsed.data.isEmpty())
        return writeOne(state, settings, format, parsed.out, trueTypeFonts, singleLineFonts, store, err);

    designer::SerialJob job;
    designer::DataMessage message;
    if (!designer::loadDataTable(parsed.data, job.data, &message)) {
        err << "lettrax: " << parsed.data << ": " << translated(texts, message) << Qt::endl;
        return 1;
    }
    job.objects = state.objects;
    // Without --names, OUT's own file name serves as the pattern; the files go into OUT's folder.
    job.namePattern = parsed.names.isEmpty() ? QFileInfo(parsed.out).fileName() : parsed.names;
    job.folder = QFileInfo(parsed.out).absolutePath();
    job.format = format;
    job.settings = settings;
    job.gcode = writers::readGCodeSettings(store);
    designer::SerialPlan plan;
    // When planning fails, the function returns before writeSerialFiles runs.
    if (!designer::planSerialOutput(job, plan, &message)) {
        err << "lettrax: " << translated(texts, message) << Qt::endl;
        return 1;
    }
    const designer::SerialResult result = designer::writeSerialFiles(job, plan, trueTypeFonts, singleLineFonts);
    if (!result.error.isEmpty()) {
        err << "lettrax: " << translated(texts, result.error) << Qt::endl;
        return 1;
    }
    // Success is reported on out, not err, with the written files' message.
    out << translated(texts, designer::serialWrittenMessage(result.written)) << Qt::endl;
    return 0;
}

} // namespace project
