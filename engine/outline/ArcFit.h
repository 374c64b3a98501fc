#pragma once

#include "outline/Fixed.h"
#include "outline/OutlineSink.h"

#include <optional>

namespace outline {

// The candidates of FitArc: P(n) = M + n/1000 · (h.y, −h.x) for n = 999 …
// −999, M the midpoint of S and E, h half of E − S, scored by |P(n) − Q| / 2.
// The best is the first of the smallest scores in that order.
inline constexpr int kArcCandidateLimit = 999;

PointD arcCandidate(const PointD& s, const PointD& e, int n);
double arcCandidateScore(const PointD& s, const PointD& q, const PointD& e, int n);

// The best candidate's n, found directly: the grid point of the bisector
// nearest to Q, taken at once where its lead over its neighbours is beyond
// any rounding of the scores, else decided among its neighbours scored as
// the search scores them; where rounding could let a far candidate compete,
// the whole search is run.
int bestArcCandidate(const PointD& s, const PointD& q, const PointD& e);

// The best candidate's point.
PointD bestArcPoint(const PointD& s, const PointD& q, const PointD& e);

// The whole search, candidate by candidate.
int bestArcCandidateBySearch(const PointD& s, const PointD& q, const PointD& e);

// Smallest twice-the-signed-area of S, P, E for which an arc is made.
inline constexpr double kFileArcThreshold = 1e-8;
inline constexpr double kScreenArcThreshold = 5.0;

// Twice the signed area of the triangle S, P, E (positive when counter-
// clockwise in a y-up frame).
double twiceSignedArea(const PointD& s, const PointD& p, const PointD& e);

// The circle through S, P, E, or nothing when |twice the area| is not above
// the threshold (a nearly straight piece).
std::optional<ArcGeometry> circleThrough(const PointD& s, const PointD& p, const PointD& e, double threshold);
bool circleThrough(const PointD& s, const PointD& p, const PointD& e, double threshold, ArcGeometry& arc);

// The 100 points (99 chords) by which the screen draws an arc: equal angle
// steps from the start to the end angle, the short way round.
void screenArcPoints(const ArcGeometry& arc, PointD (&points)[100]);

} // namespace outline
