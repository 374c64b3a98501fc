/*
 * Reads single entities through a loaded drawing and checks the tpoly outline the reader builds
 * from each. The checks cover points, closing copies, arc and spline sampling, grips, widths,
 * texts, dimensions and viewports. They also cover numbers too large or unreadable, and the group
 * lines each point links back to. readOne wraps one entity's group codes in a drawing, loads it,
 * expects exactly one entity and returns it. The point lists come from the dxftest points walk,
 * and random access through ps is checked against it.
 */
#include "DxfTestUtil.h"
#include "dxf/DxfNumbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace dxftest;

namespace {

constexpr double kPi = std::numbers::pi;

// The version defaults to AC1015. When nothing was read an empty tpoly is returned, after the
// count expectation has already failed.
tpoly readOne(const QByteArray& entity, const char* version = "AC1015")
{
    const DxfDrawing d = load(drawing(entity, version));
    EXPECT_EQ(d.index().anzpoly(), 1);
    return d.index().anzpoly() ? d.poly(0) : tpoly();
}

} // namespace

// A bulge too large for numbers would give an arc of infinite points: the
// segment stays the straight one between its two ends, and the outline says
// that points were left out.
TEST(DxfEntityReader, BulgeTooLargeForNumbersLeavesTheChord)
{
    for (const char* bulge : {"1e200", "-1e200", "1e308"}) {
        // Three vertices with a huge bulge on the first segment; with the arc left out, only the
        // three vertices remain as points.
        const tpoly p = readOne(text({"  0", "LWPOLYLINE", " 90", "3", " 10", "0", " 20", "0", " 42", bulge, " 10",
                                      "10", " 20", "0", " 10", "10", " 20", "5"}));
        const auto pts = points(p);
        ASSERT_EQ(pts.size(), 3u) << bulge;
        for (const Tmypoi& q : pts)
            EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y)) << bulge;
        EXPECT_TRUE(p.nonFinitePoints) << bulge;
    }
    // A circle whose points run past the largest number is left out the same
    // way.
    const tpoly circle = readOne(text({"  0", "CIRCLE", " 10", "1e308", " 20", "0", " 40", "1e308"}));
    EXPECT_TRUE(circle.nonFinitePoints);
    for (const Tmypoi& q : points(circle))
        EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
    // A bulge of 1e6 still fits in a double, so its arc is drawn and nothing is flagged.
    EXPECT_FALSE(readOne(text({"  0", "LWPOLYLINE", " 90", "2", " 10", "0", " 20", "0", " 42", "1e6", " 10", "10",
                               " 20", "0"}))
                     .nonFinitePoints)
        << "a large bulge that numbers can hold is drawn";
}

TEST(DxfEntityReader, BulgeOfOneIsAHalfCircleOfFiftyPoints)
{
    // Bulge 1 between (0,0) and (10,0) is a half circle of radius 5 about (5,0).
    const tpoly p = readOne(text({"  0", "LWPOLYLINE", " 90", "2", " 10", "0", " 20", "0", " 42", "1", " 10", "10",
                                  " 20", "0"}));
    const auto pts = points(p);
    ASSERT_EQ(pts.size(), 52u); // two vertices and the arc between them
    EXPECT_EQ(p.anzp, 52);
    // The 50 arc points run from the start vertex to the end vertex inclusive, each on the circle;
    // being computed, they carry no line link (linex 0).
    for (int k = 1; k <= 50; ++k) {
        const Tmypoi& q = pts[std::size_t(k)];
        EXPECT_TRUE(q.createarcs);
        EXPECT_EQ(q.anzpunkte0, 50);
        EXPECT_NEAR(std::hypot(q.x - 5, q.y), 5, 1e-12);
        EXPECT_LE(q.y, 1e-12); // counter-clockwise from (0,0) to (10,0) runs below
        EXPECT_EQ(q.linex, 0);
    }
    EXPECT_NEAR(pts[1].x, 0, 1e-12);
    EXPECT_NEAR(pts[1].y, 0, 1e-12);
    EXPECT_NEAR(pts[50].x, 10, 1e-12);
    EXPECT_NEAR(pts[50].y, 0, 1e-12);
    // Arc point k sits (k - 1)/49 of the half turn from the start, so point 25 is at 24π/49 and y
    // = -5·sin(24π/49).
    EXPECT_NEAR(pts[25].y, -5 * std::sin(kPi * 24 / 49), 1e-12);
    EXPECT_FALSE(pts[10].isg2);
    EXPECT_EQ(pts[10].centerx, 5);
    // Random access gives the same points as the walk.
    for (int k = 0; k < p.anzp; ++k) {
        EXPECT_EQ(p.ps[k].x, pts[std::size_t(k)].x);
        EXPECT_EQ(p.ps[k].linex, pts[std::size_t(k)].linex);
    }
    // linefrom is the "  0" line, so "LWPOLYLINE", " 90", "2", " 10" put the first x value five
    // lines on.
    EXPECT_EQ(pts[0].linex, p.linefrom + 5);
}

