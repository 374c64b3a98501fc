#pragma once

#include "outline/TrueTypeText.h"
#include "singleline/FontStore.h"

#include <QStringList>
#include <QStringView>

namespace singleline {

// The controls of the single-line page that shape the text and its output.
struct SingleLineSettings {
    outline::Alignment alignment = outline::Alignment::Left;
    int lineSpacing = 90;        // "Zeilenabstand:", percent of the font height
    int charSpacing = 0;         // "Zeichenabstand:", percent of the font height
    int screenResolution = 100;  // "Bildschirm Schriftauflösung:", pixels per font unit
    int penWidth = 1;            // "Strichstärke Bildschirm:"
    int subdivision = 3;         // "Spline Kurven teilen in": item index k, 2^k pieces
    int outputResolution = 1000; // "Ausgabe Schriftauflösung:"
    bool arcs = true;            // "Kreisbögen erzeugen"
    bool linesForPoints = false; // "Punkte als kurze Linie ausgeben, anstatt Linie ohne Länge"
    double fontHeight = 2;       // "Schrifthöhe in der DXF Datei:"

    bool operator==(const SingleLineSettings&) const = default;
};

// Width of a text line: A + B+C of every character of code 32 or above. The
// extra character spacing is not part of it.
double lineWidth(const FontStore& font, QStringView line);

// Where the layout puts one character: the pen P in font units and the
// line offset Y in scaled units (S per font unit).
struct PlacedCharacter {
    int code = 0;
    double pen = 0;
    double lineY = 0;
};

struct LayoutFrame {
    outline::Alignment alignment = outline::Alignment::Left;
    double scale = 1;      // S
    double alignWidth = 0; // the preview width in pixels; 0 for output (aligned on x = 0)
    int lineSpacing = 90;
    int charSpacing = 0;
};

// The layout shared by the preview and the writers: line after line, each
// aligned by its width, characters below 32 skipped without advancing.
// visitor.beginLine() before each line, visitor.character(placed) for each
// character that is set.
template <typename Visitor>
void layoutLines(const FontStore& font, const QStringList& lines, const LayoutFrame& frame, Visitor&& visitor)
{
    double y = 0;
    const double step = frame.scale * frame.lineSpacing / 100.0;
    const double spacing = frame.charSpacing / 100.0;
    for (const QString& line : lines) {
        visitor.beginLine();
        double pen = 0;
        if (frame.alignment != outline::Alignment::Left) {
            const double w = lineWidth(font, line);
            const double x0 = frame.alignWidth / frame.scale;
            // Centred lines sit in the middle of the width, right-aligned
            // ones end at it.
            pen = frame.alignment == outline::Alignment::Centre ? x0 / 2 - w / 2 : x0 - w;
        }
        for (const QChar ch : line) {
            const int code = ch.unicode();
            if (code < FontStore::kFirstCode)
                continue;
            visitor.character(PlacedCharacter{code, pen, y});
            pen += font.advance(code) + spacing;
        }
        y += step;
    }
}

} // namespace singleline
