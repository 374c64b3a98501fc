/*
 * Implements the command-line jobs: the tool-path commands read their options into a BatchRun,
 * load the program file whole into a ProgramBuffer and interpret it to its end with runToEnd.
 * After that, one job writes the segment list as DXF and the other prints its figures. --eval
 * instead evaluates a single macro expression against fresh variables. Every job reports problems
 * on err and returns 2 for wrong arguments and 1 for read, run or write failures.
 */
#include "cnc/BatchCommands.h"

#include "cnc/BackplotDxf.h"
#include "cnc/Interpreter.h"
#include "cnc/MacroNumber.h"
#include "cnc/ProgramBuffer.h"
#include "cnc/ProgramText.h"
#include "common/Cp1252.h"
#include "common/LineSource.h"
#include "common/ReadFile.h"

#include <QFile>

#include <cmath>

namespace {

// Default block limit, so an endless program stops with a block-limit error; --max-blocks replaces
// it.
constexpr qint64 kDefaultMaxBlocks = 50'000'000;
// A program is held whole in memory for a batch run.
constexpr qint64 kMaxProgramSize = qint64(1) << 30;

// Options of one tool-path command; positional collects every argument not starting with "--", in
// order.
struct BatchRun {
    QStringList positional;
    InterpreterOptions options;
    // Used only by --toolpath-stats, although both tool-path commands accept --rapid-rate.
    double rapidRate = kDefaultRapidMmPerMinute;
};

// Reads the options shared by the tool-path commands; false (with a message)
// on a wrong argument.
bool parseRunArguments(const QStringList& args, BatchRun& run, QTextStream& err)
{
    // Set before the loop so that a --max-blocks anywhere in args replaces it; a repeated option
    // keeps its last value.
    run.options.maxBlocks = kDefaultMaxBlocks;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Takes the next argument as the option's value and advances i past it, so the value is
        // never read as a positional argument or an option.
        auto value = [&](QString& out) {
            if (i + 1 >= args.size()) {
                err << a << ": value missing\n";
                return false;
            }
            out = args[++i];
            return true;
        };
        QString v;
        if (a == QLatin1String("--dialect")) {
            if (!value(v))
                return false;
            if (v == QLatin1String("mill"))
                run.options.dialect = Dialect::Mill;
            else if (v == QLatin1String("lathe-a"))
                run.options.dialect = Dialect::LatheA;
            else if (v == QLatin1String("lathe-b"))
                run.options.dialect = Dialect::LatheB;
            else if (v == QLatin1String("essi"))
                run.options.dialect = Dialect::Essi;
            else {
                // Dialect names are matched exactly and case-sensitively; any other name,
                // including an empty one, is rejected.
                err << "unknown dialect: " << v << " (mill, lathe-a, lathe-b or essi)\n";
                return false;
            }
        } else if (a == QLatin1String("--max-blocks")) {
            if (!value(v))
                return false;
            bool ok = false;
            const qint64 n = v.toLongLong(&ok);
            // Rejects text that is not a whole number and also zero or negative counts, so the
            // limit is at least 1.
            if (!ok || n < 1) {
                err << "--max-blocks needs a positive whole number, not " << v << "\n";
                return false;
            }
            run.options.maxBlocks = n;
        } else if (a == QLatin1String("--rapid-rate")) {
            if (!value(v))
                return false;
            bool ok = false;
            const double rate = v.toDouble(&ok);
            // !(rate > 0) also rejects NaN, and isfinite rejects infinity, so the rate is a finite
            // positive value.
            if (!ok || !(rate > 0) || !std::isfinite(rate)) {
                err << "--rapid-rate needs a positive number of mm per minute, not " << v << "\n";
                return false;
            }
            run.rapidRate = rate;
        } else if (a == QLatin1String("--subprograms")) {
            if (!value(v))
                return false;
            run.options.subprogramFolder = v;
        } else if (a.startsWith(QLatin1String("--"))) {
            err << "unknown option: " << a << "\n";
            return false;
        } else {
            run.positional << a;
        }
    }
    return true;
}

// Interprets the program file; false (with a message) when it cannot be read
// or the run hit a limit.
bool interpretFile(const QString& fileName, const InterpreterOptions& options, GcodeInterpreter& interpreter,
                   std::unique_ptr<ProgramBuffer>& source, QTextStream& err)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "cannot read " << fileName << ": " << file.errorString() << "\n";
        return false;
    }
    QByteArray text;
    // The switch covers every ReadStatus; only Read falls through to interpretation.
    switch (readWholeFile(file, kMaxProgramSize, text)) {
    case ReadStatus::Read:
        break;
    case ReadStatus::TooLarge:
        err << fileName << " is too large (more than " << (kMaxProgramSize >> 20) << " MiB)\n";
        return false;
    case ReadStatus::Failed:
        err << "cannot read " << fileName << ": " << file.errorString() << "\n";
        return false;
    }
    // The buffer is handed back through source because the interpreter reads from it and it must
    // outlive the run.
    source = std::make_unique<ProgramBuffer>(std::move(text));
    interpreter.start(options, *source);
    // Each #3000/#3006 message is printed and answered at once, so messages never stop a batch
    // run.
    interpreter.runToEnd([&err](const MacroMessage& m) { err << m.caption << ": " << m.text << "\n"; });
    if (interpreter.error() != RunError::None) {
        // %1 takes the exceeded limit, e.g. "block limit of 50000000 reached; the program probably
        // loops endlessly".
        err << fileName << ": " << runErrorEnglish(interpreter.error()).arg(interpreter.errorLimit()) << "\n";
        return false;
    }
    return true;
}

