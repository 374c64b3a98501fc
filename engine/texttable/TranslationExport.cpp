/*
 * Builds the translators' export files in memory, one file per column, from the grid rows
 * (headers, then records), and writes them out with writeExportFiles. exportUntranslated lists the
 * English text where a language cell is empty; exportAllTexts lists a whole column.
 */
#include "texttable/TranslationExport.h"

#include "common/Cp1252.h"
#include "common/SaveFile.h"
#include "texttable/Languages.h"

namespace {

QString flattened(QString text)
{
    // A CR LF pair becomes two blanks, so each text stays on one line of the export.
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// Cell c of grid row `row`: row 0 holds the headers.
QString gridCell(const TextRecords& records, int row, int column)
{
    // Row 0 holds the headers, so row must be in 0…records.size().
    return row == 0 ? columnHeader(column) : records[row - 1].columns[column];
}

} // namespace

std::vector<ExportFile> exportUntranslated(const TextRecords& records)
{
    std::vector<ExportFile> files;
    const int rows = int(records.size()) + 1;
    // Column 1, English, is what is exported, so the columns checked start at 2.
    for (int column = 2; column <= 10; ++column) {
        QString text;
        for (int row = 0; row < rows; ++row) {
            const QString english = gridCell(records, row, 1);
            // Row 0 goes through the same test, comparing the headers.
            if (gridCell(records, row, column).isEmpty() && !english.isEmpty())
                text += flattened(english) + QStringLiteral("\r\n");
        }
        // A column that lacks nothing still gets a file, and that file is empty.
        files.push_back({QStringLiteral("outtrans_") + columnHeader(column) + QStringLiteral(".txt"),
                         toCp1252(text)});
    }
    return files;
}

std::vector<ExportFile> exportAllTexts(const TextRecords& records)
{
    std::vector<ExportFile> files;
    const int rows = int(records.size()) + 1;
    for (int column = 0; column <= 10; ++column) {
        QString text;
        for (int row = 0; row < rows; ++row)
            text += flattened(gridCell(records, row, column)) + QStringLiteral("\r\n");
        files.push_back({QStringLiteral("outdbltx_") + columnHeader(column) + QStringLiteral(".txt"),
                         text.toUtf8()});
    }
    return files;
}

bool writeExportFiles(const std::vector<ExportFile>& files, const QString& folder, QString* error)
{
    for (const ExportFile& file : files) {
        const QString path = folder + QLatin1Char('/') + file.fileName;
        QString why;
        // Writing stops at the first failure; files written before it stay in the folder.
        if (!saveFileAtomically(path, file.contents, &why)) {
            if (error)
                *error = path + QStringLiteral(": ") + why;
            return false;
        }
    }
    return true;
}
