/*
 * Checks that BackplotPath::forEachMapped, the quick way of mapping records to screen points,
 * matches mapping each record by hand through modelPoint and the same 4×2 matrix. mixedPath builds
 * single points and arcs, some under a transform, and expectCloseToExact compares the two ways
 * from a chosen start index. Other tests check the run index (runAt, runStart, runAttributes), the
 * revision counter, and arcs so large that the mapped values overflow.
 */
#include "cnc/BackplotPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct Point {
    double x, y;
};

// A tilted view's map with a pan, as the backplot uses.
const double kMap[4][2] = {{0.8, -0.3}, {0.45, 0.9}, {-0.4, 0.35}, {601, 399.5}};

// Collects the points that forEachMapped yields from record from to the end, in order.
std::vector<Point> quickPoints(const BackplotPath& path, qint64 from = 0)
{
    std::vector<Point> out;
    path.forEachMapped(kMap, [&out](double x, double y) { out.push_back({x, y}); }, from);
    return out;
}

// The reference value, computed plainly for each record: the first three matrix rows weight x, y
// and z, and the last row is added as the pan.
Point exactPoint(const BackplotPath& path, qint64 i)
{
    double x, y, z;
    modelPoint(path.at(i), x, y, z);
    return {x * kMap[0][0] + y * kMap[1][0] + z * kMap[2][0] + kMap[3][0],
            x * kMap[0][1] + y * kMap[1][1] + z * kMap[2][1] + kMap[3][1]};
}

// Each block gets its own text range nine wide, so runs can be told apart by textStart; for
// example, start 30 covers 30 to 39.
BackplotPath::Attributes attributes(qint64 start)
{
    BackplotPath::Attributes a;
    a.textStart = start;
    a.textEnd = start + 9;
    a.penColor = 0xFFFFFF;
    return a;
}

// Arcs in every plane, under rotation, scaling and mirroring, with rotary
// axes, a multi-turn arc and points between them.
BackplotPath mixedPath()
{
    BackplotPath path;
    const double start[9] = {1, 2, 3, 0, 0, 0, 0, 0, 0};
    path.addPoint(start, attributes(0));
    LineTransform none;
    LineTransform turned;
    turned.rotate = true;
    turned.rotateX = 5;
    turned.rotateY = -2;
    turned.cosA = std::cos(0.7);
    turned.sinA = std::sin(0.7);
    turned.scale = true;
    turned.factor = 1.75;
    turned.scaleCenter[2] = 1;
    turned.mirror[1] = true;
    turned.mirrorAt[1] = 3;
    // The six arcs cycle through the three planes, two arcs in each.
    const int planes[] = {17, 18, 19};
    for (int i = 0; i < 6; ++i) {
        ArcShape arc;
        arc.plane = planes[i % 3];
        arc.cp = 10.0 * i - 7;
        arc.cq = 3.25;
        arc.radius = 12.5 + i;
        arc.a0 = 0.3 * i;
        // Odd arcs run backward by 5.5 radians and even ones forward by 2.
        arc.a1 = arc.a0 + (i % 2 ? -5.5 : 2.0);
        arc.h0 = -1;
        arc.hd = 0.5 * i;
        // Arc 4 is drawn with seven times the usual 99 intervals.
        arc.intervals = i == 4 ? 99 * 7 : 99;
        arc.end[3] = i == 2 ? 0.4 : 0;  // A
        arc.end[4] = i == 3 ? -1.1 : 0; // B
        arc.end[5] = i == 5 ? 2.2 : 0;  // C
        arc.end[6] = i == 1 ? 0.25 : 0; // U
        // Odd arcs take the rotated, scaled and mirrored transform, even ones none.
        path.addArc(arc, i % 2 ? turned : none, attributes(10 * (i + 1)));
        const double p[9] = {double(i), -double(i), 0.5, 0, 0.2 * i, 0, 0, 0, 0};
        // A single point follows each arc, with its fifth value (B) set to 0.2 × i.
        path.addPoint(p, attributes(100 + i));
    }
    return path;
}

void expectCloseToExact(const BackplotPath& path, qint64 from)
{
    const std::vector<Point> quick = quickPoints(path, from);
    // forEachMapped must yield exactly one point for each record from from onward.
    ASSERT_EQ(qint64(quick.size()), path.size() - from);
    double worst = 0;
    for (qint64 i = from; i < path.size(); ++i) {
        const Point e = exactPoint(path, i);
        const Point& q = quick[std::size_t(i - from)];
        worst = std::max({worst, std::fabs(e.x - q.x), std::fabs(e.y - q.y)});
        // The block's own end points and single points are the exact ones.
        const bool arcEnd = i + 1 == path.size() || path.runStart(path.runAt(i) + 1) == i + 1;
        if (arcEnd || i == path.runStart(path.runAt(i))) {
            EXPECT_EQ(e.x, q.x) << i;
            EXPECT_EQ(e.y, q.y) << i;
        }
    }
    // Every point, including those inside arcs, must stay within 1e-9 of the exact one.
    EXPECT_LT(worst, 1e-9);
}

} // namespace

