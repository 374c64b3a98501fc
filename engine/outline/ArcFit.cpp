#include "outline/ArcFit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace outline {

namespace {

struct Chord {
    PointD m;
    PointD h;
};

Chord chordOf(const PointD& s, const PointD& e)
{
    return {{(s.x + e.x) / 2, (s.y + e.y) / 2}, {(e.x - s.x) / 2, (e.y - s.y) / 2}};
}

PointD candidate(const Chord& chord, int n)
{
    return {chord.m.x + n * chord.h.y / 1000, chord.m.y - n * chord.h.x / 1000};
}

double score(const Chord& chord, const PointD& q, int n)
{
    const PointD p = candidate(chord, n);
    const double dx = p.x - q.x;
    const double dy = p.y - q.y;
    return std::sqrt(dx * dx + dy * dy) / 2;
}

} // namespace

PointD arcCandidate(const PointD& s, const PointD& e, int n) { return candidate(chordOf(s, e), n); }

double arcCandidateScore(const PointD& s, const PointD& q, const PointD& e, int n)
{
    return score(chordOf(s, e), q, n);
}

int bestArcCandidateBySearch(const PointD& s, const PointD& q, const PointD& e)
{
    const Chord chord = chordOf(s, e);
    int best = kArcCandidateLimit;
    double bestScore = score(chord, q, best);
    for (int n = kArcCandidateLimit - 1; n >= -kArcCandidateLimit; --n) {
        const double sc = score(chord, q, n);
        if (sc < bestScore) {
            bestScore = sc;
            best = n;
        }
    }
    return best;
}

namespace {

// The candidate nearest to Q when that is certain: the nearest grid point n0
// of the bisector beats its neighbours (and so, the distance being convex
// along the bisector, every candidate) by more than rounding in the scores
// can make up. Otherwise nothing.
// floor(t + 0.5) for |t| < 2^31 without a library call.
double roundUp(double t)
{
    const double shifted = t + 0.5;
    double k = double(static_cast<long long>(shifted));
    if (k > shifted)
        k -= 1;
    return k;
}

std::optional<int> certainNearest(const Chord& chord, const PointD& q, double hh, double inverseHh, double t)
{
    constexpr double eps = std::numeric_limits<double>::epsilon();
    const double n0 = t >= kArcCandidateLimit ? kArcCandidateLimit
                      : t <= -kArcCandidateLimit ? -kArcCandidateLimit
                                                 : roundUp(t);
    const double dqx = q.x - chord.m.x;
    const double dqy = q.y - chord.m.y;
    const double habs = std::abs(chord.h.x) + std::abs(chord.h.y);
    const double dq = std::abs(dqx) + std::abs(dqy);
    // How far the computed foot t may lie from the exact one.
    const double errT = 64 * eps * (1000 * dq * habs * inverseHh + std::abs(t));
    // Least growth of the squared distance from n0 to a neighbour, in units
    // of hh / 10^6 (the squared step between candidates).
    double gap = std::numeric_limits<double>::infinity();
    if (n0 > -kArcCandidateLimit)
        gap = 1 + 2 * (t - errT - n0);
    if (n0 < kArcCandidateLimit)
        gap = std::min(gap, 1 + 2 * (n0 - t - errT));
    if (!(gap > 0))
        return std::nullopt;
    // A score is half a distance, computed within noise of its exact value.
    // The distances d0 (at n0) and d1 (at the neighbour) differ by
    // (d1² − d0²) / (d1 + d0); that must exceed four noises. Squared, with
    // (d1 + d0)² <= 2 (d0² + d1²) and Q's distance a from the bisector line:
    const double step2 = hh * 1e-6;
    const double along = dqx * chord.h.x + dqy * chord.h.y;
    const double a2 = along * along * inverseHh;
    const double w = std::abs(t - n0) + errT;
    const double sum2 = 2 * (2 * a2 + step2 * (w * w + (1 + w) * (1 + w)));
    const double magnitude = std::abs(chord.m.x) + std::abs(chord.m.y) + habs + std::abs(q.x) + std::abs(q.y) + dq;
    const double noise = 64 * eps * magnitude;
    const double growth = step2 * gap;
    if (growth * growth > 16 * noise * noise * sum2 && std::isfinite(sum2))
        return static_cast<int>(n0);
    return std::nullopt;
}

// The nearest grid point and two neighbours on each side, scored as the
// search scores them; valid when both ends of this window score clearly
// worse than its best.
std::optional<int> windowBest(const Chord& chord, const PointD& q, double t)
{
    const int nearest =
        static_cast<int>(std::lround(std::clamp(t, double(-kArcCandidateLimit), double(kArcCandidateLimit))));
    constexpr int kReach = 2;
    const int hi = std::min(kArcCandidateLimit, nearest + kReach);
    const int lo = std::max(-kArcCandidateLimit, nearest - kReach);
    double scores[2 * kReach + 1];
    int best = hi;
    double bestScore = std::numeric_limits<double>::infinity();
    for (int n = hi; n >= lo; --n) {
        const double sc = score(chord, q, n);
        scores[hi - n] = sc;
        if (n == hi || sc < bestScore) {
            bestScore = sc;
            best = n;
        }
    }
    const double magnitude = std::abs(chord.m.x) + std::abs(chord.m.y) + std::abs(chord.h.x)
                             + std::abs(chord.h.y) + std::abs(q.x) + std::abs(q.y) + bestScore;
    const double tolerance = 64 * std::numeric_limits<double>::epsilon() * magnitude;
    if (!std::isfinite(tolerance))
        return std::nullopt;
    if (hi < kArcCandidateLimit && (best == hi || !(scores[0] > bestScore + tolerance)))
        return std::nullopt;
    if (lo > -kArcCandidateLimit && (best == lo || !(scores[hi - lo] > bestScore + tolerance)))
        return std::nullopt;
    return best;
}

int bestCandidate(const Chord& chord, const PointD& s, const PointD& q, const PointD& e)
{
    // S = E: every candidate is M, so the first one wins.
    if (chord.h.x == 0 && chord.h.y == 0)
        return kArcCandidateLimit;
    const double hh = chord.h.x * chord.h.x + chord.h.y * chord.h.y;
    const double inverseHh = hh > 0 ? 1 / hh : 0;
    if (hh > 0 && std::isfinite(hh) && std::isfinite(inverseHh)) {
        // Q's foot on the bisector, in candidate steps.
        const double t = ((q.x - chord.m.x) * chord.h.y - (q.y - chord.m.y) * chord.h.x) * inverseHh * 1000;
        if (std::isfinite(t)) {
            if (const auto n = certainNearest(chord, q, hh, inverseHh, t))
                return *n;
            if (const auto n = windowBest(chord, q, t))
                return *n;
        }
    }
    return bestArcCandidateBySearch(s, q, e);
}

} // namespace

