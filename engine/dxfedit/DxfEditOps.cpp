/*
 * Edits selected entities of a DXF drawing by rewriting lines of their code/value pairs in the
 * drawing's text: deleting, moving, copying, rotating, mirroring, scaling, making arrays, dragging
 * grips and changing texts. Each operation reads an entity's pairs from the line range the index
 * gives, and for a block reference also the ATTRIB and SEQEND entities after it, found by
 * attributesOf. It decides per group code, through the code's role for the entity kind, what
 * becomes of each value. New values are gathered in an Edits object and applied only once all are
 * known and finite, as one undo group. Copies are built as whole new line blocks with fresh
 * handles and inserted per destination by insertCopies.
 */
#include "dxfedit/DxfEditOps.h"

#include "dxf/DxfDrawing.h"
#include "dxf/DxfNumbers.h"
#include "dxfedit/DxfEditTexts.h"
#include "dxfedit/DxfGroupRoles.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kRadToDeg = 180.0 / kPi;
// MTEXT chunk length used by dxfChangeText: text beyond it is cut into group 3 pieces of this many
// characters.
constexpr int kTextChunk = 250;

// Pairs sit on consecutive lines, code first, so a pair is identified by its code line alone.
struct Pair {
    int line = 0; // the code line; the value is line + 1
    int code = kNoGroupCode;
    QByteArrayView value;
};

// The code/value pairs of lines from … to.
std::vector<Pair> pairsIn(const DxfDrawing& d, int from, int to)
{
    std::vector<Pair> out;
    out.reserve(std::size_t(std::max(0, to - from + 1)) / 2);
    for (int k = from; k + 1 <= to && k + 1 < d.text().size(); k += 2)
        out.push_back({k, dxfGroupCode(dxfTrim(d.text().line(k))), dxfTrim(d.text().line(k + 1))});
    return out;
}

// The code/value pairs of entity i, from its "0" line to its last value.
std::vector<Pair> pairsOf(const DxfDrawing& d, int i)
{
    const DxfEntity& e = d.index().polys[std::size_t(i)];
    return pairsIn(d, e.linefrom, e.linebis);
}

// A block reference's attributes: the ATTRIB entities after it and the
// SEQEND that closes them. They belong to the reference and go where it
// goes; the index does not list them.
struct Attributes {
    std::vector<std::pair<int, int>> each; // first and last line of each ATTRIB
    int last = -1;                         // last line with the SEQEND; -1 for none
};

Attributes attributesOf(const DxfDrawing& d, int i)
{
    Attributes out;
    const auto& polys = d.index().polys;
    const DxfEntity& e = polys[std::size_t(i)];
    if (e.kind != DxfKind::Insert)
        return out;
    const DxfText& t = d.text();
    // The search is bounded by the next indexed entity, or by the end of the text for the last
    // one.
    const int end = std::size_t(i) + 1 < polys.size() ? polys[std::size_t(i) + 1].linefrom : t.size();
    // Gives the entity type of a "0" line inside the bound, or an empty view when the line is no
    // "0" code or its value would fall outside.
    auto typeAt = [&](int line) {
        return line + 1 < end && dxfGroupCode(dxfTrim(t.line(line))) == 0 ? dxfTrim(t.line(line + 1))
                                                                           : QByteArrayView();
    };
    // Skips the pairs of one entity until the next "0" code line or the bound.
    auto skip = [&](int line) { // to the next "0" line
        for (line += 2; line + 1 < end && dxfGroupCode(dxfTrim(t.line(line))) != 0;)
            line += 2;
        return line;
    };
    int k = e.linebis + 1;
    while (typeAt(k) == "ATTRIB") {
        const int next = skip(k);
        out.each.push_back({k, next - 1});
        k = next;
    }
    if (out.each.empty())
        return out;
    if (typeAt(k) == "SEQEND")
        k = skip(k);
    out.last = k - 1;
    return out;
}

// The last line of entity i with what belongs to it.
int lastLineOf(const DxfDrawing& d, int i)
{
    // Used wherever a reference must take its attributes along, as in delete and copy.
    const Attributes a = attributesOf(d, i);
    return a.last >= 0 ? a.last : d.index().polys[std::size_t(i)].linebis;
}

