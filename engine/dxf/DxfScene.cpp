/*
 * Turns the drawing's entities into drawable shapes, each with its style fields, a bounding box
 * and a range of segments in a shared store, plus indices into lists of insert and viewport
 * references. rebuild() reads every entity once. Under Keep::All it keeps a shape per entity;
 * otherwise it keeps only block members and builtShape() builds any other entity on demand, one at
 * a time. Per-block convex hulls start from the members' own points and are completed lazily, with
 * nested inserts, when blockHull() or shapeBox() first asks. refresh() rebuilds chosen top-level
 * entities in place and re-runs pointInto whenever the segment store may have moved.
 */
#include "dxf/DxfScene.h"

#include "dxf/DxfDrawing.h"
#include "dxf/DxfNumbers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// Maps an angle into [0, 2π); fmod keeps the sign of a, so -π/2 comes back as 3π/2.
double normalized(double a)
{
    a = std::fmod(a, 2 * kPi);
    return a < 0 ? a + 2 * kPi : a;
}

// Exact coordinate equality with no tolerance, used to decide whether an arc needs a leading line
// to its start.
bool samePlace(const Tmypoi& a, const DxfSeg& b) { return a.x == b.x && a.y == b.y; }

// The value of a name group as stored, empty when the record has none.
QByteArrayView storedName(const DxfText& text, bool present, int line)
{
    // An absent name or a line index outside the text gives the empty view.
    return present && line >= 0 && line < text.size() ? dxfTrim(text.line(line)) : QByteArrayView();
}

// The table index memo keeps for a stored name, looked up by name (decoded,
// trimmed, upper case) the first time.
template <class Lookup>
int byStoredName(QHash<QByteArray, int>& memo, QByteArrayView stored, Lookup&& lookup)
{
    // fromRawData wraps the stored bytes without copying just for the lookup; only a miss copies
    // them into the memo. Misses (-1, -2) are memoized too, so each distinct stored spelling is
    // decoded once.
    const auto it = memo.constFind(QByteArray::fromRawData(stored.data(), stored.size()));
    if (it != memo.constEnd())
        return it.value();
    const int index = lookup();
    memo.insert(stored.toByteArray(), index);
    return index;
}

// Consecutive arc points of one arc: same centre, count and angles.
bool sameArc(const Tmypoi& a, const Tmypoi& b)
{
    // Only b's createarcs is tested; the caller checks a's. All comparisons are exact.
    return b.createarcs && a.centerx == b.centerx && a.centery == b.centery && a.anzpunkte0 == b.anzpunkte0 &&
           a.winkel1 == b.winkel1 && a.winkel2 == b.winkel2;
}

// The text a dimension shows: its override, or the measurement for an empty
// override or "<>"; a single blank shows nothing.
QString dimensionText(const tpoly& p)
{
    // The single-blank check comes first, so " " hides the text even when the measurement is set.
    if (p.textstr == QLatin1String(" "))
        return {};
    const bool measured = p.textstr.isEmpty() || p.textstr == QLatin1String("<>");
    QString text = measured ? p.messuaretxt : p.textstr;
    // Mode 1 prefixes a diameter sign, 2 an R. Mode 3 reads a measured value as radians and shows
    // degrees: 1.5707963 becomes about 90 before dxfFixed with 4; an override, or a value that
    // fails to parse, is shown unchanged.
    switch (p.addtextmode) {
    case 1: return QStringLiteral("Ø") + text;
    case 2: return QStringLiteral("R") + text;
    case 3:
        if (measured) {
            bool ok = false;
            const double radians = p.messuaretxt.toDouble(&ok);
            if (ok)
                text = QString::fromLatin1(dxfFixed(radians * 180.0 / kPi, 4));
        }
        return text + QStringLiteral("°");
    default: return text;
    }
}

