/*
 * Reads Windows vector font files, MZ executables with an NE resource table, and turns their
 * strokes into line segments of a FontStore. FonFile holds the whole file; its constructor walks
 * the resource table to the font resource, and every accessor then reads relative to that, with
 * each of u8, s8, u16 and u32 yielding 0 outside the data instead of failing. convertVectorFont
 * converts each needed table entry once, then fills the store, sharing one glyph among the codes
 * outside the font's range. FindAllFonts and vectorFontFolders search font folders for valid
 * vector fonts, one entry per face name.
 */
#include "singleline/FonFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <algorithm>

namespace singleline {

namespace {

// Font files are small; anything beyond this is not one.
constexpr qint64 kFonSizeLimit = qint64(16) << 20;
// Strokes a font may have in all. The vector fonts Windows ships have a few
// thousand; the table's offsets would let a file of a few kilobytes claim
// millions.
constexpr std::size_t kFonSegmentLimit = std::size_t(1) << 18;
// Thirty file units to a font unit; the baseline 24 units below the cell top.
constexpr double kFonUnit = 30.0;
// A y of 24 file units becomes 0.8 − 0.8 = 0 after the shift in strokes.
constexpr double kFonBaseline = 0.8;

// Byte offsets of the fields read: within the MZ header, the NE header and the font resource.
constexpr qint64 kNeOffsetField = 60;
constexpr qint64 kResourceTableField = 36;
constexpr int kFontResourceType = 8;
constexpr qint64 kVersionField = 0;
constexpr qint64 kTypeField = 66;
constexpr qint64 kFirstCharField = 95;
constexpr qint64 kLastCharField = 96;
constexpr qint64 kDefaultCharField = 97;
constexpr qint64 kFaceField = 105;
constexpr qint64 kBitsOffsetField = 113;
// The character table follows the header: 117 bytes in version 1 files,
// 118 in version 2 (which has one more reserved byte).
constexpr qint64 kTableVersion1 = 117;
constexpr qint64 kTableVersion2 = 118;
// The shorter table offset is the least a resource must hold for its header fields to be read.
constexpr qint64 kHeaderSize = 117;

} // namespace

FonFile::FonFile(QByteArray data) : data_(std::move(data))
{
    // A file not starting with MZ, or too short for the NE offset, leaves resource_ unset, and the
    // file counts as invalid.
    if (!has(0, 2) || data_[0] != 'M' || data_[1] != 'Z' || !has(kNeOffsetField, 4))
        return;
    const qint64 ne = u32(kNeOffsetField);
    if (!has(ne + kResourceTableField, 2))
        return;
    // The resource table's offset is relative to the NE header.
    const qint64 table = ne + u16(ne + kResourceTableField);
    if (!has(table, 2))
        return;
    // The table's first word is the alignment shift applied to every resource offset.
    const int shift = u16(table);
    qint64 at = table + 2;
    // Each type block: type word, count, four more bytes, then count entries of 12 bytes each; a
    // type of 0 ends the table.
    while (has(at, 2)) {
        const int type = u16(at);
        if (type == 0)
            break;
        if (!has(at + 2, 2))
            break;
        const int count = u16(at + 2);
        // The type's high bits are masked off before comparing.
        if ((type & 0x0FFF) == kFontResourceType) {
            // With several font resources listed, the one read last is kept.
            for (int i = 0; i < count; ++i) {
                const qint64 entry = at + 8 + 12 * qint64(i);
                if (!has(entry, 2))
                    break;
                // A shift beyond 16 would put every resource past any file.
                resource_ = shift <= 16 ? qint64(u16(entry)) << shift : -1;
            }
        }
        at += 8 + 12 * qint64(count);
    }
    if (resource_ >= 0 && !has(resource_, 1))
        resource_ = -1;
}

int FonFile::u8(qint64 at) const { return has(at, 1) ? static_cast<unsigned char>(data_[at]) : 0; }

int FonFile::s8(qint64 at) const { return has(at, 1) ? static_cast<signed char>(data_[at]) : 0; }

int FonFile::u16(qint64 at) const { return has(at, 2) ? u8(at) | (u8(at + 1) << 8) : 0; }

qint64 FonFile::u32(qint64 at) const
{
    // Little-endian, low word first.
    return has(at, 4) ? qint64(u16(at)) | (qint64(u16(at + 2)) << 16) : 0;
}

bool FonFile::IsValidVectorFont() const
{
    if (!located() || !has(resource_, kHeaderSize))
        return false;
    const int v = version();
    // Versions 1.0 and 2.0 only, and the lowest bit of the type field must be set.
    return (v == 0x100 || v == 0x200) && (u16(resource_ + kTypeField) & 1) != 0;
}

int FonFile::version() const { return located() ? u16(resource_ + kVersionField) : 0; }
int FonFile::firstChar() const { return located() ? u8(resource_ + kFirstCharField) : 0; }
int FonFile::lastChar() const { return located() ? u8(resource_ + kLastCharField) : 0; }
int FonFile::defaultChar() const { return located() ? u8(resource_ + kDefaultCharField) : 0; }

QString FonFile::faceName() const
{
    if (!located())
        return {};
    // The face name's offset is relative to the resource; 0 means there is none.
    const qint64 at = resource_ + u32(resource_ + kFaceField);
    if (u32(resource_ + kFaceField) == 0 || !has(at, 1))
        return {};
    qint64 end = at;
    // At most 64 characters, stopping at the first zero byte.
    while (has(end, 1) && data_[end] != 0 && end - at < 64)
        ++end;
    return QString::fromLatin1(data_.constData() + at, end - at).trimmed();
}

qint64 FonFile::tableOffset() const
{
    return resource_ + (version() == 0x200 ? kTableVersion2 : kTableVersion1);
}

int FonFile::entryFor(int code) const
{
    const int first = firstChar();
    // Example with first 32 and last 126: code 65 is entry 33, while code 200 takes the default
    // character's entry.
    return code >= first && code <= lastChar() ? code - first : defaultChar();
}

bool FonFile::strokes(int entry, FontStore::Glyph& glyph, double& widthBC) const
{
    // Each table entry is 4 bytes: the stroke data's offset, then the width in file units.
    const qint64 at = tableOffset() + 4 * qint64(entry);
    if (entry < 0 || !has(at, 4))
        return false;
    const int offset = u16(at);
    widthBC = u16(at + 2) / kFonUnit;
    // The stroke data runs up to the next entry's offset; a missing or smaller next offset gives
    // no strokes.
    const qint64 length = has(at + 4, 2) ? std::max(0, u16(at + 4) - offset) : 0;
    const qint64 start = resource_ + u32(resource_ + kBitsOffsetField) + offset;

    int mx = 0;
    int my = 0;
    qint64 i = 0;
    while (i < length && has(start + i, 1)) {
        // A byte of 0x80 lifts the pen for the following move; every move is a pair of signed byte
        // deltas.
        const bool penUp = u8(start + i) == 0x80;
        if (penUp)
            ++i;
        if (i + 2 > length || !has(start + i, 2))
            break;
        const int dx = s8(start + i);
        const int dy = s8(start + i + 1);
        i += 2;
        // A zero pen-down move followed by a zero byte ends the character.
        if (!penUp && dx == 0 && dy == 0 && has(start + i, 1) && u8(start + i) == 0)
            break;
        if (!penUp) {
            // Example: from the origin, a pen-down move of (30, 0) gives the line (0, −0.8)–(1,
            // −0.8).
            glyph.push_back(lineSeg(mx / kFonUnit, my / kFonUnit - kFonBaseline, (mx + dx) / kFonUnit,
                                    (my + dy) / kFonUnit - kFonBaseline));
        }
        // Pen-up moves only shift the position.
        mx += dx;
        my += dy;
    }
    // True even when no stroke was read; the width is set either way.
    return true;
}

bool convertVectorFont(const FonFile& font, FontStore& store)
{
    // Each table entry is converted once: codes inside the font's range have
    // their own entry, every other code shows the default character, which
    // the store keeps once for all of them.
    std::vector<FontStore::Glyph> glyphs(256);
    std::vector<double> widths(256, 0.0);
    std::vector<bool> converted(256, false);
    std::size_t segments = 0;
    const int defaultEntry = font.defaultChar();
    for (int entry = 0; entry <= 255; ++entry) {
        // Converted: the default entry, and each entry in the font's range whose code the store
        // keeps.
        const bool used = entry == defaultEntry
                          || (entry + font.firstChar() <= font.lastChar()
                              && FontStore::hasEntry(entry + font.firstChar()));
        if (!used)
            continue;
        converted[std::size_t(entry)] = font.strokes(entry, glyphs[std::size_t(entry)], widths[std::size_t(entry)]);
        segments += glyphs[std::size_t(entry)].size();
        // Checked before the store is cleared, so a rejected file leaves the store as it was.
        if (segments > kFonSegmentLimit)
            return false;
    }

    store.clearGlyphs();
    for (int code = FontStore::kFirstCode; code <= FontStore::kLastCode; ++code) {
        const int entry = font.entryFor(code);
        if (entry < 0 || entry > 255 || !converted[std::size_t(entry)])
            continue;
        // Codes outside the font's range point at the shared default glyph instead of holding a
        // copy.
        if (entry == defaultEntry && (code < font.firstChar() || code > font.lastChar())) {
            if (!glyphs[std::size_t(entry)].empty())
                store.useSharedGlyph(code);
        } else if (!glyphs[std::size_t(entry)].empty()) {
            store.buchstaben(code) = glyphs[std::size_t(entry)];
        }
        // A is always 0; the table gives only the width, stored as B+C.
        store.setBuchstabenbreitea(code, 0);
        store.setBuchstabenbreitebc(code, widths[std::size_t(entry)]);
    }
    // Moved only after the loop, since in-range codes using the default entry were copied from it
    // above.
    if (defaultEntry >= 0 && defaultEntry <= 255)
        store.setSharedGlyph(std::move(glyphs[std::size_t(defaultEntry)]));
    return true;
}

FonStatus CreateMLFFromFon(FontStore& store, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FonStatus::CannotOpen;
    // The size is checked before reading, and the read itself is capped at the same limit.
    if (file.size() > kFonSizeLimit)
        return FonStatus::NotAVectorFont;
    const FonFile font(file.read(kFonSizeLimit));
    if (!font.IsValidVectorFont() || !convertVectorFont(font, store))
        return FonStatus::NotAVectorFont;
    return FonStatus::Converted;
}

std::optional<VectorFontEntry> vectorFontEntry(const QString& path)
{
    QFile file(path);
    // The size check comes before the open, so an oversized file is never read.
    if (file.size() > kFonSizeLimit || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const FonFile font(file.read(kFonSizeLimit));
    if (!font.IsValidVectorFont())
        return std::nullopt;
    QString face = font.faceName();
    // Without a face name, the file name without its suffixes is used.
    if (face.isEmpty())
        face = QFileInfo(path).completeBaseName();
    return VectorFontEntry{face, QFileInfo(path).absoluteFilePath()};
}

std::vector<VectorFontEntry> FindAllFonts(const QStringList& folders)
{
    std::vector<VectorFontEntry> fonts;
    QSet<QString> faces;
    QSet<QString> seenFolders;
    for (const QString& folder : folders) {
        // Folders are compared by canonical path, so one listed twice or reached through a link is
        // searched once; a missing folder gives an empty path and is skipped.
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        if (canonical.isEmpty() || seenFolders.contains(canonical))
            continue;
        seenFolders.insert(canonical);
        QStringList files;
        QDirIterator it(canonical, {QStringLiteral("*.fon"), QStringLiteral("*.FON"), QStringLiteral("*.Fon")},
                        QDir::Files | QDir::Readable, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        // Sorted paths make the choice among files of the same face repeatable: the first in
        // folder order, then path order, wins.
        files.sort();
        for (const QString& path : files) {
            const auto font = vectorFontEntry(path);
            if (!font || faces.contains(font->face))
                continue;
            faces.insert(font->face);
            fonts.push_back(*font);
        }
    }
    // Stable and case-insensitive: faces differing only in case keep the order they were found in.
    std::stable_sort(fonts.begin(), fonts.end(), [](const VectorFontEntry& a, const VectorFontEntry& b) {
        return a.face.compare(b.face, Qt::CaseInsensitive) < 0;
    });
    return fonts;
}

QStringList vectorFontFolders(const QStringList& shippedFolders)
{
    // Order matters to FindAllFonts, where a face found in an earlier folder wins, so the standard
    // and system folders come before the shipped ones.
    QStringList folders = QStandardPaths::standardLocations(QStandardPaths::FontsLocation);
    folders << QDir::homePath() + QStringLiteral("/.fonts") << QStringLiteral("/usr/local/share/fonts")
            << QStringLiteral("/usr/share/fonts");
    folders << shippedFolders;
    return folders;
}

} // namespace singleline