// Line changes gathered first and written only when every new number is
// finite: an operation either happens whole or not at all.
class Edits {
public:
    // Any infinite or NaN value marks the whole batch as failed, yet is still queued; apply then
    // refuses all of it.
    void real(int line, double v)
    {
        finite_ = finite_ && std::isfinite(v);
        replace_.push_back({line, dxfReal(v)});
    }
    void replace(int line, const QByteArray& text) { replace_.push_back({line, text}); }
    void insert(int position, QList<QByteArray> lines) { inserts_.push_back({position, std::move(lines)}); }
    bool empty() const { return replace_.empty() && inserts_.empty(); }

    // Replacements run before insertions because their line numbers were taken from the text
    // before anything was inserted; inserting first would shift them onto the wrong lines.
    DxfStatus apply(DxfDrawing& d)
    {
        if (!finite_)
            return DxfStatus::failure(dxfedittexts::kBadResult);
        if (empty())
            return DxfStatus::success();
        // One undo group, so a single undo takes back the whole operation.
        d.beginUndoGroup();
        for (const auto& [line, text] : replace_)
            d.replaceLine(line, text);
        // From the back, so every position still means the text it was taken from.
        std::stable_sort(inserts_.begin(), inserts_.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& [position, lines] : inserts_)
            d.insertLines(position, lines);
        d.endUndoGroup();
        d.SetChanged();
        return DxfStatus::success();
    }

private:
    std::vector<std::pair<int, QByteArray>> replace_;
    std::vector<std::pair<int, QList<QByteArray>>> inserts_;
    bool finite_ = true;
};

// Only a parsed and finite value counts; a group that fails this is left untouched by every
// caller.
bool realOf(QByteArrayView value, double& out) { return dxfParseReal(value, out) && std::isfinite(out); }

DxfKind kindOf(const DxfDrawing& d, int i) { return d.index().polys[std::size_t(i)].kind; }

// A point (or a vector) and what becomes of it.
struct Map2 {
    DxfTransformMode mode = DxfTransformMode::Rotate;
    double px = 0, py = 0;
    double c = 1, s = 0; // cos, sin of α (rotate) or 2α (mirror)
    double f = 1;        // scale
    double alphaDeg = 0;

    // Rotation uses the matrix [c −s; s c]; mirror uses the reflection [c s; s −c] with c, s of
    // 2α. Mirroring about the x axis (α = 0) gives c = 1, s = 0, so (x, y) becomes (x, −y).
    void vector(double& x, double& y) const
    {
        const double ox = x, oy = y;
        switch (mode) {
        case DxfTransformMode::Rotate:
            x = c * ox - s * oy;
            y = s * ox + c * oy;
            break;
        case DxfTransformMode::Mirror:
            x = c * ox + s * oy;
            y = s * ox - c * oy;
            break;
        case DxfTransformMode::Scale:
            x = f * ox;
            y = f * oy;
            break;
        }
    }
    // Maps a position: the offset from the pivot goes through vector() and is added back to the
    // pivot.
    void point(double& x, double& y) const
    {
        double vx = x - px, vy = y - py;
        vector(vx, vy);
        x = px + vx;
        y = py + vy;
    }
    // A direction in degrees after the map (mirror: the reflected direction,
    // in (180, 540] as the reflected vector's angle plus a full turn).
    double angle(double deg) const
    {
        // Rotation just adds α; mirror and scale map the unit vector of the direction and read its
        // angle back. Mirror about the x axis turns 30° into atan2 of (cos 30°, −sin 30°), −30°,
        // plus 360: 330°.
        if (mode == DxfTransformMode::Rotate)
            return deg + alphaDeg;
        const double t = deg / kRadToDeg;
        double x = std::cos(t), y = std::sin(t);
        vector(x, y);
        return std::atan2(y, x) * kRadToDeg + 360;
    }
};

