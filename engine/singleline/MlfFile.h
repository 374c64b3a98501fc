#pragma once

#include "singleline/FontStore.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace singleline {

// The .mlf file: the mark 6D 55 36 1B, then for each code 32…65535 a count
// and that many 104-byte segment records, the two width arrays and the
// length-prefixed width-font name. Files without the mark are the older
// form with codes 32…255 only.
inline constexpr quint32 kMlfMark = 0x1B36556D;
inline constexpr int kMlfRecordSize = 104;
inline constexpr int kMlfOlderLastCode = 255;

enum class MlfStatus {
    Loaded,     // the whole font was read
    Truncated,  // the file ends early: what was read is kept
    NotAFont,   // a foreign file or a count the file cannot hold: refused
    CannotOpen, // the file could not be opened or read
};

struct MlfReadResult {
    MlfStatus status = MlfStatus::Loaded;
    bool olderFormat = false;
    // The trailing name was there (else the caller's "unknown" name is set).
    bool nameRead = false;
};

// Reads a whole .mlf image into font (which is cleared first). The width-font
// name becomes unknownName where the file holds none. With NotAFont the
// contents of font are unspecified.
MlfReadResult readMlf(QByteArrayView data, FontStore& font, const QString& unknownName);

// The file image of the whole font in the current format.
QByteArray writeMlf(const FontStore& font);

// OpenMLFontFile: replaces store by the font in path when it is one (whole
// or, for a file that ends early, as far as it goes); otherwise store stays
// as it was.
MlfReadResult OpenMLFontFile(const QString& path, FontStore& store, const QString& unknownName);

// SaveMLFontFile: writes the font atomically; false (and error) when the
// file cannot be created, or when it would be larger than a font file the
// program reads (a vector font whose default character has many strokes
// repeats them for 65,000 codes).
bool SaveMLFontFile(const QString& path, const FontStore& store, QString* error = nullptr);

} // namespace singleline
