/*
 * Splits a text with "{name}" fields into literal pieces and field indices, fills it from one data
 * row, and makes file names from such texts. parse must succeed before hasFields and fill mean
 * anything; a failed parse leaves no pieces, so fill then gives an empty text.
 */
#include "designer/SerialFields.h"

#include <algorithm>

namespace designer {

bool FieldTemplate::parse(const QString& text, const QStringList& fields, QString* missing)
{
    pieces_.clear();
    QString literal;
    qsizetype i = 0;
    while (i < text.size()) {
        // Finds the next open brace, the first close after it, and any second open brace before
        // that close.
        const qsizetype open = text.indexOf(u'{', i);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u'}', open + 1);
        const qsizetype nextOpen = open < 0 ? -1 : text.indexOf(u'{', open + 1);
        if (open < 0 || close < 0) {
            literal += text.mid(i);
            break;
        }
        // "{a{b}": the field is "{b}"; the first brace is text.
        if (close == open + 1 || (nextOpen >= 0 && nextOpen < close)) {
            // "{}x" keeps "{}" as text and goes on after it; "{a{b}" keeps "{a" and restarts at
            // the second brace.
            literal += text.mid(i, (close == open + 1 ? close + 1 : nextOpen) - i);
            i = close == open + 1 ? close + 1 : nextOpen;
            continue;
        }
        literal += text.mid(i, open - i);
        const QString name = text.mid(open + 1, close - open - 1);
        const int field = int(fields.indexOf(name));
        if (field < 0) {
            if (missing)
                *missing = name;
            pieces_.clear();
            return false;
        }
        // Text before a field is gathered into one literal piece, however many braces it held.
        if (!literal.isEmpty())
            pieces_.push_back({literal, -1});
        literal.clear();
        pieces_.push_back({{}, field});
        i = close + 1;
    }
    if (!literal.isEmpty())
        pieces_.push_back({literal, -1});
    return true;
}

bool FieldTemplate::hasFields() const
{
    return std::any_of(pieces_.begin(), pieces_.end(), [](const Piece& p) { return p.field >= 0; });
}

QString FieldTemplate::fill(const QStringList& values) const
{
    QString out;
    for (const Piece& piece : pieces_)
        out += piece.field < 0 ? piece.literal : values.value(piece.field);
    return out;
}

QString safeFileName(const QString& name, const QString& suffix)
{
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    QString safe;
    safe.reserve(name.size() + suffix.size());
    for (const QChar c : name)
        safe += (c.unicode() < 0x20 || c.unicode() == 0x7F || forbidden.contains(c) || c.category() == QChar::Other_Format)
                    ? QChar(u'_')
                    : c;
    // Repeats until no ".." is left: "a...b" becomes "a_.b".
    while (safe.contains(QLatin1String("..")))
        safe.replace(QLatin1String(".."), QLatin1String("_"));
    safe = safe.trimmed();
    while (safe.endsWith(u'.') || safe.endsWith(u' '))
        safe.chop(1);
    // The suffix is matched without regard to case, so "Plate.DXF" keeps its own ".DXF" and gets
    // no second one.
    const bool hasSuffix = safe.endsWith(suffix, Qt::CaseInsensitive);
    QString stem = hasSuffix ? safe.left(safe.size() - suffix.size()) : safe;
    // A name that is only the suffix, such as ".dxf", becomes "_.dxf".
    if (stem.isEmpty())
        stem = QStringLiteral("_");
    // 255 bytes is the common limit of a name; UTF-8 takes up to three per
    // UTF-16 unit.
    constexpr qsizetype kMaxUnits = 80;
    if (stem.size() > kMaxUnits) {
        stem.truncate(kMaxUnits);
        // A cut between the two halves of a surrogate pair drops the lone high half.
        if (stem.back().isHighSurrogate())
            stem.chop(1);
    }
    return stem + (hasSuffix ? safe.right(suffix.size()) : suffix);
}

} // namespace designer
