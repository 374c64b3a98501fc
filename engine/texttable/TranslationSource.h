#pragma once

#include "texttable/TextRecord.h"

#include <QString>

// The shipped translations are kept as tab-separated text, one row per German
// text with the ten other languages in the column order of the table:
//   de  en  it  sv  fr  es  ru  pt  nl  pl  cs
// The first line names the columns; lines starting with '#' are comments.
// In a cell "\n", "\t" and "\\" stand for a line break, a tab and a backslash.
struct TranslationSourceParse {
    TextRecords records;
    QString error; // empty when the text was well formed
};

TranslationSourceParse parseTranslationSource(const QString& text, const QString& sourceName);

// Joins sources in order; a German key given twice is an error.
TranslationSourceParse mergeTranslationSources(const std::vector<TranslationSourceParse>& sources);
