#pragma once

#include <QString>

class TextTable;

// German texts the drawing's operations report; shown through the text
// table. Several are entries of the editor message list.
namespace dxftexts {

inline constexpr char16_t kOpenFailed[] = u"Konnte folgende Datei nicht öffnen: ";
inline constexpr char16_t kBinaryRefused[] = u"Binäre DXF Dateien werden nicht unterstützt. Bitte als ASCII DXF speichern: ";
inline constexpr char16_t kTooLarge[] = u"Die Datei ist zu groß: ";
inline constexpr char16_t kSaveFailed[] = u"Die folgende Datei konnte nicht zum Schreiben geöffnet werden: ";
inline constexpr char16_t kNoEntitiesSection[] =
    u"Die Zeichnung hat keinen ENTITIES Abschnitt. Es können keine Objekte hinzugefügt werden.";
inline constexpr char16_t kInvalidCoordinates[] =
    u"Das Objekt hat ungültige Koordinaten und wurde nicht hinzugefügt.";
inline constexpr char16_t kNoSplines[] = u"Die DXF Version dieser DXF untersützt keine solchen Spline Objekte.";
inline constexpr char16_t kNoEllipses[] = u"Die DXF Version dieser DXF Datei unterstützt keine Ellipsen.";
inline constexpr char16_t kNoXlines[] = u"Die DXF Version dieser DXF Datei unterstützt keine Konstruktionslinien.";
inline constexpr char16_t kNoRays[] = u"Die DXF Version dieser DXF Datei unterstützt keine Strahlen.";
inline constexpr char16_t kNoLineWeights[] = u"Die DXF Version dieser DXF Datei unterstützt keine Linienbreiten.";
inline constexpr char16_t kNoMultilineText[] =
    u"Die DXF Version dieser DXF untersützt keine mehrzeilen Texte. Es wird nur die erste Zeile verwendet.";
inline constexpr char16_t kUntitled[] = u"unbenannt.dxf";

} // namespace dxftexts

// The outcome of an operation: ok, or not with a message; a message may also
// come with success (a warning).
struct DxfStatus {
    bool ok = true;
    QString message; // German, for the text table; empty when there is nothing to show
    QString detail;  // shown after the message as it is (a file name)

    static DxfStatus success() { return {}; }
    static DxfStatus failure(const char16_t* message = nullptr, const QString& detail = {})
    {
        return {false, message ? QString::fromUtf16(message) : QString(), detail};
    }
    static DxfStatus warning(const char16_t* message) { return {true, QString::fromUtf16(message), {}}; }

    // The message in the current language with its detail.
    QString text(TextTable& table) const;
};