TEST(DxfEntityReader, NegativeBulgeRunsClockwiseAndTheClosingSegmentIsExpandedToo)
{
    // A bulge of -0.41421 is -tan(22.5°): a clockwise quarter circle on the second segment, and
    // bulge 1 on the last vertex bends the closing segment.
    const tpoly p = readOne(text({"  0", "LWPOLYLINE", " 70", "1", " 10", "0", " 20", "0", " 10", "10", " 20", "0",
                                  " 42", "-0.414213562373095", " 10", "10", " 20", "10", " 10", "0", " 20", "10",
                                  " 42", "1"}));
    EXPECT_TRUE(p.isclosed);
    const auto pts = points(p);
    // 4 vertices, the closing copy and two arcs of 50.
    ASSERT_EQ(pts.size(), 105u);
    // (10,0) to (10,10) a clockwise quarter: centre (15,5), bulging to x < 10.
    const Tmypoi& q = pts[3];
    EXPECT_TRUE(q.isg2);
    EXPECT_NEAR(q.centerx, 15, 1e-9);
    EXPECT_NEAR(q.centery, 5, 1e-9);
    EXPECT_NEAR(std::hypot(q.x - 15, q.y - 5), std::sqrt(50.0), 1e-9);
    // The first arc's points are 2 to 51, from (10,0) to (10,10); 26 lies near its middle, bulging
    // left past x = 8.
    EXPECT_NEAR(pts[2].x, 10, 1e-9);
    EXPECT_NEAR(pts[51].y, 10, 1e-9);
    EXPECT_LT(pts[26].x, 10 - 2);
    // The closing segment (0,10) to (0,0) with bulge 1: a half circle at x < 0.
    EXPECT_FALSE(pts[60].isg2);
    EXPECT_LT(pts[79].x, -4.9);
    EXPECT_NEAR(pts[103].x, 0, 1e-9);
    EXPECT_NEAR(pts[103].y, 0, 1e-9);
    EXPECT_EQ(pts[104].x, 0);
    EXPECT_EQ(pts[104].linex, pts[0].linex); // the copy keeps the first point's links
    EXPECT_EQ(p.rausx, p.reinx);
}

TEST(DxfEntityReader, ClosedPolylineStaysClosedWhateverItsVerticesSay)
{
    // The vertices carry their own layer and flag 70 = 0, yet the header's 70 = 1 closes the
    // outline and its 8 names the layer.
    const tpoly p = readOne(text({"  0", "POLYLINE", "  8", "Kontur", " 66", "1", " 70", "1", "  0", "VERTEX", "  8",
                                  "Andere", " 10", "0", " 20", "0", " 70", "0", "  0", "VERTEX", "  8", "Andere",
                                  " 10", "5", " 20", "0", " 70", "0", "  0", "VERTEX", " 10", "5", " 20", "5", " 70",
                                  "0", "  0", "SEQEND", "  8", "Andere"}),
                            "AC1009");
    EXPECT_TRUE(p.isclosed);
    EXPECT_EQ(p.anzp, 4); // three vertices and the closing copy
    EXPECT_EQ(p.layer, QStringLiteral("Kontur")); // the header's layer, not a vertex's
    EXPECT_EQ(p.ps[3].x, 0);
    EXPECT_EQ(p.rausx, 0);
}

