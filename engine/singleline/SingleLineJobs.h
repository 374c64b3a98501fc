#pragma once

#include "frame/CommandLineJob.h"

#include <QTextStream>

class SettingsStore;
struct AppFolders;

namespace singleline {

// Whether runSingleLineJob does this job: "singlefs", "singlegc", "single"
// and "intern".
bool isSingleLineJob(const CommandLineJob& job);

// Runs one single-line job without any window: Arial.mlf is loaded, then
// the font of the job's name when the list of offered fonts has one; the
// text is laid out with the main window's stored values ("Zeilenabstand:",
// "Kreisbögen erzeugen", "Schrifthöhe in der DXF Datei:", the points option,
// the subdivision of options.dat) and the job's numbers, and written as
// single-line DXF, as the G-code program the CNC editor would save (the
// G-code dialog's stored values with the job's "Höhe:"), or, for "intern",
// as built-in font DXF. The circular arrangement is off. Errors go to err;
// returns 0 when the file was written, else non-zero and nothing is written.
int runSingleLineJob(const CommandLineJob& job, const SettingsStore& store, const AppFolders& folders,
                     QTextStream& err);

} // namespace singleline
