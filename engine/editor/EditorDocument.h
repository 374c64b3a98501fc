#pragma once

#include "common/LineSource.h"
#include "editor/BlockStore.h"
#include "editor/TextSearch.h"
#include "editor/UndoList.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

// What the editor control edits, without any window: the store, the caret
// and selection, the first displayed byte, the modes, undo, search and
// replace, file opening and saving, and the line access the interpreter and
// the text operations use. The control adds painting, keys and dialogs.
class EditorDocument : public LineSource {
public:
    explicit EditorDocument(qint64 blockSize = BlockStore::kBlockSize);
    ~EditorDocument() override;

    BlockStore& mem() { return *mem_; }
    qint64 size() const { return mem_->size(); }

    // --- Document
    // Empty document; undo is cleared.
    void NewItNow();
    // Also forgets the file name and marks the document unchanged.
    void FileNew();
    // Opens the file read-only as a new document (undo cleared). On failure
    // the current document stays as it was and error says why.
    bool OpenFileWithName(const QString& name, QString* error);
    // Writes the document to name; a failed save leaves the previous file
    // intact. On success the saved file backs the document from then on,
    // with the undo history kept. progress may cancel (cancelled set).
    bool SaveAsFile(const QString& name, QString* error,
                    const std::function<bool(qint64, qint64)>& progress = {}, bool* cancelled = nullptr);
    bool FileOpened() const { return mem_->hasFile(); }
    const QString& fileName() const { return afilename; }
    bool isChanged() const { return changed; }
    void SetChanged() { changed = true; }
    void SetUnChanged() { changed = false; }

    // --- Caret, selection, first displayed byte
    qint64 curx() const { return curx_; }
    qint64 markx() const { return markx_; }
    qint64 posy() const { return posy_; }
    // Moves the caret; without extend the selection is cleared.
    void setCaret(qint64 pos, bool extend = false);
    void setSelection(qint64 anchor, qint64 caret);
    void setPosy(qint64 top);
    bool IsSomethingSelected() const { return markx_ != curx_; }
    qint64 selStart() const { return std::min(curx_, markx_); }
    qint64 selEnd() const { return std::max(curx_, markx_); }
    void SelectAll();
    QByteArray selectedBytes();

    bool overwrite = false;
    bool insertuppercase = false;

    // --- Editing, each recorded for undo
    // A typed byte: replaces the selection, then is inserted (or overwrites
    // the byte at the caret in overwrite mode); the caret moves right.
    void insertchar(char c);
    // Enter: CR LF, inserted in either mode.
    void insertNewline();
    // A block (paste, drop): replaces the selection; the caret goes after it.
    void insertText(QByteArrayView bytes);
    // Delete (backspace false) or Backspace: the selection, else the byte at
    // (Delete) or before (Backspace) the caret; a CR LF pair goes as one.
    void deletechar(bool backspace);
    void deleteRange(qint64 pos, qint64 len);
    void DeleteSelected();
    // Moves or copies the bytes [from, from + len) to the position to, as
    // one undo step; the moved bytes end up selected.
    void moveBytes(qint64 from, qint64 len, qint64 to, bool copy);

    bool Undo();
    bool ReDo();
    bool CanUndo() const { return undo_.CanUndo(); }
    bool CanRedo() const { return undo_.CanRedo(); }
    void setOnlyOneStep(bool one) { undo_.onlyonestep = one; }
    const UndoList& undoList() const { return undo_; }
    // Forgets what could be redone (a cancelled command that was taken back).
    void discardRedo() { undo_.FreeUndoneUndos(); }
    void StartUndoGroup() { undo_.StartUndoGroup(); }
    void EndUndoGroup() { undo_.EndUndoGroup(); }

    // No painting, one undo group; the end puts caret and display at the
    // start and marks the document changed.
    void BeginUpdate() override;
    void EndUpdate() override;
    bool isUpdating() const { return updating_ > 0; }

