#pragma once

#include <QString>
#include <array>

// The eleven languages: the id is the text table column and the value kept in
// options.dat.
struct Language {
    int id;
    const char16_t* menuCaption;  // item of the "Sprache" menu
    const char16_t* columnHeader; // header in the translation editor, export file names
};

inline constexpr std::array<Language, 11> kLanguages{{
    {0, u"Deutsch", u"German"},
    {1, u"English", u"English"},
    {2, u"Italiano", u"Italian"},
    {3, u"Svenska", u"Swedish"},
    {4, u"Français", u"French"},
    {5, u"Español", u"Spanish"},
    {6, u"Русский", u"Russian"},
    {7, u"Português", u"Portuguese"},
    {8, u"Nederlands", u"Dutch"},
    {9, u"Język polski", u"Polish"},
    {10, u"Česky", u"Czech"},
}};

inline constexpr int kDefaultLanguage = 1;

// Header of text table column c (0…29) in the translation editor.
QString columnHeader(int column);