// A block reference carries its picture's scale and turn in groups of its
// own: a scale multiplies the three factors (and a grid's spacings); a
// mirror, which no turn can give, negates the x factor and turns the
// reference so that its flipped x axis points along the mirrored one.
// Missing groups mean factor 1 and angle 0 and are added where a change
// needs them, after the insertion point.
void transformInsert(const DxfDrawing& d, int i, const Map2& world, Edits& edits)
{
    const std::vector<Pair> pairs = pairsOf(d, i);
    // A reference with extrusion (0, 0, -1) keeps its point and angle in a
    // frame whose x axis points the other way: the map is taken into that
    // frame (x negated on both sides).
    double ext[3] = {0, 0, 1};
    // Extrusion components default to (0, 0, 1) when absent; 210, 220 and 230 map to indices 0, 1
    // and 2.
    for (const Pair& p : pairs) {
        if (p.code == 210 || p.code == 220 || p.code == 230)
            realOf(p.value, ext[(p.code - 210) / 10]);
    }
    Map2 m = world;
    // Negating x on both sides turns a rotation by α into one by −α, and a mirror's sin 2α
    // likewise changes sign; the pivot's x moves to the other side. Scale stays as it is.
    if (ext[0] == 0 && ext[1] == 0 && ext[2] < 0) {
        m.px = -world.px;
        m.s = -world.s;
        m.alphaDeg = -world.alphaDeg;
    }
    const bool mirror = m.mode == DxfTransformMode::Mirror;
    // The reference's new turn. For mirror the x axis is mapped, then reversed, because the x
    // factor becomes negative. Mirroring about the x axis maps angle 0 to (1, 0); reversed this
    // points at 180°, and −x turned by 180° gives (x, −y) as wanted.
    auto turned = [&](double deg) {
        if (m.mode == DxfTransformMode::Rotate)
            return deg + m.alphaDeg;
        const double t = deg / kRadToDeg;
        double x = std::cos(t), y = std::sin(t);
        m.vector(x, y);
        const double a = std::atan2(-y, -x) * kRadToDeg; // the mirrored x axis, reversed
        return a < 0 ? a + 360 : a;
    };
    // Whether the factors and angle exist decides which groups are added after the loop.
    bool has41 = false, has42 = false, has43 = false, has50 = false;
    int after = -1; // where missing groups go: behind the insertion point
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        const Pair& p = pairs[k];
        double v = 0;
        switch (p.code) {
        // The insertion point is moved only when 10 is directly followed by 20; its end, behind 20
        // or an immediate 30, is where missing groups are inserted.
        case 10:
            if (k + 1 < pairs.size() && pairs[k + 1].code == 20) {
                double x = 0, y = 0;
                if (realOf(p.value, x) && realOf(pairs[k + 1].value, y)) {
                    m.point(x, y);
                    edits.real(p.line + 1, x);
                    edits.real(pairs[k + 1].line + 1, y);
                }
                after = pairs[k + 1].line + 2;
                if (k + 2 < pairs.size() && pairs[k + 2].code == 30)
                    after = pairs[k + 2].line + 2;
            }
            break;
        case 41:
        case 42:
        case 43:
            (p.code == 41 ? has41 : p.code == 42 ? has42 : has43) = true;
            if (!realOf(p.value, v))
                break;
            if (m.mode == DxfTransformMode::Scale)
                edits.real(p.line + 1, v * m.f);
            else if (mirror && p.code == 41)
                edits.real(p.line + 1, -v);
            break;
        // Column and row spacings of a grid reference: scaled with the picture; a mirror negates
        // the column spacing along with the x factor.
        case 44:
        case 45:
            if (!realOf(p.value, v))
                break;
            if (m.mode == DxfTransformMode::Scale)
                edits.real(p.line + 1, v * m.f);
            else if (mirror && p.code == 44)
                edits.real(p.line + 1, -v);
            break;
        case 50:
            has50 = true;
            // Scaling keeps the turn; rotate and mirror rewrite it through turned.
            if (m.mode != DxfTransformMode::Scale && realOf(p.value, v))
                edits.real(p.line + 1, turned(v));
            break;
        default:
            break;
        }
    }
    if (after < 0)
        return; // no insertion point: nothing sensible to add to
    QList<QByteArray> missing;
    // A scale needs explicit factors: each missing 41, 42 or 43 is added with f itself, as the
    // absent factor was 1.
    if (m.mode == DxfTransformMode::Scale) {
        for (const auto& [has, code] : {std::pair{has41, " 41"}, {has42, " 42"}, {has43, " 43"}})
            if (!has)
                missing << QByteArray(code) << dxfReal(m.f);
    } else {
        // A missing x factor is 1, so a mirror adds −1 for it.
        if (mirror && !has41)
            missing << " 41" << "-1";
        if (!has50) {
            // A missing angle is 0; it is added only when the turn changes it, so a pure scale or
            // a zero rotation adds nothing.
            const double a = turned(0);
            if (a != 0)
                missing << " 50" << dxfReal(a);
        }
    }
    if (!missing.isEmpty())
        edits.insert(after, missing);
}

// The pairs of one entity of kind; a missing extrusion goes before endLine.
void transformPairs(DxfKind kind, const std::vector<Pair>& pairs, int endLine, const Map2& m, Edits& edits);