TEST(DxfEntityReader, PolyfaceFaceRecordsAddNoPoints)
{
    // The vertex with flag 128 and indices 71/72 is a face record; only the two 192 vertices give
    // points.
    const tpoly p = readOne(text({"  0", "POLYLINE", " 70", "64", "  0", "VERTEX", " 10", "1", " 20", "1", " 70",
                                  "192", "  0", "VERTEX", " 10", "2", " 20", "2", " 70", "192", "  0", "VERTEX", " 10",
                                  "0", " 20", "0", " 70", "128", " 71", "1", " 72", "2", "  0", "SEQEND"}));
    EXPECT_EQ(p.anzp, 2);
}

TEST(DxfEntityReader, XlineAndRayBecomeLongSegments)
{
    // The XLINE through the origin along x becomes a segment from -10000 to 10000; the RAY from
    // (1,2) along y ends 10000 further on, at y = 10002.
    tpoly p = readOne(text({"  0", "XLINE", " 10", "0", " 20", "0", " 30", "0", " 11", "1", " 21", "0", " 31", "0"}));
    ASSERT_EQ(p.anzp, 2);
    EXPECT_TRUE(p.xline);
    EXPECT_EQ(p.ps[0].x, -10000);
    EXPECT_EQ(p.ps[0].y, 0);
    EXPECT_EQ(p.ps[1].x, 10000);
    p = readOne(text({"  0", "RAY", " 10", "1", " 20", "2", " 11", "0", " 21", "1"}));
    EXPECT_TRUE(p.ray);
    EXPECT_EQ(p.ps[0].y, 2);
    EXPECT_EQ(p.ps[1].y, 10002);
}

TEST(DxfEntityReader, WidthsApplyToTheFollowingVertices)
{
    // 43 sets one width for the whole polyline; the 40/41 pair after the first vertex marks the
    // second one, taking 3 from 41.
    const tpoly p = readOne(text({"  0", "LWPOLYLINE", " 43", "0.5", " 10", "0", " 20", "0", " 40", "2", " 41", "3",
                                  " 10", "1", " 20", "0"}));
    EXPECT_TRUE(p.setwidonce);
    EXPECT_EQ(p.thewid, 0.5);
    EXPECT_FALSE(p.ps[0].setwid);
    EXPECT_TRUE(p.ps[1].setwid);
    EXPECT_EQ(p.ps[1].wid, 3);
    // A leader's 40/41 are its text size, not a width.
    const tpoly leader = readOne(text({"  0", "LEADER", " 71", "0", " 40", "2.5", " 10", "0", " 20", "0", " 10", "1",
                                       " 20", "1"}));
    EXPECT_FALSE(leader.ps[1].setwid);
    EXPECT_FALSE(leader.arrowhead);
}

TEST(DxfEntityReader, TextsKeepTheirRotationAndNoOuterBlanks)
{
    // The 40 height lands in radius, the insertion x in cx, and the blanks around the text are
    // trimmed; with no 230 group, needext230 stays set.
    tpoly p = readOne(text({"  0", "TEXT", " 10", "1", " 20", "2", " 40", "2.5", " 50", "30", " 11", "5", " 21",
                            "9", "  1", "  Hallo Welt  "}));
    EXPECT_TRUE(p.istext);
    EXPECT_EQ(p.rotation, 30);
    EXPECT_EQ(p.textstr, QStringLiteral("Hallo Welt"));
    EXPECT_EQ(p.radius, 2.5);
    EXPECT_EQ(p.cx, 1);
    EXPECT_TRUE(p.needext230);
    ASSERT_EQ(p.anzp, 1);
    EXPECT_GT(p.ps[0].liney, 0);
    // MTEXT: chunks joined as they stand (a blank at a chunk's end stays),
    // "\P" kept, rotation from the direction unless a 50 follows.
    p = readOne(text({"  0", "MTEXT", " 10", "0", " 20", "0", "  3", "erste ", "  1", "Zeile\\Pzweite", " 11", "0",
                      " 21", "1", "230", "-1"}));
    EXPECT_TRUE(p.ismtext);
    EXPECT_EQ(p.textstr, QStringLiteral("erste Zeile\\Pzweite"));
    EXPECT_NEAR(p.rotation, 90, 1e-12);
    EXPECT_EQ(p.ext230, -1);
    EXPECT_FALSE(p.needext230);
    EXPECT_TRUE(p.needext210);
    // A 50 after the direction overrides it.
    p = readOne(text({"  0", "MTEXT", " 11", "0", " 21", "1", " 50", "12", "  1", "x"}));
    EXPECT_EQ(p.rotation, 12);
}

