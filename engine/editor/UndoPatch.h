#pragma once

#include <QByteArray>
#include <QByteArrayView>

class BlockStore;

// The packed replacements of a patch undo record. Each replacement is stored
// as the gap after the previous one, the two lengths and the bytes that
// differ, with positions in the text as it is after all of them; a
// replacement is split into the runs that really change (a renumbered line
// keeps only its number, a line without spaces only the removed spaces).
namespace undoPatch {

// Appends "removed at pos became inserted". pos must not lie before end,
// the end of the previous replacement, which is moved on.
void append(QByteArray& stream, qint64& end, qint64 pos, QByteArrayView removed, QByteArrayView inserted);

// Turns the text after the replacements back into the text before them
// (undo) or the other way (redo), in pieces of bounded size. Returns where
// the first replacement starts.
qint64 apply(BlockStore& mem, const QByteArray& stream, bool undo);

} // namespace undoPatch
