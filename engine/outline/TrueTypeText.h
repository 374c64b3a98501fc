#pragma once

#include "outline/CircleArrangement.h"
#include "outline/GlyphWalker.h"
#include "outline/OutlineOutput.h"

#include <QString>
#include <QStringList>

class QImage;

namespace outline {

enum class Alignment { Left, Centre, Right };

// The controls of the TrueType page.
struct TrueTypeSettings {
    QString fontName = QStringLiteral("Arial"); // "Schriftart:"
    bool bold = false;                          // "Fett"
    bool italic = false;                        // "Kursiv"
    Alignment alignment = Alignment::Left;
    int subdivision = 3;         // "Spline Kurven teilen in": item index k, 2^k pieces
    int lineSpacing = 100;       // "Zeilenabstand:", percent of R
    int charSpacing = 0;         // "Zeichenabstand:", percent of R
    int screenResolution = 100;  // "Bildschirm Schriftauflösung:"
    int outputResolution = 1000; // "Ausgabe Schriftauflösung:"
    int fillStep = 1;            // "Fülle nur jede x. Zeile:"
    double fontHeight = 2;       // "Schrifthöhe in der DXF Datei:"
    bool arcs = true;            // "Kreisbögen erzeugen"
    bool fill = false;           // "Buchstaben mit Linien füllen (komplett ausfräsen)"
    bool rightToLeft = false;    // "Von Rechts nach Links schreiben"

    bool operator==(const TrueTypeSettings&) const = default;
};

// The lines of a multi-line text box, as the box counts them (a final line
// break does not start another line).
QStringList textLines(const QString& text);

// Glyph and output settings of the TrueType page for file output (R =
// output resolution) and for the preview (R = screen resolution). Arcs are
// only offered where the consumer wants them and never together with fill
// lines, whose crossings come from straight segments only.
GlyphSettings fileGlyphSettings(const TrueTypeSettings& settings);
GlyphSettings previewGlyphSettings(const TrueTypeSettings& settings);
OutputSettings fileOutputSettings(const TrueTypeSettings& settings, bool arcsWanted, const CircleArrangement& circle);
OutputSettings previewOutputSettings(const TrueTypeSettings& settings);

// The line loop of the TrueType page for files: the first baseline at y = 0,
// each next line lineSpacing × R / 100 lower; centred lines start at −w div
// 2, right-aligned ones at −w, w measured by a measuring pass.
void runFileLines(GlyphWalker& walker, OutlineOutput& output, const TrueTypeSettings& settings,
                  const QStringList& lines);

// The same for the preview: y down, the first line origin at −scrollY,
// aligned within the paint box width, lines lineSpacing × R / 100 apart.
void runPreviewLines(GlyphWalker& walker, OutlineOutput& output, const TrueTypeSettings& settings,
                     const QStringList& lines, int paintWidth, int scrollX, int scrollY);

// Paints the preview: the image cleared to white, the text drawn in black.
void paintTrueTypePreview(FontEngineInterface& fonts, const TrueTypeSettings& settings, const QStringList& lines,
                          QImage& image, int scrollX, int scrollY);

} // namespace outline
