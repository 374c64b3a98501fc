/*
 * Builds the list of fonts a user can choose from: .mlf files from the data folder and then the
 * shipped folders, de-duplicated by name and sorted, then the vector fonts in the order given,
 * then the built-in font. loadOfferedFont loads the chosen entry into a FontStore and maps the
 * status of the .mlf or .fon loader to one FontChoiceResult status.
 */
#include "singleline/FontList.h"

#include "common/Folders.h"
#include "singleline/BuiltInFont.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace singleline {

std::vector<OfferedFont> listMlfFonts(const QStringList& folders)
{
    std::vector<OfferedFont> fonts;
    QSet<QString> names;
    QSet<QString> seen;
    for (const QString& folder : folders) {
        // A folder that does not exist has an empty canonical path and is skipped. The same folder
        // reached by two paths is listed only once.
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        if (canonical.isEmpty() || seen.contains(canonical))
            continue;
        seen.insert(canonical);
        // Within a folder the files come in name order, so when names repeat, the first file in
        // that order wins.
        const QFileInfoList files = QDir(canonical).entryInfoList({QStringLiteral("*.mlf"), QStringLiteral("*.MLF"),
                                                                  QStringLiteral("*.Mlf")},
                                                                 QDir::Files | QDir::Readable, QDir::Name);
        for (const QFileInfo& file : files) {
            const QString fileName = file.fileName();
            // The name drops the last four characters (".mlf"), so "Arial.mlf" gives "Arial". A
            // file named only ".mlf" would give an empty name and is skipped.
            if (fileName.size() <= 4)
                continue;
            const QString name = fileName.left(fileName.size() - 4);
            // Names are compared exactly, case included; a name already found in an earlier folder
            // keeps that folder's file.
            if (names.contains(name))
                continue;
            names.insert(name);
            fonts.push_back({OfferedFont::Kind::File, name, file.absoluteFilePath()});
        }
    }
    // A stable sort ignoring case, so names that differ only in case keep the folder order.
    std::stable_sort(fonts.begin(), fonts.end(), [](const OfferedFont& a, const OfferedFont& b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    return fonts;
}

QStringList mlfFolders(const AppFolders& folders)
{
    QStringList list{folders.dataFolder(false)};
    list << folders.shippedFolders();
    return list;
}

std::vector<OfferedFont> buildFontList(const AppFolders& folders, const std::vector<VectorFontEntry>& vectorFonts)
{
    // Only the .mlf part is sorted; the vector fonts follow in the order given, and "Build in" is
    // always last.
    std::vector<OfferedFont> fonts = listMlfFonts(mlfFolders(folders));
    for (const VectorFontEntry& vector : vectorFonts)
        fonts.push_back({OfferedFont::Kind::Vector, vector.face, vector.path});
    fonts.push_back({OfferedFont::Kind::BuiltIn, QString::fromUtf16(kBuiltInFontEntry), {}});
    return fonts;
}

int findOffered(const std::vector<OfferedFont>& fonts, const QString& name)
{
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        // Exact, case-sensitive match; the first entry of that name wins.
        if (fonts[i].name == name)
            return int(i);
    }
    return -1;
}

FontChoiceResult loadMlfFont(FontStore& store, const QString& path, const QString& unknownName)
{
    FontChoiceResult result;
    result.path = path;
    // Whether the store changes is decided by OpenMLFontFile; this only renames its status.
    switch (OpenMLFontFile(path, store, unknownName).status) {
    case MlfStatus::Loaded:
        result.status = FontChoiceResult::Status::Loaded;
        break;
    case MlfStatus::Truncated:
        result.status = FontChoiceResult::Status::Truncated;
        break;
    case MlfStatus::NotAFont:
        result.status = FontChoiceResult::Status::NotAFont;
        break;
    case MlfStatus::CannotOpen:
        result.status = FontChoiceResult::Status::CannotOpen;
        break;
    }
    return result;
}

FontChoiceResult loadOfferedFont(FontStore& store, const OfferedFont& font, const QString& unknownName)
{
    // The status stays Loaded for the built-in font and for a converted vector font.
    FontChoiceResult result;
    result.path = font.path;
    switch (font.kind) {
    case OfferedFont::Kind::File:
        // A .mlf entry is handled entirely by loadMlfFont, which sets its own path.
        return loadMlfFont(store, font.path, unknownName);
    case OfferedFont::Kind::BuiltIn:
        CreateMLFFromBuildInFont(store);
        break;
    case OfferedFont::Kind::Vector:
        switch (CreateMLFFromFon(store, font.path)) {
        case FonStatus::Converted:
            break;
        case FonStatus::CannotOpen:
            result.status = FontChoiceResult::Status::FonCannotOpen;
            break;
        case FonStatus::NotAVectorFont:
            result.status = FontChoiceResult::Status::NotAVectorFont;
            break;
        }
        break;
    }
    return result;
}

} // namespace singleline
