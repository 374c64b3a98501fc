/*
 * Packs replacements made front to back into one byte stream and replays the stream in either
 * direction on a BlockStore. append trims each replacement to its differing middle, splits it into
 * smaller runs when the change has a simple shape, and writes each as three variable-length
 * numbers (gap, removed length, inserted length) followed by both byte strings. The gap counts
 * from where the previous replacement ends in the edited text, kept by the caller in end. apply
 * decodes the stream, places each replacement in the text it starts from and rewrites the store
 * piece by piece.
 */
#include "editor/UndoPatch.h"

#include "editor/BlockStore.h"

#include <algorithm>
#include <vector>

namespace undoPatch {

namespace {

// Pieces of the text rewritten at once while replaying.
constexpr qint64 kPiece = 256 * 1024;
// Equal runs shorter than this between two changed runs are kept inside one
// replacement: a replacement's header costs about as much.
constexpr qsizetype kJoin = 4;

void putNumber(QByteArray& out, quint64 v)
{
    // Seven bits per byte, low groups first, high bit set on all but the last: 300 is written as
    // 0xAC, 0x02.
    while (v >= 0x80) {
        out.append(char(v | 0x80));
        v >>= 7;
    }
    out.append(char(v));
}

quint64 getNumber(const char*& p)
{
    quint64 v = 0;
    int shift = 0;
    for (;;) {
        const auto b = static_cast<unsigned char>(*p++);
        // p is left just past the number it read.
        v |= quint64(b & 0x7f) << shift;
        if (!(b & 0x80))
            return v;
        shift += 7;
    }
}

void putOne(QByteArray& stream, qint64& end, qint64 pos, QByteArrayView removed, QByteArrayView inserted)
{
    putNumber(stream, quint64(pos - end));
    putNumber(stream, quint64(removed.size()));
    putNumber(stream, quint64(inserted.size()));
    stream.append(removed);
    stream.append(inserted);
    // end is in the edited text: start plus the inserted length.
    end = pos + inserted.size();
}

struct Run {
    qsizetype oldFrom, oldTo, newFrom, newTo;
};

// Runs of a change in which one side only loses (or only gains) bytes, or
// both have the same length; empty when there is no such simple shape.
std::vector<Run> simpleRuns(QByteArrayView a, QByteArrayView b)
{
    std::vector<Run> runs;
    auto add = [&](Run r) {
        // Runs merge when the equal stretch between them is under kJoin on both sides: "XcdY"
        // against "xcdy" gives runs 0..1 and 3..4, merged into 0..4.
        if (!runs.empty() && r.oldFrom - runs.back().oldTo < kJoin && r.newFrom - runs.back().newTo < kJoin) {
            runs.back().oldTo = r.oldTo;
            runs.back().newTo = r.newTo;
        } else {
            runs.push_back(r);
        }
    };
    // Equal lengths: each stretch of differing positions is one run at the same offsets on both
    // sides.
    if (a.size() == b.size()) {
        qsizetype i = 0;
        while (i < a.size()) {
            if (a[i] == b[i]) {
                ++i;
                continue;
            }
            const qsizetype from = i;
            while (i < a.size() && a[i] != b[i])
                ++i;
            add({from, i, from, i});
        }
        return runs;
    }
    // The shorter side must be a subsequence of the longer one.
    const bool shrinks = b.size() < a.size();
    const QByteArrayView longer = shrinks ? a : b;
    const QByteArrayView shorter = shrinks ? b : a;
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < longer.size()) {
        // The shorter side is matched greedily into the longer one; unmatched bytes of the longer
        // side form a run that only loses or only gains bytes.
        if (j < shorter.size() && longer[i] == shorter[j]) {
            ++i;
            ++j;
            continue;
        }
        const qsizetype from = i;
        while (i < longer.size() && (j >= shorter.size() || longer[i] != shorter[j]))
            ++i;
        if (shrinks)
            add({from, i, j, j});
        else
            add({j, j, from, i});
    }
    // Leftover bytes of the shorter side mean no simple shape, so the caller writes one
    // replacement.
    if (j != shorter.size())
        return {};
    return runs;
}

} // namespace

