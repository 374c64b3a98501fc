/*
 * Maps each "--name" option to a row of the kCommands table and runs it. The first argument is
 * matched exactly against a row's name, and the handler gets the remaining arguments. Rows whose
 * handler is empty open an editor window instead, so runCommand returns -1 for them and
 * isHeadlessCommand is false. runJob handles positional jobs; each handler loads AppSetup and a
 * FontEngine only when it needs them, so light commands such as --version skip that work.
 * startsWindows and isHeadlessCommand together decide whether the caller builds windows at all.
 */
#include "CommandLine.h"

#include "AppSetup.h"
#include "cnc/BatchCommands.h"
#include "dnc/StoredPortSettings.h"
#include "dxf/DxfInfo.h"
#include "dxf/DxfPdf.h"
#include "dxfgcode/DxfGcodeCommand.h"
#include "engraving/VCarveCommand.h"
#include "frame/CommandLineJob.h"
#include "singleline/FonTextJob.h"
#include "singleline/MakeFontJob.h"
#include "singleline/SingleLineJobs.h"
#include "stencil/StencilCommand.h"
#include "platform/font/FontEngine.h"
#include "project/ProjectOutput.h"
#include "texttable/TranslationExport.h"
#include "ui/widgets/ProgramInfo.h"
#include "writers/CommandLineJobs.h"

#include <QDir>
#include <array>
#include <functional>

