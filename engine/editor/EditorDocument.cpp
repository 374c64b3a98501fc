/*
 * Implements the editable document behind the editor control. A BlockStore holds the bytes and an
 * UndoList records every edit. Caret, selection anchor and first displayed byte are byte offsets
 * kept within the store's size. Each editing method records its change for undo before it changes
 * the store, then moves the caret and calls edited(). edited() drops the line window unless told
 * to keep it, marks the document changed and calls onEdited. New and opened documents replace the
 * store and clear undo. Saving writes through a QSaveFile and then reopens the saved file as the
 * store. ReplaceAllRun drives replace-all in slices inside one BeginUpdate/EndUpdate bracket,
 * reading the document through a sliding window.
 */
#include "editor/EditorDocument.h"

#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace {

// Compares canonical paths, which resolve symlinks and relative parts. canonicalFilePath is empty
// for a file that does not exist, so saving under a new name never counts as the open file. An
// empty name never matches anything, not even another empty name.
bool sameFile(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

} // namespace

EditorDocument::EditorDocument(qint64 blockSize)
    : blockSize_(blockSize), mem_(std::make_unique<BlockStore>(blockSize))
{
}

EditorDocument::~EditorDocument() = default;

// Puts caret, anchor and top at the start, drops the line window and restarts the line walk. It
// runs after the store was replaced, when old offsets may lie beyond the new size.
void EditorDocument::resetDocumentState()
{
    curx_ = markx_ = posy_ = 0;
    invalidateCache();
    FirstLine();
}

void EditorDocument::NewItNow()
{
    // The new store keeps the same block size; assigning it releases the previous store.
    mem_ = std::make_unique<BlockStore>(blockSize_);
    undo_.clear();
    resetDocumentState();
}

void EditorDocument::FileNew()
{
    NewItNow();
    afilename.clear();
    changed = false;
}

bool EditorDocument::OpenFileWithName(const QString& name, QString* error)
{
    // The new store is built before anything else changes, so on failure mem_, undo, the file name
    // and all positions stay as they were.
    std::unique_ptr<BlockStore> opened = BlockStore::openFile(name, error, blockSize_);
    if (!opened)
        return false;
    mem_ = std::move(opened);
    undo_.clear();
    afilename = name;
    changed = false;
    resetDocumentState();
    return true;
}

bool EditorDocument::SaveAsFile(const QString& name, QString* error,
                                const std::function<bool(qint64, qint64)>& progress, bool* cancelled)
{
    // Cleared first, so the caller sees false unless writeTo reports a cancel.
    if (cancelled)
        *cancelled = false;
    // The new content goes to a temporary file beside the target and replaces
    // it only when complete, so a failure at any point leaves the old file.
    QSaveFile out(name);
    if (!out.open(QIODevice::WriteOnly)) {
        if (error)
            *error = out.errorString();
        return false;
    }
    // On a write error or a cancel, cancelWriting drops the temporary file; the target file and
    // the current store stay as they were.
    if (!mem_->writeTo(out, progress, error, cancelled)) {
        out.cancelWriting();
        return false;
    }
    // True when the target is the file the store itself reads from; that file has to stay open
    // until writeTo has finished.
    const bool overOpenFile = mem_->hasFile() && sameFile(name, mem_->fileName());
#ifdef Q_OS_WIN
    // An open file cannot be replaced there; everything it held is written.
    if (overOpenFile)
        mem_->closeFile();
#endif
    // If the replace fails after the Windows close, the store reopens its file so it can be read
    // again. The error reported is the save error, so reopenFile gets no error pointer.
    if (!out.commit()) {
        if (error)
            *error = out.errorString();
        if (overOpenFile)
            mem_->reopenFile(nullptr);
        return false;
    }
    // The saved file becomes the backing store; if reopening fails, the old store stays. Undo is
    // kept in both cases.
    std::unique_ptr<BlockStore> reopened = BlockStore::openFile(name, nullptr, blockSize_);
    if (reopened)
        mem_ = std::move(reopened);
    afilename = name;
    changed = false;
    invalidateCache();
    // Keeps every offset within the size of the store now in use.
    clampPositions();
    return true;
}

// Clamps caret, anchor, top and the line walk to [0, size]. olpos_ is clamped to lpos_ so the
// current line never starts after its end.
void EditorDocument::clampPositions()
{
    const qint64 n = size();
    curx_ = std::clamp<qint64>(curx_, 0, n);
    markx_ = std::clamp<qint64>(markx_, 0, n);
    posy_ = std::clamp<qint64>(posy_, 0, n);
    lpos_ = std::clamp<qint64>(lpos_, 0, n);
    olpos_ = std::clamp<qint64>(olpos_, 0, lpos_);
}

