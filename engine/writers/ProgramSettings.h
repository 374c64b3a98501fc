#pragma once

#include <QString>

namespace writers {

// "Höhe oder Breite angeben: die andere Größe wird automatisch berechnet"
enum class SizeRule {
    Height,      // "Höhe angeben (Breite automatisch)"
    Width,       // "Breite angeben (Höhe automatisch)"
    Independent, // "Breite und Höhe unabhängig voneinander angeben" (G-code only)
};

// The "Vorschub" group of the G-code dialog.
enum class FeedStyle {
    None,         // "Vorschub nicht angeben"
    LatheSpeeds,  // "G50/G96/F ausgeben"
    PerMinute,    // "Vorschub/Einfahrgesch. in mm/Zoll pro Minute"
};

// The G-code dialog (TGCodeForm). Values are used as entered; mm or inch
// only chooses G21 or G20.
struct GCodeSettings {
    bool inch = false;             // "Alle Angaben in Zoll" (else "Alle Angaben in mm")
    bool unitLine = true;          // "G20/G21 für mm/inch Wahl"
    bool zMoves = true;            // "Z Koordinaten ausgeben"
    bool blanks = true;            // "Leerzeichen ausgeben"
    bool round = false;            // "Runden auf"
    int decimals = 2;              // "Stellen nach dem Komma", 0 … 4
    double safeZ = 50;             // "Sicherer Z-Abstand:"
    double depthZ = -3;            // "Frästiefe Z:"
    double startX = 0;             // "Startposition X:"
    double startY = 0;             // "Startposition Y:"
    SizeRule size = SizeRule::Height;
    double height = 20;            // "Höhe:"
    double width = 100;            // "Breite:"
    int maxSpindle = 2000;         // "Max. Spindel Geschw."
    int cuttingSpeed = 60;         // "Schnittgeschwindigkeit:"
    double feedPerRev = 0.5;       // "Vorschub" (per revolution)
    bool coolant = true;           // "Kühlmittel ein/aus"
    bool spindleM04 = false;       // "Werkzeug ein ist M04 statt M03"
    bool absoluteArcCentres = false; // "Absolute Koordinaten für Kreisbögenmittelpunkte"
    QString startText;             // "Am Anfang einfügen:"
    QString endText;               // "Am Ende einfügen:"
    bool mirror = false;           // "Spiegelverkehrt ausgeben (für Stempel usw.)"
    bool swapYZ = false;           // "Vertausche Y und Z Koordinate"
    bool customAxes = false;       // "Benutze eigene Achsen Bezeichnungen"
    QString xAxis = QStringLiteral("X");
    QString yAxis = QStringLiteral("Y");
    QString zAxis = QStringLiteral("Z");
    FeedStyle feed = FeedStyle::LatheSpeeds;
    int feedPerMinute = 900;       // "Vorschub:" (per minute)
    int plungeFeed = 120;          // "Einfahrgeschwindigkeit:"
};

// The ESSI dialog (TESSIForm), in the machine's ESSI units.
struct EssiSettings {
    SizeRule size = SizeRule::Height; // Height or Width
    int height = 1000;                // "Höhe:"
    int width = 1000;                 // "Breite:"
    double startX = 0;
    double startY = 0;
};

} // namespace writers
