#pragma once

#include "engraving/Engraving.h"
#include "writers/ProgramSettings.h"

#include <QByteArray>
#include <QStringList>

namespace engraving {

// What the G-code of an engraving adds to the G-code dialog's values.
struct VCarveSettings {
    // Deepest cut in program units; 0 cuts to the full depth.
    double maxDepth = 0;
    // Depth added by each pass in program units; 0 cuts in one pass.
    double stepDown = 0;
};

// Passes beyond this are refused: a step that small is a typing slip, and
// the program would have millions of lines.
inline constexpr int kMaxPasses = 1000;

enum class VCarveProblem { None, Scale, TooManyPasses };

struct VCarveProgram {
    QStringList lines;
    VCarveProblem problem = VCarveProblem::None;
    writers::ScaleProblem scaleProblem = writers::ScaleProblem::None;
    int passes = 0;

    bool ok() const { return problem == VCarveProblem::None; }
};

// The pieces as a milling program: X and Y scaled as the G-code writer
// scales the outline's bounds (start position, "Höhe:"/"Breite:", mirror,
// axis letters, number format), Z = −depth scaled like Y below a surface at
// Z 0, each pass cutting no deeper than its level (a piece crossing the
// level is split there), rapid moves at the safe Z between pieces that do
// not continue one another. The dialog's start and end texts, unit line,
// coolant, spindle direction and feeds are honoured.
VCarveProgram vcarveProgram(const Engraving& engraving, const writers::GCodeSettings& gcode,
                            const VCarveSettings& settings);

// The pieces as LINE entities in drawing units (output pixels over the
// divisor), z the depth below the surface as negative Z; after the tables
// of the outline DXF.
QByteArray engravingDxf(const Engraving& engraving, double outdivisor);

} // namespace engraving
