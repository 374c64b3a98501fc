#pragma once

#include "outline/CircleArrangement.h"
#include "singleline/SingleLineLayout.h"
#include "writers/ProgramSettings.h"
#include "writers/RunProgress.h"
#include "writers/TextBounds.h"
#include "writers/TrueTypeOutput.h"

#include <QByteArray>
#include <QStringList>

namespace singleline {

// What the single-line page writes: its settings, the lines of "Schriftzug:"
// and the circular arrangement (off for command-line jobs).
struct SingleLineText {
    SingleLineSettings settings;
    QStringList lines;
    outline::CircleArrangement circle;
};

// The characters one pass lays out (what a RunProgress counts per pass).
std::int64_t characterCount(const SingleLineText& text);

// savefileas4: the whole DXF file of "Als DXF speichern...". Coordinates are
// divided by singleLineDivisor(); each character's strokes are open
// polylines (a new one where a stroke does not continue the last), points
// zero-length pieces or, with "Punkte als kurze Linie ausgeben", 0.001
// output units long. A cancelled run throws writers::RunCancelled.
QByteArray savefileas4(const FontStore& font, const SingleLineText& text, bool noClosedPolylines,
                       writers::RunProgress* progress = nullptr);

// The bounds pass of the G-code and ESSI writers.
writers::TextBounds measureSingleLine(const FontStore& font, const SingleLineText& text,
                                      writers::RunProgress* progress = nullptr);

// The G-code program (blanks removed unless "Leerzeichen ausgeben") and the
// ESSI program, scaled with the bounds of measureSingleLine. Points are
// zero-length moves.
writers::ProgramResult singleLineGCode(const FontStore& font, const SingleLineText& text,
                                       const writers::GCodeSettings& settings, const writers::TextBounds& bounds,
                                       writers::RunProgress* progress = nullptr);
writers::ProgramResult singleLineEssi(const FontStore& font, const SingleLineText& text,
                                      const writers::EssiSettings& settings, const writers::TextBounds& bounds,
                                      writers::RunProgress* progress = nullptr);

} // namespace singleline
