#pragma once

#include "singleline/FontList.h"

#include <QString>
#include <optional>

class TextTable;

namespace singleline {

// The message box a font choice or font load asks for, in the current
// language.
struct FontMessage {
    enum class Icon { Information, Error };
    Icon icon = Icon::Error;
    QString text;
};

std::optional<FontMessage> fontChoiceMessage(TextTable& texts, const FontChoiceResult& result);

// UI text 35 "Unbekannt": the width-font name of a file that has none.
QString unknownWidthFontName(TextTable& texts);

// UI text 33, a blank and the width-font name (the editor's label).
QString widthFontLabel(TextTable& texts, const FontStore& store);

} // namespace singleline
