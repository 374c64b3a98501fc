#pragma once

#include "common/LargeMemory.h"
#include "dxf/DxfModel.h"
#include "dxf/DxfPlacement.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cmath>
#include <functional>
#include <vector>

class DxfDrawing;

struct DxfBox {
    bool valid = false;
    bool nonFinite = false; // some point was left out: not a finite number
    double minx = 0, miny = 0, maxx = 0, maxy = 0;

    // Points that are not finite (damaged or absurd values) are left out.
    void add(double x, double y)
    {
        if (!std::isfinite(x) || !std::isfinite(y)) {
            nonFinite = true;
            return;
        }
        if (!valid) {
            minx = maxx = x;
            miny = maxy = y;
            valid = true;
            return;
        }
        if (x < minx) minx = x;
        if (x > maxx) maxx = x;
        if (y < miny) miny = y;
        if (y > maxy) maxy = y;
    }
    void add(const DxfBox& b)
    {
        nonFinite = nonFinite || b.nonFinite;
        if (b.valid) {
            add(b.minx, b.miny);
            add(b.maxx, b.maxy);
        }
    }
    bool intersects(const DxfBox& b) const
    {
        return valid && b.valid && minx <= b.maxx && b.minx <= maxx && miny <= b.maxy && b.miny <= maxy;
    }
    // The box around this one's corners mapped by t.
    DxfBox mapped(const DxfTransform& t) const;
};

struct DxfXY {
    double x = 0, y = 0;
};

// One piece of an entity's outline, ending at (x, y). With radius > 0 it is
// an arc about (cx, cy) from angle start through sweep (radians, negative
// clockwise); a move starts a new sub-path at (x, y).
struct DxfSeg {
    double x = 0, y = 0;
    double cx = 0, cy = 0, radius = 0, start = 0, sweep = 0;
    float width = -1; // polyline width from here on, drawing units; < 0 none
    bool move = false;
    bool arrowStart = false, arrowEnd = false;
    bool dimText = false; // the dimension text is placed at (x, y)
};

// The pieces of one shape's outline, in order. The scene keeps the pieces
// of all its shapes in one store; this is the shape's part of it.
class DxfSegs {
public:
    using value_type = DxfSeg;
    using const_iterator = const DxfSeg*;
    using iterator = const_iterator;

    const DxfSeg* begin() const { return data_; }
    const DxfSeg* end() const { return data_ + size_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const DxfSeg& operator[](std::size_t k) const { return data_[k]; }
    const DxfSeg& front() const { return data_[0]; }
    const DxfSeg& back() const { return data_[size_ - 1]; }

private:
    friend class DxfScene;
    const DxfSeg* data_ = nullptr;
    std::size_t first_ = 0; // in the store
    std::size_t size_ = 0;
};

// What the walk needs of one entity, kept between repaints. Coordinates are
// those of the entity's own space: the owning block's base point is already
// subtracted, object coordinates already placed.
struct DxfShape {
    DxfSegs segs;
    DxfBox box; // drawn points
    QString text; // TEXT/MTEXT content, or the DIMENSION text as shown
    double textx = 0, texty = 0, height = 0, rotation = 0;
    double thewid = 0;
    qint64 layhan = 0;
    int layer = -1;    // index into the layer table, -1 when not found
    int linetype = -1; // own line type (index), -1 by layer, -2 none of the table
    int colornr = 0;
    int lineweight = 0;
    int block = -1;       // owning BLOCK definition
    int insert = -1;      // index into DxfScene::inserts
    int viewport = -1;    // index into DxfScene::viewports
    DxfKind kind = DxfKind::Line;
    bool colorPresent = false;
    bool lineweightPresent = false;
    bool closed = false;
    bool solid = false;
    bool pattern = false;
    bool wipeout = false;
    bool point = false;
    bool arrowhead = false;
    bool infinite = false; // RAY, XLINE
    bool paperspace = false;
    bool mirrorText = false;
    bool mtext = false;
    bool setwidonce = false;
    bool dimTextVertical = false;
};

struct DxfInsertRef {
    tpoly params; // only the INSERT fields and extrusion are used
    int block = -1;
};

struct DxfViewportRef {
    double cx = 0, cy = 0, widx = 0, widy = 0, panx = 0, pany = 0, viewheight = 0;
    int id = 0;
};

// Every entity of a drawing as the walk draws it, built once per re-read.
class DxfScene {
public:
    // What a scene keeps. A screen repaints again and again and keeps every
    // shape; a conversion walks the drawing once in order, and keeps only
    // the shapes of block definitions, which references draw again and
    // again: any other shape is built when asked for and given up for the
    // next one, so the drawing is never held twice.
    enum class Keep { All, Blocks };

