#pragma once

#include <QString>
#include <QHash>
#include <QStringList>
#include <optional>

// A job given on the command line: three or more parameters produce a file
// without showing a window.
enum class JobMode {
    SingleGCode, // "singlegc"
    NormalGCode, // "normalgc"
    SingleDxf,   // "singlefs"
    NormalDxf,   // "normalfs"
    Single,      // "single"
    Intern,      // "intern"
    FontName,    // anything else: parameter 1 is a TrueType font name
};

struct CommandLineJob {
    JobMode mode = JobMode::FontName;
    QString fontName;   // TrueType or single-line font, as the mode says
    QString outputFile;
    // Numbers that did not convert stay empty: the setting keeps its value.
    std::optional<int> lineSpacing;      // percent
    std::optional<int> charSpacing;      // percent
    std::optional<int> outputResolution; // R of the file output
    std::optional<double> height;        // G-code dialog "Höhe:"
    QStringList textLines;
};

// Positional parameters (program name and options removed). Empty when
// there are fewer than three: then the program starts its windows.
std::optional<CommandLineJob> parseCommandLineJob(const QStringList& parameters);

// The keyword of a mode as typed ("normalfs"); empty for FontName.
QString jobModeKeyword(JobMode mode);

// Splits the raw arguments into positional parameters and "--" options. A
// bare "--" ends the options, so a text line may start with two dashes.
struct SplitArguments {
    QStringList positional;
    QStringList options;
};
SplitArguments splitArguments(const QStringList& arguments);

// The arguments of one "--command": its positional parameters and its
// options, each a flag or one that takes the next argument as its value. A
// bare "--" ends the options.
struct CommandOptions {
    QStringList positional;
    QStringList flags;
    QHash<QString, QString> values;

    bool has(const QString& flag) const { return flags.contains(flag); }
};
// None, with the reason in error, for an option not named in flags or
// valued, or a valued option without its value.
std::optional<CommandOptions> parseCommandOptions(const QStringList& arguments, const QStringList& flags,
                                                  const QStringList& valued, QString& error);
