/*
 * Keeps a DXF text, the index processdxf builds over it, and an undo journal of line edits, and
 * carries the editor's file commands. Edits go through insertLines, deleteLines and replaceLine.
 * Each appends an action to the last journal group, which is either opened explicitly with
 * beginUndoGroup or created per edit when no group is open. Undo replays one group's actions
 * backwards and then re-reads the index. setText, openfilewithname and NewDrawing empty the
 * journal, pick the model tab and re-read.
 */
#include "dxf/DxfDrawing.h"

#include "common/Folders.h"
#include "common/ReadFile.h"
#include "dxf/DxfEntityReader.h"
#include "dxf/DxfNumbers.h"
#include "dxf/DxfReader.h"
#include "texttable/TextTable.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

// Builds the index over the still empty text, so index_, cadver_ and codec_ start out consistent.
DxfDrawing::DxfDrawing() { processdxf(); }

void DxfDrawing::processdxf()
{
    ::processdxf(dxf_, index_, cadver_);
    // The codec depends on the version and $DWGCODEPAGE just read, so it is rebuilt on every read.
    codec_ = DxfCodec(cadver_, index_.codepage);
    // A new text may have fewer layouts than the tab that was shown; falling back to 0 keeps tab a
    // valid index into index_.tabs.
    if (tab >= index_.tabs.size())
        tab = 0;
}

// Full record: layer and line-type names are decoded.
void DxfDrawing::poly(int i, tpoly& out) const { readEntity(dxf_, index_, i, codec_, &splines_, out); }

void DxfDrawing::outline(int i, tpoly& out) const
{
    readEntity(dxf_, index_, i, codec_, &splines_, out, DxfRecord::Outline);
}

tpoly DxfDrawing::poly(int i) const
{
    tpoly p;
    poly(i, p);
    return p;
}

// With base "DXF Editor", file "C:/d/a.dxf" and changed set, this gives "DXF Editor - [a.dxf*]";
// only the file name part is shown.
QString DxfDrawing::caption(TextTable& table, const QString& base) const
{
    const QString name =
        afilename.isEmpty() ? table.Translate(QString::fromUtf16(dxftexts::kUntitled)) : QFileInfo(afilename).fileName();
    return base + QStringLiteral(" - [") + name + (changed ? QStringLiteral("*]") : QStringLiteral("]"));
}

bool DxfDrawing::setText(QByteArray bytes) { return textReplaced(dxf_.setBytes(std::move(bytes))); }

bool DxfDrawing::setText(LargeBytes bytes) { return textReplaced(dxf_.setBytes(std::move(bytes))); }

// Recorded positions belong to the old text, so the journal is dropped before the re-read. ok is
// passed through from setBytes unchanged.
bool DxfDrawing::textReplaced(bool ok)
{
    undos_.clear();
    groupOpen_ = false;
    tab = 0;
    processdxf();
    return ok;
}

void DxfDrawing::beginUndoGroup()
{
    undos_.emplace_back();
    groupOpen_ = true;
}

void DxfDrawing::endUndoGroup()
{
    // An explicit group that got no action is removed, so Undo never pops an empty group.
    if (groupOpen_ && !undos_.empty() && undos_.back().actions.empty())
        undos_.pop_back();
    groupOpen_ = false;
}

void DxfDrawing::insertLines(int pos, const QList<QByteArray>& lines)
{
    if (lines.isEmpty())
        return;
    // Without an open group each edit becomes its own undo step.
    if (!groupOpen_)
        undos_.emplace_back();
    dxf_.insertLines(pos, lines);
    taction a;
    // Type 0 keeps only start and count; undoing it takes those lines out again.
    a.typ = 0;
    a.start = pos;
    a.len = int(lines.size());
    undos_.back().actions.push_back(a);
}

QList<QByteArray> DxfDrawing::deleteLines(int pos, int count)
{
    if (count <= 0)
        return {};
    if (!groupOpen_)
        undos_.emplace_back();
    taction a;
    a.typ = 1;
    a.start = pos;
    a.len = count;
    // The removed lines are kept in the action so undo can insert them back at start.
    a.ustrs = dxf_.takeLines(pos, count);
    undos_.back().actions.push_back(a);
    return a.ustrs;
}

void DxfDrawing::replaceLine(int i, const QByteArray& text)
{
    if (!groupOpen_)
        undos_.emplace_back();
    taction a;
    a.typ = 2;
    a.start = i;
    a.len = 1;
    // What replaceLine hands back is stored as the line to restore on undo.
    a.ustrs.append(dxf_.replaceLine(i, text));
    undos_.back().actions.push_back(a);
}

void DxfDrawing::undoAction(const taction& a)
{
    switch (a.typ) {
    case 0:
        dxf_.takeLines(a.start, a.len);
        break;
    case 1:
        dxf_.insertLines(a.start, a.ustrs);
        break;
    case 2:
        if (!a.ustrs.isEmpty())
            dxf_.replaceLine(a.start, a.ustrs.front());
        break;
    default:
        break;
    }
}

void DxfDrawing::Undo(bool reread)
{
    if (undos_.empty())
        return;
    // The next edit must not join a group that has just been undone.
    groupOpen_ = false;
    // Taken out before replaying, so the journal no longer holds the group while the text is
    // changed.
    const tundo u = std::move(undos_.back());
    undos_.pop_back();
    // Each action is taken back in the reverse order of its recording, so
    // every position refers to the text as it was when it was recorded.
    for (auto it = u.actions.rbegin(); it != u.actions.rend(); ++it)
        undoAction(*it);
    if (reread)
        processdxf();
    SetChanged();
}