    DxfScene() = default;
    explicit DxfScene(const DxfDrawing& drawing, Keep keep = Keep::All) : keep_(keep) { rebuild(drawing); }
    // Shapes point into the scene's own store: a scene moves, it is not copied.
    DxfScene(const DxfScene&) = delete;
    DxfScene& operator=(const DxfScene&) = delete;
    DxfScene(DxfScene&&) = default;
    DxfScene& operator=(DxfScene&&) = default;
    void rebuild(const DxfDrawing& drawing);
    // Rebuilds the shapes of these entities after edits of their values
    // only (the index unchanged). False, with nothing done, when one of them
    // belongs to a block, whose bounds would change too, or when the scene
    // keeps only blocks.
    // read, when given, sees each entity as it was read for its shape
    // (DxfDrawing::outline), so that other views of it need not read it again.
    bool refresh(const std::vector<int>& entities, const std::function<void(int, const tpoly&)>& read = {});

    const DxfDrawing* drawing() const { return drawing_; }
    // Counts the rebuilds, so that what is kept from one can be told stale.
    quint64 generation() const { return generation_; }
    // Entities of the drawing.
    int size() const { return entities_; }
    // The shape of entity i. With Keep::Blocks, the shape of an entity
    // outside blocks (and its reference or viewport) is valid until the
    // shape of another such entity is asked for.
    const DxfShape& shape(int i) const
    {
        if (keep_ == Keep::All)
            return shapes_[std::size_t(i)];
        return builtShape(i);
    }
    // Every shape, in entity order; only with Keep::All.
    const LargeVector<DxfShape>& shapes() const { return shapes_; }
    const std::vector<DxfInsertRef>& inserts() const { return inserts_; }
    const std::vector<DxfViewportRef>& viewports() const { return viewports_; }
    // Entities of BLOCK definition b in file order.
    const std::vector<int>& members(int block) const { return members_[std::size_t(block)]; }
    int blockByName(const QString& name) const { return blocksByName_.value(name.trimmed().toUpper(), -1); }

    // Points that bound everything block b draws (its block space), with
    // nested references placed; empty for a block that refers to itself.
    const std::vector<DxfXY>& blockHull(int block) const;
    // The box of what shape i draws in its own space, references included.
    DxfBox shapeBox(int i) const;

    // Deeper references than this are not followed.
    static constexpr int kMaxDepth = 32;

private:
    using SegStore = LargeVector<DxfSeg>;
    // Builds the shape of entity i, read as p, into s, its pieces at the end
    // of store (s.segs not yet pointing there: the store may still move);
    // its reference or viewport is added to the lists.
    void buildShape(int i, const tpoly& p, DxfShape& s, SegStore& store) const;
    void fillShape(int i, const tpoly& p, DxfShape& s, SegStore& store) const;
    static void pointInto(DxfShape& s, const SegStore& store) { s.segs.data_ = store.data() + s.segs.first_; }
    void pointAllSegs();
    void compactSegs();
    const DxfShape& builtShape(int i) const;
    void computeHull(int block) const;
    // Indexes into the layer and line-type tables of names as the text
    // stores them.
    int layerOf(const tpoly& p) const;
    int linetypeOf(const tpoly& p) const;

    Keep keep_ = Keep::All;
    const DxfDrawing* drawing_ = nullptr;
    quint64 generation_ = 0;
    int entities_ = 0;
    LargeVector<DxfShape> shapes_; // every entity's, or with Keep::Blocks the block members'
    SegStore segs_;                // their pieces, each shape's together
    std::size_t deadSegs_ = 0;     // pieces in segs_ that refreshes left behind
    SegStore fresh_;               // a refreshed shape's pieces
    // Lists that the shapes built on demand (Keep::Blocks) add to as well.
    mutable std::vector<DxfInsertRef> inserts_;
    mutable std::vector<DxfViewportRef> viewports_;
    // Keep::Blocks: the slot in shapes_ of each entity, -1 outside blocks;
    // the entity built last, with its shape and the list sizes it found.
    std::vector<int> slots_;
    mutable int built_ = -1;
    mutable DxfShape builtShape_;
    mutable SegStore builtSegs_;
    mutable tpoly read_;
    std::size_t keptInserts_ = 0, keptViewports_ = 0;
    std::vector<std::vector<int>> members_;
    QHash<QString, int> blocksByName_;
    QHash<QString, int> layersByName_;
    QHash<QString, int> linetypesByName_;
    // A drawing names a few layers and line types many times: each stored
    // name is decoded and looked up once.
    mutable QHash<QByteArray, int> layerByText_;
    mutable QHash<QByteArray, int> linetypeByText_;
    // Scratch list of the outline being built: explicit points, and computed
    // runs taken whole.
    struct OutlinePiece {
        const Tmypoi* q;
        double radius; // of a computed run
        int count;     // points of a computed run, 0 for an explicit point
    };
    mutable std::vector<OutlinePiece> pieces_;
    mutable std::vector<std::vector<DxfXY>> hulls_;
    mutable std::vector<char> hullState_; // 0 not yet, 1 in progress, 2 done
};

// The hull of a set of points (x, y).
std::vector<DxfXY> dxfConvexHull(std::vector<DxfXY> points);