// Entities of every kind but INSERT go through transformPairs with their own kind; a missing
// extrusion is inserted right after the entity's last line.
void transformEntity(const DxfDrawing& d, int i, const Map2& m, Edits& edits)
{
    const DxfKind kind = kindOf(d, i);
    if (kind == DxfKind::Insert) {
        transformInsert(d, i, m, edits);
        // Attribute texts are placed in the drawing, not in the block.
        for (const auto& [from, to] : attributesOf(d, i).each)
            transformPairs(DxfKind::Text, pairsIn(d, from, to), to + 1, m, edits);
        return;
    }
    transformPairs(kind, pairsOf(d, i), d.index().polys[std::size_t(i)].linebis + 1, m, edits);
}

void transformPairs(DxfKind kind, const std::vector<Pair>& pairs, int endLine, const Map2& m, Edits& edits)
{
    const bool mirror = m.mode == DxfTransformMode::Mirror;
    bool has210 = false, has220 = false, has230 = false;
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        const Pair& p = pairs[k];
        // The role of a group depends on the entity kind, so the same code can be a point in one
        // kind and something else in another.
        const DxfGroupRole role = dxfGroupRole(kind, p.code);
        // Presence of 210 and 220 is tracked by code, while 230 is tracked through its ExtrusionZ
        // role.
        has210 = has210 || p.code == 210;
        has220 = has220 || p.code == 220;
        switch (role) {
        case DxfGroupRole::PointX:
        case DxfGroupRole::VectorX: {
            if (k + 1 >= pairs.size() || pairs[k + 1].code != dxfYCode(p.code))
                break; // a lone x: no point to map
            double x = 0, y = 0;
            if (!realOf(p.value, x) || !realOf(pairs[k + 1].value, y))
                break;
            if (role == DxfGroupRole::PointX)
                m.point(x, y);
            else
                m.vector(x, y);
            edits.real(p.line + 1, x);
            edits.real(pairs[k + 1].line + 1, y);
            // The y value was handled with its x, so it is skipped in the loop.
            ++k;
            break;
        }
        case DxfGroupRole::Angle: {
            double a = 0;
            if (m.mode == DxfTransformMode::Scale || !realOf(p.value, a))
                break;
            edits.real(p.line + 1, m.angle(a));
            // For kinds that swap angles on a mirror, the codes 50 and 51 trade places on top of
            // the new values, because reflection reverses the sense in which the arc runs.
            if (mirror && dxfMirrorSwapsAngles(kind))
                edits.replace(p.line, p.code == 50 ? QByteArray(" 51") : QByteArray(" 50"));
            break;
        }
        case DxfGroupRole::Length: {
            double v = 0;
            // Lengths change only with a scale; rotate and mirror keep them.
            if (m.mode == DxfTransformMode::Scale && realOf(p.value, v))
                edits.real(p.line + 1, v * m.f);
            break;
        }
        case DxfGroupRole::Bulge: {
            double b = 0;
            // A bulge's sign gives the arc's turning sense, which a reflection reverses.
            if (mirror && realOf(p.value, b))
                edits.real(p.line + 1, -b);
            break;
        }
        case DxfGroupRole::ExtrusionZ: {
            has230 = true;
            double z = 0;
            if (mirror && dxfMirrorsByExtrusion(kind) && realOf(p.value, z))
                edits.real(p.line + 1, -z);
            break;
        }
        default:
            break;
        }
    }
    // Kinds mirrored by extrusion that lack some extrusion group get the missing ones from (0, 0,
    // −1), the flipped default.
    if (mirror && dxfMirrorsByExtrusion(kind) && !(has210 && has220 && has230)) {
        QList<QByteArray> lines;
        if (!has210)
            lines << "210" << "0";
        if (!has220)
            lines << "220" << "0";
        if (!has230)
            lines << "230" << "-1";
        edits.insert(endLine, lines);
    }
}

