#pragma once

#include "singleline/FontStore.h"

namespace singleline {

// The name of the built-in font in the list of offered fonts.
inline constexpr char16_t kBuiltInFontEntry[] = u"Build in";

// Replaces the glyphs of the store by the built-in font: codes 32…126 as
// straight lines, 30 table units to one font unit, y flipped; width A 0 and
// B+C the advance. Widths of other codes and the width-font name stay.
void CreateMLFFromBuildInFont(FontStore& store);

} // namespace singleline