TEST(DxfEntityReader, ArcAndCircleHaveGripsAndHundredAndOnePoints)
{
    // Centre (1,2), radius 3, from 350° to 10°; the end below the start is taken as 370°.
    tpoly p = readOne(text({"  0", "ARC", " 10", "1", " 20", "2", " 30", "0", " 40", "3", " 50", "350", " 51", "10"}));
    auto pts = points(p);
    // 104 points: a hidden centre grip, the two angle grips linked to their value lines, then 101
    // arc points from index 3.
    ASSERT_EQ(pts.size(), 104u);
    ASSERT_EQ(p.anzs, 1);
    EXPECT_EQ(p.snap[0].x, 1);
    EXPECT_TRUE(pts[0].donotdraw);
    EXPECT_EQ(pts[0].mode, 0);
    EXPECT_EQ(pts[0].linex, p.linefrom + 3);
    EXPECT_EQ(pts[1].mode, 3);
    EXPECT_EQ(pts[1].linex, p.winkel1linenr);
    EXPECT_NEAR(pts[1].x, 1 + 3 * std::cos(350 * kPi / 180), 1e-12);
    EXPECT_EQ(pts[2].linex, p.winkel2linenr);
    // The span wraps: 350° to 370°.
    EXPECT_NEAR(pts[3].x, pts[1].x, 1e-12);
    EXPECT_NEAR(pts[103].y, 2 + 3 * std::sin(10 * kPi / 180), 1e-12);
    // The middle arc point, the 51st of 101, is also the radius grip.
    EXPECT_EQ(pts[53].mode, 1);
    EXPECT_EQ(pts[53].linex, p.radiuslinenr);
    EXPECT_EQ(pts[53].winkel1, 350);
    EXPECT_EQ(pts[53].winkel2, 370);
    EXPECT_TRUE(pts[60].createarcs);
    EXPECT_EQ(pts[60].anzpunkte0, 101);
    EXPECT_EQ(pts[60].linex, 0);

    // A circle is a hidden centre plus 101 ring points. Ring points 0, 25, 50 and 75 fall at
    // quarter turns and are radius grips, so ring point 25 is at (0,2) and ring point 100 back at
    // (2,0).
    p = readOne(text({"  0", "CIRCLE", " 10", "0", " 20", "0", " 40", "2"}));
    pts = points(p);
    ASSERT_EQ(pts.size(), 102u);
    for (int k : {0, 25, 50, 75})
        EXPECT_EQ(pts[std::size_t(k + 1)].mode, 1) << k;
    EXPECT_EQ(pts[2].mode, 0);
    EXPECT_EQ(pts[51].winkel2, 0);
    EXPECT_NEAR(pts[26].y, 2, 1e-12);
    EXPECT_NEAR(pts[101].x, 2, 1e-12);
}

TEST(DxfEntityReader, EllipseIsMirroredByANegativeExtrusion)
{
    // Major axis (4,0), ratio 0.5, from 0 to π/2; radius2 is 4 · 0.5 = 2 and the curve ends at
    // (0,2).
    const QByteArray e = text({"  0", "ELLIPSE", " 10", "0", " 20", "0", " 11", "4", " 21", "0", " 40", "0.5", " 41",
                               "0", " 42", "1.5707963267949"});
    tpoly p = readOne(e);
    EXPECT_TRUE(p.isellipse);
    EXPECT_EQ(p.radius1, 4);
    EXPECT_EQ(p.radius2, 2);
    EXPECT_EQ(p.radius3, 0);
    auto pts = points(p);
    ASSERT_EQ(pts.size(), 104u);
    EXPECT_EQ(pts[1].x, 4); // major axis grip
    EXPECT_EQ(pts[2].mode, 2);
    EXPECT_EQ(pts[2].linex, p.radiuslinenr);
    EXPECT_NEAR(pts[103].y, 2, 1e-9);
    // A 230 of -1 mirrors the curve across the x axis: the end moves to y = -2, while the start at
    // (4,0) stays.
    p = readOne(e + text({"230", "-1"}));
    pts = points(p);
    EXPECT_NEAR(pts[103].y, -2, 1e-9);
    EXPECT_NEAR(pts[3].x, 4, 1e-12);
}

