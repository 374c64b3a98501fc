/*
 * Holds the German failure and question messages the edit operations and the editor return, as
 * UTF-16 literals.
 */
#pragma once

// German texts the edit operations report; shown through the text table.
namespace dxfedittexts {

// rotateBy and scaleBy's check: scaleBy returns this when the factor is NaN, infinite, zero or
// negative.
inline constexpr char16_t kBadScale[] = u"Der Skalierungsfaktor muss eine Zahl größer als 0 sein.";
inline constexpr char16_t kBadAngle[] = u"Der Winkel ist keine gültige Zahl.";
inline constexpr char16_t kBadResult[] =
    u"Die Operation ergäbe ungültige Koordinaten und wurde nicht ausgeführt.";
inline constexpr char16_t kArrayTooLarge[] =
    u"Das Array würde zu viele neue Objekte erzeugen. Bitte weniger Spalten oder Zeilen wählen.";
// %1 is the place for the number of new objects the array would create.
inline constexpr char16_t kArrayQuestion[] = u"Das Array erzeugt %1 neue Objekte. Fortfahren?";
inline constexpr char16_t kBadRatio[] = u"Das Achsverhältnis einer Ellipse muss größer als 0 und höchstens 1 sein.";

} // namespace dxfedittexts