int bestArcCandidate(const PointD& s, const PointD& q, const PointD& e)
{
    return bestCandidate(chordOf(s, e), s, q, e);
}

PointD bestArcPoint(const PointD& s, const PointD& q, const PointD& e)
{
    const Chord chord = chordOf(s, e);
    return candidate(chord, bestCandidate(chord, s, q, e));
}

namespace {

constexpr double kLargest = std::numeric_limits<double>::max();

} // namespace

// The batch loops in a second form for processors with 256-bit vectors,
// chosen when the program is loaded: four pieces at a time instead of two.
// Each lane rounds as the scalar operation does and the target has no fused
// multiply-add, so the results are the same bits either way.
#if defined(__clang__) && defined(__x86_64__) && defined(__linux__)
#define LETTRAX_WIDE_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define LETTRAX_WIDE_VECTOR_CLONES
#endif

LETTRAX_WIDE_VECTOR_CLONES void bestArcPoints(ArcBatch& batch)
{
    // bestCandidate with its first way only: where the nearest grid point
    // is certain (as certainNearest decides it), P comes from it here; the
    // other pieces go the whole way afterwards. The candidate is the same
    // either way, so the split changes no result.
    constexpr double eps = std::numeric_limits<double>::epsilon();
    constexpr double limit = kArcCandidateLimit;
    constexpr double infinity = std::numeric_limits<double>::infinity();
    bool certain[ArcBatch::kCapacity];
    const int count = std::min(batch.count, ArcBatch::kCapacity);
    for (int i = 0; i < count; ++i) {
        const double mx = (batch.sx[i] + batch.ex[i]) / 2;
        const double my = (batch.sy[i] + batch.ey[i]) / 2;
        const double hx = (batch.ex[i] - batch.sx[i]) / 2;
        const double hy = (batch.ey[i] - batch.sy[i]) / 2;
        const double hh = hx * hx + hy * hy;
        const double inverseHh = 1 / hh;
        const double dqx = batch.qx[i] - mx;
        const double dqy = batch.qy[i] - my;
        const double t = (dqx * hy - dqy * hx) * inverseHh * 1000;
        // roundUp of t clamped to the range; NaN lands on an end and is
        // refused below.
        const double clamped = t < limit ? (t > -limit ? t : -limit) : limit;
        const double shifted = clamped + 0.5;
        const double truncated = double(static_cast<int>(shifted));
        const double n0 = truncated > shifted ? truncated - 1 : truncated;
        const double habs = std::abs(hx) + std::abs(hy);
        const double dq = std::abs(dqx) + std::abs(dqy);
        const double errT = 64 * eps * (1000 * dq * habs * inverseHh + std::abs(t));
        const double low = n0 > -limit ? 1 + 2 * (t - errT - n0) : infinity;
        const double high = n0 < limit ? 1 + 2 * (n0 - t - errT) : infinity;
        const double gap = high < low ? high : low;
        const double step2 = hh * 1e-6;
        const double along = dqx * hx + dqy * hy;
        const double a2 = along * along * inverseHh;
        const double w = std::abs(t - n0) + errT;
        const double sum2 = 2 * (2 * a2 + step2 * (w * w + (1 + w) * (1 + w)));
        const double magnitude =
            std::abs(mx) + std::abs(my) + habs + std::abs(batch.qx[i]) + std::abs(batch.qy[i]) + dq;
        const double noise = 64 * eps * magnitude;
        const double growth = step2 * gap;
        certain[i] = (hh > 0) && (hh <= kLargest) && (inverseHh <= kLargest) && (std::abs(t) <= kLargest) && (gap > 0)
                     && (growth * growth > 16 * noise * noise * sum2) && (std::abs(sum2) <= kLargest);
        batch.px[i] = mx + n0 * hy / 1000;
        batch.py[i] = my - n0 * hx / 1000;
    }
    for (int i = 0; i < count; ++i) {
        if (certain[i])
            continue;
        const PointD p = bestArcPoint({batch.sx[i], batch.sy[i]}, {batch.qx[i], batch.qy[i]}, {batch.ex[i], batch.ey[i]});
        batch.px[i] = p.x;
        batch.py[i] = p.y;
    }
}