// The lines of a translated copy of entity i: code lines trimmed, new
// handles, point groups moved.
void copyLines(DxfDrawing& d, int i, double dx, double dy, QList<QByteArray>& out, bool& finite)
{
    // Copies run from the entity's "0" line through its attributes and SEQEND. Lines after linebis
    // are read with TEXT roles, as the attributes are.
    const DxfEntity& e = d.index().polys[std::size_t(i)];
    // The attributes' owner is the reference: their copies own its copy.
    QByteArray handle, newHandle;
    for (const Pair& p : pairsIn(d, e.linefrom, lastLineOf(d, i))) {
        out.append(dxfTrim(d.text().line(p.line)).toByteArray());
        const DxfKind kind = p.line <= e.linebis ? e.kind : DxfKind::Text;
        const DxfGroupRole role = dxfGroupRole(kind, p.code);
        double v = 0;
        // Every handle group, in the entity and in each attribute, gets a freshly allocated
        // handle. The first one met is the entity's own; it and its replacement are remembered.
        if (p.code == 5) {
            out.append(dxfHandle(d.allocateHandle()));
            if (handle.isEmpty()) {
                handle = p.value.toByteArray();
                newHandle = out.back();
            }
        } else if (p.code == 330 && p.line > e.linebis && !handle.isEmpty() && p.value == handle) {
            out.append(newHandle);
        } else if ((role == DxfGroupRole::PointX || role == DxfGroupRole::PointY) && realOf(p.value, v)) {
            v += role == DxfGroupRole::PointX ? dx : dy;
            finite = finite && std::isfinite(v);
            out.append(dxfReal(v));
        } else {
            // Any other value is taken over unchanged in its raw bytes.
            out.append(d.text().lineBytes(p.line + 1));
        }
    }
}

// Inserts the copies gathered per destination (-1: ENTITIES, else the
// block), each destination's lines in one piece, as one undo group.
DxfStatus insertCopies(DxfDrawing& d, std::map<int, QList<QByteArray>>& byPlace, qint64 maxhandleBefore)
{
    // Destination −1 means the ENTITIES section; other keys index the block list.
    auto positionOf = [&](int block) {
        return block >= 0 ? d.index().blocks[std::size_t(block)].linetoinsert : d.index().insertlinepos;
    };
    // All destinations are checked before anything is inserted, so a missing one leaves the text
    // unchanged and restores the handle counter.
    for (const auto& [block, lines] : byPlace) {
        if (positionOf(block) < 0) {
            d.setMaxhandle(maxhandleBefore);
            return DxfStatus::failure(dxftexts::kNoEntitiesSection);
        }
    }
    bool first = true;
    for (auto& [block, lines] : byPlace) {
        // Each insertion moves the stored positions behind it.
        const DxfStatus status = d.InsertCode(lines, positionOf(block), false, !first);
        if (!status.ok)
            return status;
        first = false;
    }
    return DxfStatus::success();
}

// Builds every copy, offset by offset and entity by entity, grouped by the block each original
// lives in.
DxfStatus copyCells(DxfDrawing& d, const std::vector<int>& entities, const std::vector<std::pair<double, double>>& offsets)
{
    if (entities.empty() || offsets.empty())
        return DxfStatus::success();
    const qint64 maxhandleBefore = d.maxhandle();
    std::map<int, QList<QByteArray>> byPlace;
    bool finite = true;
    for (const auto& [dx, dy] : offsets) {
        for (int i : entities)
            copyLines(d, i, dx, dy, byPlace[d.index().polys[std::size_t(i)].block], finite);
    }
    // A non-finite moved coordinate rejects the whole copy and gives back the handles that
    // copyLines allocated.
    if (!finite) {
        d.setMaxhandle(maxhandleBefore);
        return DxfStatus::failure(dxfedittexts::kBadResult);
    }
    return insertCopies(d, byPlace, maxhandleBefore);
}

} // namespace

DxfStatus dxfDeleteEntities(DxfDrawing& d, const std::vector<int>& entities)
{
    d.beginUndoGroup();
    // Deletes from the back of the list, so with the list ascending, the earlier entities' line
    // numbers still hold after each deletion.
    for (auto it = entities.rbegin(); it != entities.rend(); ++it) {
        const DxfEntity& e = d.index().polys[std::size_t(*it)];
        d.deleteLines(e.linefrom, lastLineOf(d, *it) - e.linefrom + 1);
    }
    // The drawing is marked changed only when something was deleted; an empty list still reports
    // success.
    const bool deleted = !entities.empty();
    d.endUndoGroup();
    if (deleted)
        d.SetChanged();
    return DxfStatus::success();
}

