#pragma once

// What the outline engine asks of the font engine. The platform layer
// implements it (FreeType and fontconfig); tests may use a scripted one.

#include "GlyphOutline.h"

#include <QString>

namespace outline {

// The logical font of a glyph query: character height |height| pixels when
// height is negative (the em of the font is that many pixels), weight 400 or
// 700, italic flag, face name. The rest of the description is fixed: no
// underline or strike-out, default character set, outline precision.
struct FontDescription {
    int height = -100;
    int weight = 400;
    bool italic = false;
    QString faceName;

    friend bool operator==(const FontDescription&, const FontDescription&) = default;
};

class FontEngineInterface {
public:
    virtual ~FontEngineInterface() = default;

    // Makes the font of the description current. A face name the system
    // does not know resolves to the font the system offers instead.
    virtual void selectFont(const FontDescription& font) = 0;

    // Fills the ABC widths of the character in the current font (those of
    // the font's default glyph for a character it lacks) and, when
    // wantOutline is set, the metrics and the native outline. Returns
    // whether an outline was obtained; glyph.valid is set accordingly.
    virtual bool loadGlyph(char32_t character, bool wantOutline, GlyphData& glyph) = 0;
};

} // namespace outline