LETTRAX_WIDE_VECTOR_CLONES void circlesThrough(ArcBatch& batch, double threshold)
{
    // circleThrough's steps, piece by piece.
    const int count = std::min(batch.count, ArcBatch::kCapacity);
    for (int i = 0; i < count; ++i) {
        const double bx = batch.px[i] - batch.sx[i];
        const double by = batch.py[i] - batch.sy[i];
        const double cx = batch.ex[i] - batch.sx[i];
        const double cy = batch.ey[i] - batch.sy[i];
        const double g = bx * cy - cx * by;
        const double bb = bx * bx + by * by;
        const double cc = cx * cx + cy * cy;
        const double inverse = 1 / (2 * g);
        const double ux = (cy * bb - by * cc) * inverse;
        const double uy = (bx * cc - cx * bb) * inverse;
        const double centreX = batch.sx[i] + ux;
        const double centreY = batch.sy[i] + uy;
        const double r = std::sqrt(ux * ux + uy * uy);
        batch.cx[i] = centreX;
        batch.cy[i] = centreY;
        batch.r[i] = r;
        batch.accepted[i] = (std::abs(g) > threshold) && (std::abs(g) <= kLargest) && (r <= kLargest)
                            && (std::abs(centreX) <= kLargest) && (std::abs(centreY) <= kLargest);
    }
}

double twiceSignedArea(const PointD& s, const PointD& p, const PointD& e)
{
    // Taken relative to S: the same quantity as the sum of the six corner
    // products, without their cancellation far from the origin.
    return (p.x - s.x) * (e.y - s.y) - (e.x - s.x) * (p.y - s.y);
}

bool circleThrough(const PointD& s, const PointD& p, const PointD& e, double threshold, ArcGeometry& arc)
{
    const double g = twiceSignedArea(s, p, e);
    if (!(std::abs(g) > threshold) || !std::isfinite(g))
        return false;
    const double bx = p.x - s.x;
    const double by = p.y - s.y;
    const double cx = e.x - s.x;
    const double cy = e.y - s.y;
    const double bb = bx * bx + by * by;
    const double cc = cx * cx + cy * cy;
    const double inverse = 1 / (2 * g);
    const double ux = (cy * bb - by * cc) * inverse;
    const double uy = (bx * cc - cx * bb) * inverse;
    arc.s = s;
    arc.p = p;
    arc.e = e;
    arc.c = {s.x + ux, s.y + uy};
    arc.r = std::sqrt(ux * ux + uy * uy);
    return std::isfinite(arc.r) && std::isfinite(arc.c.x) && std::isfinite(arc.c.y);
}

std::optional<ArcGeometry> circleThrough(const PointD& s, const PointD& p, const PointD& e, double threshold)
{
    ArcGeometry arc;
    if (!circleThrough(s, p, e, threshold, arc))
        return std::nullopt;
    return arc;
}

double ArcGeometry::startAngle() const { return std::atan2(s.y - c.y, s.x - c.x); }
double ArcGeometry::endAngle() const { return std::atan2(e.y - c.y, e.x - c.x); }

double ArcGeometry::sweep() const
{
    const double as = startAngle();
    const double ae = endAngle();
    return ae > as ? ae - as : ae + 2 * std::numbers::pi - as;
}

void screenArcPoints(const ArcGeometry& arc, PointD (&points)[100])
{
    const double start = arc.startAngle();
    double sweep = arc.sweep();
    if (sweep > std::numbers::pi)
        sweep -= 2 * std::numbers::pi;
    points[0] = arc.s;
    for (int k = 1; k < 99; ++k) {
        const double a = start + sweep * k / 99;
        points[k] = {arc.c.x + arc.r * std::cos(a), arc.c.y + arc.r * std::sin(a)};
    }
    points[99] = arc.e;
}

} // namespace outline