DxfStatus dxfMoveEntities(DxfDrawing& d, const std::vector<int>& entities, double dx, double dy)
{
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return DxfStatus::failure(dxfedittexts::kBadResult);
    Edits edits;
    for (int i : entities) {
        const DxfEntity& e = d.index().polys[std::size_t(i)];
        // A block reference is moved with its attributes, whose points follow TEXT roles.
        const int last = e.kind == DxfKind::Insert ? lastLineOf(d, i) : e.linebis;
        for (const Pair& p : pairsIn(d, e.linefrom, last)) {
            const DxfGroupRole role = dxfGroupRole(p.line <= e.linebis ? e.kind : DxfKind::Text, p.code);
            double v = 0;
            if ((role == DxfGroupRole::PointX || role == DxfGroupRole::PointY) && realOf(p.value, v))
                edits.real(p.line + 1, v + (role == DxfGroupRole::PointX ? dx : dy));
        }
    }
    return edits.apply(d);
}

DxfStatus dxfCopyEntities(DxfDrawing& d, const std::vector<int>& entities, double dx, double dy)
{
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return DxfStatus::failure(dxfedittexts::kBadResult);
    return copyCells(d, entities, {{dx, dy}});
}

DxfStatus dxfTransformEntities(DxfDrawing& d, const std::vector<int>& entities, DxfTransformMode mode, double px,
                               double py, double tx, double ty)
{
    Map2 m;
    m.mode = mode;
    m.px = px;
    m.py = py;
    // The target point t, taken relative to the pivot, gives everything: its direction the angle
    // α, its length the scale. Pivot (0, 0) and target (0, 2) mean rotation by 90°, mirror about
    // the vertical line, or scale 2.
    const double vx = tx - px, vy = ty - py;
    if (!std::isfinite(px) || !std::isfinite(py) || !std::isfinite(vx) || !std::isfinite(vy))
        return DxfStatus::failure(mode == DxfTransformMode::Scale ? dxfedittexts::kBadScale : dxfedittexts::kBadAngle);
    const double alpha = std::atan2(vy, vx);
    switch (mode) {
    // Target and pivot alike give atan2(0, 0) = 0, so rotation then changes nothing.
    case DxfTransformMode::Rotate:
        m.c = std::cos(alpha);
        m.s = std::sin(alpha);
        m.alphaDeg = alpha * kRadToDeg;
        break;
    case DxfTransformMode::Mirror:
        // A mirror needs a direction for its axis, so equal points are refused.
        if (vx == 0 && vy == 0)
            return DxfStatus::failure(dxfedittexts::kBadAngle);
        m.c = std::cos(2 * alpha);
        m.s = std::sin(2 * alpha);
        break;
    case DxfTransformMode::Scale:
        // The scale factor must be positive and finite; a zero-length vector is refused.
        m.f = std::hypot(vx, vy);
        if (!(m.f > 0) || !std::isfinite(m.f))
            return DxfStatus::failure(dxfedittexts::kBadScale);
        break;
    }
    Edits edits;
    for (int i : entities)
        transformEntity(d, i, m, edits);
    return edits.apply(d);
}

// Every grid cell but the original one holds a copy of each entity: 3 columns, 2 rows and 4
// entities give (6 − 1) × 4 = 20. A grid with no column or row gives 0.
long long DxfArraySpec::copies(std::size_t entities) const
{
    if (columns < 1 || rows < 1)
        return 0;
    return (static_cast<long long>(columns) * rows - 1) * static_cast<long long>(entities);
}

DxfStatus dxfMakeArray(DxfDrawing& d, const std::vector<int>& entities, const DxfArraySpec& grid)
{
    // The count is checked before any offset is built, so an oversized grid costs nothing.
    if (grid.columns < 1 || grid.rows < 1 || grid.copies(entities.size()) > kMaxArrayCopies)
        return DxfStatus::failure(dxfedittexts::kArrayTooLarge);
    if (!std::isfinite(grid.columnSpacing) || !std::isfinite(grid.rowSpacing) || !std::isfinite(grid.rotation))
        return DxfStatus::failure(dxfedittexts::kBadResult);
    // The rotation is reduced modulo 360° before conversion, and the cell (i, j) offset is column
    // i along the rotated x axis plus row j along the rotated y axis. At 90° with column spacing
    // 10, cell (1, 0) lies about (0, 10) away.
    const double r = std::fmod(grid.rotation, 360.0) / kRadToDeg;
    std::vector<std::pair<double, double>> offsets;
    for (int i = 0; i < grid.columns; ++i) {
        for (int j = 0; j < grid.rows; ++j) {
            if (i == 0 && j == 0)
                continue;
            const double a = i * grid.columnSpacing, c = j * grid.rowSpacing;
            offsets.push_back({a * std::cos(r) - c * std::sin(r), a * std::sin(r) + c * std::cos(r)});
        }
    }
    return copyCells(d, entities, offsets);
}