TEST(BackplotPathPoints, QuickMappedPointsMatchTheExactOnes)
{
    BackplotPath path = mixedPath();
    expectCloseToExact(path, 0);
    // From inside an arc (not at a step where sines are renewed) and later.
    expectCloseToExact(path, 5);
    expectCloseToExact(path, 137);
    expectCloseToExact(path, path.size() - 1);
    // Starting at size() yields nothing.
    EXPECT_TRUE(quickPoints(path, path.size()).empty());

    // Inch/metric scaling and a shift of the zero point reach arcs too.
    path.scaleLinear(25.4, false);
    const double delta[9] = {1.5, -2, 0.25, 0, 0, 0, 0, 0, 0};
    path.shift(delta);
    expectCloseToExact(path, 0);
    path.scaleLinear(25.4, true);
    expectCloseToExact(path, 0);
}

TEST(BackplotPathPoints, ArcsBeyondTheFloatingPointRangeAreMappedTheExactWay)
{
    BackplotPath path;
    ArcShape arc;
    // A radius near the largest double makes the mapped coordinates overflow, and the quick way
    // must give the same infinities and NaNs as the exact way.
    arc.radius = 1e306;
    arc.a0 = 0.1;
    arc.a1 = 3;
    path.addArc(arc, LineTransform{}, attributes(0));
    const double huge[4][2] = {{1e3, 2e2}, {-1e3, 5e2}, {0, 0}, {600, 400}};
    std::vector<Point> quick;
    path.forEachMapped(huge, [&quick](double x, double y) { quick.push_back({x, y}); });
    ASSERT_EQ(qint64(quick.size()), path.size());
    // NaN never equals itself, so two NaNs count as the same here.
    auto same = [](double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; };
    int infinite = 0;
    for (qint64 i = 0; i < path.size(); ++i) {
        double x, y, z;
        modelPoint(path.at(i), x, y, z);
        const double ex = x * huge[0][0] + y * huge[1][0] + z * huge[2][0] + huge[3][0];
        const double ey = x * huge[0][1] + y * huge[1][1] + z * huge[2][1] + huge[3][1];
        EXPECT_TRUE(same(ex, quick[std::size_t(i)].x)) << i;
        EXPECT_TRUE(same(ey, quick[std::size_t(i)].y)) << i;
        infinite += !std::isfinite(ex);
    }
    // Makes sure the case really reached overflow.
    EXPECT_GT(infinite, 0);
}

TEST(BackplotPathPoints, RunsCoverTheRecordsWithTheirAttributes)
{
    const BackplotPath path = mixedPath();
    ASSERT_GT(path.runCount(), 0u);
    EXPECT_EQ(path.runStart(0), 0);
    // runStart(runCount()) equals size(), so run r covers the records from runStart(r) up to but
    // not including runStart(r + 1).
    EXPECT_EQ(path.runStart(path.runCount()), path.size());
    for (qint64 i = 0; i < path.size(); ++i) {
        const std::size_t run = path.runAt(i);
        ASSERT_LT(run, path.runCount());
        EXPECT_LE(path.runStart(run), i);
        EXPECT_GT(path.runStart(run + 1), i);
        // Every record in a run carries that run's attributes.
        EXPECT_EQ(path.runAttributes(run).textStart, path.at(i).textStart) << i;
    }
}

TEST(BackplotPathPoints, RevisionChangesOnlyWhenRecordsChange)
{
    BackplotPath path = mixedPath();
    const quint64 r0 = path.revision();
    const double p[9] = {};
    // Appending a record leaves the revision alone, while shift, scaleLinear and clear each change
    // it.
    path.addPoint(p, attributes(500));
    EXPECT_EQ(path.revision(), r0);
    const double delta[9] = {1, 0, 0, 0, 0, 0, 0, 0, 0};
    path.shift(delta);
    const quint64 r1 = path.revision();
    EXPECT_NE(r1, r0);
    path.scaleLinear(2, false);
    const quint64 r2 = path.revision();
    EXPECT_NE(r2, r1);
    path.clear();
    EXPECT_NE(path.revision(), r2);
}