TEST(DxfEntityReader, SolidCornersFollowTheOutline)
{
    // The corners are given as 10, 11, 12, 13. The outline takes the last two swapped, so point 2
    // is (1,1) from 13 and point 3 is (0,1) from 12. Point 3 links to 12's x value, 11 lines after
    // the start.
    const tpoly p = readOne(text({"  0", "SOLID", " 10", "0", " 20", "0", " 11", "1", " 21", "0", " 12", "0", " 22",
                                  "1", " 13", "1", " 23", "1"}));
    EXPECT_TRUE(p.issolid);
    EXPECT_TRUE(p.isclosed);
    ASSERT_EQ(p.anzp, 4);
    EXPECT_EQ(p.ps[2].x, 1);
    EXPECT_EQ(p.ps[2].y, 1);
    EXPECT_EQ(p.ps[3].x, 0);
    EXPECT_EQ(p.ps[3].linex, p.linefrom + 11);
}

TEST(DxfEntityReader, SplineFromControlPointsIsSampledAndKeepsItsGrips)
{
    // Degree 3, eight knots (four 0s, four 1s) and four control points make a single cubic Bezier
    // from (0,0) to (4,0).
    const tpoly p = readOne(text({"  0", "SPLINE", " 70", "8", " 71", "3", " 72", "8", " 73", "4", " 40", "0", " 40",
                                  "0", " 40", "0", " 40", "0", " 40", "1", " 40", "1", " 40", "1", " 40", "1", " 10",
                                  "0", " 20", "0", " 10", "1", " 20", "2", " 10", "3", " 20", "2", " 10", "4", " 20",
                                  "0"}));
    const auto pts = points(p);
    // 100 samples followed by hidden grips for the four control points; grip 101 is the second
    // control point (1,2).
    ASSERT_EQ(pts.size(), 104u);
    EXPECT_EQ(pts[0].x, 0);
    EXPECT_EQ(pts[99].x, 4);
    EXPECT_EQ(pts[99].y, 0);
    // The middle of this Bezier curve: (0 + 3·1 + 3·3 + 4)/8, (3·2 + 3·2)/8.
    const double t = 49.0 / 99.0;
    const double mt = 1 - t;
    EXPECT_NEAR(pts[49].x, 3 * mt * mt * t * 1 + 3 * mt * t * t * 3 + t * t * t * 4, 1e-12);
    EXPECT_TRUE(pts[101].donotdraw);
    EXPECT_EQ(pts[101].y, 2);
    EXPECT_GT(pts[101].liney, 0);
    EXPECT_FALSE(p.isclosed);
}

TEST(DxfEntityReader, SplineFromFitPointsIsTheSameCurveEveryTime)
{
    // Degree 3 and five fit points (74 = 5) with no control points, so the curve has to be fitted.
    const QByteArray s = text({"  0", "SPLINE", " 71", "3", " 74", "5", " 11", "0", " 21", "0", " 11", "2", " 21",
                               "3", " 11", "5", " 21", "-1", " 11", "7", " 21", "2", " 11", "9", " 21", "0"});
    const tpoly a = readOne(s);
    const tpoly b = readOne(s);
    const auto pa = points(a), pb = points(b);
    // 105 points: 100 samples and five fit-point grips.
    ASSERT_EQ(pa.size(), 105u);
    for (std::size_t i = 0; i < pa.size(); ++i) {
        EXPECT_EQ(pa[i].x, pb[i].x);
        EXPECT_EQ(pa[i].y, pb[i].y);
    }
    // The curve runs from the first to the last fit point and close to the
    // others (the correction passes leave a small remainder).
    EXPECT_NEAR(pa[0].x, 0, 1e-12);
    EXPECT_NEAR(pa[99].x, 9, 1e-12);
    for (const auto& fit : {std::pair{2.0, 3.0}, {5.0, -1.0}, {7.0, 2.0}}) {
        double nearest = 1e9;
        for (int i = 0; i < 100; ++i)
            nearest = std::min(nearest, std::hypot(pa[std::size_t(i)].x - fit.first, pa[std::size_t(i)].y - fit.second));
        EXPECT_LT(nearest, 0.3);
    }
    // Grips carry the fit points' links.
    EXPECT_EQ(pa[101].linex, a.linefrom + 11);
}