    // --- Search and replace
    // Forward from the caret (match selected, caret after it) or backward
    // from the selection start (caret at the match, anchor after it).
    bool findNext(QByteArrayView pattern, bool caseSensitive, bool backward,
                  const SearchProgress& progress = {}, bool* cancelled = nullptr);
    // The next match from the caret is replaced, the replacement selected
    // with the caret after it.
    bool replaceNext(QByteArrayView pattern, QByteArrayView replacement, bool caseSensitive,
                     const SearchProgress& progress = {}, bool* cancelled = nullptr);
    // Replaces len bytes at pos by replacement as one undo step; the
    // replacement ends up selected with the caret after it.
    void replaceAt(qint64 pos, qint64 len, QByteArrayView replacement);
    // Every match from the caret on, as one undo group. Returns the count.
    qint64 replaceAll(QByteArrayView pattern, QByteArrayView replacement, bool caseSensitive,
                      const SearchProgress& progress = {}, bool* cancelled = nullptr);

    // --- Line access (independent of the caret)
    void FirstLine() override;
    bool NextLine() override;
    bool PrevLine() override;
    void resumeAt(qint64 pos, qint64 line) override;
    const QByteArray& line() const override { return line_; }
    qint64 alinenr() const override { return alinenr_; }
    qint64 olpos() const override { return olpos_; }
    qint64 lpos() const override { return lpos_; }
    void ReplaceLine(const QByteArray& text) override;
    void DeleteLine() override;
    // Selects the current line.
    void MarkLine() override;

    // Called after every change of the text.
    std::function<void()> onEdited;

private:
    // keepCache: the change kept the line window up to date.
    void edited(bool keepCache = false);
    // Keeps positions after an edit at pos pointing at the same bytes.
    void shiftPositions(qint64 pos, qint64 removed, qint64 inserted);
    void clampPositions();
    void resetDocumentState();

    // A window of the document kept for the line iterator.
    int cachedByte(qint64 pos, bool forward);
    void invalidateCache() { cachePos_ = -1; cacheValidFrom_ = 0; }
    // Replaces len bytes at from, recorded for undo; inside an update
    // bracket as part of the bracket's compact patch.
    void replaceBytes(qint64 from, qint64 len, QByteArrayView replacement);

    qint64 blockSize_;
    std::unique_ptr<BlockStore> mem_;
    UndoList undo_;
    QString afilename;
    bool changed = false;
    qint64 curx_ = 0;
    qint64 markx_ = 0;
    qint64 posy_ = 0;
    int updating_ = 0;

    QByteArray line_;
    qint64 alinenr_ = -1;
    qint64 olpos_ = 0;
    qint64 lpos_ = 0;
    qint64 cachePos_ = -1;
    // cache_ before this index lies in replaced text.
    qint64 cacheValidFrom_ = 0;
    QByteArray cache_;
};

// "Alles ersetzen" a piece at a time: every match from the caret on is
// replaced, all of them one undo group (BeginUpdate / EndUpdate), so a
// window can show progress and stop early.
class ReplaceAllRun {
public:
    ReplaceAllRun(EditorDocument& doc, QByteArrayView pattern, QByteArrayView replacement, bool caseSensitive);
    ~ReplaceAllRun();
    ReplaceAllRun(const ReplaceAllRun&) = delete;
    ReplaceAllRun& operator=(const ReplaceAllRun&) = delete;

    // Searches about budget more bytes, replacing what it finds; true once
    // no further match exists.
    bool step(qint64 budget);
    // Closes the undo group; the run stops here if unfinished.
    void finish();
    qint64 count() const { return count_; }
    qint64 done() const;
    qint64 total() const;

private:
    EditorDocument& doc_;
    BytePattern pattern_;
    QByteArray replacement_;
    // A window of the document that stays valid behind each replacement
    // (the bytes after it only move), so the document is read once.
    QByteArray window_;
    qint64 windowPos_;  // document position of window_[0]
    qint64 scan_ = 0;   // where in window_ the search goes on
    qint64 validFrom_ = 0; // window_ before this lies in replaced text
    qint64 count_ = 0;
    qint64 start_;
    bool open_ = true;
    bool finished_ = false;
};
