#pragma once

#include "engraving/EngravingOutput.h"

#include <QStringList>
#include <QTextStream>

class SettingsStore;
struct AppFolders;

namespace outline {
class FontEngineInterface;
}

namespace engraving {

// The section and stored names of the 3D engraving window's values.
inline constexpr char16_t kEngravingFormSection[] = u"TGravur3DForm";
inline constexpr char16_t kMaxDepthProperty[] = u"MaxDepthEd.Value";
inline constexpr char16_t kStepDownProperty[] = u"StepDownEd.Value";

VCarveSettings readStoredVCarveSettings(const SettingsStore& store);

// lettrax --vcarve FONT HEIGHT OUT.nc TEXT...: the text (one line per TEXT
// argument) in the font, engraved with a 45° V tool, as the program the CNC
// editor would save: the TrueType page's stored values, the G-code dialog's
// stored values with "Höhe:" = HEIGHT, the engraving window's stored maximum
// depth and step-down. Returns 0 when written, 1 when it could not be (the
// reason on err), 2 for wrong arguments.
int runVCarveCommand(const QStringList& args, outline::FontEngineInterface& fonts, const SettingsStore& store,
                     const AppFolders& folders, QTextStream& out, QTextStream& err);

} // namespace engraving
