#include "outline/OutlineOutput.h"

#include "outline/ArcFit.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>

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

// A quadratic piece whose coordinates are whole numbers small enough that
// every point of its halving, down to the curve midpoints of the final
// pieces, is exact: those points are then the curve's own points at
// multiples of 2^−(levels+1), and a closed form gives the very same values.
// Zeros must be positive: halving keeps a negative zero, the closed form
// does not.
bool halvesExactly(const PointD& a, const PointD& b, const PointD& c, int levels)
{
    if (levels > 12)
        return false;
    const double limit = double(std::int64_t{1} << (46 - 2 * levels));
    // Whole: adding and taking away 1.5 · 2^52 rounds to a whole number
    // (|v| <= 2^46 here), so only whole numbers come back unchanged. All six
    // are tested without a branch; the walk's points always pass.
    constexpr double kRounder = 6755399441055744.0;
    constexpr std::uint64_t kNegativeZero = std::uint64_t{1} << 63;
    unsigned ok = 1;
    for (const double v : {a.x, a.y, b.x, b.y, c.x, c.y}) {
        const double rounded = (std::abs(v) + kRounder) - kRounder;
        ok &= unsigned(std::abs(v) <= limit);
        ok &= unsigned(rounded == std::abs(v));
        ok &= unsigned(std::bit_cast<std::uint64_t>(v) != kNegativeZero);
    }
    return ok != 0;
}

// The final pieces of forEachFinalPiece, in the same order and with the
// same values, moved by offset (each point as p + offset), handed to chunk a
// batch (start, curve midpoint and end of up to ArcBatch::kCapacity pieces)
// at a time. The curve midpoints are left out where they are not wanted.
template <typename Chunk>
void forEachPieceBatch(const PointD& a, const PointD& b, const PointD& c, int depth, int finalDepth, bool midpoints,
                       const PointD& offset, ArcBatch& batch, Chunk&& chunk)
{
    batch.count = 0;
    const int levels = std::max(finalDepth - std::max(depth, 1), 0);
    if (halvesExactly(a, b, c, levels)) {
        // M² B(j / M) = A + j (B + j C) with M = 2^(levels+1): whole numbers
        // below 2^52 throughout, and the scaling back is by a power of two.
        // Each point is computed once: the end of a piece is the start of
        // the next.
        const double m = double(1 << (levels + 1));
        const double scale = 1 / (m * m);
        const double ax = a.x * m * m, ay = a.y * m * m;
        const double bx = 2 * (b.x - a.x) * m, by = 2 * (b.y - a.y) * m;
        const double cx = a.x - 2 * b.x + c.x, cy = a.y - 2 * b.y + c.y;
        const int pieces = 1 << levels;
        double endX[ArcBatch::kCapacity + 1];
        double endY[ArcBatch::kCapacity + 1];
        for (int first = 0; first < pieces; first += ArcBatch::kCapacity) {
            const int count = std::min(ArcBatch::kCapacity, pieces - first);
            // Scaling and moving stay two roundings (no fused multiply-add).
            for (int i = 0; i <= count; ++i) {
                const double j = 2.0 * (first + i);
                const double x = (ax + j * (bx + j * cx)) * scale;
                const double y = (ay + j * (by + j * cy)) * scale;
                endX[i] = x + offset.x;
                endY[i] = y + offset.y;
            }
            for (int i = 0; i < count; ++i) {
                batch.sx[i] = endX[i];
                batch.sy[i] = endY[i];
                batch.ex[i] = endX[i + 1];
                batch.ey[i] = endY[i + 1];
            }
            for (int i = 0; i < count && midpoints; ++i) {
                const double k = 2.0 * (first + i) + 1;
                const double x = (ax + k * (bx + k * cx)) * scale;
                const double y = (ay + k * (by + k * cy)) * scale;
                batch.qx[i] = x + offset.x;
                batch.qy[i] = y + offset.y;
            }
            batch.count = count;
            chunk(batch);
            batch.count = 0;
        }
        return;
    }
    auto moved = [&offset](const PointD& p) { return PointD{p.x + offset.x, p.y + offset.y}; };
    forEachFinalPiece(a, b, c, depth, finalDepth, [&](const PointD& s, const PointD& q, const PointD& e) {
        batch.setPiece(batch.count++, moved(s), moved(q), moved(e));
        if (batch.count == ArcBatch::kCapacity) {
            chunk(batch);
            batch.count = 0;
        }
    });
    if (batch.count > 0)
        chunk(batch);
    batch.count = 0;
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
        // Without arrangement and fill lines OutSegment only hands the
        // segment on.
        const bool direct = !circleActive() && !state.tracelines;
        if (direct && state.splinewritten)
            return finishQSpline(c, top);
        forEachPieceBatch(a, b, c, state.curvedepth + 1, settings_.finalDepth, false, offset, batch_,
                          [&](const ArcBatch& pieces) {
                              for (int i = 0; i < pieces.count; ++i) {
                                  const PointD from{pieces.sx[i], pieces.sy[i]};
                                  const PointD to{pieces.ex[i], pieces.ey[i]};
                                  if (direct)
                                      sink_.segment(from, to);
                                  else
                                      OutSegment(from.x, from.y, to.x, to.y);
                              }
                          });
    } else {
        forEachPieceBatch(a, b, c, state.curvedepth + 1, settings_.finalDepth, true, offset, batch_,
                          [this](ArcBatch& pieces) { writeArcPieces(pieces); });
    }
    finishQSpline(c, top);
}

