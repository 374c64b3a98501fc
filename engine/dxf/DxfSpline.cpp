/*
 * Builds and samples clamped B-spline curves and fits cubic control points to fit points. basisAt
 * finds a parameter's knot span and its non-zero basis values, and SampleTable stores those values
 * for evenly spaced parameters so that many control-point sets can be sampled on the same knots.
 * sampleBSpline checks the given knots and falls back to clamped uniform knots when they do not
 * fit. fitSplineControlPoints scores candidates by the nearest-sample distance of the interior fit
 * points, then pulls each point toward its fit point. DxfSplineCache keys each result by the raw
 * bytes of the fit points.
 */
#include "dxf/DxfSpline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// The search is quadratic in the number of fit points; beyond this many it
// is left out and only the correction passes run.
constexpr std::size_t kMaxSearchFitPoints = 50;
// Number of random candidates tried when the fit has few enough points.
constexpr int kSearchIterations = 1000;
// Each correction pass re-samples the curve once and moves every free interior control point once.
constexpr int kCorrectionPasses = 10;
// Samples per fit point, so a fit of n points is judged on 100·n curve samples.
constexpr int kSamplesPerFitPoint = 100;

// Deterministic 64-bit generator. Each call advances the state by a fixed step and mixes the
// result with two xor-shift-multiply rounds, so a fixed seed gives the same sequence on every run.
class SplitMix64 {
public:
    explicit SplitMix64(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

private:
    std::uint64_t state_;
};

// Knots fit only if there are controlCount + degree + 1 of them, they never decrease, and the
// domain [u[degree], u[controlCount]] is not empty. The negated comparison also rejects NaN knots.
bool knotsUsable(const std::vector<double>& knots, int controlCount, int degree)
{
    if (int(knots.size()) != controlCount + degree + 1)
        return false;
    for (std::size_t i = 1; i < knots.size(); ++i) {
        if (!(knots[i] >= knots[i - 1]))
            return false;
    }
    return knots[std::size_t(controlCount)] > knots[std::size_t(degree)];
}

// The basis functions of one parameter value: the span and the degree + 1
// non-zero values (Cox–de Boor recursion in triangular form).
struct Basis {
    // Index s of the knot interval holding the parameter; values[j] weights control point s −
    // degree + j.
    int span = 0;
    std::vector<double> values;
};

Basis basisAt(const std::vector<double>& u, int n, int p, double t)
{
    Basis b;
    // Span s with u[s] <= t < u[s+1] inside [u[p], u[n]]; the domain end
    // belongs to the last span.
    int lo = p, hi = n;
    // A parameter at or past the domain end takes the last span, n − 1, so the end sample uses the
    // last control points instead of running past them.
    if (t >= u[std::size_t(n)]) {
        b.span = n - 1;
    } else if (t <= u[std::size_t(p)]) {
        b.span = p;
        // Repeated knots at the domain start make spans of zero length; stepping forward past
        // every knot ≤ t lands on the first non-empty span.
        while (b.span < n - 1 && u[std::size_t(b.span + 1)] <= t)
            ++b.span;
    } else {
        // Binary search keeping u[lo] ≤ t < u[hi]. For example, with knots 0,0,0,0,1,2,2,2,2, p =
        // 3, n = 5 and t = 1.5: mid = 4, u[4] = 1 ≤ t, so lo = 4 and the span is 4.
        while (hi - lo > 1) {
            const int mid = (lo + hi) / 2;
            if (t < u[std::size_t(mid)])
                hi = mid;
            else
                lo = mid;
        }
        b.span = lo;
    }
    const int s = b.span;
    b.values.assign(std::size_t(p + 1), 0.0);
    std::vector<double> left(std::size_t(p + 1)), right(std::size_t(p + 1));
    b.values[0] = 1.0;
    // Raises the degree one step at a time, spreading each lower-degree value over two neighbours.
    // After step j the first j + 1 entries are the degree-j basis values on span s.
    for (int j = 1; j <= p; ++j) {
        left[std::size_t(j)] = t - u[std::size_t(s + 1 - j)];
        right[std::size_t(j)] = u[std::size_t(s + j)] - t;
        double saved = 0.0;
        for (int r = 0; r < j; ++r) {
            const double denom = right[std::size_t(r + 1)] + left[std::size_t(j - r)];
            // A zero-length knot interval gives a zero denominator; its term is taken as 0 instead
            // of dividing.
            const double temp = denom != 0 ? b.values[std::size_t(r)] / denom : 0.0;
            b.values[std::size_t(r)] = saved + right[std::size_t(r + 1)] * temp;
            saved = left[std::size_t(j - r)] * temp;
        }
        b.values[std::size_t(j)] = saved;
    }
    return b;
}

// Basis functions of every sample parameter, for curves whose control points
// change while the knots stay.
struct SampleTable {
    int degree = 0;
    std::vector<Basis> rows;

