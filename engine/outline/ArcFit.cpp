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

int bestArcCandidate(const PointD& s, const PointD& q, const PointD& e)
{
    const Chord chord = chordOf(s, e);
    const double hh = chord.h.x * chord.h.x + chord.h.y * chord.h.y;
    if (!(hh > 0) || !std::isfinite(hh))
        return bestArcCandidateBySearch(s, q, e);
    // Position of Q's foot on the bisector, in candidate steps.
    const double t = ((q.x - chord.m.x) * chord.h.y - (q.y - chord.m.y) * chord.h.x) / hh * 1000;
    if (!std::isfinite(t))
        return bestArcCandidateBySearch(s, q, e);
    const int nearest = static_cast<int>(std::lround(std::clamp(t, double(-kArcCandidateLimit), double(kArcCandidateLimit))));

    // Score the nearest grid point and two neighbours on each side, in the
    // search's order and with its tie rule.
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
    // The true distance is convex along the bisector. When both ends of the
    // window score clearly worse than its best (by more than rounding can
    // account for), no candidate outside the window can win.
    const double magnitude = std::abs(chord.m.x) + std::abs(chord.m.y) + std::abs(chord.h.x)
                             + std::abs(chord.h.y) + std::abs(q.x) + std::abs(q.y) + bestScore;
    const double tolerance = 64 * std::numeric_limits<double>::epsilon() * magnitude;
    if (!std::isfinite(tolerance))
        return bestArcCandidateBySearch(s, q, e);
    if (hi < kArcCandidateLimit && (best == hi || !(scores[0] > bestScore + tolerance)))
        return bestArcCandidateBySearch(s, q, e);
    if (lo > -kArcCandidateLimit && (best == lo || !(scores[hi - lo] > bestScore + tolerance)))
        return bestArcCandidateBySearch(s, q, e);
    return best;
}

double twiceSignedArea(const PointD& s, const PointD& p, const PointD& e)
{
    // Taken relative to S: the same quantity as the sum of the six corner
    // products, without their cancellation far from the origin.
    return (p.x - s.x) * (e.y - s.y) - (e.x - s.x) * (p.y - s.y);
}

std::optional<ArcGeometry> circleThrough(const PointD& s, const PointD& p, const PointD& e, double threshold)
{
    const double g = twiceSignedArea(s, p, e);
    if (!(std::abs(g) > threshold) || !std::isfinite(g))
        return std::nullopt;
    const double bx = p.x - s.x;
    const double by = p.y - s.y;
    const double cx = e.x - s.x;
    const double cy = e.y - s.y;
    const double bb = bx * bx + by * by;
    const double cc = cx * cx + cy * cy;
    const double d = 2 * g;
    const double ux = (cy * bb - by * cc) / d;
    const double uy = (bx * cc - cx * bb) / d;
    ArcGeometry arc;
    arc.s = s;
    arc.p = p;
    arc.e = e;
    arc.c = {s.x + ux, s.y + uy};
    arc.r = std::sqrt(ux * ux + uy * uy);
    if (!std::isfinite(arc.r) || !std::isfinite(arc.c.x) || !std::isfinite(arc.c.y))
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