TEST(DxfEntityReader, HatchCollectsBoundaryEdgesUntilTheSeedPoints)
{
    // One polyline boundary (92 = 2) with three vertices, solid fill from 70 = 1; 98 ends the
    // collection, so the seed point (1,1) adds no point.
    const tpoly p = readOne(text({"  0", "HATCH", " 10", "0", " 20", "0", " 30", "0", " 70", "1", " 91", "1", " 92",
                                  "2", " 72", "0", " 73", "1", " 93", "3", " 10", "0", " 20", "0", " 10", "4", " 20",
                                  "0", " 10", "4", " 20", "3", " 98", "1", " 10", "1", " 20", "1"}));
    EXPECT_TRUE(p.issolid);
    EXPECT_TRUE(p.patternfill);
    EXPECT_TRUE(p.isclosed);
    ASSERT_EQ(p.anzp, 4); // three boundary points and the closing copy
    EXPECT_EQ(p.ps[2].y, 3);
}

TEST(DxfEntityReader, WipeoutClipVerticesAreMappedIntoTheDrawing)
{
    // The clip corners (-0.5,-0.5) and (0.5,0.5) map to (10,22) and (12,20) in the drawing, so y
    // is flipped.
    const tpoly p = readOne(text({"  0", "WIPEOUT", " 10", "10", " 20", "20", " 11", "2", " 21", "0", " 12", "0", " 22",
                                  "2", " 14", "-0.5", " 24", "-0.5", " 14", "0.5", " 24", "0.5"}));
    EXPECT_TRUE(p.iswipeout);
    ASSERT_EQ(p.anzp, 2);
    EXPECT_EQ(p.ps[0].x, 10 - 1 + 1);
    EXPECT_EQ(p.ps[0].y, 20 + 1 + 1);
    EXPECT_EQ(p.ps[1].x, 10 + 1 + 1);
    EXPECT_EQ(p.ps[1].y, 20 - 1 + 1);
}

TEST(DxfEntityReader, DimensionOutlinesFollowTheType)
{
    // A rotated linear dimension is drawn like an aligned one.
    tpoly p = readOne(text({"  0", "DIMENSION", " 70", "32", " 50", "45", " 10", "0", " 20", "5", " 11", "5", " 21",
                            "6", " 13", "0", " 23", "0", " 14", "10", " 24", "0", " 42", "10", "  1", "<>"}));
    auto pts = points(p);
    ASSERT_EQ(pts.size(), 7u);
    EXPECT_EQ(p.messuaretxt, QStringLiteral("10.0000"));
    EXPECT_EQ(p.textstr, QStringLiteral("<>"));
    EXPECT_TRUE(pts[2].moveonly);
    EXPECT_NEAR(pts[1].y, 5, 1e-12); // foot 1
    EXPECT_NEAR(pts[3].x, 10, 1e-12);
    EXPECT_NEAR(pts[3].y, 5, 1e-12); // foot 2
    EXPECT_EQ(pts[5].botharrows, 3);
    EXPECT_TRUE(pts[6].doadddimtexthere);
    EXPECT_EQ(pts[6].x, 5);

    // With type 3, point 15 at (-5,0) starts the outline and arrows sit at both ends; type 4 gets
    // an arrowhead and text mode 2.
    p = readOne(text({"  0", "DIMENSION", " 70", "3", " 10", "5", " 20", "0", " 15", "-5", " 25", "0"}));
    pts = points(p);
    EXPECT_EQ(p.addtextmode, 1);
    EXPECT_EQ(pts[0].x, -5);
    EXPECT_EQ(pts[1].botharrows, 3);
    p = readOne(text({"  0", "DIMENSION", " 70", "4", " 10", "0", " 20", "0", " 15", "3", " 25", "4"}));
    EXPECT_EQ(p.addtextmode, 2);
    EXPECT_TRUE(p.arrowhead);
    EXPECT_EQ(p.ps[0].x, 3);

    // Angular: 90° between (5,0) and (0,5) about the origin, arc through (3,3).
    p = readOne(text({"  0", "DIMENSION", " 70", "5", " 10", "3", " 20", "3", " 13", "5", " 23", "0", " 14", "0", " 24",
                      "5", " 15", "0", " 25", "0"}));
    pts = points(p);
    // Four leading points, 101 arc points at radius √18 from the x axis to the y axis, and one
    // more point.
    ASSERT_EQ(pts.size(), 4u + 101u + 1u);
    EXPECT_EQ(p.addtextmode, 3);
    EXPECT_NEAR(pts[4].x, std::hypot(3, 3), 1e-12);
    EXPECT_NEAR(pts[104].y, std::hypot(3, 3), 1e-12);
    EXPECT_EQ(pts[5].botharrows, 1);
    EXPECT_EQ(pts[104].botharrows, 2);

    // Ordinate: the leader turns back towards point 13, the text rotated.
    p = readOne(text({"  0", "DIMENSION", " 70", "6", " 13", "2", " 23", "1", " 14", "2", " 24", "9"}));
    pts = points(p);
    ASSERT_EQ(pts.size(), 3u);
    // The leader stops 0.8 short of point 14's y of 9 and turns back to 0.4 short, where the text
    // goes.
    EXPECT_EQ(pts[1].y, 9 - 0.8);
    EXPECT_EQ(pts[2].y, 9 - 0.4);
    EXPECT_TRUE(pts[2].doadddimtexthere);
    EXPECT_EQ(p.dimtextrotate, 90);
}