void EditorDocument::setCaret(qint64 pos, bool extend)
{
    curx_ = std::clamp<qint64>(pos, 0, size());
    if (!extend)
        markx_ = curx_;
}

void EditorDocument::setSelection(qint64 anchor, qint64 caret)
{
    markx_ = std::clamp<qint64>(anchor, 0, size());
    curx_ = std::clamp<qint64>(caret, 0, size());
}

void EditorDocument::setPosy(qint64 top)
{
    posy_ = std::clamp<qint64>(top, 0, size());
}

void EditorDocument::SelectAll()
{
    markx_ = 0;
    curx_ = size();
}

// Reads the bytes in [selStart, selEnd).
QByteArray EditorDocument::selectedBytes()
{
    return mem_->getdata(selStart(), selEnd() - selStart());
}

// Line replacements have already moved the line window, so they pass keepCache. Other edits drop
// the window because their change may lie anywhere inside it.
void EditorDocument::edited(bool keepCache)
{
    if (!keepCache)
        invalidateCache();
    changed = true;
    if (onEdited)
        onEdited();
}

// Example: pos 10, removed 3, inserted 5. A position at 20 (at or after 13) moves to 22. A
// position at 12, inside the removed bytes, goes to 10. A position at 10 or before stays where it
// is.
void EditorDocument::shiftPositions(qint64 pos, qint64 removed, qint64 inserted)
{
    auto shift = [&](qint64& p) {
        if (p >= pos + removed)
            p += inserted - removed;
        else if (p > pos)
            p = pos;
    };
    shift(curx_);
    shift(markx_);
    shift(posy_);
}

void EditorDocument::insertchar(char c)
{
    // Deleting the selection and typing the byte make separate undo records.
    if (IsSomethingSelected())
        DeleteSelected();
    // Only ASCII a–z is mapped to upper case.
    if (insertuppercase && c >= 'a' && c <= 'z')
        c = char(c - 'a' + 'A');
    const QByteArrayView byte(&c, 1);
    // At the document end, overwrite mode appends, because there is no byte to overwrite.
    if (overwrite && curx_ < size()) {
        // The old byte is read before setdata so undo can restore it.
        const QByteArray old = mem_->getdata(curx_, 1);
        undo_.recordOverwrite(curx_, byte, old, posy_);
        mem_->setdata(curx_, byte);
    } else {
        undo_.recordTyped(curx_, byte, posy_);
        mem_->insertdata(curx_, byte);
    }
    // setCaret without extend also moves the anchor onto the caret, leaving no selection.
    setCaret(curx_ + 1);
    edited();
}

void EditorDocument::insertNewline()
{
    if (IsSomethingSelected())
        DeleteSelected();
    // Enter always inserts the two bytes CR LF, and the caret moves past both.
    static const QByteArray crlf("\r\n");
    undo_.recordTyped(curx_, crlf, posy_);
    mem_->insertdata(curx_, crlf);
    setCaret(curx_ + 2);
    edited();
}

void EditorDocument::insertText(QByteArrayView bytes)
{
    // The group makes deleting the selection and inserting the block undo as one step. It is
    // closed even when bytes is empty.
    undo_.StartUndoGroup();
    if (IsSomethingSelected())
        DeleteSelected();
    if (!bytes.isEmpty()) {
        undo_.recordInsertion(curx_, bytes, posy_);
        mem_->insertdata(curx_, bytes);
        setCaret(curx_ + bytes.size());
        edited();
    }
    undo_.EndUndoGroup();
}

void EditorDocument::deletechar(bool backspace)
{
    if (IsSomethingSelected()) {
        DeleteSelected();
        return;
    }
    qint64 pos;
    qint64 n = 1;
    if (backspace) {
        if (curx_ == 0)
            return;
        pos = curx_ - 1;
        // Backspace right after a CR LF removes both bytes. Example: caret 7, with CR at 5 and LF
        // at 6, deletes 2 bytes from 5.
        if (pos > 0 && mem_->byteAt(pos) == '\n' && mem_->byteAt(pos - 1) == '\r') {
            --pos;
            n = 2;
        }
    } else {
        if (curx_ >= size())
            return;
        pos = curx_;
        // Delete on a CR followed by an LF removes both bytes.
        if (mem_->byteAt(pos) == '\r' && mem_->byteAt(pos + 1) == '\n')
            n = 2;
    }
    const QByteArray removed = mem_->getdata(pos, n);
    undo_.recordDeleted(pos, removed, backspace, posy_);
    mem_->deletedata(pos, n);
    // Only posy_ needs adjusting here. If it lay inside the removed bytes it goes to pos; if it
    // lay after them it moves back by n. Caret and anchor are set to pos below.
    if (posy_ > pos)
        posy_ = std::max(pos, posy_ - n);
    setCaret(pos);
    edited();
}

