#pragma once

#include "singleline/FonFile.h"
#include "singleline/FontStore.h"
#include "singleline/MlfFile.h"

#include <QString>
#include <QStringList>
#include <vector>

struct AppFolders;

namespace singleline {

// One entry of the list of offered single-line fonts.
struct OfferedFont {
    enum class Kind { File, Vector, BuiltIn };
    Kind kind = Kind::File;
    QString name; // as shown: file name without ".mlf", face name, "Build in"
    QString path; // the .mlf or .fon file; empty for the built-in font
};

// The .mlf files of the folders, by name without the extension; where two
// folders hold the same name the earlier folder wins. Sorted by name.
std::vector<OfferedFont> listMlfFonts(const QStringList& folders);

// Where the offered .mlf files are looked for: the data folder (fonts the
// user saved), then the shipped folders.
QStringList mlfFolders(const AppFolders& folders);

// The list of offered fonts: the .mlf files, the vector fonts, "Build in".
std::vector<OfferedFont> buildFontList(const AppFolders& folders, const std::vector<VectorFontEntry>& vectorFonts);

// The index of the entry with that name, or −1.
int findOffered(const std::vector<OfferedFont>& fonts, const QString& name);

// The font loaded at start.
inline constexpr char16_t kStartFontFile[] = u"Arial.mlf";

// What choosing an entry did.
struct FontChoiceResult {
    enum class Status {
        Loaded,
        Truncated,       // .mlf ended early; what was read is in the store
        NotAFont,        // .mlf refused; the store is unchanged
        CannotOpen,      // .mlf not readable; the store is unchanged
        FonCannotOpen,   // .fon not readable; the store is unchanged
        NotAVectorFont,  // .fon holds no vector font; the store is unchanged
    };
    Status status = Status::Loaded;
    QString path;

    bool changedStore() const { return status == Status::Loaded || status == Status::Truncated; }
};

// FontOpenComboChange without the repaint: loads the .mlf file, converts the
// vector font or builds the built-in font into the store.
FontChoiceResult loadOfferedFont(FontStore& store, const OfferedFont& font, const QString& unknownName);

// OpenMLFontFile with the result in the same terms.
FontChoiceResult loadMlfFont(FontStore& store, const QString& path, const QString& unknownName);

} // namespace singleline
