#pragma once

#include <QString>
#include <QtGlobal>

// What the CNC window's page "Optionen für DXF Umwandlung" says, in the
// form the DXF-to-G-code conversion reads it. One member per control; the
// initialisers are the page's start values.
struct DxfConversionOptions {
    // "Startposition festlegen" with "X-Postion Start:" / "Y-Postion Start:".
    bool setstart = false;
    double xstarted = 0;
    double ystarted = 0;

    // "Größe festlegen" with "Breite:"; off means the size is taken directly
    // from the drawing's coordinates.
    bool setwidth = false;
    double breite = 100;

    // "Skalieren in %:" as a factor (100 % is 1).
    double skalieren = 1;

    // "Anzahl der Nachkommastellen festlegen:" with "Nachkommastellen:".
    bool setnachkomma = true;
    int nachkomma = 4;

    // "Z Koordinaten ausgeben", "Sicherer Z Abstand:", "Frästiefe:".
    bool zoutput = true;
    double sicher = -1;
    double tiefe = 1;

    // "Vorschub:", written as the F word of the program's header.
    double vorschub = 0.5;

    bool relativekoordinaten = false; // "G91 relative Koordinaten erzeugen"
    bool islathe = false;             // "Erzeuge X/Z Koordinaten für Drehmaschine"

    // "Erzeuge Laser ein/aus Kommandos anstatt Z Koordinaten" with the two
    // command texts.
    bool islaser = false;
    QString laseron = QStringLiteral("PSOCONTROL Y ARM");
    QString laseroff = QStringLiteral("PSOCONTROL Y OFF");

    bool DoNotCreateDoubleCoordCheck = true; // "Keine doppelten gleichen Koordinaten erzeugen"

    // "Anschnitt hinzufügen" with "Länge Anschnitt:" and "Länge Anschnitt Kreis:".
    bool doanschnitt = false;
    double langschn = 10;
    double langschnkreis = 20;

    bool DoInvertXCoordinates = false; // "X Koordinaten spiegeln"
    bool donotcreatearcs = false;      // "Keine Kreisbögen erzeugen"

    // "Wartezeiten einbauen": after every zeilenred-th line a wait of
    // warteed ms. Both go up to 10^10, beyond a 32-bit int.
    bool includewait = false;
    qint64 zeilenred = 1000;
    qint64 warteed = 60000;

    // G-code put before and after the converted program; may span lines.
    QString insertBegin;
    QString insertEnd;

    // The window's menu item "Absolute Koordinaten für Kreisbögen Mittelpunkte".
    bool mainformabsolutecheckchecked = false;

    friend bool operator==(const DxfConversionOptions&, const DxfConversionOptions&) = default;
};