void EditorDocument::deleteRange(qint64 pos, qint64 len)
{
    // Clamping limits the request to bytes that exist. An empty range records nothing and leaves
    // the changed flag alone.
    pos = std::clamp<qint64>(pos, 0, size());
    len = std::clamp<qint64>(len, 0, size() - pos);
    if (len == 0)
        return;
    const QByteArray removed = mem_->getdata(pos, len);
    undo_.recordRangeDeletion(pos, removed, posy_);
    mem_->deletedata(pos, len);
    // shiftPositions moves caret, anchor and top, but setCaret then puts caret and anchor at pos.
    // In effect only posy_ keeps its shifted value.
    shiftPositions(pos, len, 0);
    setCaret(pos);
    edited();
}

void EditorDocument::DeleteSelected()
{
    if (!IsSomethingSelected())
        return;
    deleteRange(selStart(), selEnd() - selStart());
}

void EditorDocument::moveBytes(qint64 from, qint64 len, qint64 to, bool copy)
{
    from = std::clamp<qint64>(from, 0, size());
    len = std::clamp<qint64>(len, 0, size() - from);
    to = std::clamp<qint64>(to, 0, size());
    // Moving bytes to a target inside their own range [from, from + len] would change nothing, so
    // no undo record is made.
    if (len == 0 || (!copy && to >= from && to <= from + len))
        return;
    const QByteArray bytes = mem_->getdata(from, len);
    undo_.StartUndoGroup();
    if (!copy) {
        undo_.recordRangeDeletion(from, bytes, posy_);
        mem_->deletedata(from, len);
        // After the deletion, a target behind the source lies len bytes nearer. Example: from 2,
        // len 3, to 10 inserts at 7.
        if (to > from)
            to -= len;
        if (posy_ > from)
            posy_ = std::max(from, posy_ - len);
    }
    undo_.recordInsertion(to, bytes, posy_);
    mem_->insertdata(to, bytes);
    undo_.EndUndoGroup();
    // The moved or copied bytes end up selected, with the caret after them.
    setSelection(to, to + len);
    edited();
}

bool EditorDocument::Undo()
{
    // undo_.Undo changes the store itself and returns the top and caret to restore. It returns
    // nothing when there is no step, and then the document is left unchanged.
    const auto step = undo_.Undo(*mem_);
    if (!step)
        return false;
    setPosy(step->top);
    setCaret(step->caret);
    edited();
    return true;
}

bool EditorDocument::ReDo()
{
    const auto step = undo_.ReDo(*mem_);
    if (!step)
        return false;
    setPosy(step->top);
    setCaret(step->caret);
    edited();
    return true;
}

void EditorDocument::BeginUpdate()
{
    // Brackets nest: each BeginUpdate opens an undo group and needs a matching EndUpdate.
    ++updating_;
    undo_.StartUndoGroup();
}

void EditorDocument::EndUpdate()
{
    undo_.EndUndoGroup();
    // Only the outermost EndUpdate resets the positions and signals the edit. The updating_ > 0
    // test keeps an extra EndUpdate from driving the counter below zero.
    if (updating_ > 0 && --updating_ == 0) {
        curx_ = markx_ = posy_ = 0;
        edited();
    }
}

bool EditorDocument::findNext(QByteArrayView pattern, bool caseSensitive, bool backward,
                              const SearchProgress& progress, bool* cancelled)
{
    const qint64 m = pattern.size();
    if (backward) {
        // A backward search starts at the selection start, so repeating it finds the match before
        // the selected one.
        const qint64 at = searchBackward(*mem_, pattern, selStart(), caseSensitive, progress, cancelled);
        if (at < 0)
            return false;
        // The anchor goes after the match and the caret to its start, so the next backward search
        // begins before this match.
        setSelection(at + m, at);
        return true;
    }
    // A forward search starts at the caret, which a previous match leaves after itself.
    const qint64 at = searchForward(*mem_, pattern, curx_, caseSensitive, progress, cancelled);
    if (at < 0)
        return false;
    setSelection(at, at + m);
    return true;
}

void EditorDocument::replaceAt(qint64 at, qint64 len, QByteArrayView replacement)
{
    at = std::clamp<qint64>(at, 0, size());
    len = std::clamp<qint64>(len, 0, size() - at);
    replaceBytes(at, len, replacement);
    setSelection(at, at + replacement.size());
    // replaceBytes has already moved or dropped the line window, so edited keeps it.
    edited(true);
}

