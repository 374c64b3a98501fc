/*
 * Tests for the DXF entity writer. Each case loads a small drawing from the test helpers and calls
 * one DxfWriter Add method. It then compares the group-code lines inserted into ENTITIES, the
 * moved $HANDSEED line, the re-read entity index and the undo record. Refusals must return their
 * message and leave the text, handle seed and undo list as they were. The helpers locate the
 * inserted block from the insertion position and the growth in line count, so each case records
 * the text size before it writes.
 */
#include "DxfTestUtil.h"
#include "TestSupport.h"
#include "dxf/DxfWriter.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace dxftest;

namespace {

using Lines = QList<QByteArray>;

// The lines a writer added to the ENTITIES section (the text was empty there).
Lines added(const DxfDrawing& d, int before)
{
    const int pos = d.index().insertlinepos;
    const int count = d.text().size() - before;
    return d.text().lines(pos - count, count);
}

DxfDrawing fromTemplate(const char* name)
{
    DxfDrawing d;
    // A failed open is recorded as a test failure, but the drawing is still returned, so the
    // caller's own asserts show what is missing.
    EXPECT_TRUE(d.openfilewithname(testsupport::sourceDir() + QStringLiteral("/data/dxf/") + QLatin1String(name)).ok);
    return d;
}

// Builds a polyline vertex; the bulge is stored in this program's sign, which the writer negates
// on output.
Tmypoi pt(double x, double y, double bulge = 0)
{
    Tmypoi p;
    p.x = x;
    p.y = y;
    p.bulge = bulge;
    return p;
}

} // namespace

TEST(DxfWriter, LineGetsTheNextHandleAndMovesTheHandleSeed)
{
    DxfDrawing d = load(drawing({}, "AC1015", "30"));
    // A seed of 30 means the highest handle in use is 0x2F. The new line must take 30, and the
    // seed must become 31.
    EXPECT_EQ(d.maxhandle(), 0x2F);
    const int before = d.text().size();
    // The end x of 1e-7 checks that small coordinates are written in fixed notation with twenty
    // decimals, not as an exponent.
    ASSERT_TRUE(DxfWriter(d).AddLine({0, 0, 0}, {1e-7, 2, 0}).ok);
    EXPECT_EQ(added(d, before), (Lines{"  0", "LINE", "100", "AcDbEntity", "  8", "Kontur", "100", "AcDbLine", "  5",
                                       "30", "  10", "0", "  20", "0", "  30", "0", "  11", "0.00000010000000000000",
                                       "  21", "2", "  31", "0"}));
    EXPECT_EQ(d.text().line(d.index().handleseedpos), QByteArrayView("31"));
    EXPECT_TRUE(d.changed);
    // The writer re-reads the drawing itself, so the index already holds the new line with handle
    // 0x30.
    ASSERT_EQ(d.index().anzpoly(), 1); // re-read
    EXPECT_EQ(d.index().polys[0].han, 0x30);
    ASSERT_EQ(d.undos().size(), 1u);
    EXPECT_EQ(d.undos()[0].actions[0].typ, 0);
    // One insert action whose length is the 22 lines compared above.
    EXPECT_EQ(d.undos()[0].actions[0].len, 22);
}

