/*
 * Holds two numbered lists of German message texts and returns them translated through a
 * TextTable. Each list is built at compile time into an array whose slot n holds message n; slot 0
 * and unlisted numbers stay null. Lookup gives a null QString for numbers outside a list, which
 * the message functions return untranslated. A gap gives an empty, non-null string, which does go
 * to Translate. RegisterMessageLists walks every number of both lists.
 */
#include "texttable/MessageLists.h"

#include "texttable/TextTable.h"

#include <array>
#include <utility>

namespace {

// Indexes not listed are unused and stay empty.
template <std::size_t N>
constexpr std::array<const char16_t*, N + 1> makeList(std::initializer_list<std::pair<int, const char16_t*>> entries)
{
    // Value-initialised, so every pointer not set below is null.
    std::array<const char16_t*, N + 1> list{};
    for (auto& e : entries)
        list[e.first] = e.second;
    return list;
}

// Several texts repeat under different numbers (e.g. 2 and 14), so the same German string reaches
// Translate for each of them.
constexpr auto kMain = makeList<kMainMessageCount>({
    {1, u"Bitte schließen Sie das Programm und starten Sie es erneut!"},
    {2, u"Übersetzen"},
    {6, u"Konnte die Schriftdatei nicht öffnen!"},
    {7, u"Konnte Datei nicht öffnen."},
    {8, u"Konnte Datei nicht anlegen."},
    {9, u"Wollen Sie wirklich eine neue Schriftart anfangen?"},
    {10, u"Wollen Sie wirklich den Buchstaben neu anfangen?"},
    {13, u"Bitte schließen Sie das Programm und starten Sie es erneut!"},
    {14, u"Übersetzen"},
    {15, u"Die Datei wurde noch nicht gespeichert. Wollen Sie jetzt speichern?"},
    {16, u"Speichern"},
    {17, u"unbenannt.cnc"},
    {18, u"CNC Quellcode"},
    {19, u"Alle Variablen 1-999, die nicht 0 sind:"},
    {20, u"Es konnte nicht alles übertragen werden."},
    {21, u"Das Setzen der Port Konfiguration schlug fehl Fehlernummer: "},
    {22, u"Das Abfragen der Port Konfiguration schlug fehl Fehlernummer: "},
    {23, u"Das Öffnen des Ports schlug fehl. Fehlernummer: "},
    {24, u"Keine DXF-Layer in der Datei gefunden."},
    {25, u"pathwright.chm"},
    {31, u"Neu"},
    {32, u"Schablone"},
    {33, u"Benutze Buchstabenbreite der Schriftart:"},
    {35, u"Unbekannt"},
    {36, u"Wollen Sie diese Zeile löschen?"},
    {37, u"Suchen"},
    {38, u"Weitersuchen?"},
});

// DxfEditorMessage reaches this list with its numbers shifted by kDxfEditorMessageOffset.
constexpr auto kEditor = makeList<kEditorMessageCount>({
    {1, u"Bitte schließen Sie das Programm und starten Sie es erneut!"},
    {2, u"Übersetzen"},
    {3, u"Die Datei wurde noch nicht gespeichert. Wollen Sie jetzt speichern?"},
    {4, u"Speichern"},
    {5, u"unbenannt.cnc"},
    {6, u"CNC Quellcode"},
    {7, u"Alle Variablen 1-999, die nicht 0 sind:"},
    {8, u"Es konnte nicht alles übertragen werden."},
    {9, u"Das Setzen der Port Konfiguration schlug fehl Fehlernummer: "},
    {10, u"Das Abfragen der Port Konfiguration schlug fehl Fehlernummer: "},
    {11, u"Das Öffnen des Ports schlug fehl. Fehlernummer: "},
    {12, u"Keine DXF-Layer in der Datei gefunden."},
    {13, u"pathwright.chm"},
    {19, u"Konte die folgende Datei nicht öffnen: "},
    {20, u"Bitte schließen Sie das Program und starten Sie es neu."},
    {21, u"Übersetzen"},
    {24, u"Die folgende Datei konnte nicht zum Schreiben geöffnet werden: "},
    {25, u"Die Datei ist noch nicht gespeichert. Wollen Sie jetzt speichern?"},
    {26, u"Speichern"},
    {27, u"Die DXF Version dieser DXF Datei unterstützt keine Linienbreiten."},
    {28, u"Die DXF Version dieser DXF untersützt keine solchen Spline Objekte."},
    {29, u"DXF Datei"},
    {30, u"Die DXF Version dieser DXF Datei unterstützt keine Ellipsen."},
    {31, u"Die DXF Version dieser DXF Datei unterstützt keine Konstruktionslinien."},
    {32, u"Rot"},
    {33, u"Gelb"},
    {34, u"Grün"},
    {35, u"Hellblau"},
    {36, u"Blau"},
    {37, u"Rosa"},
    {38, u"Schwarz"},
    {39, u"Grau"},
    {40, u"Hellgrau"},
    {41, u"Unsichtbar"},
    {42, u"Sichtbar"},
    {43, u"Gesperrt"},
    {44, u"Entsperrt"},
    {45, u"Es existiert bereits eine Ebene mit diesem Namen."},
    {46, u"Sie haben keinen Namen für die neue Ebene eingegeben."},
    {47, u"Es existiert leider schon ein Linienstil mit diesem Namen."},
    {48, u"Sie haben die Längen nicht korrekt eingegeben."},
    {49, u"Sie haben leider keinen korrekten Namen für den Linienstil eingegeben."},
    {50, u"Konnte folgende Datei nicht öffnen: "},
    {51, u"Die DXF Version dieser DXF Datei unterstützt keine Strahlen."},
    {52, u"unbenannt.dxf"},
    {54, u"Die DXF Version dieser DXF untersützt keine mehrzeilen Texte. Es wird nur die erste Zeile verwendet."},
    {55, u"Die DXF Version dieser DXF untersützt keine solchen \"LEADER\" Objekte."},
});

template <std::size_t N>
QString entry(const std::array<const char16_t*, N>& list, int n)
{
    // N is the array size, one more than the message count, so valid numbers run from 1 to the
    // count; 0 and count + 1 are rejected.
    if (n < 1 || n >= int(N))
        return {};
    // A gap gives an empty but non-null string, unlike the null for out-of-range numbers; callers
    // tell them apart with isNull.
    return list[n] ? QString::fromUtf16(list[n]) : QStringLiteral("");
}

} // namespace

QString mainMessageText(int n) { return entry(kMain, n); }
QString editorMessageText(int n) { return entry(kEditor, n); }

QString MainMessage(TextTable& table, int n)
{
    const QString text = mainMessageText(n);
    // Null stays null without a Translate call; empty gaps are translated like any other text.
    return text.isNull() ? text : table.Translate(text);
}

QString EditorMessage(TextTable& table, int n)
{
    const QString text = editorMessageText(n);
    return text.isNull() ? text : table.Translate(text);
}

QString DxfEditorMessage(TextTable& table, int n)
{
    // n counts from the first DXF editor message; adding the offset selects the matching editor
    // list number.
    return EditorMessage(table, n + kDxfEditorMessageOffset);
}

void RegisterMessageLists(TextTable& table)
{
    // The results are discarded; the loops exist only for what Translate does with each text,
    // editor list first, then main list.
    for (int n = 1; n <= kEditorMessageCount; ++n)
        EditorMessage(table, n);
    for (int n = 1; n <= kMainMessageCount; ++n)
        MainMessage(table, n);
}
