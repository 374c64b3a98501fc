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
}

bool OutlineOutput::circleActive() const
{
    return !settings_.screen && !state.nocirclemapping && settings_.circle.usable();
}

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

void OutlineOutput::OutQSpline(const PointD& a, const PointD& b, const PointD& c)
{
    if (state.curvedepth != 0) {
        subdivide(a, b, c);
        return;
    }
    // A consumer that takes the piece whole drops its straight pieces until
    // the piece is done.
    const PointD offset{state.offsetx, state.offsety};
    auto shifted = [&](const PointD& p) { return PointD{p.x + offset.x, p.y + offset.y}; };
    if (!state.splinewritten && sink_.quadraticPiece(arrange(shifted(a)), arrange(shifted(b)), arrange(shifted(c))))
        state.splinewritten = true;
    subdivide(a, b, c);
    state.splinewritten = false;
}

void OutlineOutput::subdivide(const PointD& a, const PointD& b, const PointD& c)
{
    ++state.curvedepth;
    const PointD ab = mid(a, b);
    const PointD bc = mid(b, c);
    const PointD q = mid(ab, bc);
    if (!isFinalDepth()) {
        subdivide(a, ab, q);
        subdivide(q, bc, c);
        --state.curvedepth;
        return;
    }
    const PointD from{a.x + state.offsetx, a.y + state.offsety};
    const PointD to{c.x + state.offsetx, c.y + state.offsety};
    if (!settings_.arcs || !FitArc(from, {q.x + state.offsetx, q.y + state.offsety}, to))
        OutSegment(from.x, from.y, to.x, to.y);
    state.lastfx = c.x;
    state.lastfy = c.y;
    --state.curvedepth;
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
    const int n = bestArcCandidate(s, q, e);
    return OutArc(s, arcCandidate(s, e, n), e);
}

bool OutlineOutput::OutArc(PointD s, PointD p, PointD e)
{
    if (!settings_.screen)
        sink_.adjustArcPoints(s, p, e);
    const auto arc = circleThrough(s, p, e, settings_.screen ? kScreenArcThreshold : kFileArcThreshold);
    if (!arc)
        return false;
    if (settings_.screen)
        sink_.drawArc(*arc);
    else
        sink_.arc(*arc);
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
