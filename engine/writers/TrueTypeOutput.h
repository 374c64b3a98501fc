#pragma once

#include "outline/CircleArrangement.h"
#include "outline/FontEngineInterface.h"
#include "outline/TrueTypeText.h"
#include "writers/DxfTextWriter.h"
#include "writers/ProgramSettings.h"
#include "writers/RunProgress.h"
#include "writers/TextBounds.h"

#include <QByteArray>
#include <QStringList>

namespace writers {

// What the TrueType page writes: its settings, the lines of "Schriftzug:"
// and the circular arrangement (off for command-line jobs).
struct TrueTypeText {
    outline::TrueTypeSettings settings;
    QStringList lines;
    outline::CircleArrangement circle;
};

// Every run may be watched and cancelled through a RunProgress; a cancelled
// run throws RunCancelled.

// The whole DXF file of the text (savefileas), the arrangement taken with
// the writer's divisor.
QByteArray trueTypeDxf(outline::FontEngineInterface& fonts, const TrueTypeText& text, const DxfTextOptions& options,
                       RunProgress* progress = nullptr);

// The same, streamed into path and replacing it only when complete. False
// with the reason in error when the file cannot be written; a cancelled run
// throws RunCancelled and leaves the file as it was.
bool saveTrueTypeDxf(outline::FontEngineInterface& fonts, const TrueTypeText& text, const DxfTextOptions& options,
                     const QString& path, QString* error = nullptr, RunProgress* progress = nullptr);

// The bounds pass of the G-code and ESSI writers.
TextBounds measureTrueType(outline::FontEngineInterface& fonts, const TrueTypeText& text,
                           RunProgress* progress = nullptr);

// A program, or the reason there is none.
struct ProgramResult {
    QStringList lines;
    ScaleProblem problem = ScaleProblem::None;

    bool ok() const { return problem == ScaleProblem::None; }
};

// The G-code program, scaled with the bounds of measureTrueType. Without
// "Leerzeichen ausgeben" its blanks are removed, as the CNC editor does.
ProgramResult trueTypeGCode(outline::FontEngineInterface& fonts, const TrueTypeText& text,
                            const GCodeSettings& settings, const TextBounds& bounds,
                            RunProgress* progress = nullptr);

// The ESSI program, scaled with the bounds of measureTrueType.
ProgramResult trueTypeEssi(outline::FontEngineInterface& fonts, const TrueTypeText& text,
                           const EssiSettings& settings, const TextBounds& bounds, RunProgress* progress = nullptr);

// The characters one pass lays out (what a RunProgress counts per pass).
std::int64_t characterCount(const TrueTypeText& text);

// Program lines as the CNC editor saves them: Windows-1252, CR LF after
// every line.
QByteArray programFileContents(const QStringList& lines);
void appendProgramLine(QByteArray& out, const QString& line);

// The G-code program streamed into path (the file replaced only when
// complete), as the CNC editor would save it. False with the reason in
// error when nothing could be written; problem tells a text that cannot be
// scaled (nothing written then either).
bool saveTrueTypeGCode(outline::FontEngineInterface& fonts, const TrueTypeText& text, const GCodeSettings& settings,
                       const TextBounds& bounds, const QString& path, ScaleProblem& problem,
                       QString* error = nullptr, RunProgress* progress = nullptr);

} // namespace writers
