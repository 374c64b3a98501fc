#pragma once

#include "dxf/DxfEncoding.h"
#include "dxf/DxfModel.h"
#include "dxf/DxfSpline.h"
#include "dxf/DxfText.h"
#include "dxf/DxfTexts.h"

#include <QString>

struct AppFolders;
class TextTable;

inline constexpr char16_t kTemplateNew[] = u"template1.dat";
inline constexpr char16_t kTemplateR12[] = u"template0.dat";

// The DXF editor's drawing: the text, the index the reader builds over it,
// the undo journal and the state the editor window shows (file name,
// changed flag, current tab). Every change is a change of text lines
// recorded in the journal, followed by a re-read.
class DxfDrawing {
public:
    DxfDrawing();

    const DxfText& text() const { return dxf_; }
    const DxfIndex& index() const { return index_; }
    int cadver() const { return cadver_; }
    // Release 12 or older (also a text that never named its version).
    bool isOld() const { return cadver_ < 1010; }
    const DxfCodec& codec() const { return codec_; }

    // Rebuilds the index from the text (one pass).
    void processdxf();

    // The complete record of entity i, with all its points.
    void poly(int i, tpoly& out) const;
    tpoly poly(int i) const;
    // The record as drawing needs it: arc and circle points as one computed
    // run, without the radius grips among them; the layer and line-type
    // names are left undecoded (their value lines tell them).
    void outline(int i, tpoly& out) const;
    // Selection flags live in the index; a re-read clears them.
    DxfEntity& entity(int i) { return index_.polys[std::size_t(i)]; }

    // Window state.
    QString afilename;
    bool changed = false;
    int tab = 0; // current tab: 0 = model, then the layouts in tab order
    std::vector<Tmypoi> polyline0; // point buffer of the polyline, spline and Bezier writers
    void SetChanged() { changed = true; }
    void SetUnChanged() { changed = false; }
    // base + " - [" + file name (or "unbenannt.dxf") + "*]" while changed.
    QString caption(TextTable& table, const QString& base = QStringLiteral("DXF Editor")) const;

    // Replaces the text (file or template contents) and reads it; the undo
    // journal is emptied, the model tab chosen. False (and an empty text)
    // for more than DxfText::kMaxFileSize bytes.
    bool setText(QByteArray bytes);
    bool setText(LargeBytes bytes);

    // Edit primitives. Each records its action in the open undo group
    // (beginUndoGroup); positions are those of the text at the time.
    void beginUndoGroup();
    void endUndoGroup(); // drops the group when nothing was recorded
    void insertLines(int pos, const QList<QByteArray>& lines);
    QList<QByteArray> deleteLines(int pos, int count);
    void replaceLine(int i, const QByteArray& text);

    const std::vector<tundo>& undos() const { return undos_; }
    bool canUndo() const { return !undos_.empty(); }
    // Takes the last operation back, re-reads and marks the drawing changed.
    // Without reread the index is left as it is, for a caller that knows
    // the operation changed nothing the index is built from.
    void Undo(bool reread = true);

    // The next handle: maxhandle + 1, which becomes the new maxhandle.
    qint64 allocateHandle() { return ++index_.maxhandle; }
    qint64 maxhandle() const { return index_.maxhandle; }
    void setMaxhandle(qint64 handle) { index_.maxhandle = handle; }

    // Inserts an entity's lines at position (insertlinepos when −1) as one
    // undo group (or into the last one with joinLastGroup), moves $HANDSEED
    // to maxhandle + 1 (outside the journal) and marks the drawing changed.
    // With reread false the stored positions behind the insertion are moved
    // instead, so further entities follow in order.
    DxfStatus InsertCode(const QList<QByteArray>& lines, int position, bool reread, bool joinLastGroup = false);

    // File commands.
    DxfStatus openfilewithname(const QString& name);
    DxfStatus SaveFileUnder(const QString& name) const;
    DxfStatus SaveTheFile();           // under afilename; unchanged on success, changed on failure
    DxfStatus SaveAs(const QString& name); // the new name stays only when saving worked
    // "Neue DXF Datei": the newer template, or the release-12 one.
    DxfStatus NewDrawing(const AppFolders& folders, bool release12);

private:
    bool textReplaced(bool ok); // after setText: journal emptied, model tab, read
    void shiftPositions(int from, int by);
    void undoAction(const taction& a);

    DxfText dxf_;
    DxfIndex index_;
    int cadver_ = 0;
    DxfCodec codec_;
    std::vector<tundo> undos_;
    bool groupOpen_ = false;
    mutable DxfSplineCache splines_;
};
