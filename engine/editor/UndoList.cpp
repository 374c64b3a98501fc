/*
 * Keeps the editor's undo history as a vector of UndoRecord, where undone_ splits undoable records
 * (below it) from redoable ones (from it on). Each record call first drops the redoable tail, then
 * grows the last record when mergeable allows, or appends one through add, which stamps a group
 * number. Everything recorded inside the outermost StartUndoGroup/EndUndoGroup scope shares one
 * number; outside a scope each record gets its own. Undo and ReDo replay one group on the
 * BlockStore with recording off and return where caret and view go.
 */
#include "editor/UndoList.h"

#include "editor/BlockStore.h"
#include "editor/UndoPatch.h"

void UndoList::clear()
{
    records_.clear();
    undone_ = 0;
    // Numbering restarts and any open scope is dropped as well.
    aundogroup_ = 0;
    groupDepth_ = 0;
}

void UndoList::FreeUndoneUndos()
{
    if (undone_ < records_.size())
        records_.erase(records_.begin() + qsizetype(undone_), records_.end());
}

void UndoList::StartUndoGroup()
{
    // Only the outermost start draws a new number; inner starts just deepen.
    if (groupDepth_++ == 0)
        ++aundogroup_;
}

void UndoList::EndUndoGroup()
{
    // When the outermost scope closes, a patch grown by appends gives back its spare capacity.
    if (groupDepth_ > 0 && --groupDepth_ == 0 && !records_.empty() && records_.back().kind == UndoRecord::Patch)
        records_.back().bytes.squeeze();
}

UndoRecord& UndoList::add(qint32 kind, qint64 pos, qint64 top)
{
    UndoRecord r;
    // Outside a scope every record gets a fresh number and is undone alone; inside, all share the
    // scope's number.
    r.group = groupDepth_ > 0 ? aundogroup_ : ++aundogroup_;
    r.kind = kind;
    r.pos = pos;
    r.top = top;
    records_.push_back(std::move(r));
    // A new record leaves nothing to redo.
    undone_ = records_.size();
    return records_.back();
}

UndoRecord* UndoList::mergeable(qint32 kind)
{
    if (records_.empty())
        return nullptr;
    UndoRecord& last = records_.back();
    if (last.kind != kind)
        return nullptr;
    // Inside a group scope only records of that scope may grow, so undoing
    // the scope never leaves a part of it behind or takes an older edit along.
    if (groupDepth_ > 0 && last.group != aundogroup_)
        return nullptr;
    return &last;
}

void UndoList::recordTyped(qint64 caret, QByteArrayView bytes, qint64 top)
{
    if (noundo)
        return;
    FreeUndoneUndos();
    UndoRecord* last = mergeable(UndoRecord::Insertion);
    // The run grows only when the caret sits right after its bytes: an insertion of "ab" at 10
    // takes more typing at 12.
    if (last && last->pos + last->bytes.size() == caret) {
        last->bytes.append(bytes);
        return;
    }
    add(UndoRecord::Insertion, caret, top).bytes = bytes.toByteArray();
}

void UndoList::recordOverwrite(qint64 caret, QByteArrayView bytes, QByteArrayView old, qint64 top)
{
    if (noundo)
        return;
    FreeUndoneUndos();
    UndoRecord* last = mergeable(UndoRecord::Overwrite);
    if (last && last->pos + last->bytes.size() == caret) {
        last->bytes.append(bytes);
        last->oldbytes.append(old);
        return;
    }
    UndoRecord& r = add(UndoRecord::Overwrite, caret, top);
    r.bytes = bytes.toByteArray();
    r.oldbytes = old.toByteArray();
}

void UndoList::recordDeleted(qint64 pos, QByteArrayView removed, bool backspace, qint64 top)
{
    if (noundo)
        return;
    FreeUndoneUndos();
    UndoRecord* last = mergeable(UndoRecord::Deletion);
    // Delete at the same spot removes the bytes that followed, so they go at the end.
    if (last && last->pos == pos) {
        last->bytes.append(removed);
        return;
    }
    // Backspace removing the byte just before the record: a record at 9 with backcount 1, then
    // byte 8 removed, becomes pos 8, backcount 2; undo re-inserts at 8 and puts the caret at 10.
    if (last && last->pos == pos + removed.size()) {
        last->bytes.prepend(removed);
        last->pos = pos;
        last->backcount += removed.size();
        return;
    }
    UndoRecord& r = add(UndoRecord::Deletion, pos, top);
    r.bytes = removed.toByteArray();
    r.backcount = backspace ? removed.size() : 0;
}