namespace {

using Handler = std::function<int(const QStringList& args, QTextStream& out, QTextStream& err)>;

// One command: `name` is compared with the first argument, and printHelp prints `usage` and
// `summary` in table order.
struct CommandRow {
    const char* name;
    const char* usage;
    const char* summary;
    Handler run; // empty for commands that open a window
};

// Declared ahead because the --help row's lambda calls printHelp, while printHelp itself walks
// kCommands, which is defined below.
int printHelp(QTextStream& out);

// The folder defaults to the current directory when no argument is given; further arguments are
// ignored. The folder is checked before AppSetup::load, so a wrong folder fails with exit code 1
// without reading the text table.
int exportTexts(const QStringList& args, QTextStream& err, bool untranslatedOnly)
{
    const QString folder = args.isEmpty() ? QDir::currentPath() : args.first();
    if (!QDir(folder).exists()) {
        err << "lettrax: folder does not exist: " << folder << Qt::endl;
        return 1;
    }
    const auto setup = AppSetup::load();
    // true writes only the texts a language lacks; false writes every text, one file per language.
    const auto files = untranslatedOnly ? exportUntranslated(setup->texts.records())
                                        : exportAllTexts(setup->texts.records());
    QString error;
    if (!writeExportFiles(files, folder, &error)) {
        err << "lettrax: cannot write " << error << Qt::endl;
        return 1;
    }
    return 0;
}

// The template count must equal the number of rows (18 now). With fewer initialisers, the extra
// rows would be zero-filled with null name pointers, which findCommand and printHelp would then
// read. The row order is the order of the help output.
const std::array<CommandRow, 18> kCommands{{
    {"--help", "--help", "Show this help.",
     [](const QStringList&, QTextStream& out, QTextStream&) { return printHelp(out); }},
    {"--version", "--version", "Show the program version.",
     [](const QStringList&, QTextStream& out, QTextStream&) {
         out << "Lettrax " << kProgramVersion << Qt::endl;
         return 0;
     }},
    {"--export-untranslated", "--export-untranslated [DIR]",
     "Write outtrans_<language>.txt: the English texts that language lacks.",
     [](const QStringList& args, QTextStream&, QTextStream& err) { return exportTexts(args, err, true); }},
    {"--export-all-texts", "--export-all-texts [DIR]",
     "Write outdbltx_<language>.txt: every text of the table, one file per language.",
     [](const QStringList& args, QTextStream&, QTextStream& err) { return exportTexts(args, err, false); }},
    {"--cnc", "--cnc [FILE]", "Open the CNC editor (with FILE loaded).", {}},
    {"--toolpath-dxf", "--toolpath-dxf PROGRAM OUT.dxf",
     "Interpret a G-code program and write its tool path as DXF. Options: --dialect "
     "mill|lathe-a|lathe-b|essi, --max-blocks N (default 50000000), --subprograms DIR.",
     [](const QStringList& args, QTextStream& out, QTextStream& err) { return runToolpathDxf(args, out, err); }},
    {"--toolpath-stats", "--toolpath-stats PROGRAM",
     "Interpret a program and print its segments, lengths, extents and machining time in seconds (same "
     "options; --rapid-rate MM_PER_MIN for rapid moves, default 5000).",
     [](const QStringList& args, QTextStream& out, QTextStream& err) { return runToolpathStats(args, out, err); }},
    {"--eval", "--eval EXPRESSION", "Print the value of a macro expression.",
     [](const QStringList& args, QTextStream& out, QTextStream& err) { return runEval(args, out, err); }},
    {"--dxf-info", "--dxf-info FILE",
     "Print a DXF file's version, entity counts by type, layers and extents.",
     [](const QStringList& args, QTextStream& out, QTextStream& err) { return runDxfInfo(args, out, err); }},
    {"--stencil", "--stencil FONT HEIGHT OUT.dxf TEXT...",
     "Write stencil lettering with bridges as DXF (HEIGHT drawing units per letter height; one line per TEXT; "
     "the stored stencil settings).",
     [](const QStringList& args, QTextStream&, QTextStream& err) {
         // The setup is loaded inside the handler and outlives the call, because the command
         // receives references into it (*setup->settings, setup->folders).
         const auto setup = AppSetup::load();
         platform::FontEngine fonts;
         return stencil::runStencilCommand(args, fonts, *setup->settings, setup->folders, err);
     }},
    {"--vcarve", "--vcarve FONT HEIGHT OUT.nc TEXT...",
     "Write a 45-degree V-engraving program of the text (HEIGHT program units high; the stored G-code, page and "
     "engraving settings).",
     [](const QStringList& args, QTextStream& out, QTextStream& err) {
         // Same pattern as --stencil, but the V-carve command also writes to `out`.
         const auto setup = AppSetup::load();
         platform::FontEngine fonts;
         return engraving::runVCarveCommand(args, fonts, *setup->settings, setup->folders, out, err);
     }},
    {"--make-font", "--make-font FONT OUT.mlf",
     "Make a single-line font from a TrueType font: widths and centre lines of every character (as "
     "\"Schriftart erzeugen...\"). Options: --thickness D (pixels), --bold, --italic.",
     [](const QStringList& args, QTextStream&, QTextStream& err) {
         // Only the settings are passed on; the folders and the text table are loaded but not
         // handed over.
         const auto setup = AppSetup::load();
         platform::FontEngine fonts;
         return singleline::runMakeFont(args, fonts, *setup->settings, err);
     }},
    {"--fon-text", "--fon-text FONT OUT.dxf TEXT...",
     "Write text in a Windows vector font (a .fon file or the face of one) as single-line DXF, one line per "
     "TEXT. Option: --height H (drawing units per font height, default 2).",
     [](const QStringList& args, QTextStream&, QTextStream& err) {
         // Vector fonts are read from the .fon file, so no FontEngine is made here.
         const auto setup = AppSetup::load();
         return singleline::runFonText(args, *setup->settings, setup->folders, err);
     }},
    {"--project-out", "--project-out PROJECT.spr OUT.dxf|OUT.nc",
     "Write a project's designer sheet as DXF or G-code (the stored G-code settings). With --data ROWS.csv, one "
     "file per row into OUT's folder, the objects' {field}s filled from the row; --names PATTERN (default: OUT's "
     "name) names the files, e.g. \"{serial}.dxf\".",
     [](const QStringList& args, QTextStream& out, QTextStream& err) {
         // The only command that receives fonts, settings, folders and the text table together.
         const auto setup = AppSetup::load();
         platform::FontEngine fonts;
         return project::runProjectOut(args, fonts, *setup->settings, setup->folders, setup->texts, out, err);
     }},
    {"--dxf", "--dxf [FILE]", "Open the DXF editor (with FILE loaded).", {}},
    {"--dxf-pdf", "--dxf-pdf DRAWING.dxf OUT.pdf",
     "Print a DXF drawing's model (or --layout NAME) to PDF. Options: --scale MM_PER_UNIT (default: fit the "
     "page), --margin MM, --paper A4|A3|Letter|..., --landscape.",
     [](const QStringList& args, QTextStream& out, QTextStream& err) { return runDxfPdf(args, out, err); }},
    {"--dxf-gcode", "--dxf-gcode DRAWING.dxf OUT.nc",
     "Convert a DXF drawing's model space into a G-code program with the conversion options the CNC editor "
     "stored on its DXF conversion page, or that page's start values.",
     [](const QStringList& args, QTextStream&, QTextStream& err) {
         // Converting DXF to G-code uses the stored settings and the texts, but no fonts.
         const auto setup = AppSetup::load();
         return runDxfGcode(args, *setup->settings, setup->folders, setup->texts, err);
     }},
    {"--dnc-send", "--dnc-send PROGRAM DEVICE",
     "Send a program through a serial port; exit code 0 only when every byte went out. Options (default: the "
     "stored port settings): --baud N, --data-bits 6|7|8, --parity none|even|odd|mark|space, --stop-bits 1|2, "
     "--line-end crlf|lf|cr|none, --flow none|rtscts|xonxoff.",
     [](const QStringList& args, QTextStream& out, QTextStream& err) {
         // The exit code comes from runDncSend, which the summary says is 0 only when every byte
         // was sent.
         const auto setup = AppSetup::load();
         return runDncSend(args, *setup->settings, setup->folders, setup->texts, out, err);
     }},
}};

// Prints the fixed usage block, then one line per table row. Each usage is left-justified to 31
// columns; leftJustified pads but never truncates, so a longer usage such as "--project-out
// PROJECT.spr OUT.dxf|OUT.nc" pushes its summary further right. Returns 0, so --help exits
// successfully.
int printHelp(QTextStream& out)
{
    out << "Usage:\n"
           "  lettrax                      start the program\n"
           "  lettrax FILE.dxf             start; on closing, write the TrueType text to FILE.dxf\n"
           "  lettrax MODE PARAMETERS...   run one job without a window (three or more parameters):\n"
           "    normalfs FONT LINESPACING CHARSPACING OUT.dxf RESOLUTION TEXT...\n"
           "    normalgc FONT LINESPACING CHARSPACING OUT.nc HEIGHT TEXT...\n"
           "    singlefs FONT LINESPACING CHARSPACING OUT.dxf RESOLUTION TEXT...\n"
           "    singlegc FONT LINESPACING CHARSPACING OUT.nc HEIGHT TEXT...\n"
           "    single FONT OUT.dxf TEXT...\n"
           "    intern OUT.dxf TEXT...\n"
           "    FONT OUT.dxf TEXT...      (a TrueType font name)\n"
           "  Parameters starting with -- are options; a bare -- ends the options.\n\n"
           "Commands:\n";
    for (const CommandRow& row : kCommands)
        out << "  " << QString::fromLatin1(row.usage).leftJustified(31) << " " << row.summary << "\n";
    // Flushes so the help text reaches stdout before the process exits.
    out.flush();
    return 0;
}

// Linear search with an exact, case-sensitive comparison. The returned pointer points into the
// static table and stays valid; nullptr means the name is unknown.
const CommandRow* findCommand(const QString& name)
{
    for (const CommandRow& row : kCommands) {
        if (name == QLatin1String(row.name))
            return &row;
    }
    return nullptr;
}

} // namespace

