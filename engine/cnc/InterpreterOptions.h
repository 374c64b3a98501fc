#pragma once

#include <QString>
#include <QtGlobal>

enum class Dialect { Mill, LatheA, LatheB, Essi };

// Pen colours of the backplot (0xRRGGBB), kept by the view's options dialog.
struct BackplotColors {
    quint32 background = 0x000000;
    quint32 g1 = 0xFFFFFF;
    quint32 g0 = 0x00ACFF;
    quint32 g2 = 0x00FF00;
    quint32 g3 = 0xFF0000;
    quint32 axes = 0xF0FBFF;
};

// The "Maschine" menu and what else a run reads from its window.
struct InterpreterOptions {
    Dialect dialect = Dialect::Mill;
    bool diameterMode = false;        // "Durchmesser statt Radius Modus für Lathe"
    bool haas = false;                // HAAS patterns G70/G71/G72
    bool absoluteArcCenters = false;  // "Absolute Koordinaten für Kreisbögen Mittelpunkte"
    bool ijkModal = false;            // "I, J, K sind Modal"
    bool ijkIncremental = false;      // "I, J, K sind Inkremental"
    bool swapG2G3 = false;            // "G2 und G3 vertauschen"
    bool squareBracketComments = false; // "[] für Kommentare anstatt ()"
    bool semicolonComments = false;   // "; für Kommentare benutzen (Fagor control)"
    bool skipDeletedBlocks = false;   // "/Gelöschte Blöcke  nicht verarbeiten"
    bool showSubprograms = false;     // "Zeige gelandene Unterprogramme im Editor"
    QString subprogramFolder;         // "Ordner für Unterprogramme"; empty: none
    BackplotColors colors;
    double animationDelayMs = 50;     // "Verzögerung:"

    // Guards that make every run end. 0 means no limit.
    qint64 maxBlocks = 0;
    qint64 maxSegments = 400'000'000;
    int maxCallDepth = 64;
    // Lines met again in a loop evaluate their expressions from a parsed
    // form (same results); off only to compare with the text rewriting.
    bool parsedLoopExpressions = true;

    bool lathe() const { return dialect == Dialect::LatheA || dialect == Dialect::LatheB; }
    // X words are diameters only while a lathe dialect is chosen.
    bool effectiveDiameterMode() const { return diameterMode && lathe(); }
};