TEST(DxfWriter, ReleaseTwelveWritesNoSubclassesAndRefusesNewerEntities)
{
    DxfDrawing d = load(drawing({}, "AC1009", "30"));
    const int before = d.text().size();
    ASSERT_TRUE(DxfWriter(d).AddLine({0, 0, 0}, {1, 1, 0}).ok);
    // Release 12 output has no 100 subclass markers: the layer follows straight after the type.
    EXPECT_EQ(added(d, before).mid(0, 6), (Lines{"  0", "LINE", "  8", "Kontur", "  5", "30"}));
    // Snapshot of the text, so the refusals below can be shown to change nothing.
    const QList<QByteArray> text = allLines(d);
    DxfWriter w(d);
    const struct {
        DxfStatus status;
        const char16_t* message;
    } refusals[] = {
        {w.AddLine({0, 0, 0}, {1, 0, 0}, 1), dxftexts::kNoXlines},
        {w.AddLine({0, 0, 0}, {1, 0, 0}, 2), dxftexts::kNoRays},
        {w.AddEllipse({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), dxftexts::kNoEllipses},
        {w.AddSPLINE(false), dxftexts::kNoSplines},
        {w.AddBezierCurve(false), dxftexts::kNoSplines},
    };
    // Third AddLine argument 1 asks for an xline and 2 for a ray; release 12 has neither, nor
    // ellipses or splines.
    for (const auto& r : refusals) {
        EXPECT_FALSE(r.status.ok);
        EXPECT_EQ(r.status.message, QString::fromUtf16(r.message));
    }
    EXPECT_EQ(allLines(d), text);
    // Only the first line took a handle, so the seed stays at the value that line left.
    EXPECT_EQ(d.maxhandle(), 0x30);
}

TEST(DxfWriter, PolylinesNegateTheStoredBulges)
{
    DxfDrawing d = load(drawing({}, "AC1015", "30"));
    d.polyline0 = {pt(0, 0, 0.5), pt(10, 0), pt(10, 5)};
    int before = d.text().size();
    ASSERT_TRUE(DxfWriter(d).AddPolyLine(true).ok);
    EXPECT_EQ(added(d, before), (Lines{"  0", "LWPOLYLINE", "100", "AcDbEntity", "  8", "Kontur", "100", "AcDbPolyline",
                                       " 90", "3", " 70", "1", "  5", "30", "  10", "0", "  20", "0", "  30", "0",
                                       "  42", "-0.5", "  10", "10", "  20", "0", "  30", "0", "  10", "10", "  20",
                                       "5", "  30", "0"}));
    // The reader sees a clockwise arc.
    EXPECT_TRUE(d.poly(0).ps[1].isg2);

    // Release 12 writes a POLYLINE header, one VERTEX per point and a SEQEND. Each of these takes
    // its own handle (30 to 33), so the seed ends at 34; the stored -1 is written as 1.
    DxfDrawing old = load(drawing({}, "AC1009", "30"));
    old.polyline0 = {pt(0, 0, -1), pt(10, 0)};
    before = old.text().size();
    ASSERT_TRUE(DxfWriter(old).AddPolyLine(false).ok);
    EXPECT_EQ(added(old, before),
              (Lines{"  0", "POLYLINE", " 66", "1", "  8", "Kontur", "  5", "30", "  0", "VERTEX", "  8", "Kontur",
                     "  5", "31", "  10", "0", "  20", "0", "  30", "0", "  42", "1", "  0", "VERTEX", "  8", "Kontur",
                     "  5", "32", "  10", "10", "  20", "0", "  30", "0", "  0", "SEQEND", "  8", "Kontur", "  5",
                     "33"}));
    EXPECT_EQ(old.text().line(old.index().handleseedpos), QByteArrayView("34"));
}

TEST(DxfWriter, MtextOfSixHundredCharactersIsWrittenInChunks)
{
    DxfDrawing d = load(drawing({}));
    const QString text(600, QLatin1Char('x'));
    const int before = d.text().size();
    // The last argument is the rotation, written as group 50.
    ASSERT_TRUE(DxfWriter(d).AddText({1, 2, 0}, {text}, 2.5, QStringLiteral("15")).ok);
    const Lines l = added(d, before);
    // Skipping the first eight lines passes type, subclass and layer. The 600 characters go out as
    // two 250-character group 3 chunks, and the last 100 go in group 1.
    EXPECT_EQ(l.mid(8), (Lines{"  5", "30", "  10", "1", "  20", "2", "  30", "0", "  40", "2.5", "  50", "15", "  3",
                               QByteArray(250, 'x'), "  3", QByteArray(250, 'x'), "  1", QByteArray(100, 'x')}));
    EXPECT_EQ(l[1], QByteArray("MTEXT"));
    EXPECT_EQ(d.poly(0).textstr, text);
}

TEST(DxfWriter, TextInOldDrawingsKeepsTheFirstLineAndWarns)
{
    DxfDrawing d = load(drawing({}, "AC1009"));
    // Release 12 has no multi-line text, so the write succeeds with a warning and keeps only the
    // first line.
    const DxfStatus s = DxfWriter(d).AddText({0, 0, 0}, {"eins", "zwei"}, 1, QStringLiteral("abc"));
    EXPECT_TRUE(s.ok);
    EXPECT_EQ(s.message, QString::fromUtf16(dxftexts::kNoMultilineText));
    const tpoly p = d.poly(0);
    EXPECT_FALSE(p.ismtext);
    EXPECT_EQ(p.textstr, QStringLiteral("eins"));
    EXPECT_EQ(p.rotation, 0); // an angle that is no number
}

TEST(DxfWriter, ArcAnglesAreRaisedTogetherUntilNeitherIsNegative)
{
    DxfDrawing d = load(drawing({}));
    const double r = 2;
    const double a1 = -30 * M_PI / 180, a2 = 45 * M_PI / 180;
    const int before = d.text().size();
    // With the trailing 1 the points are centre, start and end. Start -30° and end 45° are both
    // raised by 360 to 330 and 405, which keeps their difference.
    ASSERT_TRUE(DxfWriter(d).AddArc({1, 1, 0}, {1 + r * std::cos(a1), 1 + r * std::sin(a1), 0},
                                    {1 + r * std::cos(a2), 1 + r * std::sin(a2), 0}, 1)
                    .ok);
    const Lines l = added(d, before);
    EXPECT_EQ(l.mid(8), (Lines{"  5", "30", "  10", "1", "  20", "1", "  30", "0", "  40", "2", "100", "AcDbArc",
                               "  50", "330", "  51", "405"}));
    // Through three points, counter-clockwise, and the other way round.
    ASSERT_TRUE(DxfWriter(d).AddArc({10, 0, 0}, {0, 10, 0}, {-10, 0, 0}).ok);
    tpoly p = d.poly(1);
    EXPECT_NEAR(p.cx, 0, 1e-12);
    EXPECT_NEAR(p.radius, 10, 1e-12);
    EXPECT_NEAR(p.ps[1].x, 10, 1e-9); // start grip
    ASSERT_TRUE(DxfWriter(d).AddArc({-10, 0, 0}, {0, 10, 0}, {10, 0, 0}).ok);
    p = d.poly(2);
    // Whatever the click order, the stored arc starts at x = 10 and ends at x = -10.
    EXPECT_NEAR(p.ps[1].x, 10, 1e-9);
    EXPECT_NEAR(p.ps[2].x, -10, 1e-9);
    // Collinear points write nothing.
    const int size = d.text().size();
    // Collinear points have no circle through them, so both calls fail before inserting anything.
    EXPECT_FALSE(DxfWriter(d).AddArc({0, 0, 0}, {1, 1, 0}, {2, 2, 0}).ok);
    EXPECT_FALSE(DxfWriter(d).AddCircleDurch3Punkte({0, 0, 0}, {1, 1, 0}, {2, 2, 0}).ok);
    EXPECT_EQ(d.text().size(), size);
}

TEST(DxfWriter, ArcThroughThreePoints)
{
    // The three points lie on the unit circle about (1,0), with the middle point above the chord.
    ArcThroughPoints a = ArcDurch3Punkte(0, 0, 1, 1, 2, 0);
    ASSERT_TRUE(a.ok);
    EXPECT_NEAR(a.cx, 1, 1e-12);
    EXPECT_NEAR(a.cy, 0, 1e-12);
    EXPECT_NEAR(a.radius, 1, 1e-12);
    EXPECT_NEAR(a.startAngle, 0, 1e-12); // clockwise path: from p3 to p1
    EXPECT_NEAR(a.endAngle, M_PI, 1e-12);
    EXPECT_NEAR(a.bulge, -1, 1e-12);
    // The middle point is mirrored below the chord, so the path runs counter-clockwise from p1 at
    // angle π and the bulge turns positive.
    a = ArcDurch3Punkte(0, 0, 1, -1, 2, 0);
    EXPECT_NEAR(a.startAngle, M_PI, 1e-12);
    EXPECT_NEAR(a.bulge, 1, 1e-12);
    // More than a half circle: the bulge follows the swept angle.
    a = ArcDurch3Punkte(1, 0, 0, 1, 0, -1);
    EXPECT_NEAR(a.bulge, std::tan(3 * M_PI / 2 / 4), 1e-12);
    EXPECT_FALSE(ArcDurch3Punkte(0, 0, 1, 1, 3, 3).ok);
}

TEST(DxfWriter, BezierCurveAndSplineGroups)
{
    DxfDrawing d = load(drawing({}));
    d.polyline0 = {pt(0, 0), pt(1, 2), pt(3, 2), pt(4, 0)};
    int before = d.text().size();
    ASSERT_TRUE(DxfWriter(d).AddBezierCurve(false).ok);
    Lines l = added(d, before);
    // Four control points of a cubic: 8 knots (4 + 3 + 1), 4 control points, degree 3, then handle
    // 30.
    EXPECT_EQ(l.mid(8, 8), (Lines{" 72", "8", " 73", "4", " 71", "3", "  5", "30"}));
    EXPECT_EQ(l.mid(16, 2), (Lines{"  40", "0"}));
    EXPECT_EQ(l.mid(24, 2), (Lines{"  40", "1"}));
    // The control points start right after the eight knots.
    EXPECT_EQ(l.mid(32, 6), (Lines{"  10", "0", "  20", "0", "  30", "0"}));
    d.processdxf(); // the Bezier writer does not re-read
    // The reader's sampled curve ends, at its 100th point, on the last control point x = 4.
    EXPECT_NEAR(d.poly(0).ps[99].x, 4, 1e-12);

    d.polyline0 = {pt(0, 0), pt(2, 3), pt(5, -1), pt(7, 2), pt(9, 0)};
    before = d.text().size();
    ASSERT_TRUE(DxfWriter(d).AddSPLINE(false).ok);
    l = added(d, before);
    // Five control points need 9 knots (5 + 3 + 1), and the next handle is 31.
    EXPECT_EQ(l.mid(8, 8), (Lines{" 72", "9", " 73", "5", " 71", "3", "  5", "31"}));
    const tpoly s = d.poly(1);
    // 100 sampled points followed by the 5 control points.
    EXPECT_EQ(s.anzp, 105);
    EXPECT_NEAR(s.ps[99].x, 9, 1e-12);

    d.polyline0 = {pt(0, 0), pt(10, 0), pt(10, 10), pt(0, 10)};
    ASSERT_TRUE(DxfWriter(d).AddSPLINE(true).ok);
    const tpoly c = d.poly(2);
    EXPECT_TRUE(c.isclosed);
    EXPECT_EQ(c.anzp, 100 + 5); // the closing point was added
    // The tangent points lie on the closing chord, half its length from the start.
    EXPECT_NEAR(c.ps[101].x, 0, 1e-12);
    EXPECT_NEAR(c.ps[101].y, -5, 1e-12);
    EXPECT_NEAR(c.ps[103].y, 5, 1e-12);
}

TEST(DxfWriter, ShapesAndSimpleEntities)
{
    DxfDrawing d = load(drawing({}));
    DxfWriter w(d);
    ASSERT_TRUE(w.AddCircle({1, 1, 0}, {4, 5, 0}).ok);
    // The centre is (1,1) and the point (4,5) is 3 and 4 away, so the radius is 5.
    EXPECT_EQ(d.poly(0).radius, 5);
    // In mode 3 the two points are the ends of a diameter, giving centre x 5 and radius 5.
    ASSERT_TRUE(w.AddCircle({0, 0, 0}, {10, 0, 0}, 3).ok);
    EXPECT_EQ(d.poly(1).cx, 5);
    EXPECT_EQ(d.poly(1).radius, 5);
    // In mode 2 the second point gives a diameter of 10 measured from the centre (0,0), so the
    // radius is 5.
    ASSERT_TRUE(w.AddCircle({0, 0, 0}, {10, 0, 0}, 2).ok);
    EXPECT_EQ(d.poly(2).cx, 0);
    EXPECT_EQ(d.poly(2).radius, 5);
    ASSERT_TRUE(w.AddPoint({3, 4, 0}).ok);
    EXPECT_TRUE(d.poly(3).ispoint);
    ASSERT_TRUE(w.AddPolyGon({0, 0, 0}, {2, 0, 0}, 4).ok);
    const tpoly g = d.poly(4);
    EXPECT_TRUE(g.isclosed);
    ASSERT_EQ(g.anzp, 6); // corners 0…4 and the closing copy
    EXPECT_NEAR(g.ps[0].x, 0, 1e-12);
    EXPECT_NEAR(g.ps[0].y, 2, 1e-12); // 90° counter-clockwise from p
    EXPECT_NEAR(g.ps[1].x, 2, 1e-12); // then clockwise
    ASSERT_TRUE(w.AddArrowToLine({0, 0, 0}, {10, 0, 0}).ok);
    const tpoly a = d.poly(5);
    EXPECT_TRUE(a.issolid);
    // The arrowhead solid drawn at the start of a line of length 10.
    EXPECT_NEAR(a.ps[1].x, 0.17, 1e-12);
    EXPECT_NEAR(std::abs(a.ps[1].y), 0.034, 1e-12);
    // In mode 1 the first two points end the major axis: centre x 2 and half-length 2. The third
    // point lies 1 from the centre, so the stored ratio is 1/2 = 0.5.
    ASSERT_TRUE(w.AddEllipse({0, 0, 0}, {4, 0, 0}, {2, 1, 0}, 1, 0, M_PI).ok);
    const tpoly e = d.poly(6);
    EXPECT_EQ(e.cx, 2);
    EXPECT_EQ(e.radius1, 2);
    EXPECT_EQ(e.radius, 0.5);
    // The other axis longer than the first: the longer one becomes the major axis.
    ASSERT_TRUE(w.AddEllipse({0, 0, 0}, {2, 0, 0}, {0, 4, 0}, 3, 0, M_PI / 2).ok);
    const tpoly turned = d.poly(7);
    EXPECT_NEAR(turned.radius1, 4, 1e-12);
    EXPECT_NEAR(turned.radius, 0.5, 1e-12);
    EXPECT_NEAR(turned.ps[3].x, 2, 1e-12); // still starts at p2's direction
    EXPECT_NEAR(turned.ps[103].y, 4, 1e-12);
    ASSERT_TRUE(w.AddLine({1, 1, 0}, {2, 1, 0}, 1).ok);
    EXPECT_TRUE(d.poly(8).xline);
    // The reader extends the xline 10000 along its direction, from x 1 to 10001.
    EXPECT_EQ(d.poly(8).ps[1].x, 10001);
    EXPECT_EQ(d.index().anzpoly(), 9);
    // Each Add call above made exactly one undo step.
    EXPECT_EQ(d.undos().size(), 9u);
}

TEST(DxfWriter, DimensionIsOneUndoStep)
{
    DxfDrawing d = load(drawing({}));
    // The distance from (0,0) to (3,4) is 5, formatted with two decimals.
    EXPECT_EQ(DxfWriter::dimensionText({0, 0, 0}, {3, 4, 0}), QStringLiteral("5.00"));
    ASSERT_TRUE(DxfWriter(d).AddDimension({0, 0, 0}, {10, 0, 0}, {5, 2, 0}, {"10.00"}, 0.5, QSizeF(1, 0.4)).ok);
    // One dimension is written as six entities.
    ASSERT_EQ(d.index().anzpoly(), 6);
    const tpoly dimLine = d.poly(2);
    // The dimension line runs at the third point's y = 2.
    EXPECT_EQ(dimLine.ps[0].y, 2);
    EXPECT_EQ(dimLine.ps[1].x, 10);
    const tpoly text = d.poly(5);
    EXPECT_EQ(text.cx, 4.5);
    EXPECT_NEAR(text.cy, 2.2, 1e-12);
    EXPECT_EQ(d.undos().size(), 1u);
    // All six entities leave in that single undo step.
    d.Undo();
    EXPECT_EQ(d.index().anzpoly(), 0);
}

TEST(DxfWriter, NonFiniteNumbersAreRefusedAndNothingChanges)
{
    DxfDrawing d = load(drawing({}));
    const Lines before = allLines(d);
    // A NaN coordinate is refused before any line is inserted or any handle is taken.
    const DxfStatus s = DxfWriter(d).AddLine({0, 0, 0}, {std::nan(""), 0, 0});
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.message, QString::fromUtf16(dxftexts::kInvalidCoordinates));
    EXPECT_EQ(allLines(d), before);
    EXPECT_EQ(d.maxhandle(), 0x2F);
}