    // Requires count ≥ 2, since the spacing divides by count − 1. For count = 3 on the domain [0,
    // 2] the rows are at 0 and 1, and the last is computed at b itself so rounding cannot leave it
    // short of the end.
    SampleTable(const std::vector<double>& knots, int n, int p, int count) : degree(p)
    {
        const double a = knots[std::size_t(p)];
        const double b = knots[std::size_t(n)];
        rows.reserve(std::size_t(count));
        for (int k = 0; k < count - 1; ++k)
            rows.push_back(basisAt(knots, n, p, a + k * (b - a) / (count - 1)));
        rows.push_back(basisAt(knots, n, p, b));
    }

    // Adds the degree + 1 control points of the row's span, weighted by the stored basis values; c
    // must hold at least n points.
    DxfVec eval(const std::vector<DxfVec>& c, std::size_t row) const
    {
        const Basis& bs = rows[row];
        DxfVec v;
        for (int j = 0; j <= degree; ++j) {
            const DxfVec& q = c[std::size_t(bs.span - degree + j)];
            const double w = bs.values[std::size_t(j)];
            v.x += w * q.x;
            v.y += w * q.y;
            v.z += w * q.z;
        }
        return v;
    }

    void sample(const std::vector<DxfVec>& c, std::vector<DxfVec>& out) const
    {
        out.resize(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            out[i] = eval(c, i);
    }
};

double sq(double v) { return v * v; }

} // namespace

int usableDegree(int degree, int controlCount)
{
    // Clamps the degree to 1 … controlCount − 1. For example, degree 3 with 2 points gives 1, and
    // with 1 point min gives 0 and max raises it to 1.
    return std::max(1, std::min(degree, controlCount - 1));
}

// For example, 5 points of degree 3 give 0,0,0,0,1,2,2,2,2. Negative counts or degrees give an
// empty vector, and the last value is at least 1.
std::vector<double> clampedUniformKnots(int controlCount, int degree)
{
    std::vector<double> k;
    if (controlCount < 1 || degree < 0)
        return k;
    k.reserve(std::size_t(controlCount + degree + 1));
    for (int i = 0; i <= degree; ++i)
        k.push_back(0);
    const int inner = controlCount - degree - 1;
    for (int i = 1; i <= inner; ++i)
        k.push_back(i);
    const double last = std::max(inner + 1, 1);
    for (int i = 0; i <= degree; ++i)
        k.push_back(last);
    return k;
}

std::vector<DxfVec> sampleBSpline(const std::vector<DxfVec>& control, const std::vector<double>& knots, int degree,
                                  int count)
{
    const int n = int(control.size());
    if (n == 0 || count < 2)
        return {};
    // One control point has no span; every sample is that point.
    if (n == 1)
        return std::vector<DxfVec>(std::size_t(count), control[0]);
    const int p = usableDegree(degree, n);
    // Given knots are kept only when the degree was not lowered and they pass knotsUsable;
    // otherwise a clamped uniform vector replaces them.
    const bool given = p == degree && knotsUsable(knots, n, p);
    const std::vector<double> u = given ? knots : clampedUniformKnots(n, p);
    std::vector<DxfVec> out;
    SampleTable(u, n, p, count).sample(control, out);
    return out;
}

std::vector<DxfVec> fitSplineControlPoints(const std::vector<DxfVec>& fit, const std::vector<DxfVec>& start,
                                           const std::vector<bool>& fixed)
{
    const int n = int(fit.size());
    // A start of the wrong length is ignored, and the fit points themselves become the first
    // control points.
    std::vector<DxfVec> best = start.size() == fit.size() ? start : fit;
    // Fewer than three points have no interior point to move.
    if (n < 3)
        return best;
    // Three points give degree 2, four or more give a cubic.
    const int p = usableDegree(3, n);
    const std::vector<double> knots = clampedUniformKnots(n, p);
    const int sampleCount = kSamplesPerFitPoint * n;
    const SampleTable table(knots, n, p, sampleCount);
    // Indices past the end of fixed count as free.
    auto isFixed = [&](int k) { return std::size_t(k) < fixed.size() && fixed[std::size_t(k)]; };

    double minx = fit[0].x, maxx = fit[0].x, miny = fit[0].y, maxy = fit[0].y;
    for (const DxfVec& f : fit) {
        minx = std::min(minx, f.x);
        maxx = std::max(maxx, f.x);
        miny = std::min(miny, f.y);
        maxy = std::max(maxy, f.y);
    }
    const double w = maxx - minx;
    const double h = maxy - miny;

    std::vector<DxfVec> samples;
    // Nearest-sample search over blocks of samples; a block whose box is
    // farther than the best distance so far is skipped, which keeps the
    // search exact and fast.
    constexpr std::size_t kBlock = 64;
    struct BlockBox {
        double minx, miny, maxx, maxy;
    };
    std::vector<BlockBox> boxes;
    // Returns the squared xy distance from f to its closest sample. Scanning the hinted block
    // first gives a finite bound, so later blocks are skipped whenever their box lies at least
    // that far away. The box distance never exceeds the distance to any sample inside, so no
    // closer sample can be missed.
    auto nearest = [&](const DxfVec& f, std::size_t hint) {
        double best = std::numeric_limits<double>::infinity();
        auto scanBlock = [&](std::size_t b) {
            const std::size_t end = std::min(samples.size(), (b + 1) * kBlock);
            for (std::size_t i = b * kBlock; i < end; ++i)
                best = std::min(best, sq(samples[i].x - f.x) + sq(samples[i].y - f.y));
        };
        const std::size_t first = hint / kBlock;
        scanBlock(first);
        for (std::size_t b = 0; b < boxes.size(); ++b) {
            if (b == first)
                continue;
            const BlockBox& bb = boxes[b];
            // Distance from f to the box on each axis; zero when f lies within the box's range.
            const double dx = f.x < bb.minx ? bb.minx - f.x : f.x > bb.maxx ? f.x - bb.maxx : 0;
            const double dy = f.y < bb.miny ? bb.miny - f.y : f.y > bb.maxy ? f.y - bb.maxy : 0;
            if (dx * dx + dy * dy < best)
                scanBlock(b);
        }
        return best;
    };
    // Lower is better. The score is the sum, over interior fit points only, of squared xy
    // distances to the nearest sample; z plays no part. Block boxes are rebuilt on every call
    // because the samples change with the candidate.
    auto score = [&](const std::vector<DxfVec>& c) {
        table.sample(c, samples);
        boxes.assign((samples.size() + kBlock - 1) / kBlock, {});
        for (std::size_t b = 0; b < boxes.size(); ++b) {
            BlockBox& bb = boxes[b];
            bb = {samples[b * kBlock].x, samples[b * kBlock].y, samples[b * kBlock].x, samples[b * kBlock].y};
            const std::size_t end = std::min(samples.size(), (b + 1) * kBlock);
            for (std::size_t i = b * kBlock; i < end; ++i) {
                bb.minx = std::min(bb.minx, samples[i].x);
                bb.maxx = std::max(bb.maxx, samples[i].x);
                bb.miny = std::min(bb.miny, samples[i].y);
                bb.maxy = std::max(bb.maxy, samples[i].y);
            }
        }
        double total = 0;
        for (int k = 1; k < n - 1; ++k)
            total += nearest(fit[std::size_t(k)], std::size_t(qint64(k) * (sampleCount - 1) / (n - 1)));
        return total;
    };

    if (std::size_t(n) <= kMaxSearchFitPoints) {
        // Every iteration perturbs the starting points anew; the best
        // candidate (or the start itself) wins.
        SplitMix64 random(0x4C65747472617821ull);
        // random % 1000 is 0 … 999; divided by 500 and shifted, this gives an offset from −size up
        // to 0.998·size. A zero width or height gives no movement on that axis.
        auto offset = [&](double size) { return size * (double(random.next() % 1000) / 500.0 - 1.0); };
        const std::vector<DxfVec> initial = best;
        double bestScore = score(best);
        std::vector<DxfVec> candidate;
        for (int it = 0; it < kSearchIterations; ++it) {
            // Each candidate perturbs the initial points, not the best so far, so the search is a
            // set of independent tries around the start.
            candidate = initial;
            for (int k = 1; k < n - 1; ++k) {
                // Both offsets are drawn before the fixed test, so fixed points still consume
                // their share of the sequence and the other points' offsets stay the same.
                const double dx = offset(w);
                const double dy = offset(h);
                if (isFixed(k))
                    continue;
                candidate[std::size_t(k)].x += dx;
                candidate[std::size_t(k)].y += dy;
            }
            const double s = score(candidate);
            // A strict comparison keeps the start unless some candidate scores lower.
            if (s < bestScore) {
                bestScore = s;
                best = candidate;
            }
        }
    }

    // Each free interior control point is moved by the gap between its fit point and the sample at
    // the hinted parameter. Repeating this pulls that sample onto the fit point. Fixed points, the
    // two end points and z are left as they are.
    for (int pass = 0; pass < kCorrectionPasses; ++pass) {
        table.sample(best, samples);
        for (int k = 1; k < n - 1; ++k) {
            if (isFixed(k))
                continue;
            const DxfVec& s = samples[std::size_t(qint64(k) * (sampleCount - 1) / (n - 1))];
            best[std::size_t(k)].x += fit[std::size_t(k)].x - s.x;
            best[std::size_t(k)].y += fit[std::size_t(k)].y - s.y;
        }
    }
    return best;
}

const std::vector<DxfVec>& DxfSplineCache::fitted(const std::vector<DxfVec>& fit)
{
    // The key is the raw bytes of the points, so only bit-identical coordinates share an entry.
    std::string key(reinterpret_cast<const char*>(fit.data()), fit.size() * sizeof(DxfVec));
    auto it = map_.find(key);
    if (it != map_.end())
        return it->second;
    // Past 20000 entries the whole map is emptied before the new entry goes in. This also
    // invalidates every reference returned earlier; references otherwise stay valid until clear().
    if (map_.size() > 20000)
        map_.clear();
    return map_.emplace(std::move(key), fitSplineControlPoints(fit)).first->second;
}
