#pragma once

#include "outline/TrueTypeText.h"

#include <QString>
#include <array>

namespace stencil {

inline constexpr int kShiftRows = 10;

// One row of "Steg individuell verschieben...": the characters it applies
// to and their bridge shift.
struct BridgeShiftRow {
    QString characters; // "Bei diesen Buchstaben:"
    int shift = 0;      // "Steg verschieben:", thousandths of the letter height, -1000..1000

    friend bool operator==(const BridgeShiftRow&, const BridgeShiftRow&) = default;
};

// Everything the page "Schablonen" and its two small dialogs hold. A plain
// field list so the page, the command line and project files read and write
// the same record.
struct StencilSettings {
    QString fontName = QStringLiteral("Arial"); // "Schriftart:"
    bool bold = false;                          // "Fett"
    bool italic = false;                        // "Kursiv"
    int lineSpacing = 90;                       // "Zeilenabstand:", percent of the letter height
    int subdivision = 3;                        // "Spline Kurven teilen in": item k, 2^k pieces ("8")
    int screenResolution = 250;                 // "Bildschirm Schriftauflösung:", 10..10000
    int outputResolution = 1000;                // "Ausgabe Schriftauflösung:", 100..32000
    int bridgeWidth = 15;                       // "Breite des Stegs:", half width, thousandths, 1..100
    int bridgeShift = 0;                        // "Steg verschieben:", thousandths, -1000..1000
    QString noBridges = QStringLiteral("lijLIJ;:\"!\u00dc\u00fc"); // "Keine Stege setzen bei:"
    bool bridgesOnlyWhenNeeded = true;          // "Stege nur setzen, wenn nötig"
    int charSpacing = 0;                        // "Zeichenabstand:", percent of the letter height
    double fontHeight = 2;                      // "Schrifthöhe in der DXF Datei:", drawing units
    outline::Alignment alignment = outline::Alignment::Left;
    int penWidth = 1;                           // preview pen, pixels
    std::array<BridgeShiftRow, kShiftRows> shiftRows; // "Steg individuell verschieben..."
    bool border = false;                        // "Umrandung"
    double borderDistance = 1;                  // "Abstand zur Umrandung:", drawing units

    friend bool operator==(const StencilSettings&, const StencilSettings&) = default;
};

// "Schablone Drucken"
struct StencilPrintSettings {
    int zoom = 30;              // "Zoom:", percent, 10..1000
    double penWidthMm = 0.5;    // "Strichstärke in mm:"
    double marginXMm = 10;      // "Rand Links/Rechts in mm:"
    double marginTopMm = 10;    // "Rand Oben in mm:"
    double letterHeightMm = 30; // "Buchstabenhöhe in mm"

    friend bool operator==(const StencilPrintSettings&, const StencilPrintSettings&) = default;
};

// The ranges of the page's controls; values outside are brought into them
// before use, so a stored or typed extreme never reaches the geometry.
StencilSettings clampedSettings(const StencilSettings& settings);

// The bridge shift of a character: the first row whose characters hold it,
// else the page's "Steg verschieben:".
int bridgeShiftFor(const StencilSettings& settings, char32_t code);

} // namespace stencil