TEST(DxfWriter, DrawingWithoutEntitiesSectionCannotReceiveEntities)
{
    // This drawing has a HEADER with a seed but no ENTITIES section.
    DxfDrawing d = load(text({"  0", "SECTION", "  2", "HEADER", "  9", "$HANDSEED", "  5", "10", "  0", "ENDSEC"}));
    const Lines before = allLines(d);
    const DxfStatus s = DxfWriter(d).AddPoint({0, 0, 0});
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.message, QString::fromUtf16(dxftexts::kNoEntitiesSection));
    EXPECT_EQ(allLines(d), before);
    EXPECT_TRUE(d.undos().empty());
}

TEST(DxfWriter, LayoutTabsLinkNewEntitiesToTheirLayout)
{
    DxfDrawing d = fromTemplate("template1.dat");
    // The template has the model tab and one layout tab.
    ASSERT_EQ(d.index().tabs, (QStringList{"Model", "Layout1"}));
    ASSERT_TRUE(DxfWriter(d).AddPoint({1, 1, 0}).ok);
    d.tab = 1;
    // Tab 1 is the paper layout: the entity must carry that layout's owner handle and the
    // paper-space flag.
    ASSERT_TRUE(DxfWriter(d).AddPoint({2, 2, 0}).ok);
    const tpoly model = d.poly(0), paper = d.poly(1);
    EXPECT_EQ(model.layhan, 0x18);
    EXPECT_FALSE(model.ispaperspace);
    EXPECT_EQ(paper.layhan, 0x19);
    EXPECT_TRUE(paper.ispaperspace);
    EXPECT_EQ(d.text().line(paper.linefrom + 2), QByteArrayView("100"));
    EXPECT_EQ(d.text().line(paper.linefrom + 4), QByteArrayView("330"));
    EXPECT_EQ(d.text().line(paper.linefrom + 6), QByteArrayView(" 67"));
    EXPECT_FALSE(paper.isblock); // *Paper_Space lives in ENTITIES
}

