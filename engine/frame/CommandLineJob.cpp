/*
 * Parses the command line in two forms. One is the positional job: a mode keyword or a font name,
 * then parameters at fixed positions, then the text lines. The other is "--" options, either split
 * off as they come or checked against lists of known flag and valued names. kModes maps keywords
 * to JobMode in both directions. Numbers that do not convert become empty optionals instead of
 * failing the job.
 */
#include "frame/CommandLineJob.h"

#include <array>

namespace {

struct ModeRow {
    const char* keyword;
    JobMode mode;
};

// Keywords are compared whole and case-sensitively; a first parameter that matches none of them is
// taken as a font name.
constexpr std::array<ModeRow, 6> kModes{{
    {"singlegc", JobMode::SingleGCode},
    {"normalgc", JobMode::NormalGCode},
    {"singlefs", JobMode::SingleDxf},
    {"normalfs", JobMode::NormalDxf},
    {"single", JobMode::Single},
    {"intern", JobMode::Intern},
}};

// Surrounding spaces are trimmed: " 12 " gives 12, while "12%" or "" give nothing.
std::optional<int> toInt(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<double> toReal(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok); // "." always, whatever the locale
    return ok ? std::optional<double>(value) : std::nullopt;
}

} // namespace

// FontName has no row in kModes, so it gives an empty string.
QString jobModeKeyword(JobMode mode)
{
    for (const ModeRow& row : kModes) {
        if (row.mode == mode)
            return QString::fromLatin1(row.keyword);
    }
    return {};
}

std::optional<CommandLineJob> parseCommandLineJob(const QStringList& p)
{
    if (p.size() < 3)
        return std::nullopt;
    CommandLineJob job;
    job.mode = JobMode::FontName;
    // The keywords are distinct, so at most one row matches; with no match the FontName default
    // stays.
    for (const ModeRow& row : kModes) {
        if (p[0] == QLatin1String(row.keyword))
            job.mode = row.mode;
    }
    // Positions are one-based, and any position past the end gives an empty string or list. For
    // example, "singlegc Arial 100 100 out.nc" leaves height and textLines empty.
    const auto at = [&](int oneBased) { return oneBased <= p.size() ? p[oneBased - 1] : QString(); };
    const auto from = [&](int oneBased) { return oneBased <= p.size() ? p.mid(oneBased - 1) : QStringList(); };

    switch (job.mode) {
    case JobMode::SingleGCode:
    case JobMode::NormalGCode:
    case JobMode::SingleDxf:
    case JobMode::NormalDxf:
        job.fontName = at(2);
        job.lineSpacing = toInt(at(3));
        job.charSpacing = toInt(at(4));
        job.outputFile = at(5);
        // Parameter 6 depends on the mode: a real height for G-code, an integer resolution for
        // DXF.
        if (job.mode == JobMode::SingleGCode || job.mode == JobMode::NormalGCode)
            job.height = toReal(at(6));
        else
            job.outputResolution = toInt(at(6));
        job.textLines = from(7);
        break;
    case JobMode::Single:
        job.fontName = at(2);
        job.outputFile = at(3);
        job.textLines = from(4);
        break;
    case JobMode::Intern:
        job.outputFile = at(2);
        job.textLines = from(3);
        break;
    case JobMode::FontName:
        job.fontName = at(1);
        job.outputFile = at(2);
        job.textLines = from(3);
        break;
    }
    return job;
}

SplitArguments splitArguments(const QStringList& arguments)
{
    SplitArguments split;
    bool optionsEnded = false;
    for (const QString& argument : arguments) {
        // Only the first bare "--" ends the options. For example, ["--x", "--", "--y", "--"] gives
        // options ["--x"] and positional ["--y", "--"].
        if (!optionsEnded && argument == QLatin1String("--"))
            optionsEnded = true;
        else if (!optionsEnded && argument.startsWith(QLatin1String("--")))
            split.options.append(argument);
        else
            split.positional.append(argument);
    }
    return split;
}

std::optional<CommandOptions> parseCommandOptions(const QStringList& arguments, const QStringList& flags,
                                                  const QStringList& valued, QString& error)
{
    CommandOptions parsed;
    bool optionsEnded = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (optionsEnded || !a.startsWith(QLatin1String("--"))) {
            parsed.positional << a;
        } else if (a == QLatin1String("--")) {
            optionsEnded = true;
        } else if (flags.contains(a)) {
            parsed.flags << a;
        } else if (!valued.contains(a)) {
            error = QStringLiteral("unknown option ") + a;
            return std::nullopt;
        } else if (i + 1 >= arguments.size()) {
            error = a + QStringLiteral(" needs a value");
            return std::nullopt;
        } else {
            // ++i consumes the value even when it starts with "--"; a repeated option keeps its
            // last value.
            parsed.values.insert(a, arguments[++i]);
        }
    }
    return parsed;
}
