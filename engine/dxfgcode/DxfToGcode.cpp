/*
 * Converts one tab of a scene into G-code. The tab is walked with a sink that paints nothing and
 * hands each entity's placed outline to the emitter as lines and arcs. The options are checked
 * first, and the extents are walked for only when the placement needs them. The begin text,
 * header, cuts, laser off and end text then go to the sink in that order.
 */
#include "dxfgcode/DxfToGcode.h"

#include "dxf/DxfWalk.h"
#include "dxfgcode/DxfGcodeEmitter.h"

#include <cmath>
#include <numbers>

namespace {

// Pieces of an arc that a placement distorts into an ellipse, per full turn.
constexpr int kPiecesPerTurn = 100;

// The map keeps circles circles: equal scale in both directions, no shear.
bool keepsCircles(const DxfTransform& t)
{
    // Circles are kept when the vectors (a, c) and (b, d) are equally long and perpendicular,
    // within a tolerance relative to the larger squared length. A uniform scale of 2 gives 4 and 4
    // with a zero product; a 2-by-1 scale gives 4 and 1.
    const double a = t.m[0], b = t.m[1], c = t.m[4], d = t.m[5];
    const double sx = a * a + c * c, sy = b * b + d * d;
    const double tol = 1e-9 * std::max(sx, sy);
    return std::abs(sx - sy) <= tol && std::abs(a * b + c * d) <= tol;
}

// Follows the walk: each entity it draws is cut from its outline, arcs as
// arcs. Nothing is painted.
class GcodeSink : public DxfSink {
public:
    GcodeSink(const DxfScene& scene, DxfGcodeEmitter& emitter) : scene_(scene), emitter_(emitter) {}

    void drawPath(const DxfPolyPath&, const DxfPen&, DxfFill, QRgb) override {}
    void drawPoint(double, double, QRgb) override {}
    void drawText(const DxfTextRun&) override {}
    void pushClip(const DxfPolyPath&) override {}
    void popClip() override {}
    void beginEntity(int index, const DxfTransform& placement) override;
    bool draws() const override { return false; }

private:
    DxfXY placed(double x, double y) const
    {
        t_.apply(x, y);
        return {x, y};
    }
    void arc(const DxfSeg& seg, DxfXY from, DxfXY to);
    void closeChain(DxfXY end, DxfXY start);

    const DxfScene& scene_;
    DxfGcodeEmitter& emitter_;
    DxfTransform t_;
};

void GcodeSink::beginEntity(int index, const DxfTransform& placement)
{
    const DxfShape& s = scene_.shape(index);
    // Rays and construction lines run on without end: no tool follows them.
    if (s.point || s.infinite || s.segs.size() < 2)
        return;
    t_ = placement;
    DxfXY start{}, last{};
    bool chain = false;
    for (const DxfSeg& seg : s.segs) {
        const DxfXY p = placed(seg.x, seg.y);
        // A move segment or the first segment starts a new chain, and the previous chain of a
        // closed shape is closed first; the chain's first point only gives a position, not a cut.
        if (seg.move || !chain) {
            if (chain && s.closed)
                closeChain(last, start);
            start = last = p;
            chain = true;
            continue;
        }
        if (seg.radius > 0)
            arc(seg, last, p);
        else
            emitter_.line(last, p);
        last = p;
    }
    if (chain && s.closed)
        closeChain(last, start);
}

void GcodeSink::closeChain(DxfXY end, DxfXY start)
{
    // The comparison is exact: a chain that already ends at its start gets no extra line.
    if (end.x != start.x || end.y != start.y)
        emitter_.line(end, start);
}

void GcodeSink::arc(const DxfSeg& seg, DxfXY from, DxfXY to)
{
    if (keepsCircles(t_)) {
        // A mirroring placement turns the arc's direction, so the sweep's sign is flipped.
        emitter_.arc(from, to, placed(seg.cx, seg.cy), t_.mirrors() ? -seg.sweep : seg.sweep);
        return;
    }
    // An ellipse is cut as straight pieces at 100 per turn, at least 2. Unlike the emitter's own
    // split there is no upper cap, so a turn and a half gives 150 pieces.
    const int pieces = std::max(2, int(std::ceil(std::abs(seg.sweep) / (2 * std::numbers::pi) * kPiecesPerTurn)));
    DxfXY p = from;
    for (int k = 1; k < pieces; ++k) {
        const double a = seg.start + seg.sweep * k / pieces;
        const DxfXY q = placed(seg.cx + seg.radius * std::cos(a), seg.cy + seg.radius * std::sin(a));
        emitter_.line(p, q);
        p = q;
    }
    emitter_.line(p, to);
}

// A text that may hold several lines, one item each.
QStringList programLines(const QString& text)
{
    // Carriage returns are dropped, and a trailing newline adds no empty line: M3, newline, S1000,
    // newline gives the two lines M3 and S1000.
    QStringList lines = QString(text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    if (lines.size() > 1 && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

void addText(GcodeLineSink& out, const QString& text)
{
    if (text.isEmpty())
        return;
    for (const QString& line : programLines(text))
        out.text(line);
}

} // namespace

QString dxfToGcode(const DxfScene& scene, int tab, const DxfConversionOptions& o, GcodeLineSink& out)
{
    auto failure = [](const char16_t* message) { return QString::fromUtf16(message); };
    if (o.setwidth && !(o.breite > 0))
        return failure(dxfgcodetexts::kBadWidth);
    if (!(o.skalieren != 0) || !std::isfinite(o.skalieren))
        return failure(dxfgcodetexts::kBadScale);
    // The extents take a walk of their own; only the placement needs them.
    DxfBox extents;
    if (GcodePlacement::needsExtents(o)) {
        extents = dxfTabExtents(scene, tab);
        if (!extents.valid)
            return failure(dxfgcodetexts::kNothingToCut);
    }

    // Lines reach the sink before the later checks, so on an error it already holds part of a
    // program; the overload below keeps the lines only on success.
    addText(out, o.insertBegin);
    DxfGcodeEmitter emitter(o, extents, out);
    emitter.header();
    GcodeSink sink(scene, emitter);
    DxfWalkOptions walk;
    walk.tab = tab;
    walk.forPrint = true;
    const DxfWalkReport report = dxfDrawTab(scene, walk, sink);
    // A truncated walk fails even though cuts were already written.
    if (report.truncated)
        return failure(dxfgcodetexts::kTooMany);
    if (emitter.outOfRange())
        return failure(dxfgcodetexts::kOutOfRange);
    if (emitter.cuts() == 0)
        return failure(dxfgcodetexts::kNothingToCut);
    if (o.islaser)
        out.text(o.laseroff);
    addText(out, o.insertEnd);
    return {};
}

DxfGcodeResult dxfToGcode(const DxfScene& scene, int tab, const DxfConversionOptions& o)
{
    GcodeLineList out;
    DxfGcodeResult result;
    result.error = dxfToGcode(scene, tab, o, out);
    if (result.ok())
        result.lines = std::move(out.lines);
    return result;
}