// The box a text covers as the walk draws it: lines of "\\P", each about
// 0.6 heights a character wide, from the baseline (TEXT) or the top (MTEXT)
// of the first line down, turned by the rotation.
void addTextBox(DxfShape& s)
{
    qsizetype longest = 0, lines = 1, from = 0;
    for (qsizetype at = s.text.indexOf(QLatin1String("\\P")); at >= 0;
         from = at + 2, at = s.text.indexOf(QLatin1String("\\P"), from), ++lines)
        longest = std::max(longest, at - from);
    longest = std::max(longest, s.text.size() - from);
    const double h = std::abs(s.height);
    // A mirrored text gets a negative width, so its box extends to the other side of the anchor.
    const double w = 0.6 * h * double(longest) * (s.mirrorText ? -1 : 1);
    // TEXT anchors at the baseline, so the first line's top is one height up. MTEXT anchors at its
    // top, so the top is 0 and the bottom is lines heights below.
    const double top = s.mtext ? 0 : h;
    const double bottom = top - h * double(lines);
    const double a = s.rotation * kPi / 180, c = std::cos(a), sn = std::sin(a);
    // The four corners, rotated about the anchor point, are what enters the box.
    for (double u : {0.0, w}) {
        for (double v : {top, bottom})
            s.box.add(s.textx + u * c - v * sn, s.texty + u * sn + v * c);
    }
}

// The box of a computed run's points (first and last already computed): of
// its ends and, where its angle
// passes a quarter turn, the two points either side of it, which are the
// only ones that can be outermost. The points are those the full record
// read gives.
void addRunBox(DxfBox& box, const Tmypoi& proto, double radius, int n, const Tmypoi& first, const Tmypoi& last,
               double bx, double by)
{
    // The index is clamped so an out-of-range k still yields an end point of the run.
    auto add = [&](int k) {
        const Tmypoi q = DxfPointList::arcPoint(proto, radius, n, std::clamp(k, 0, n - 1));
        box.add(q.x - bx, q.y - by);
    };
    // n of 1 makes step infinite or NaN; n ≤ 16 catches that first. For n = 100 from 0 to π, step
    // is π/99 and perTurn is 198.
    const double step = (proto.winkel2 - proto.winkel1) / (n - 1);
    const double perTurn = 2 * kPi / std::abs(step); // points a whole turn
    // Short runs, steps over a quarter turn (fewer than 4 points a turn), non-finite steps and
    // very large start angles fall back to adding every point.
    if (n <= 16 || !std::isfinite(step) || !(perTurn >= 4) || !(std::abs(proto.winkel1) < 1000)) {
        for (int k = 0; k < n; ++k)
            add(k);
        return;
    }
    box.add(first.x - bx, first.y - by);
    box.add(last.x - bx, last.y - by);
    // A point a small turn d past quarter q of the circle, by the series
    // for cos d and sin d (|d| within a step, at most a sixteenth of a
    // turn here): no trigonometry per point.
    auto addNear = [&](int quarter, int k) {
        if (k < 0 || k >= n)
            return;
        // d is the point's angle past this quarter, reduced into [-π, π] by subtracting whole
        // turns.
        double d = proto.winkel1 + k * step - quarter * kPi / 2;
        d -= 2 * kPi * std::round(d / (2 * kPi));
        const double d2 = d * d;
        const double c = 1 + d2 * (-1.0 / 2 + d2 * (1.0 / 24 + d2 * (-1.0 / 720 + d2 * (1.0 / 40320 +
                             d2 * (-1.0 / 3628800 + d2 / 479001600)))));
        const double sn = d * (1 + d2 * (-1.0 / 6 + d2 * (1.0 / 120 + d2 * (-1.0 / 5040 + d2 * (1.0 / 362880 +
                              d2 * (-1.0 / 39916800 + d2 / 6227020800.0))))));
        // Rotating (cos d, sin d) by exact quarter-turn values avoids the rounding of cos(π/2).
        static constexpr double kCos[] = {1, 0, -1, 0}, kSin[] = {0, 1, 0, -1};
        const double ca = kCos[quarter] * c - kSin[quarter] * sn, sa = kSin[quarter] * c + kCos[quarter] * sn;
        box.add(proto.centerx + radius * ca - bx, proto.centery + radius * sa - by);
    };
    for (int quarter = 0; quarter < 4; ++quarter) {
        // Where the angle is this quarter turn plus a whole number of turns.
        double t = std::fmod((quarter * kPi / 2 - proto.winkel1) / step, perTurn);
        if (t < 0)
            t += perTurn;
        for (; t < n; t += perTurn) {
            // The two points straddling the quarter; addNear drops indices outside the run.
            addNear(quarter, int(t));
            addNear(quarter, int(t) + 1);
        }
    }
}

} // namespace