void UndoList::recordRangeDeletion(qint64 pos, QByteArrayView removed, qint64 top)
{
    if (noundo)
        return;
    FreeUndoneUndos();
    add(UndoRecord::Deletion, pos, top).bytes = removed.toByteArray();
}

void UndoList::recordInsertion(qint64 pos, QByteArrayView inserted, qint64 top)
{
    if (noundo)
        return;
    FreeUndoneUndos();
    add(UndoRecord::Insertion, pos, top).bytes = inserted.toByteArray();
}

void UndoList::recordReplacement(qint64 pos, QByteArrayView removed, QByteArrayView inserted, qint64 top)
{
    if (noundo)
        return;
    FreeUndoneUndos();
    UndoRecord* last = mergeable(UndoRecord::Patch);
    // A patch grows only inside a scope and while positions move forward; end is reset so the new
    // stream's first gap counts from offset 0.
    if (!last || groupDepth_ == 0 || pos < last->end) {
        last = &add(UndoRecord::Patch, pos, top);
        last->end = 0;
    }
    undoPatch::append(last->bytes, last->end, pos, removed, inserted);
}

qint64 UndoList::memoryBytes() const
{
    // Counts allocated capacity, not used size.
    qint64 n = qint64(records_.capacity() * sizeof(UndoRecord));
    for (const UndoRecord& r : records_)
        n += r.bytes.capacity() + r.oldbytes.capacity();
    return n;
}

std::optional<UndoList::Step> UndoList::Undo(BlockStore& mem)
{
    if (!CanUndo())
        return std::nullopt;
    // Recording is off during replay so these store edits add no records; the earlier flag comes
    // back afterwards.
    const bool wasSuppressed = noundo;
    noundo = true;
    Step step;
    size_t i = undone_;
    // The newest undoable record's group decides how far back the loop walks.
    const quint32 group = records_[i - 1].group;
    do {
        const UndoRecord& r = records_[--i];
        switch (r.kind) {
        case UndoRecord::Insertion:
            mem.deletedata(r.pos, r.bytes.size());
            step.caret = r.pos;
            break;
        case UndoRecord::Overwrite:
            mem.setdata(r.pos, r.oldbytes);
            step.caret = r.pos;
            break;
        case UndoRecord::Patch:
            step.caret = undoPatch::apply(mem, r.bytes, true);
            break;
        // Deletion: the removed bytes go back, and the caret returns to where Backspace had left
        // it.
        default:
            mem.insertdata(r.pos, r.bytes);
            step.caret = r.pos + r.backcount;
            break;
        }
        // After the loop this holds the group's oldest record, the view before the group began.
        step.top = r.top;
    } while (!onlyonestep && i > 0 && records_[i - 1].group == group);
    undone_ = i;
    noundo = wasSuppressed;
    return step;
}

std::optional<UndoList::Step> UndoList::ReDo(BlockStore& mem)
{
    if (!CanRedo())
        return std::nullopt;
    const bool wasSuppressed = noundo;
    noundo = true;
    Step step;
    size_t i = undone_;
    // Walks forward from the first redoable record over its group; step.top ends as the newest
    // record's.
    const quint32 group = records_[i].group;
    do {
        const UndoRecord& r = records_[i++];
        switch (r.kind) {
        case UndoRecord::Insertion:
            mem.insertdata(r.pos, r.bytes);
            step.caret = r.pos + r.bytes.size();
            break;
        case UndoRecord::Overwrite:
            mem.setdata(r.pos, r.bytes);
            step.caret = r.pos + r.bytes.size();
            break;
        case UndoRecord::Patch:
            step.caret = undoPatch::apply(mem, r.bytes, false);
            break;
        default:
            mem.deletedata(r.pos, r.bytes.size());
            step.caret = r.pos;
            break;
        }
        step.top = r.top;
    } while (!onlyonestep && i < records_.size() && records_[i].group == group);
    undone_ = i;
    noundo = wasSuppressed;
    return step;
}
