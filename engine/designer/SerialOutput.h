#pragma once

#include "designer/DataTable.h"
#include "designer/DesignerOutput.h"
#include "designer/SerialFields.h"
#include "writers/ProgramSettings.h"
#include "writers/RunProgress.h"

#include <functional>

namespace designer {

enum class SerialFormat { Dxf, GCode };

// The suffix of a format's files: ".dxf" or ".nc".
QString serialSuffix(SerialFormat format);

// "Seriendruck": the arrangement once per data row, its fields filled with
// the row's values, each into its own file of the folder.
struct SerialJob {
    std::vector<DesignerObject> objects;
    DataTable data;
    QString namePattern; // e.g. "{serial}.dxf"
    QString folder;
    SerialFormat format = SerialFormat::Dxf;
    DesignerSettings settings;
    writers::GCodeSettings gcode;
};

// What the check before writing found: the objects' texts and the file
// name of every row, all known good.
struct SerialPlan {
    std::vector<FieldTemplate> texts; // one per object
    QStringList fileNames;            // one per row, without the folder
};

// German texts of the checks and the outcome.
namespace SerialText {
inline constexpr char16_t kUnknownField[] = u"Das Feld „%1“ steht nicht in der Kopfzeile der Datendatei.";
inline constexpr char16_t kNoNamePattern[] = u"Bitte geben Sie an, wie die Dateien heißen sollen, z.B. {Nummer}.dxf";
inline constexpr char16_t kSameName[] = u"Die Zeilen %1 und %2 der Datendatei ergeben denselben Dateinamen „%3“.";
inline constexpr char16_t kNoFolder[] = u"Der Zielordner existiert nicht: %1";
inline constexpr char16_t kCannotWrite[] = u"Konnte Datei nicht anlegen: %1";
inline constexpr char16_t kWritten[] = u"%1 Dateien wurden geschrieben.";
inline constexpr char16_t kWrittenOne[] = u"1 Datei wurde geschrieben.";
inline constexpr char16_t kCancelled[] = u"Abgebrochen: %1 von %2 Dateien wurden geschrieben.";
} // namespace SerialText

// Checks everything that can be checked before a file is written: every
// field named in a text or the pattern is in the data, the folder exists
// and no two rows give the same file name (compared without case, as some
// file systems do). False with a message otherwise.
bool planSerialOutput(const SerialJob& job, SerialPlan& plan, DataMessage* error);

// How a run ended: the files written, and a message when one could not be
// (the run stops there) or the arrangement could not be scaled.
struct SerialResult {
    qint64 written = 0;
    DataMessage error;
};

// What a run that ended well tells the user: the number of files written,
// one file said as one.
DataMessage serialWrittenMessage(qint64 written);

// Writes one file per row (each replaced only when complete), counting rows
// in progress->characters and stopping before the next row once cancel is
// set (result.written then says how far it got). G-code files all take the
// scale and start of the first row, so that every plate comes out the same
// size wherever a value is longer or lower than another.
SerialResult writeSerialFiles(const SerialJob& job, const SerialPlan& plan, outline::FontEngineInterface& trueTypeFonts,
                              SingleLineFontSource& singleLineFonts, writers::RunProgress* progress = nullptr);

} // namespace designer
