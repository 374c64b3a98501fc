#pragma once

#include "outline/FontEngineInterface.h"
#include "singleline/FontStore.h"

#include <QString>
#include <cstdint>

namespace singleline {

// Where outlines and widths are taken from: the template font of the
// centre-line editor at its resolution (pixels per font unit).
struct TemplateFont {
    QString fontName = QStringLiteral("Arial"); // "Schriftart unterlegen:"
    int resolution = 300;                       // "Bildschirm Schriftauflösung:"
    bool bold = false;                          // "Fett"
    bool italic = false;                        // "Kursiv"
    // The TrueType page's "Zeichenabstand:" (percent of the resolution),
    // which the outline walk puts before the character.
    std::int64_t charSpacing = 0;
};

// "Buchstaben Umriss übernehmen": appends the outline of the character, as
// the template font draws it, to glyph: straight pieces as lines, quadratic
// pieces whole as Bezier segments, in font units. Segments already there
// stay first. Returns the number of segments appended (0 for a character
// the font lacks or a blank).
std::size_t takeOverOutline(outline::FontEngineInterface& fonts, const TemplateFont& font, int code,
                            FontStore::Glyph& glyph);

// The joint offset: every joint where one segment's end equals the next
// one's start exactly moves by distance (font units) to the right of the
// summed direction of the two segments (with y down the inside of a
// TrueType contour); open ends stay. Then every Bezier keeps its control
// point's offset from the chord's middle, scaled with the chord.
void offsetJoints(FontStore::Glyph& glyph, double distance);

// "Buchstaben Mittelline berechnen": the outline take-over, then the joint
// offset by thickness / resolution.
std::size_t computeCentreLines(outline::FontEngineInterface& fonts, const TemplateFont& font, int code,
                               double thickness, FontStore::Glyph& glyph);

// The widths of one character in the template font: A and B+C in font units.
struct CharacterWidths {
    double a = 0;
    double bc = 0;
};
CharacterWidths templateWidths(outline::FontEngineInterface& fonts, const TemplateFont& font, int code);

// The widths and the centre lines of one character from a single load of
// the font (the whole-font run's step for each code).
CharacterWidths widthsAndCentreLines(outline::FontEngineInterface& fonts, const TemplateFont& font, int code,
                                     double thickness, FontStore::Glyph& glyph);

} // namespace singleline