TEST(DxfWriter, LayoutWithItsOwnBlockReceivesEntitiesInThatBlock)
{
    // The second layout's owner 2A belongs to the *Paper_Space0 block in BLOCKS, not to an
    // ENTITIES layout.
    const QByteArray bytes =
        text({"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", "AC1015", "  0", "ENDSEC", "  0", "SECTION",
              "  2", "BLOCKS", "  0", "BLOCK", "  5", "30", "330", "2A", "  2", "*Paper_Space0", "  3",
              "*Paper_Space0", "  0", "ENDBLK", "  5", "31", "  0", "ENDSEC", "  0", "SECTION", "  2", "ENTITIES", "  0",
              "ENDSEC", "  0", "SECTION", "  2", "OBJECTS", "  0", "LAYOUT", "  1", "Model", " 71", "0", "330", "1F",
              "  0", "LAYOUT", "  1", "Zweites", " 71", "2", "330", "2A", "  0", "ENDSEC", "  0", "EOF"});
    DxfDrawing d = load(bytes);
    d.tab = 1;
    // The entity is placed in the layout's block, and its layer handle is that block's owner 2A.
    ASSERT_TRUE(DxfWriter(d).AddPoint({0, 0, 0}).ok);
    const tpoly p = d.poly(0);
    EXPECT_TRUE(p.isblock);
    EXPECT_EQ(p.theblockname, QStringLiteral("*Paper_Space0"));
    EXPECT_EQ(p.layhan, 0x2A);
}
