#pragma once

#include "cncoptions/DxfConversionOptions.h"
#include "dxfgcode/GcodeLineSink.h"

#include <QString>
#include <QStringList>

class DxfScene;

// German texts of the conversion, shown through the text table.
namespace dxfgcodetexts {
inline constexpr char16_t kNothingToCut[] =
    u"Die Zeichnung enthält keine Linien oder Bögen, aus denen G-Code erzeugt werden kann.";
inline constexpr char16_t kBadWidth[] = u"Die Breite muss größer als 0 sein.";
inline constexpr char16_t kBadScale[] = u"Die Skalierung darf nicht 0 % sein.";
inline constexpr char16_t kOutOfRange[] = u"Die Koordinaten sind zu groß für ein G-Code Programm.";
inline constexpr char16_t kTooMany[] = u"Die Zeichnung enthält zu viele Objekte für die Umwandlung in G-Code.";
} // namespace dxfgcodetexts

// A converted program, or why there is none (a German text; lines are then
// empty).
struct DxfGcodeResult {
    QStringList lines;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// The program of what tab t of the drawing shows, walked as the screen
// draws it: the user's text at the beginning, the header, one line per
// move, the laser-off text and the user's text at the end (one item per
// line).
DxfGcodeResult dxfToGcode(const DxfScene& scene, int tab, const DxfConversionOptions& options);
// The same program written to out as it is made; returns why there is
// none (a German text), or an empty text. After a failure out holds a part
// that must be thrown away.
QString dxfToGcode(const DxfScene& scene, int tab, const DxfConversionOptions& options, GcodeLineSink& out);
