/*
 * Holds the editor control's message texts in German, keyed by EditorText. Each enum value is an
 * index into kEditorTexts, and TextEditor::text looks the entry up and passes it through the
 * owner's translator.
 */
#pragma once

#include <array>

// The editor control's own texts, numbered 1…19 as the owner's translation
// sees them.
enum EditorText {
    kTextUntitled = 1,
    kTextCut,
    kTextCopy,
    kTextCopyBinary,
    kTextPaste,
    kTextDelete,
    kTextInsertMode,
    kTextColumn,
    kTextRow,
    kTextOffset,
    kTextHex,
    kTextCannotOpen,
    kTextOverwriteMode,
    kTextCannotCreate,
    kTextInvalidHex,
    kTextHexAllowed,
    kTextNotFound,
    kTextSearch,
    kTextNoNumber,
};

// Twenty slots, with slot 0 null, so the nineteen values 1…19 index their texts directly.
inline constexpr std::array<const char16_t*, 20> kEditorTexts = {
    nullptr,
    u"unbenannt.txt",
    u"Ausschneiden",
    u"Kopieren",
    u"Kopieren mit Binärdaten",
    u"Einfügen",
    u"Löschen",
    u"Einfügemodus",
    u"Spalte:",
    u"Zeile (ab Anzeigestart):",
    u"Offset:",
    u"HEX:",
    u"Die Datei konnte nicht geöffnet werden!",
    u"Überschreibmodus",
    u"Die Datei konnte nicht erzeugt werden!",
    u"Ungültiges Zeichen für den HEX-Modus:",
    u"0-9; A-F sind erlaubt",
    u"Die Zeichenkette konnte nicht gefunden werden.",
    u"Suchen",
    u"Die Position ist kein gültige Zahl.",
};
