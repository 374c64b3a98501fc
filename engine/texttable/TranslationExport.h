#pragma once

#include "texttable/TextRecord.h"

#include <QByteArray>
#include <QString>
#include <vector>

// The translators' exports of the translation editor. Rows are the editor's
// grid rows: row 0 the column headers, then one row per record.
struct ExportFile {
    QString fileName;
    QByteArray contents;
};

// For each language column 2…10: "outtrans_<header>.txt" with the English
// text of every row that has English but nothing in that column (CR and LF
// made blanks; Windows-1252, CR LF line ends).
std::vector<ExportFile> exportUntranslated(const TextRecords& records);

// For each column 0…10: "outdbltx_<header>.txt" with that column of every row,
// headers included (CR and LF made blanks; UTF-8, CR LF line ends).
std::vector<ExportFile> exportAllTexts(const TextRecords& records);

// Writes the files into folder; false with error set when one fails.
bool writeExportFiles(const std::vector<ExportFile>& files, const QString& folder, QString* error);