DxfViewportValues dxfViewportValues(const DxfDrawing& d, int entity)
{
    const tpoly p = d.poly(entity);
    // Width, height, centre, view centre and view height, in the struct's order.
    return {p.widx, p.widy, p.cx, p.cy, p.panx, p.pany, p.viewheight};
}

DxfStatus dxfSetViewportValues(DxfDrawing& d, int entity, const DxfViewportValues& v)
{
    const tpoly p = d.poly(entity);
    if (!p.isviewport)
        return DxfStatus::failure();
    const DxfViewportValues old = dxfViewportValues(d, entity);
    const auto& l = p.viewportlines;
    Edits edits;
    // A line number of 0 or below means the viewport has no such group, and nothing is written for
    // it.
    auto set = [&](int line, double now, double before, bool always) {
        if (line > 0 && (always || now != before))
            edits.real(line, now);
    };
    set(l.centerx, v.centerx, old.centerx, true);
    set(l.centery, v.centery, old.centery, true);
    set(l.width, v.width, old.width, true);
    set(l.height, v.height, old.height, true);
    set(l.viewx, v.viewx, old.viewx, false);
    set(l.viewy, v.viewy, old.viewy, false);
    set(l.viewheight, v.viewheight, old.viewheight, false);
    return edits.apply(d);
}

namespace {

DxfStatus moveViewportGrip(DxfDrawing& d, int entity, int grip, double dx, double dy)
{
    DxfViewportValues v = dxfViewportValues(d, entity);
    // Grips 0 to 4 are the frame's corners followed round; grip 4 repeats grip 0.
    if (grip == 4)
        grip = 0; // the frame's closing corner is its first
    if (grip >= 0 && grip <= 3) {
        // Lower left, lower right, upper right, upper left.
        static constexpr int kSignX[] = {-1, 1, 1, -1};
        static constexpr int kSignY[] = {-1, -1, 1, 1};
        // The centre moves by half the drag and the size grows by the signed drag, so the opposite
        // corner stays put. Dragging the lower right corner (grip 1) by dx = 2 adds 2 to the width
        // and 1 to the centre x; the left edge stays.
        v.width += kSignX[grip] * dx;
        v.height += kSignY[grip] * dy;
        v.centerx += dx / 2;
        v.centery += dy / 2;
    } else if (grip == 5) {
        // Grip 5 pans the view: the drag is scaled by view units per frame unit. A view height of
        // 100 in a frame 10 high moves the view centre 10 per unit dragged.
        const double k = v.height != 0 ? v.viewheight / v.height : 1;
        v.viewx += dx * k;
        v.viewy += dy * k;
    } else if (grip == 6) {
        // The grip sits a quarter of the frame below the centre; the view
        // height follows its distance from there.
        const double quarter = v.height / 4;
        const double now = quarter - dy;
        if (!(now > 0) || !(quarter > 0))
            return DxfStatus::failure(dxfedittexts::kBadResult);
        // Example: frame height 8 puts the grip 2 below the centre; dragging it down by 1 gives
        // distance 3, and the view height becomes two thirds of what it was.
        v.viewheight = v.viewheight * quarter / now;
    } else {
        return DxfStatus::failure();
    }
    return dxfSetViewportValues(d, entity, v);
}

} // namespace