// Moves every stored line position at or behind from by by. Example: 4 lines inserted at 100 move
// a block starting at 100 to 104 and one at 120 to 124, while 99 stays. Fields holding −1 are
// skipped so they keep meaning "absent"; insertlinepos is always shifted.
void DxfDrawing::shiftPositions(int from, int by)
{
    auto shift = [&](int& pos) {
        if (pos >= from)
            pos += by;
    };
    shift(index_.insertlinepos);
    if (index_.handleseedpos >= 0)
        shift(index_.handleseedpos);
    if (index_.layerinsertlinenr >= 0)
        shift(index_.layerinsertlinenr);
    if (index_.ltypeinsetlinenr >= 0)
        shift(index_.ltypeinsetlinenr);
    for (tblock& b : index_.blocks) {
        shift(b.linefrom);
        if (b.linetoinsert >= 0)
            shift(b.linetoinsert);
    }
    for (DxfEntity& e : index_.polys) {
        shift(e.linefrom);
        shift(e.linebis);
        if (e.layerlinenr >= 0)
            shift(e.layerlinenr);
    }
}

DxfStatus DxfDrawing::InsertCode(const QList<QByteArray>& lines, int position, bool reread, bool joinLastGroup)
{
    // −1 selects the end of the entities section; if the index has none either, insertion fails.
    if (position < 0)
        position = index_.insertlinepos;
    if (position < 0 || position > dxf_.size())
        return DxfStatus::failure(dxftexts::kNoEntitiesSection);
    // joinLastGroup reopens the newest group, so several entities inserted in a row become one
    // undo step; with an empty journal a fresh group is started.
    if (!(joinLastGroup && !undos_.empty()))
        beginUndoGroup();
    else
        groupOpen_ = true;
    insertLines(position, lines);
    groupOpen_ = false;
    // Shifting comes before the handle seed is written, so handleseedpos already points at the
    // $HANDSEED value line in the changed text. Example: after 6 lines inserted at 500,
    // insertlinepos becomes 506 and the next entity follows the first.
    if (!reread)
        shiftPositions(position, int(lines.size()));
    if (index_.handleseedpos >= 0 && index_.handleseedpos < dxf_.size())
        dxf_.replaceLine(index_.handleseedpos, dxfHandle(index_.maxhandle + 1));
    SetChanged();
    if (reread)
        processdxf();
    return DxfStatus::success();
}

DxfStatus DxfDrawing::openfilewithname(const QString& name)
{
    DxfStatus status;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        status = DxfStatus::failure(dxftexts::kOpenFailed, name);
    } else {
        LargeBytes bytes;
        // Reads at most DxfText::kMaxFileSize bytes; size, read errors and binary DXF each map to
        // their own message.
        const ReadStatus read = readWholeFile(file, DxfText::kMaxFileSize, bytes);
        if (read == ReadStatus::TooLarge)
            status = DxfStatus::failure(dxftexts::kTooLarge, name);
        else if (read == ReadStatus::Failed)
            status = DxfStatus::failure(dxftexts::kOpenFailed, name);
        else if (isBinaryDxf(QByteArrayView(bytes.data(), qsizetype(bytes.size()))))
            status = DxfStatus::failure(dxftexts::kBinaryRefused, name);
        else {
            dxf_.setBytes(std::move(bytes));
            afilename = name;
        }
    }
    // Runs on failure too: the previous text stays, but its journal is emptied and it is read
    // again. Only a successful open clears the changed flag.
    undos_.clear();
    groupOpen_ = false;
    tab = 0;
    processdxf();
    if (status.ok)
        SetUnChanged();
    return status;
}

DxfStatus DxfDrawing::SaveFileUnder(const QString& name) const
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves any existing file as it was.
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        return DxfStatus::failure(dxftexts::kSaveFailed, name);
    QByteArray buffer;
    constexpr qsizetype kChunk = 1 << 20;
    // Room for one full chunk plus the line that crosses the threshold when that line is short.
    buffer.reserve(kChunk + 4096);
    bool ok = true;
    // Each line is written with CRLF; the buffer is flushed at 1 MiB and the loop stops at the
    // first short write.
    for (int i = 0; i < dxf_.size() && ok; ++i) {
        buffer.append(dxf_.line(i));
        buffer.append("\r\n", 2);
        if (buffer.size() >= kChunk) {
            ok = file.write(buffer) == buffer.size();
            buffer.clear();
        }
    }
    if (ok && !buffer.isEmpty())
        ok = file.write(buffer) == buffer.size();
    if (!ok || !file.commit())
        return DxfStatus::failure(dxftexts::kSaveFailed, name);
    return DxfStatus::success();
}

DxfStatus DxfDrawing::SaveTheFile()
{
    const DxfStatus status = SaveFileUnder(afilename);
    if (status.ok)
        SetUnChanged();
    else
        SetChanged();
    return status;
}

DxfStatus DxfDrawing::SaveAs(const QString& name)
{
    // The old name is restored when saving fails, so the caption keeps pointing at the file still
    // on disk.
    const QString old = afilename;
    afilename = name;
    const DxfStatus status = SaveTheFile();
    if (!status.ok) {
        afilename = old;
        SetChanged();
    }
    return status;
}

DxfStatus DxfDrawing::NewDrawing(const AppFolders& folders, bool release12)
{
    // release12 selects the older template; a bare file name is used when no application folder
    // holds it.
    const QString fileName = QString::fromUtf16(release12 ? kTemplateR12 : kTemplateNew);
    QString path = folders.findReadable(fileName);
    if (path.isEmpty())
        path = fileName;
    const DxfStatus status = openfilewithname(path);
    // A drawing made from a template has no file name and starts unchanged, whether or not the
    // template opened.
    afilename.clear();
    SetUnChanged();
    return status;
}
