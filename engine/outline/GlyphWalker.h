#pragma once

#include "outline/FontEngineInterface.h"
#include "outline/GlyphOutline.h"
#include "outline/OutlineOutput.h"

#include <QString>
#include <cstdint>
#include <unordered_map>

namespace outline {

// Where the walk hands its geometry: OutSegment/OutQSpline (file output and
// 3D engraving), the stencil capture, or DrawSegment/DrawQSpline (screen).
enum class EmitMode { File, Stencil, Screen };

// The y of an outline point: files and 3D (y up, oy + vy); the TrueType
// preview (baseline 100 pixels below the line origin, oy + 100 − vy); the
// single-line, centre-line editor and stencil pages (oy − vy).
enum class YRule { Up, Preview, Down };

// The font and layout of one CreateGlyph call.
struct GlyphSettings {
    QString fontName;
    // Character height R in pixels.
    int resolution = 100;
    bool bold = false;
    bool italic = false;
    // "Zeichenabstand:", percent of R, before every character.
    std::int64_t charSpacing = 0;
    // "Von Rechts nach Links schreiben"
    bool rightToLeft = false;
    // "Buchstaben mit Linien füllen (komplett ausfräsen)"
    bool fill = false;
    EmitMode mode = EmitMode::Screen;
    YRule yRule = YRule::Preview;
};

FontDescription fontDescription(const GlyphSettings& settings);

// Lays out lines of text in an outline font and streams every glyph's
// outline, contour by contour, into the output.
class GlyphWalker {
public:
    GlyphWalker(FontEngineInterface& fonts, OutlineOutput& output);

    // Lays out one line from advance 0 and returns the line's total advance
    // (with the output state's measureonly set: only the advance).
    std::int64_t CreateGlyph(const QString& text, const GlyphSettings& settings);

    // Queries the character's widths and (unless only measuring) outline in
    // the current font. Returns whether an outline was obtained.
    bool LoadGlyph(char32_t character, bool wantOutline = true);

    // Walks the loaded outline with the character origin at (ox, oy).
    void WalkOutline(std::int64_t ox, std::int64_t oy);

    // The glyph loaded last (the line's cached copy when it came from there).
    const GlyphData& glyph() const { return *current_; }
    // The settings WalkOutline uses (set by CreateGlyph).
    void setSettings(const GlyphSettings& settings) { settings_ = settings; }

private:
    struct Point {
        std::int64_t ix;
        std::int64_t iy;
        double rx;
        double ry;
    };
    Point transform(const PointFx& p, std::int64_t ox, std::int64_t oy) const;
    void emitLine(const Point& from, const Point& to);
    void emitQuadratic(const Point& a, const Point& b, const Point& c);
    void loadRepeatable(char32_t character, bool wantOutline);

    FontEngineInterface& fonts_;
    OutlineOutput& output_;
    GlyphSettings settings_;
    GlyphData glyph_;
    // glyph_ or an entry of lineGlyphs_: a repeated character is walked
    // from the cache without copying its outline.
    const GlyphData* current_ = &glyph_;
    bool loadFailed_ = false;

    // The glyphs of the line being laid out. The font stays selected for
    // the whole line, so a repeated character yields the same data; words
    // repeat their letters, and a font load costs far more than a lookup.
    struct CachedGlyph {
        GlyphData data;
        bool wantOutline = false;
    };
    std::unordered_map<char32_t, CachedGlyph> lineGlyphs_;
};

} // namespace outline
