#include "outline/OutlineOutput.h"

#include "outline/ArcFit.h"

#include <algorithm>

namespace outline {

namespace {

PointD mid(const PointD& a, const PointD& b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

PointD decoded(const PointFx& p) { return {fixedToDouble(p.x), fixedToDouble(p.y)}; }

} // namespace

OutlineOutput::OutlineOutput(OutlineSink& sink, const OutputSettings& settings) : sink_(sink)
{
    setSettings(settings);
}

void OutlineOutput::setSettings(const OutputSettings& settings)
{
    settings_ = settings;
    settings_.finalDepth = std::clamp(settings_.finalDepth, 1, 16);
    settings_.fillStep = std::max(settings_.fillStep, 1);
    circleUsable_ = !settings_.screen && settings_.circle.usable();
}

bool OutlineOutput::circleActive() const { return circleUsable_ && !state.nocirclemapping; }

PointD OutlineOutput::arrange(const PointD& p) const
{
    return circleActive() ? MapToCircle(settings_.circle, p) : p;
}

void OutlineOutput::OutSegment(double x1, double y1, double x2, double y2, bool arrangeIt)
{
    PointD from{x1, y1};
    PointD to{x2, y2};
    if (arrangeIt && circleActive()) {
        from = MapToCircle(settings_.circle, from);
        to = MapToCircle(settings_.circle, to);
    }
    if (state.tracelines)
        fill_.CollectCrossings(from.x, from.y, to.x, to.y, settings_.fillStep);
    if (!state.splinewritten)
        sink_.segment(from, to);
}

void OutlineOutput::DrawSegment(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2)
{
    if (state.tracelines)
        fill_.CollectCrossings(double(x1), double(y1), double(x2), double(y2), settings_.fillStep);
    sink_.drawSegment({x1, y1}, {x2, y2});
}

namespace {

// Halves a quadratic piece depth first, the left half before the right,
// until finalDepth, and hands each final piece (start, curve midpoint, end)
// to leaf. Without recursion: the finest level has at most 16 pieces
// waiting.
template <typename Leaf>
void forEachFinalPiece(const PointD& a, const PointD& b, const PointD& c, int depth, int finalDepth, Leaf&& leaf)
{
    // The left half is worked on at once, the right half waits.
    struct Piece {
        PointD a, b, c;
        int depth;
    };
    Piece waiting[20];
    int count = 0;
    Piece p{a, b, c, std::max(depth, 1)};
    for (;;) {
        PointD ab = mid(p.a, p.b);
        PointD bc = mid(p.b, p.c);
        PointD q = mid(ab, bc);
        while (p.depth < finalDepth) {
            waiting[count++] = {q, bc, p.c, p.depth + 1};
            p.b = ab;
            p.c = q;
            ++p.depth;
            ab = mid(p.a, p.b);
            bc = mid(p.b, p.c);
            q = mid(ab, bc);
        }
        leaf(p.a, q, p.c);
        if (count == 0)
            return;
        p = waiting[--count];
    }
}

} // namespace

void OutlineOutput::OutQSpline(const PointD& a, const PointD& b, const PointD& c)
{
    const PointD offset{state.offsetx, state.offsety};
    auto shifted = [&](const PointD& p) { return PointD{p.x + offset.x, p.y + offset.y}; };
    const bool top = state.curvedepth == 0;
    // A consumer that takes the piece whole drops its straight pieces until
    // the piece is done.
    if (top && !state.splinewritten
        && sink_.quadraticPiece(arrange(shifted(a)), arrange(shifted(b)), arrange(shifted(c))))
        state.splinewritten = true;

    if (!settings_.arcs) {
        forEachFinalPiece(a, b, c, state.curvedepth + 1, settings_.finalDepth,
                          [&](const PointD& s, const PointD&, const PointD& e) {
                              OutSegment(s.x + offset.x, s.y + offset.y, e.x + offset.x, e.y + offset.y);
                          });
    } else {
        // The final pieces are gathered first and then fitted and written
        // in order; fitting them side by side lets their arithmetic overlap.
        leaves_.clear();
        forEachFinalPiece(a, b, c, state.curvedepth + 1, settings_.finalDepth,
                          [&](const PointD& s, const PointD& q, const PointD& e) { leaves_.push_back({s, q, e}); });
        fitLeaves();
        for (std::size_t i = 0; i < leaves_.size(); ++i) {
            if (accepted_[i]) {
                sink_.arc(arcs_[i]);
            } else {
                const PointD from = shifted(leaves_[i].a);
                const PointD to = shifted(leaves_[i].c);
                OutSegment(from.x, from.y, to.x, to.y);
            }
        }
    }
    state.lastfx = c.x;
    state.lastfy = c.y;
    if (top)
        state.splinewritten = false;
}

void OutlineOutput::fitLeaves()
{
    const PointD offset{state.offsetx, state.offsety};
    const std::size_t count = leaves_.size();
    arcs_.resize(count);
    accepted_.resize(count);
    const bool arranged = circleActive();
    for (std::size_t i = 0; i < count; ++i) {
        const Leaf& leaf = leaves_[i];
        PointD s{leaf.a.x + offset.x, leaf.a.y + offset.y};
        PointD q{leaf.q.x + offset.x, leaf.q.y + offset.y};
        PointD e{leaf.c.x + offset.x, leaf.c.y + offset.y};
        if (arranged) {
            s = MapToCircle(settings_.circle, s);
            q = MapToCircle(settings_.circle, q);
            e = MapToCircle(settings_.circle, e);
        }
        arcs_[i].s = s;
        arcs_[i].p = bestArcPoint(s, q, e);
        arcs_[i].e = e;
    }
    for (std::size_t i = 0; i < count; ++i) {
        ArcGeometry& arc = arcs_[i];
        sink_.adjustArcPoints(arc.s, arc.p, arc.e);
        accepted_[i] = circleThrough(arc.s, arc.p, arc.e, kFileArcThreshold, arc);
    }
}

void OutlineOutput::DrawQSpline(const PointFx& a, const PointFx& b, const PointFx& c)
{
    if (state.curvedepth != 0) {
        subdivide(a, b, c);
        return;
    }
    auto shifted = [this](const PointFx& p) {
        const PointD d = decoded(p);
        return PointD{d.x + state.offsetx, d.y + state.offsety};
    };
    if (!state.splinewritten && sink_.quadraticPiece(shifted(a), shifted(b), shifted(c)))
        state.splinewritten = true;
    subdivide(a, b, c);
    state.splinewritten = false;
}

void OutlineOutput::subdivide(const PointFx& a, const PointFx& b, const PointFx& c)
{
    ++state.curvedepth;
    const PointFx ab = fixedMidpoint(a, b);
    const PointFx bc = fixedMidpoint(b, c);
    const PointFx q = fixedMidpoint(ab, bc);
    if (!isFinalDepth()) {
        subdivide(a, ab, q);
        subdivide(q, bc, c);
        --state.curvedepth;
        return;
    }
    finalFixedPiece(a, c, q);
    --state.curvedepth;
}

void OutlineOutput::finalFixedPiece(const PointFx& a, const PointFx& c, const PointFx& q)
{
    const PointD da = decoded(a);
    const PointD dc = decoded(c);
    const double ox = state.offsetx;
    const double oy = state.offsety;
    if (settings_.stencil) {
        if (!state.splinewritten)
            sink_.segment({da.x + ox, da.y + oy}, {dc.x + ox, dc.y + oy});
    } else {
        const std::int64_t x1 = roundToInt(da.x + ox);
        const std::int64_t y1 = roundToInt(da.y + oy);
        const std::int64_t x2 = roundToInt(dc.x + ox);
        const std::int64_t y2 = roundToInt(dc.y + oy);
        bool drawn = false;
        if (settings_.arcs) {
            const PointD dq = decoded(q);
            drawn = FitArc({double(x1), double(y1)}, {double(roundToInt(dq.x + ox)), double(roundToInt(dq.y + oy))},
                           {double(x2), double(y2)});
        }
        if (!drawn && !state.splinewritten)
            DrawSegment(x1, y1, x2, y2);
        state.lastx = x2;
        state.lasty = y2;
    }
}

bool OutlineOutput::FitArc(PointD s, PointD q, PointD e)
{
    if (circleActive()) {
        s = MapToCircle(settings_.circle, s);
        q = MapToCircle(settings_.circle, q);
        e = MapToCircle(settings_.circle, e);
    }
    return OutArc(s, bestArcPoint(s, q, e), e);
}

bool OutlineOutput::OutArc(PointD s, PointD p, PointD e)
{
    if (!settings_.screen)
        sink_.adjustArcPoints(s, p, e);
    ArcGeometry arc;
    if (!circleThrough(s, p, e, settings_.screen ? kScreenArcThreshold : kFileArcThreshold, arc))
        return false;
    if (settings_.screen)
        sink_.drawArc(arc);
    else
        sink_.arc(arc);
    return true;
}

void OutlineOutput::emitFillLines()
{
    fill_.SortCrossings();
    if (settings_.screen) {
        fill_.EmitFillLines([this](double x1, double x2, double y) {
            DrawSegment(roundToInt(x1), roundToInt(y), roundToInt(x2), roundToInt(y));
        });
    } else {
        fill_.EmitFillLines([this](double x1, double x2, double y) { OutSegment(x1, y, x2, y, false); });
    }
}

} // namespace outline