bool EditorDocument::replaceNext(QByteArrayView pattern, QByteArrayView replacement, bool caseSensitive,
                                 const SearchProgress& progress, bool* cancelled)
{
    const qint64 at = searchForward(*mem_, pattern, curx_, caseSensitive, progress, cancelled);
    if (at < 0)
        return false;
    replaceAt(at, pattern.size(), replacement);
    return true;
}

qint64 EditorDocument::replaceAll(QByteArrayView pattern, QByteArrayView replacement, bool caseSensitive,
                                  const SearchProgress& progress, bool* cancelled)
{
    if (cancelled)
        *cancelled = false;
    ReplaceAllRun run(*this, pattern, replacement, caseSensitive);
    // Each step searches about 1 MiB. After each step that has not finished, progress may stop the
    // run; replacements already made stay.
    while (!run.step(1 << 20)) {
        if (progress && !progress(run.done(), run.total())) {
            if (cancelled)
                *cancelled = true;
            break;
        }
    }
    // Closes the update bracket. In the outermost bracket this puts caret and top at 0 and marks
    // the document changed.
    run.finish();
    return run.count();
}

ReplaceAllRun::ReplaceAllRun(EditorDocument& doc, QByteArrayView pattern, QByteArrayView replacement,
                             bool caseSensitive)
    : doc_(doc), pattern_(pattern, caseSensitive), replacement_(replacement.toByteArray()),
      windowPos_(doc.curx()), start_(doc.curx())
{
    // The bracket makes every replacement part of one undo group.
    doc_.BeginUpdate();
    // An empty pattern finishes at once, though the bracket is still opened here and closed by
    // finish.
    finished_ = pattern_.size() == 0;
}

ReplaceAllRun::~ReplaceAllRun()
{
    finish();
}

void ReplaceAllRun::finish()
{
    if (open_) {
        open_ = false;
        doc_.EndUpdate();
    }
}

bool ReplaceAllRun::step(qint64 budget)
{
    constexpr qint64 kWindow = 1 << 20;
    const qint64 m = pattern_.size();
    while (!finished_ && open_ && budget > 0) {
        // Fewer than m bytes remain from scan_, so a match could run past the window's end. On the
        // first call window_ is empty, so this branch reads the first window at the caret.
        if (scan_ > window_.size() - m) {
            // Next window, keeping the last m - 1 bytes looked at.
            const qint64 keep = std::min<qint64>(scan_, std::max<qint64>(0, window_.size() - (m - 1)));
            // validFrom_ keeps the next window from starting inside text that was just replaced.
            const qint64 next = windowPos_ + std::max(validFrom_, keep);
            // Fewer than m bytes remain in the document, so no match can fit.
            if (next + m > doc_.size()) {
                finished_ = true;
                break;
            }
            window_ = doc_.mem().getdata(next, kWindow);
            pattern_.prepare(window_.data(), window_.size());
            windowPos_ = next;
            scan_ = 0;
            validFrom_ = 0;
            // The budget counts bytes read from the store.
            budget -= window_.size();
            continue;
        }
        const char* begin = window_.constData();
        const char* hit = pattern_.find(begin + scan_, begin + window_.size());
        if (!hit) {
            // No match, and the window reaches the document end, so the run is done. Otherwise the
            // loop reads the next window.
            if (windowPos_ + window_.size() >= doc_.size()) {
                finished_ = true;
                break;
            }
            scan_ = window_.size();
            continue;
        }
        const qint64 at = windowPos_ + (hit - begin);
        // replaceAt rewrites the document, but window_ still holds the old bytes. That is why only
        // the bytes after the match are searched further.
        doc_.replaceAt(at, m, replacement_);
        ++count_;
        budget -= 64;
        // The bytes after the match moved by the difference in length.
        scan_ = (hit - begin) + m;
        validFrom_ = scan_;
        // Shifting windowPos_ by the length difference keeps windowPos_ plus a window index equal
        // to the document position of the bytes after the match. Example: replacing 3 bytes with 5
        // moves them 2 on.
        windowPos_ += replacement_.size() - m;
    }
    return finished_;
}

qint64 ReplaceAllRun::done() const
{
    // Progress is measured by the caret, which replaceAt leaves after each replacement.
    return std::max<qint64>(0, doc_.curx() - start_);
}

qint64 ReplaceAllRun::total() const
{
    // Never below 1, so done/total never divides by zero.
    return std::max<qint64>(1, doc_.size() - start_);
}
