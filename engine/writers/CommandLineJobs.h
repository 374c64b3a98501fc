#pragma once

#include "frame/CommandLineJob.h"

#include <QTextStream>

class SettingsStore;
struct AppFolders;

namespace outline {
class FontEngineInterface;
}

namespace writers {

// Whether runTrueTypeJob does this job: "normalfs", "normalgc" and a
// TrueType font name as the first parameter.
bool isTrueTypeJob(const CommandLineJob& job);

// Runs one TrueType job without any window: the text in the job's font with
// the main window's stored values, written as outline DXF (divisor 72) or
// as the G-code program the CNC editor would save (the G-code dialog's
// stored values, its "Höhe:" from the job). The circular arrangement is off.
// Errors go to err; returns 0 when the file was written, else non-zero and
// nothing is written.
int runTrueTypeJob(const CommandLineJob& job, outline::FontEngineInterface& fonts, const SettingsStore& store,
                   const AppFolders& folders, QTextStream& err);

} // namespace writers
