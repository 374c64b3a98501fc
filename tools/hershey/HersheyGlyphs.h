#pragma once

#include <QPointF>
#include <QString>
#include <map>
#include <vector>

// Hershey glyphs as the .jhf files hold them, in Hershey units with y up and
// the baseline at 0 (capitals are 21 high), and the glyphs composed from
// them for accented and a few further characters.
struct HersheyGlyph {
    double left = 0;  // advance box
    double right = 0;
    std::vector<std::vector<QPointF>> strokes;

    double inkLeft() const;
    double inkRight() const;
    double inkTop() const;
    double inkBottom() const;
    bool hasInk() const;
};

using HersheyFont = std::map<int, HersheyGlyph>;

// Codes 32…126 from the first 95 glyphs of a .jhf file; empty on failure.
HersheyFont readJhf(const QString& path);

// Adds the Cyrillic alphabet from Hershey's Cyrillic font (cyrillic.jhf,
// whose ASCII places hold the Cyrillic letters) at the Unicode codes, with
// Ё ё and Й composed.
void addCyrillic(HersheyFont& font, const HersheyFont& cyrillic);

// Adds composed glyphs: Latin letters with diacritics (from their canonical
// decomposition), ß, Ł ł, Ø ø, Đ đ, Æ æ, Œ œ, ¡ ¿, °, €, « », ±, ×, ÷, ·.
void addComposedGlyphs(HersheyFont& font);
