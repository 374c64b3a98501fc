#pragma once

#include "singleline/FontStore.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace singleline {

// A Windows vector font file (.fon): a 16-bit New Executable whose font
// resource holds stroke glyphs. Everything is read from the bytes in memory
// with bounds checks, so a short or foreign file locates nothing.
class FonFile {
public:
    FonFile() = default;
    // OpenFontFile on bytes already read: locates the font resource (the last
    // one of the file).
    explicit FonFile(QByteArray data);

    bool located() const { return resource_ >= 0; }
    // IsValidVectorFont: a font resource of version 0x100 or 0x200 whose type
    // marks a vector font.
    bool IsValidVectorFont() const;

    int version() const;
    int firstChar() const;
    int lastChar() const;
    int defaultChar() const; // relative to the first
    // The face name stored in the resource, empty when there is none.
    QString faceName() const;

    // The table entry a code uses: code − first inside first…last, else the
    // default character.
    int entryFor(int code) const;
    // Converts one table entry to segments (font units) and its width B+C.
    // False when the entry is not in the file.
    bool strokes(int entry, FontStore::Glyph& glyph, double& widthBC) const;

private:
    int u8(qint64 at) const;
    int s8(qint64 at) const;
    int u16(qint64 at) const;
    qint64 u32(qint64 at) const;
    bool has(qint64 at, qint64 n) const { return at >= 0 && n >= 0 && at <= data_.size() - n; }
    qint64 tableOffset() const;

    QByteArray data_;
    qint64 resource_ = -1;
};

enum class FonStatus { Converted, CannotOpen, NotAVectorFont };

// CreateMLFFromFon on a file: replaces the glyphs of every code 32…65535 by
// the vector font's strokes and sets widths A = 0 and B+C for each. When the
// file cannot be read or holds no vector font, the store stays as it was.
FonStatus CreateMLFFromFon(FontStore& store, const QString& path);

// The conversion itself, for a valid vector font. False, with the store
// unchanged, when the font has more strokes than any real one.
bool convertVectorFont(const FonFile& font, FontStore& store);

// A vector font the system offers: its face name and file.
struct VectorFontEntry {
    QString face;
    QString path;
};

// The vector font a file holds, by its face name (the file's base name where
// the resource has none); none for a file that holds no vector font.
std::optional<VectorFontEntry> vectorFontEntry(const QString& path);

// FindAllFonts: the valid vector fonts among the .fon files of the folders
// (searched with their subfolders), by face name (the file's base name where
// the resource has none); the first file of a face wins. Sorted by face.
std::vector<VectorFontEntry> FindAllFonts(const QStringList& folders);

// The system's font folders and the program's shipped folders, where
// FindAllFonts looks.
QStringList vectorFontFolders(const QStringList& shippedFolders);

} // namespace singleline