DxfStatus dxfMovePoint(DxfDrawing& d, int entity, int grip, double dx, double dy)
{
    if (entity < 0 || entity >= d.index().anzpoly())
        return DxfStatus::failure();
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return DxfStatus::failure(dxfedittexts::kBadResult);
    const tpoly p = d.poly(entity);
    // The grip must index one of the entity's grip points; viewports are handled by their own
    // rule, the others by the grip's mode.
    if (grip < 0 || grip >= p.ps.size())
        return DxfStatus::failure();
    if (p.isviewport)
        return moveViewportGrip(d, entity, grip, dx, dy);
    const Tmypoi q = p.ps[grip];
    const double gx = q.x + dx, gy = q.y + dy;
    // The dragged grip's new distance from the entity's centre, used by the radius and ratio
    // modes.
    const double dist = std::hypot(gx - p.cx, gy - p.cy);
    Edits edits;
    // Shifts a coordinate line by delta; lines at or below 0 are skipped, so a grip without a y
    // line changes x only.
    auto add = [&](int line, double delta) {
        double v = 0;
        if (line > 0 && realOf(dxfTrim(d.text().line(line)), v))
            edits.real(line, v + delta);
    };
    switch (q.mode) {
    // Mode 0 is a plain point: both coordinates are shifted.
    case 0:
        add(q.linex, dx);
        break;
    case 1:
        // Mode 1 sets the radius to the new distance; a drag onto the centre leaves the entity as
        // it is.
        if (!(dist > 0))
            return DxfStatus::success();
        edits.real(q.linex, dist);
        break;
    case 2: {
        // Mode 2 sets a ratio of the new distance to the first radius, allowed only in (0, 1]. A
        // distance of 3 against radius1 6 gives 0.5.
        const double ratio = p.radius1 > 0 ? dist / p.radius1 : 0;
        if (!(ratio > 0) || ratio > 1)
            return DxfStatus::failure(dxfedittexts::kBadRatio);
        edits.real(q.linex, ratio);
        break;
    }
    // Modes 3 and 4 set the angle from the centre to the dragged grip: mode 3 in degrees, mode 4
    // in radians.
    case 3:
        edits.real(q.linex, std::atan2(gy - p.cy, gx - p.cx) * kRadToDeg);
        break;
    case 4:
        edits.real(q.linex, std::atan2(gy - p.cy, gx - p.cx));
        break;
    default:
        return DxfStatus::failure();
    }
    add(q.liney, dy);
    return edits.apply(d);
}

QStringList dxfTextLines(const DxfDrawing& d, int entity)
{
    // "\P" separates the lines of a text, so a text without it gives one line.
    return d.poly(entity).textstr.split(QStringLiteral("\\P"));
}

DxfStatus dxfChangeText(DxfDrawing& d, int entity, const QStringList& lines)
{
    const DxfKind kind = kindOf(d, entity);
    if (kind != DxfKind::Text && kind != DxfKind::MText)
        return DxfStatus::failure();
    DxfStatus warning;
    QString text;
    QStringList chunks;
    if (kind == DxfKind::Text) {
        // A TEXT holds one line.
        text = lines.value(0);
        if (lines.size() > 1)
            warning = DxfStatus::warning(dxftexts::kNoMultilineText);
    } else {
        text = lines.join(QStringLiteral("\\P"));
        // Full chunks go to group 3 and the rest stays for group 1. 600 characters give two chunks
        // of 250 and 100 in group 1. A chunk that would end on a high surrogate is cut one
        // shorter, so no character is split across chunks.
        while (text.size() > kTextChunk) {
            qsizetype n = kTextChunk;
            if (text[n - 1].isHighSurrogate())
                --n;
            chunks << text.left(n);
            text.remove(0, n);
        }
    }
    int line1 = -1;
    std::vector<int> line3;
    for (const Pair& p : pairsOf(d, entity)) {
        // Only the first group 1 is taken as the text line; every group 3 is collected as chunk
        // space.
        if (p.code == 1 && line1 < 0)
            line1 = p.line;
        else if (p.code == 3)
            line3.push_back(p.line);
    }
    Edits edits;
    const std::size_t reused = std::min<std::size_t>(line3.size(), std::size_t(chunks.size()));
    // Existing group 3 lines take the new chunks in order; those left over are emptied instead of
    // deleted.
    for (std::size_t k = 0; k < line3.size(); ++k)
        edits.replace(line3[k] + 1, k < reused ? d.codec().encode(chunks[qsizetype(k)]) : QByteArray());
    QList<QByteArray> more;
    for (qsizetype k = qsizetype(reused); k < chunks.size(); ++k)
        more << "  3" << d.codec().encode(chunks[k]);
    // Further chunks are inserted before the group 1 line, keeping the chunks in front of the
    // text's last part.
    if (line1 >= 0) {
        edits.replace(line1 + 1, d.codec().encode(text));
        if (!more.isEmpty())
            edits.insert(line1, more);
    } else {
        // Without a group 1, the remaining chunks and the text go after the entity's last line.
        more << "  1" << d.codec().encode(text);
        edits.insert(d.index().polys[std::size_t(entity)].linebis + 1, more);
    }
    const DxfStatus status = edits.apply(d);
    // The TEXT warning is reported only when the change itself succeeded.
    return status.ok ? warning : status;
}
