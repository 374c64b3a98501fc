#pragma once

#include "designer/DesignerOutput.h"
#include "writers/ProgramSettings.h"
#include "writers/RunProgress.h"
#include "writers/TextBounds.h"
#include "writers/TrueTypeOutput.h"

#include <map>
#include <memory>

namespace designer {

// G-code and ESSI of the whole arrangement. Objects are measured in drawing
// units, y up, each baseline start at (x / 100, −y / 100) as in the DXF, so
// that the dialogs' size and start position apply to the arrangement as one
// piece and every object keeps its place relative to the others.

// The characters one pass lays out (what a RunProgress counts per pass).
std::int64_t characterCount(const std::vector<DesignerObject>& objects);

// The bounds pass, in drawing units.
writers::TextBounds measureArrangement(const std::vector<DesignerObject>& objects,
                                       outline::FontEngineInterface& trueTypeFonts,
                                       SingleLineFontSource& singleLineFonts, const DesignerSettings& settings,
                                       writers::RunProgress* progress = nullptr);

// The programs, scaled with the bounds of measureArrangement. Without
// "Leerzeichen ausgeben" the G-code's blanks are removed, as elsewhere.
writers::ProgramResult arrangementGCode(const std::vector<DesignerObject>& objects,
                                        outline::FontEngineInterface& trueTypeFonts,
                                        SingleLineFontSource& singleLineFonts, const DesignerSettings& settings,
                                        const writers::GCodeSettings& gcode, const writers::TextBounds& bounds,
                                        writers::RunProgress* progress = nullptr);
writers::ProgramResult arrangementEssi(const std::vector<DesignerObject>& objects,
                                       outline::FontEngineInterface& trueTypeFonts,
                                       SingleLineFontSource& singleLineFonts, const DesignerSettings& settings,
                                       const writers::EssiSettings& essi, const writers::TextBounds& bounds,
                                       writers::RunProgress* progress = nullptr);

// One pass over every object into a consumer that takes drawing units (a
// bounds pass or a program writer).
void streamArrangement(const std::vector<DesignerObject>& objects, outline::FontEngineInterface& trueTypeFonts,
                       SingleLineFontSource& singleLineFonts, const DesignerSettings& settings,
                       outline::OutlineSink& consumer, writers::RunProgress* progress = nullptr);

// The G-code program streamed into path (replaced only when complete), as
// the CNC editor would save it. False with the reason in error when it
// could not be written, or with problem set when the bounds give no scale
// (nothing written then).
bool saveArrangementGCode(const std::vector<DesignerObject>& objects, outline::FontEngineInterface& trueTypeFonts,
                          SingleLineFontSource& singleLineFonts, const DesignerSettings& settings,
                          const writers::GCodeSettings& gcode, const writers::TextBounds& bounds, const QString& path,
                          writers::ScaleProblem& problem, QString* error = nullptr);

// The single-line fonts of a set of objects, copied out of another source
// so that a worker thread can use them while the window goes on with its
// own.
class SingleLineFontSnapshot : public SingleLineFontSource {
public:
    SingleLineFontSnapshot(const std::vector<DesignerObject>& objects, SingleLineFontSource& from);

    const singleline::FontStore& fontFor(const QString& name) override;

private:
    std::map<QString, std::shared_ptr<const singleline::FontStore>> fonts_;
    // Several names may stand for the same font; each is copied once.
    std::map<const singleline::FontStore*, std::shared_ptr<const singleline::FontStore>> copies_;
    singleline::FontStore empty_;
};

} // namespace designer