void append(QByteArray& stream, qint64& end, qint64 pos, QByteArrayView removed, QByteArrayView inserted)
{
    qsizetype prefix = 0;
    const qsizetype common = std::min(removed.size(), inserted.size());
    // Prefix and suffix are trimmed without overlapping: "hello world" to "hello World" leaves "w"
    // to "W" at pos + 6.
    while (prefix < common && removed[prefix] == inserted[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < common - prefix && removed[removed.size() - 1 - suffix] == inserted[inserted.size() - 1 - suffix])
        ++suffix;
    const QByteArrayView a = removed.sliced(prefix, removed.size() - prefix - suffix);
    const QByteArrayView b = inserted.sliced(prefix, inserted.size() - prefix - suffix);
    if (a.isEmpty() && b.isEmpty())
        return;
    const qint64 at = pos + prefix;
    // A pure removal or insertion is written as it is.
    const std::vector<Run> runs = (a.isEmpty() || b.isEmpty()) ? std::vector<Run>{} : simpleRuns(a, b);
    if (runs.empty()) {
        putOne(stream, end, at, a, b);
        return;
    }
    for (const Run& r : runs)
        putOne(stream, end, at + r.newFrom, a.sliced(r.oldFrom, r.oldTo - r.oldFrom),
               b.sliced(r.newFrom, r.newTo - r.newFrom));
}

qint64 apply(BlockStore& mem, const QByteArray& stream, bool undo)
{
    struct Hunk {
        qint64 at;         // in the text this replay starts from
        QByteArrayView to; // what takes the place of `length` bytes
        qint64 length;
    };
    std::vector<Hunk> piece;
    qint64 pieceStart = 0;
    qint64 pieceEnd = 0;
    // Hunk positions refer to the text before replay; shift turns them into current store offsets
    // once earlier pieces changed length.
    qint64 shift = 0; // how far the replayed pieces moved what follows
    qint64 first = -1;
    auto flush = [&] {
        if (piece.empty())
            return;
        const qint64 at = pieceStart + shift;
        const QByteArray current = mem.getdata(at, pieceEnd - pieceStart);
        QByteArray out;
        out.reserve(current.size() + 64);
        qint64 k = pieceStart;
        for (const Hunk& h : piece) {
            // Unchanged bytes up to the hunk, then its replacement.
            out.append(current.constData() + (k - pieceStart), h.at - k);
            out.append(h.to);
            k = h.at + h.length;
        }
        out.append(current.constData() + (k - pieceStart), pieceEnd - k);
        mem.deletedata(at, current.size());
        mem.insertdata(at, out);
        shift += out.size() - current.size();
        piece.clear();
    };
    const char* p = stream.constData();
    const char* const e = p + stream.size();
    qint64 newEnd = 0;
    qint64 delta = 0;
    while (p < e) {
        const qint64 gap = qint64(getNumber(p));
        const qint64 oldLength = qint64(getNumber(p));
        const qint64 newLength = qint64(getNumber(p));
        const QByteArrayView oldBytes(p, oldLength);
        p += oldLength;
        const QByteArrayView newBytes(p, newLength);
        p += newLength;
        // Edited-text positions come from the gaps; old positions subtract delta, the growth of
        // earlier replacements: 2 bytes replaced by 5 at 10 give delta 3, so a later one at 20 was
        // at 17.
        const qint64 newAt = newEnd + gap;
        newEnd = newAt + newLength;
        const qint64 oldAt = newAt - delta;
        delta += newLength - oldLength;
        // Undo puts the old bytes where the new ones lie; redo puts the new bytes in place of the
        // old.
        const Hunk h = undo ? Hunk{newAt, oldBytes, newLength} : Hunk{oldAt, newBytes, oldLength};
        if (first < 0)
            first = newAt;
        // A piece is written out when this hunk would make it span more than kPiece bytes of the
        // starting text.
        if (!piece.empty() && h.at + h.length - pieceStart > kPiece)
            flush();
        if (piece.empty())
            pieceStart = h.at;
        piece.push_back(h);
        pieceEnd = h.at + h.length;
    }
    flush();
    // The caret goes to the first replacement's position, or 0 for an empty stream.
    return std::max<qint64>(0, first);
}

} // namespace undoPatch
