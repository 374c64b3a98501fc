#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>
#include <vector>

class BlockStore;

// One byte-level edit as undo records it.
struct UndoRecord {
    // A patch holds many replacements of one forward pass through the text
    // (a text command, "Alles ersetzen") packed into `bytes`, each trimmed to
    // the bytes that really differ: the group costs about what changed, not
    // a record per line.
    enum Kind : qint32 { Insertion = 0, Overwrite = 1, Deletion = 2, Patch = 3 };

    quint32 group = 0;
    qint32 kind = Insertion;
    qint64 pos = 0;
    // Deletion by backspace: bytes removed before the caret, so the caret
    // returns to pos + backcount on undo.
    qint64 backcount = 0;
    // Overwrite: the replaced bytes.
    QByteArray oldbytes;
    // Insertion / overwrite: the new bytes; deletion: the removed bytes.
    QByteArray bytes;
    // First displayed byte when the edit was made.
    qint64 top = 0;
    // Patch: where its last replacement ends in the text after it.
    qint64 end = 0;
};

// The editor's undo history. The editor records each edit before making it;
// Undo and ReDo replay whole groups on the store.
class UndoList {
public:
    // Where the caret and the display start go after a replayed step.
    struct Step {
        qint64 caret = 0;
        qint64 top = 0;
    };

    void clear();

    // Typed byte(s) in insert mode at caret: extend the last insertion when
    // it ends at the caret.
    void recordTyped(qint64 caret, QByteArrayView bytes, qint64 top);
    // Typed byte(s) in overwrite mode at caret, replacing old.
    void recordOverwrite(qint64 caret, QByteArrayView bytes, QByteArrayView old, qint64 top);
    // Bytes removed at pos by Delete (backspace false) or by Backspace after
    // stepping left to pos: forward runs append, backspace runs prepend.
    void recordDeleted(qint64 pos, QByteArrayView removed, bool backspace, qint64 top);
    // A removed range or an inserted block: always a record of its own.
    void recordRangeDeletion(qint64 pos, QByteArrayView removed, qint64 top);
    void recordInsertion(qint64 pos, QByteArrayView inserted, qint64 top);
    // Bytes at pos replaced by others. Replacements made front to back
    // inside one group scope share one patch record.
    void recordReplacement(qint64 pos, QByteArrayView removed, QByteArrayView inserted, qint64 top);

    // Records from `undone` on are redoable until the next recorded edit
    // discards them.
    void FreeUndoneUndos();

    // A group scope: every record made until the matching end is undone in
    // one step. Scopes nest; the outermost one counts.
    void StartUndoGroup();
    void EndUndoGroup();
    bool isInGroup() const { return groupDepth_ > 0; }

    bool CanUndo() const { return !records_.empty() && undone_ > 0; }
    bool CanRedo() const { return undone_ < records_.size(); }

    // Replays one group (or one record with onlyonestep) on mem.
    std::optional<Step> Undo(BlockStore& mem);
    std::optional<Step> ReDo(BlockStore& mem);
    // Bytes the records hold (for figures).
    qint64 memoryBytes() const;

    bool onlyonestep = false;
    // While set nothing is recorded.
    bool noundo = false;

    const std::vector<UndoRecord>& records() const { return records_; }
    size_t undone() const { return undone_; }
    quint32 aundogroup() const { return aundogroup_; }

private:
    UndoRecord& add(qint32 kind, qint64 pos, qint64 top);
    UndoRecord* mergeable(qint32 kind);

    std::vector<UndoRecord> records_;
    size_t undone_ = 0;
    quint32 aundogroup_ = 0;
    int groupDepth_ = 0;
};