// Maps the four corners and boxes them, so under rotation the result can be larger than the tight
// box of the mapped contents. The non-finite flag is carried over even for an invalid box.
DxfBox DxfBox::mapped(const DxfTransform& t) const
{
    DxfBox out;
    out.nonFinite = nonFinite;
    if (!valid)
        return out;
    const double xs[] = {minx, maxx}, ys[] = {miny, maxy};
    for (double x : xs) {
        for (double y : ys) {
            double px = x, py = y;
            t.apply(px, py);
            out.add(px, py);
        }
    }
    return out;
}

// Monotone-chain hull: non-finite points are dropped, points are sorted by x then y and
// deduplicated, and fewer than three points come back as they are.
std::vector<DxfXY> dxfConvexHull(std::vector<DxfXY> pts)
{
    pts.erase(std::remove_if(pts.begin(), pts.end(),
                             [](const DxfXY& p) { return !std::isfinite(p.x) || !std::isfinite(p.y); }),
              pts.end());
    std::sort(pts.begin(), pts.end(), [](const DxfXY& a, const DxfXY& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    pts.erase(std::unique(pts.begin(), pts.end(), [](const DxfXY& a, const DxfXY& b) { return a.x == b.x && a.y == b.y; }),
              pts.end());
    if (pts.size() < 3)
        return pts;
    auto cross = [](const DxfXY& o, const DxfXY& a, const DxfXY& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<DxfXY> hull(2 * pts.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        // A cross product ≤ 0 also drops collinear points, so the hull keeps only corners, in
        // counterclockwise order.
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0)
            --k;
        hull[k++] = pts[i];
    }
    // t = k + 1 stops the upper pass from popping points of the lower hull.
    for (std::size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0)
            --k;
        hull[k++] = pts[i - 1];
    }
    // The last point repeats the first and is dropped.
    hull.resize(k - 1);
    return hull;
}

void DxfScene::rebuild(const DxfDrawing& drawing)
{
    drawing_ = &drawing;
    // generation_ changes on every rebuild and refresh, which invalidates anything collected
    // against the old shapes.
    ++generation_;
    const DxfIndex& ix = drawing.index();
    entities_ = int(ix.polys.size());
    const bool all = keep_ == Keep::All;
    shapes_.clear();
    // Under Keep::All shapes_ is indexed by entity; otherwise slots_ maps entity to shape, with -1
    // for entities that are not kept.
    if (all)
        shapes_.resize(ix.polys.size());
    segs_.clear();
    deadSegs_ = 0;
    // Most entities are drawn with a few pieces; the store grows for more.
    if (all)
        segs_.reserve(ix.polys.size() * 4);
    slots_.clear();
    built_ = -1;
    inserts_.clear();
    viewports_.clear();
    members_.assign(ix.blocks.size(), {});
    hulls_.assign(ix.blocks.size(), {});
    hullState_.assign(ix.blocks.size(), 0);
    blocksByName_.clear();
    // Walking backwards lets the lowest index win for duplicate names, since a later insert
    // replaces the earlier one. The same holds for layers and line types.
    for (int b = int(ix.blocks.size()) - 1; b >= 0; --b)
        blocksByName_.insert(ix.blocks[std::size_t(b)].blockname.trimmed().toUpper(), b);
    layersByName_.clear();
    for (int l = int(ix.layers.size()) - 1; l >= 0; --l)
        layersByName_.insert(ix.layers[std::size_t(l)].name.trimmed().toUpper(), l);
    linetypesByName_.clear();
    for (int t = int(ix.linetype.size()) - 1; t >= 0; --t)
        linetypesByName_.insert(ix.linetype[std::size_t(t)].name.trimmed().toUpper(), t);
    // These memos are keyed by the raw bytes of the old text, so they must be emptied.
    layerByText_.clear();
    linetypeByText_.clear();

    if (!all)
        slots_.assign(ix.polys.size(), -1);
    tpoly p;
    for (int i = 0; i < int(ix.polys.size()); ++i) {
        const int block = ix.polys[std::size_t(i)].block;
        // Outside Keep::All only block members are built here; top-level entities go through
        // builtShape().
        if (!all && block < 0)
            continue;
        drawing.outline(i, p);
        if (!all) {
            slots_[std::size_t(i)] = int(shapes_.size());
            shapes_.emplace_back();
        }
        DxfShape& s = all ? shapes_[std::size_t(i)] : shapes_.back();
        buildShape(i, p, s, segs_);
        if (p.nonFinitePoints)
            s.box.nonFinite = true;
        if (block < 0)
            continue;
        members_[std::size_t(block)].push_back(i);
        // Inserts get their extent from nested hulls in computeHull, and rays and xlines are
        // unbounded, so none of them add points.
        if (p.kind == DxfKind::Insert || p.ray || p.xline)
            continue;
        std::vector<DxfXY>& own = hulls_[std::size_t(block)];
        p.ps.forEach([&](int, const Tmypoi& q) {
            // Points are taken relative to the block base, the same frame the shapes use.
            if (!q.donotdraw)
                own.push_back({q.x - p.blockbasex, q.y - p.blockbasey});
        });
        // The hull of a hull plus later points equals the hull of all of them, so shrinking early
        // loses nothing and bounds memory.
        if (own.size() > 4096)
            own = dxfConvexHull(std::move(own));
    }
    // Run after the loop because segs_ can reallocate while entities are being added.
    pointAllSegs();
    // builtShape() truncates the reference lists back to these counts, dropping whatever an
    // on-demand shape appended.
    keptInserts_ = inserts_.size();
    keptViewports_ = viewports_.size();
}

void DxfScene::pointAllSegs()
{
    for (DxfShape& s : shapes_)
        pointInto(s, segs_);
}

// Refreshed shapes leave their old pieces behind when they have more than
// before; once those are as many as the rest, the store is packed again.
void DxfScene::compactSegs()
{
    SegStore packed;
    packed.reserve(segs_.size() - deadSegs_);
    for (DxfShape& s : shapes_) {
        const auto from = segs_.begin() + std::ptrdiff_t(s.segs.first_);
        s.segs.first_ = packed.size();
        packed.insert(packed.end(), from, from + std::ptrdiff_t(s.segs.size_));
    }
    segs_.swap(packed);
    deadSegs_ = 0;
    // Even where the packed store took the old one's place, every shape's
    // part of it moved.
    pointAllSegs();
}

const DxfShape& DxfScene::builtShape(int i) const
{
    // slots_ is filled only outside Keep::All, so this path assumes that mode.
    const int slot = slots_[std::size_t(i)];
    if (slot >= 0)
        return shapes_[std::size_t(slot)];
    // A one-entry cache: asking for another entity reuses builtShape_, and the contents behind a
    // reference returned earlier change.
    if (built_ == i)
        return builtShape_;
    // The shape before is given up; its lists keep their room.
    built_ = -1;
    // Drops the references the previous on-demand shape appended, leaving those of kept shapes at
    // their indices.
    inserts_.resize(keptInserts_);
    viewports_.resize(keptViewports_);
    builtSegs_.clear();
    builtShape_ = DxfShape();
    drawing_->outline(i, read_);
    buildShape(i, read_, builtShape_, builtSegs_);
    pointInto(builtShape_, builtSegs_);
    if (read_.nonFinitePoints)
        builtShape_.box.nonFinite = true;
    built_ = i;
    return builtShape_;
}

bool DxfScene::refresh(const std::vector<int>& entities, const std::function<void(int, const tpoly&)>& read)
{
    if (!drawing_ || keep_ != Keep::All)
        return false;
    // Kept walk lists hold the entities' boxes: they must be collected again.
    ++generation_;
    const auto& polys = drawing_->index().polys;
    for (int i : entities) {
        // Every entity is checked before any shape changes, so a bad entry refuses the whole call;
        // generation_ has already moved by then.
        if (i < 0 || std::size_t(i) >= shapes_.size() || std::size_t(i) >= polys.size() || polys[std::size_t(i)].block >= 0)
            return false;
    }
    tpoly p;
    const DxfSeg* const storeBefore = segs_.data();
    for (int i : entities) {
        DxfShape& s = shapes_[std::size_t(i)];
        const int insert = s.insert, viewport = s.viewport;
        const DxfSegs old = s.segs;
        s = DxfShape();
        // The shape comes from the same read as in rebuild(), so that a
        // refreshed entity is bit for bit what a full re-read gives.
        drawing_->outline(i, p);
        fresh_.clear();
        buildShape(i, p, s, fresh_);
        // Its pieces take the old ones' place when they fit there.
        s.segs.size_ = fresh_.size();
        // With an old range of 10: 7 fresh pieces overwrite it in place and leave 3 dead; 12
        // pieces are appended and all 10 old ones are dead.
        if (fresh_.size() <= old.size_) {
            std::copy(fresh_.begin(), fresh_.end(), segs_.begin() + std::ptrdiff_t(old.first_));
            s.segs.first_ = old.first_;
            deadSegs_ += old.size_ - fresh_.size();
        } else {
            s.segs.first_ = segs_.size();
            segs_.insert(segs_.end(), fresh_.begin(), fresh_.end());
            deadSegs_ += old.size_;
        }
        // If the append reallocated segs_, earlier shapes still point into the old store; the
        // check after the loop repoints them.
        pointInto(s, segs_);
        if (read)
            read(i, p);
        if (p.nonFinitePoints)
            s.box.nonFinite = true;
        // The references keep their slots.
        if (insert >= 0 && s.insert >= 0 && s.insert != insert) {
            inserts_[std::size_t(insert)] = std::move(inserts_.back());
            inserts_.pop_back();
            s.insert = insert;
        }
        if (viewport >= 0 && s.viewport >= 0 && s.viewport != viewport) {
            viewports_[std::size_t(viewport)] = viewports_.back();
            viewports_.pop_back();
            s.viewport = viewport;
        }
    }
    // For example, with 100 pieces and 51 dead the store is packed.
    if (deadSegs_ > segs_.size() / 2)
        compactSegs();
    else if (segs_.data() != storeBefore)
        pointAllSegs();
    return true;
}

// -1 when the layer name is absent or not in the layer table.
int DxfScene::layerOf(const tpoly& p) const
{
    const DxfText& text = drawing_->text();
    return byStoredName(layerByText_, storedName(text, p.layerpresent, p.layerlinenr), [&] {
        const QString name = drawing_->codec().decode(storedName(text, p.layerpresent, p.layerlinenr));
        return layersByName_.value(name.trimmed().toUpper(), -1);
    });
}

int DxfScene::linetypeOf(const tpoly& p) const
{
    const DxfText& text = drawing_->text();
    return byStoredName(linetypeByText_, storedName(text, p.ltnamepresent, p.ltnamelinenr), [&] {
        const QString lt = drawing_->codec().decode(storedName(text, p.ltnamepresent, p.ltnamelinenr)).trimmed().toUpper();
        // Empty, BYLAYER and BYBLOCK give -1; a name missing from the table gives -2.
        if (lt.isEmpty() || lt == QLatin1String("BYLAYER") || lt == QLatin1String("BYBLOCK"))
            return -1;
        return linetypesByName_.value(lt, -2);
    });
}

// The range is recorded even when fillShape returns early, so texts and inserts get an empty
// range.
void DxfScene::buildShape(int i, const tpoly& p, DxfShape& s, SegStore& store) const
{
    const std::size_t first = store.size();
    fillShape(i, p, s, store);
    s.segs.first_ = first;
    s.segs.size_ = store.size() - first;
}

void DxfScene::fillShape(int i, const tpoly& p, DxfShape& s, SegStore& store) const
{
    // Every coordinate is stored relative to the block base.
    const double bx = p.blockbasex, by = p.blockbasey;
    const std::size_t first = store.size();
    s.kind = p.kind;
    s.layhan = p.layhan;
    s.block = drawing_->index().polys[std::size_t(i)].block;
    s.layer = layerOf(p);
    s.linetype = linetypeOf(p);
    s.colornr = p.colornr;
    s.colorPresent = p.colorispresent;
    s.lineweight = p.lineweight;
    s.lineweightPresent = p.linweightpresent;
    s.closed = p.isclosed;
    s.solid = p.issolid;
    s.pattern = p.patternfill;
    s.wipeout = p.iswipeout;
    s.point = p.ispoint;
    s.arrowhead = p.arrowhead;
    s.infinite = p.ray || p.xline;
    s.paperspace = p.ispaperspace;
    s.thewid = p.thewid;
    s.setwidonce = p.setwidonce;

    if (p.istext) {
        s.text = p.textstr;
        s.textx = p.cx - bx;
        s.texty = p.cy - by;
        s.height = p.radius;
        s.rotation = p.rotation;
        // A negative z extrusion marks mirrored text.
        s.mirrorText = p.ext230 < 0;
        s.mtext = p.ismtext;
        s.box.add(s.textx, s.texty);
        addTextBox(s);
        return;
    }
    if (p.kind == DxfKind::Dimension) {
        s.text = dimensionText(p);
        // Vertical only for a rotation of exactly 90.
        s.dimTextVertical = p.dimtextrotate == 90;
    }
    if (p.kind == DxfKind::Insert) {
        DxfInsertRef ref;
        ref.params.insx = p.insx - bx;
        ref.params.insy = p.insy - by;
        ref.params.insz = p.insz - p.blockbasez;
        ref.params.insscalex = p.insscalex;
        ref.params.insscaley = p.insscaley;
        ref.params.insscalez = p.insscalez;
        ref.params.insrotation = p.insrotation;
        ref.params.inscolumns = p.inscolumns;
        ref.params.insrows = p.insrows;
        ref.params.inscolumnspacing = p.inscolumnspacing;
        ref.params.insrowspacing = p.insrowspacing;
        ref.params.extx = p.extx;
        ref.params.exty = p.exty;
        ref.params.extz = p.extz;
        ref.block = blockByName(p.insertstr);
        s.insert = int(inserts_.size());
        inserts_.push_back(ref);
        // The insert's own box is only its first point; shapeBox() replaces it with the mapped
        // block hull.
        if (!p.ps.empty())
            s.box.add(p.ps.front().x - bx, p.ps.front().y - by);
        return;
    }
    // Viewports add their reference and still go on to draw their outline.
    if (p.isviewport) {
        DxfViewportRef v;
        v.cx = p.cx - bx;
        v.cy = p.cy - by;
        v.widx = p.widx;
        v.widy = p.widy;
        v.panx = p.panx;
        v.pany = p.pany;
        v.viewheight = p.viewheight;
        v.id = p.viewid;
        s.viewport = int(viewports_.size());
        viewports_.push_back(v);
    }

    // The outline: arc point runs become one arc each. Computed runs are
    // taken whole, their points never computed one by one.
    std::vector<OutlinePiece>& drawn = pieces_;
    drawn.clear();
    p.ps.forEachPiece(
        [&](const Tmypoi& q) {
            if (!q.donotdraw)
                drawn.push_back({&q, 0, 0});
        },
        [&](const Tmypoi& proto, double radius, int count) {
            if (!proto.donotdraw)
                drawn.push_back({&proto, radius, count});
        });
    // -1 means no constant width; a point's own width wins when set.
    const float constWidth = p.setwidonce ? float(p.thewid) : -1.0f;
    // An arc starts where the outline is, or with a line to its start.
    auto lead = [&](const Tmypoi& q, const DxfSeg& seg, bool startsPath) {
        // A leading piece is added only to start a path or to bridge a gap, and it is a move only
        // when it starts a path.
        if (startsPath || !samePlace(q, store.back())) {
            DxfSeg to = seg;
            to.x = q.x - bx;
            to.y = q.y - by;
            to.move = startsPath;
            store.push_back(to);
        }
    };
    auto addArc = [&](const Tmypoi& q, const Tmypoi& mid, const Tmypoi& e, const Tmypoi& second, DxfSeg seg,
                      bool startsPath) {
        lead(q, seg, startsPath);
        seg.cx = q.centerx - bx;
        seg.cy = q.centery - by;
        // Radius and start come from the first point. The sweep goes counterclockwise when the
        // middle point lies within it: start 0, end π/2, mid π/4 gives π/2; mid at π gives π/2 -
        // 2π = -3π/2.
        seg.radius = std::hypot(q.x - q.centerx, q.y - q.centery);
        seg.start = std::atan2(q.y - q.centery, q.x - q.centerx);
        const double endAngle = std::atan2(e.y - q.centery, e.x - q.centerx);
        const double midAngle = std::atan2(mid.y - q.centery, mid.x - q.centerx);
        const double ccw = normalized(endAngle - seg.start);
        const double toMid = normalized(midAngle - seg.start);
        // End on start (within 1e-9 times the radius) means a full circle; the sign of the cross
        // product with the second point picks its direction.
        if (std::hypot(e.x - q.x, e.y - q.y) <= 1e-9 * std::max(1.0, seg.radius)) {
            const double turn = (q.x - q.centerx) * (second.y - q.centery) - (q.y - q.centery) * (second.x - q.centerx);
            seg.sweep = turn >= 0 ? 2 * kPi : -2 * kPi;
        } else {
            seg.sweep = toMid < ccw ? ccw : ccw - 2 * kPi;
        }
        seg.x = e.x - bx;
        seg.y = e.y - by;
        // botharrows 1 puts an arrow at the start, 2 at the end, 3 at both.
        seg.arrowStart = e.botharrows == 1 || e.botharrows == 3;
        seg.arrowEnd = e.botharrows == 2 || e.botharrows == 3;
        seg.dimText = e.doadddimtexthere;
        store.push_back(seg);
    };
    for (std::size_t k = 0; k < drawn.size();) {
        const OutlinePiece& piece = drawn[k];
        // The first piece of the shape or a move-only point starts a new path.
        const bool startsPath = store.size() == first || piece.q->moveonly;
        DxfSeg seg;
        if (piece.count > 0) {
            // A computed run is the arc itself: centre, radius and angles
            // as the reader gave them.
            const Tmypoi& proto = *piece.q;
            const int n = piece.count;
            const Tmypoi q = DxfPointList::arcPoint(proto, piece.radius, n, 0);
            const Tmypoi e = DxfPointList::arcPoint(proto, piece.radius, n, n - 1);
            seg.width = q.setwid ? float(q.wid) : constWidth;
            lead(q, seg, startsPath);
            seg.cx = proto.centerx - bx;
            seg.cy = proto.centery - by;
            // A negative radius puts every point across the centre.
            seg.radius = std::abs(piece.radius);
            // The sweep keeps the reader's angles; only the start is turned by π for a negative
            // radius.
            seg.start = piece.radius < 0 ? proto.winkel1 + kPi : proto.winkel1;
            seg.sweep = proto.winkel2 - proto.winkel1;
            seg.x = e.x - bx;
            seg.y = e.y - by;
            store.push_back(seg);
            addRunBox(s.box, proto, piece.radius, n, q, e, bx, by);
            ++k;
            continue;
        }
        const Tmypoi& q = *piece.q;
        s.box.add(q.x - bx, q.y - by);
        seg.width = q.setwid ? float(q.wid) : constWidth;
        std::size_t last = k;
        // Groups following points of the same arc; at least two are needed, so a lone arc point is
        // drawn as a line.
        if (q.createarcs && q.anzpunkte0 > 0) {
            while (last + 1 < drawn.size() && drawn[last + 1].count == 0 && sameArc(q, *drawn[last + 1].q))
                ++last;
        }
        if (last > k) {
            // Middle of the group for direction, last for the end, first after the start for full
            // circles.
            addArc(q, *drawn[(k + last) / 2].q, *drawn[last].q, *drawn[k + 1].q, seg, startsPath);
            for (std::size_t m = k + 1; m <= last; ++m)
                s.box.add(drawn[m].q->x - bx, drawn[m].q->y - by);
            k = last + 1;
            continue;
        }
        seg.x = q.x - bx;
        seg.y = q.y - by;
        seg.move = startsPath;
        seg.arrowStart = q.botharrows == 1 || q.botharrows == 3;
        seg.arrowEnd = q.botharrows == 2 || q.botharrows == 3;
        seg.dimText = q.doadddimtexthere;
        store.push_back(seg);
        ++k;
    }
}

const std::vector<DxfXY>& DxfScene::blockHull(int block) const
{
    static const std::vector<DxfXY> kNone;
    // An empty hull is also what an invalid block index gets.
    if (block < 0 || block >= int(hulls_.size()))
        return kNone;
    if (hullState_[std::size_t(block)] == 0)
        computeHull(block);
    // hullState_ is 0 for not yet computed, 1 while computing, 2 when done; a block still
    // computing yields no hull, which breaks reference cycles.
    return hullState_[std::size_t(block)] == 2 ? hulls_[std::size_t(block)] : kNone;
}

void DxfScene::computeHull(int block) const
{
    hullState_[std::size_t(block)] = 1;
    // The block's own points, collected by rebuild(), seed the hull; its slot is empty until the
    // result is stored.
    std::vector<DxfXY> pts = std::move(hulls_[std::size_t(block)]);
    for (int i : members_[std::size_t(block)]) {
        const DxfShape& s = shape(i);
        if (s.insert < 0)
            continue;
        const DxfInsertRef& ref = inserts_[std::size_t(s.insert)];
        if (ref.block < 0 || hullState_[std::size_t(ref.block)] == 1)
            continue; // missing, or a reference back into this one
        const std::vector<DxfXY>& inner = blockHull(ref.block);
        const int cols = dxfInsertColumns(ref.params), rows = dxfInsertRows(ref.params);
        // The array's outermost copies bound it.
        for (int c : {0, cols - 1}) {
            for (int r : {0, rows - 1}) {
                const DxfTransform t = dxfInsertTransform(ref.params, c, r);
                for (DxfXY q : inner) {
                    t.apply(q.x, q.y);
                    pts.push_back(q);
                }
            }
        }
    }
    hulls_[std::size_t(block)] = dxfConvexHull(std::move(pts));
    hullState_[std::size_t(block)] = 2;
}

DxfBox DxfScene::shapeBox(int i) const
{
    const DxfShape& s = shape(i);
    if (s.insert < 0)
        return s.box;
    const DxfInsertRef& ref = inserts_[std::size_t(s.insert)];
    // Asked for while that block's hull is being computed, the insert contributes an empty box.
    if (ref.block >= 0 && hullState_[std::size_t(ref.block)] == 1)
        return {};
    const std::vector<DxfXY>& hull = blockHull(ref.block);
    if (hull.empty())
        return s.box; // nothing to draw: the insertion point stands for it
    DxfBox box;
    const int cols = dxfInsertColumns(ref.params), rows = dxfInsertRows(ref.params);
    for (int c : {0, cols - 1}) {
        for (int r : {0, rows - 1}) {
            const DxfTransform t = dxfInsertTransform(ref.params, c, r);
            for (DxfXY q : hull) {
                t.apply(q.x, q.y);
                box.add(q.x, q.y);
            }
        }
    }
    return box;
}
