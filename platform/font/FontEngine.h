#pragma once

#include "engine/outline/FontEngineInterface.h"
#include "platform/font/FontResolver.h"
#include "platform/font/OutlineConversion.h"

#include <QString>
#include <memory>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace platform {

// The font engine on FreeType and fontconfig: fonts by description, ABC
// widths in whole pixels and native outlines in 16.16 fixed point. Faces
// and resolved descriptions are kept for reuse; outlines are not.
class FontEngine final : public outline::FontEngineInterface {
public:
    FontEngine();
    ~FontEngine() override;
    FontEngine(const FontEngine&) = delete;
    FontEngine& operator=(const FontEngine&) = delete;

    void selectFont(const outline::FontDescription& font) override;
    bool loadGlyph(char32_t character, bool wantOutline, outline::GlyphData& glyph) override;

    // What the current description resolved to (empty when no face could be
    // opened at all).
    QString currentFamily() const;
    QString currentFile() const;
    bool syntheticBold() const;
    double syntheticShear() const;

private:
    struct Face {
        QString file;
        int index = 0;
        QString family;
        FT_Face face = nullptr;
        int pixelSize = 0;
        bool symbolMap = false;
    };
    struct Selection {
        outline::FontDescription font;
        Face* face = nullptr;
        bool embolden = false;
        double shear = 0;
    };

    Face* openFace(const FontCandidate& candidate);
    const Selection* resolve(const outline::FontDescription& font);
    bool setPixelSize(Face& face, int height);
    FT_UInt glyphIndex(Face& face, char32_t character) const;

    FT_Library library_ = nullptr;
    std::vector<std::unique_ptr<Face>> faces_;
    std::vector<Selection> selections_;
    Selection current_;
    bool sized_ = false;
    OutlineConverter converter_;
};

} // namespace platform