void OutlineOutput::finishQSpline(const PointD& c, bool top)
{
    state.lastfx = c.x;
    state.lastfy = c.y;
    if (top)
        state.splinewritten = false;
}

void OutlineOutput::writeArcPieces(ArcBatch& pieces)
{
    const int count = pieces.count;
    const bool adjusts = sink_.adjustsArcPoints();
    // A piece that makes no arc is written as the straight segment of its
    // ends, unarranged and unadjusted: kept apart where arranging or
    // adjusting changes them.
    const bool keepEnds = circleActive() || adjusts;
    for (int i = 0; i < count && keepEnds; ++i)
        straight_[i] = {{pieces.sx[i], pieces.sy[i]}, {pieces.ex[i], pieces.ey[i]}};
    if (circleActive()) {
        for (int i = 0; i < count; ++i) {
            pieces.setPiece(i, MapToCircle(settings_.circle, {pieces.sx[i], pieces.sy[i]}),
                            MapToCircle(settings_.circle, {pieces.qx[i], pieces.qy[i]}),
                            MapToCircle(settings_.circle, {pieces.ex[i], pieces.ey[i]}));
        }
    }
    bestArcPoints(pieces);
    // The consumer adjusts every arc's points before any circle is taken.
    const int adjusted = adjusts ? count : 0;
    for (int i = 0; i < adjusted; ++i) {
        PointD s{pieces.sx[i], pieces.sy[i]};
        PointD p{pieces.px[i], pieces.py[i]};
        PointD e{pieces.ex[i], pieces.ey[i]};
        sink_.adjustArcPoints(s, p, e);
        pieces.sx[i] = s.x;
        pieces.sy[i] = s.y;
        pieces.px[i] = p.x;
        pieces.py[i] = p.y;
        pieces.ex[i] = e.x;
        pieces.ey[i] = e.y;
    }
    circlesThrough(pieces, kFileArcThreshold);
    for (int i = 0; i < count; ++i) {
        if (pieces.accepted[i]) {
            const ArcGeometry arc{{pieces.sx[i], pieces.sy[i]},
                                  {pieces.px[i], pieces.py[i]},
                                  {pieces.ex[i], pieces.ey[i]},
                                  {pieces.cx[i], pieces.cy[i]},
                                  pieces.r[i]};
            sink_.arc(arc);
        } else if (keepEnds) {
            OutSegment(straight_[i].from.x, straight_[i].from.y, straight_[i].to.x, straight_[i].to.y);
        } else {
            OutSegment(pieces.sx[i], pieces.sy[i], pieces.ex[i], pieces.ey[i]);
        }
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