// A tool-path command's program, interpreted to its end.
struct InterpretedProgram {
    // Holds the buffer next to the interpreter that reads it, so both live as long as the command
    // needs the tool path.
    BatchRun run;
    GcodeInterpreter interpreter;
    std::unique_ptr<ProgramBuffer> source;
};

// Reads the arguments of a tool-path command that takes `operands` file names
// (the program first) and interprets the program; the exit code when either
// fails, 0 when the tool path is ready.
int interpretCommand(const QStringList& args, const char* synopsis, int operands, InterpretedProgram& program,
                     QTextStream& err)
{
    // Argument errors come before any file access and give exit code 2.
    if (!parseRunArguments(args, program.run, err))
        return 2;
    if (program.run.positional.size() != operands) {
        err << "usage: " << synopsis
            << " [--dialect mill|lathe-a|lathe-b|essi] [--max-blocks N] [--subprograms DIR]"
            << (operands == 1 ? " [--rapid-rate MM_PER_MIN]" : "") << "\n";
        return 2;
    }
    if (!interpretFile(program.run.positional[0], program.run.options, program.interpreter, program.source, err))
        return 1;
    return 0;
}

// Formats a figure through formatMacroNumber for the stats output.
QString number(double v) { return QString::fromStdString(formatMacroNumber(v)); }

} // namespace

int runToolpathDxf(const QStringList& args, QTextStream& out, QTextStream& err)
{
    // All output goes to the DXF file; nothing is written to out.
    Q_UNUSED(out);
    InterpretedProgram program;
    if (const int code = interpretCommand(args, "--toolpath-dxf PROGRAM OUT.dxf", 2, program, err))
        return code;
    const QString& target = program.run.positional[1];
    QString error;
    // The segment list includes the axis lines drawn by start().
    if (!DXFExport(program.interpreter.lines(), target, &error)) {
        err << "cannot write " << target << ": " << error << "\n";
        return 1;
    }
    return 0;
}

int runToolpathStats(const QStringList& args, QTextStream& out, QTextStream& err)
{
    InterpretedProgram program;
    if (const int code = interpretCommand(args, "--toolpath-stats PROGRAM", 1, program, err))
        return code;
    // Rapid moves are timed at the --rapid-rate value, or the default when it is absent.
    const ToolpathStats st = runStats(program.interpreter, program.run.rapidRate);
    out << "segments " << st.segments << "\n";
    out << "drawn_length " << number(st.drawnLength) << "\n";
    out << "rapid_length " << number(st.rapidLength) << "\n";
    out << "feed_length " << number(st.feedLength) << "\n";
    static const char* const kNames[3] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i)
        out << "min_" << kNames[i] << " " << number(st.hasExtents ? st.min[i] : 0) << "\n";
    for (int i = 0; i < 3; ++i)
        out << "max_" << kNames[i] << " " << number(st.hasExtents ? st.max[i] : 0) << "\n";
    out << "time " << number(st.time()) << "\n";
    out << "feed_time " << number(st.feedTime) << "\n";
    out << "rapid_time " << number(st.rapidTime) << "\n";
    return 0;
}

int runEval(const QStringList& args, QTextStream& out, QTextStream& err)
{
    // The whole expression must be a single argument, so a shell must quote expressions that
    // contain spaces.
    if (args.size() != 1) {
        err << "usage: --eval EXPRESSION\n";
        return 2;
    }
    MacroVariables variables;
    ExpressionContext context(variables);
    // The program text is handled as CP1252 bytes, so the expression is converted the same way
    // before stripping.
    const QByteArray bytes = toCp1252(args[0]);
    const std::string text = stripLine(std::string_view(bytes.constData(), std::size_t(bytes.size())), CommentStyle{});
    // The variables are new, so every # reference reads a freshly constructed MacroVariables.
    const std::string result = HandleExpression(text, context);
    // A failed operation gives exit code 1 and no result line.
    if (context.mathError) {
        err << "invalid floating point operation in " << args[0] << "\n";
        return 1;
    }
    out << QString::fromStdString(result) << "\n";
    return 0;
}
