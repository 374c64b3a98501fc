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

// Pieces fitted side by side: the loops over a batch have no calls and no
// branches, so the compiler works on several pieces at once. Every result is
// the one the single-piece functions give for that piece.
struct ArcBatch {
    static constexpr int kCapacity = 64;
    int count = 0;
    // Start S, curve midpoint Q and end E of each piece.
    double sx[kCapacity], sy[kCapacity], qx[kCapacity], qy[kCapacity], ex[kCapacity], ey[kCapacity];
    // The point P of each arc (bestArcPoints).
    double px[kCapacity], py[kCapacity];
    // The circle through S, P and E and whether it is taken (circlesThrough).
    double cx[kCapacity], cy[kCapacity], r[kCapacity];
    bool accepted[kCapacity];

    void setPiece(int i, const PointD& s, const PointD& q, const PointD& e)
    {
        sx[i] = s.x;
        sy[i] = s.y;
        qx[i] = q.x;
        qy[i] = q.y;
        ex[i] = e.x;
        ey[i] = e.y;
    }
};

// P = bestArcPoint(S, Q, E) of every piece.
void bestArcPoints(ArcBatch& batch);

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
// circleThrough(S, P, E) of every piece: its centre and radius where it is
// accepted.
void circlesThrough(ArcBatch& batch, double threshold);

// The 100 points (99 chords) by which the screen draws an arc: equal angle
// steps from the start to the end angle, the short way round.
void screenArcPoints(const ArcGeometry& arc, PointD (&points)[100]);

} // namespace outline