TEST(DxfEntityReader, ViewportFrameAndGripsLinkToTheirGroups)
{
    // The frame comes from centre (100,50) and the 40/41 sizes 40 by 20. The 1040 values after
    // them set view height 60 and pan (1,2).
    const tpoly p = readOne(text({"  0", "VIEWPORT", "  8", "0", " 10", "100", " 20", "50", " 40", "40", " 41", "20",
                                  " 69", "3", " 12", "7", " 22", "8", " 45", "30", "1001", "ACAD", "1000", "MVIEW",
                                  "1040", "0", "1040", "60", "1040", "1", "1040", "2"}));
    EXPECT_TRUE(p.isviewport);
    EXPECT_TRUE(p.isclosed);
    EXPECT_EQ(p.viewid, 3);
    EXPECT_EQ(p.viewheight, 60); // the extended data comes later and wins
    EXPECT_EQ(p.panx, 1);
    EXPECT_EQ(p.pany, 2);
    // Frame corners run 100 ± 20 by 50 ± 10; later points are grips linked to the view centre and
    // view height lines, and the last is hidden.
    ASSERT_EQ(p.anzp, 8);
    EXPECT_EQ(p.ps[0].x, 80);
    EXPECT_EQ(p.ps[2].y, 60);
    EXPECT_EQ(p.ps[5].y, 55);
    EXPECT_EQ(p.ps[5].linex, p.viewportlines.viewx);
    EXPECT_EQ(p.ps[6].linex, p.viewportlines.viewheight);
    EXPECT_TRUE(p.ps[7].donotdraw);
    // Id 7 raises maxviewportid; a viewport with id 1 gives no points at all.
    const DxfDrawing d = load(drawing(text({"  0", "VIEWPORT", " 69", "7"})));
    EXPECT_EQ(d.index().maxviewportid, 7);
    EXPECT_EQ(d.poly(0).anzp, 8);
    EXPECT_EQ(load(drawing(text({"  0", "VIEWPORT", " 69", "1"}))).poly(0).anzp, 0);
}

TEST(DxfEntityReader, AssociativeHatchStaysWithItsOwner)
{
    // The 330 inside the ACAD_REACTORS group is skipped. The 330 after the group, 1F in hex,
    // becomes layhan, and the one after 97 is not taken.
    const tpoly p = readOne(text({"  0", "HATCH", "  5", "40", "102", "{ACAD_REACTORS", "330", "99", "102", "}", "330",
                                  "1F", " 91", "1", " 97", "1", "330", "77"}));
    EXPECT_EQ(p.layhan, 0x1F);
}

TEST(DxfEntityReader, UnreadableNumbersAreSkippedFieldByField)
{
    // "abc" and the comma decimal "1,5" cannot be read, so those fields stay 0 while 20 is still
    // read; an unreadable 62 still counts as present, with colour 0.
    const tpoly p = readOne(text({"  0", "CIRCLE", " 10", "abc", " 20", "4", " 40", "1,5", " 62", "rot"}));
    EXPECT_EQ(p.cx, 0);
    EXPECT_EQ(p.cy, 4);
    EXPECT_EQ(p.radius, 0);
    EXPECT_TRUE(p.colorispresent);
    EXPECT_EQ(p.colornr, 0);
}