// False for empty arguments and for a first argument without "--". True for a known command with a
// handler and for any unknown "--" option. False for the --cnc and --dxf rows.
bool isHeadlessCommand(const QStringList& arguments)
{
    if (arguments.isEmpty() || !arguments.first().startsWith(QLatin1String("--")))
        return false;
    const CommandRow* row = findCommand(arguments.first());
    // `row->run` converts the std::function to bool, which is false when the handler is empty.
    return !row || row->run; // an unknown option is reported without a window
}

// Returns -1 ("not a headless command") for empty arguments and for window rows, 2 for an unknown
// name, and otherwise the handler's exit code. For example, "--eval 1+2" calls the --eval handler
// with ["1+2"].
int runCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    if (arguments.isEmpty())
        return -1;
    const CommandRow* row = findCommand(arguments.first());
    if (!row) {
        err << "lettrax: unknown option " << arguments.first() << " (see lettrax --help)" << Qt::endl;
        return 2;
    }
    if (!row->run)
        return -1;
    return row->run(arguments.mid(1), out, err);
}

// -1 means parseCommandLineJob did not accept the parameters. The TrueType check comes first, so a
// job both kinds accept goes to the TrueType writer. A job neither kind accepts exits with 2.
int runJob(const QStringList& positional, QTextStream& err)
{
    const auto job = parseCommandLineJob(positional);
    if (!job)
        return -1;
    if (writers::isTrueTypeJob(*job)) {
        const auto setup = AppSetup::load();
        platform::FontEngine fonts;
        return writers::runTrueTypeJob(*job, fonts, *setup->settings, setup->folders, err);
    }
    if (singleline::isSingleLineJob(*job)) {
        const auto setup = AppSetup::load();
        return singleline::runSingleLineJob(*job, *setup->settings, setup->folders, err);
    }
    err << "lettrax: unknown job " << positional.first() << Qt::endl;
    return 2;
}

// --cnc and --dxf always start windows. Otherwise windows start only when there are no options and
// fewer than three positional parameters. For example, "lettrax FILE.dxf" starts windows, while
// "lettrax single FONT OUT.dxf TEXT" (four parameters) runs as a job.
bool startsWindows(const QStringList& arguments)
{
    if (!arguments.isEmpty() && (arguments.first() == QLatin1String("--cnc") || arguments.first() == QLatin1String("--dxf")))
        return true;
    const SplitArguments split = splitArguments(arguments);
    return split.options.isEmpty() && split.positional.size() < 3;
}
