/*
 * Builds small DXF entity texts in memory, loads them into a drawing and a scene and converts them
 * with dxfToGcode under chosen options. Each test then checks the exact program lines, or passes
 * the program to cutExtents, where the interpreter must run it to its end and the feed moves must
 * span the expected box. The helpers each write one entity's group codes, always on layer "0".
 * convert and cutExtents are the only paths from entity text to program and from program to
 * extents.
 */
#include "../dxf/DxfTestUtil.h"
#include "ProgramExtents.h"
#include "cnc/BackplotDxf.h"
#include "dxf/DxfScene.h"
#include "dxfgcode/DxfToGcode.h"

#include <gtest/gtest.h>

#include <cmath>

// The conversion on small drawings held in memory; each program is also
// run through the interpreter, which must reach its end and draw the
// drawing where the options put it.

namespace {

using dxftest::text;

QByteArray line(double x1, double y1, double x2, double y2)
{
    // Start point goes under group codes 10/20 and end point under 11/21; QByteArray::number keeps
    // six significant digits, so a coordinate such as 1.000004 would reach the reader as "1".
    return text({"  0", "LINE", "  8", "0", " 10"}) + QByteArray::number(x1) + "\n 20\n" + QByteArray::number(y1)
           + "\n 11\n" + QByteArray::number(x2) + "\n 21\n" + QByteArray::number(y2) + "\n";
}

QByteArray circle(double x, double y, double r)
{
    // Centre under 10/20, radius under 40.
    return text({"  0", "CIRCLE", "  8", "0", " 10"}) + QByteArray::number(x) + "\n 20\n" + QByteArray::number(y)
           + "\n 40\n" + QByteArray::number(r) + "\n";
}

// An arc from start to end degrees, counter-clockwise as DXF has them.
QByteArray arc(double x, double y, double r, double start, double end)
{
    // Start angle under 50 and end angle under 51, in degrees.
    return text({"  0", "ARC", "  8", "0", " 10"}) + QByteArray::number(x) + "\n 20\n" + QByteArray::number(y)
           + "\n 40\n" + QByteArray::number(r) + "\n 50\n" + QByteArray::number(start) + "\n 51\n"
           + QByteArray::number(end) + "\n";
}

QByteArray textEntity()
{
    // A TEXT at (1, 1) with height 2.5; texts are not cut, so a drawing of only this has nothing
    // to convert.
    return text({"  0", "TEXT", "  8", "0", " 10", "1", " 20", "1", " 40", "2.5", "  1", "Schild"});
}

DxfGcodeResult convert(const QByteArray& entities, const DxfConversionOptions& o)
{
    // Each call wraps the entities in a whole drawing and loads it anew, so no state is carried
    // between conversions.
    DxfDrawing d = dxftest::load(dxftest::drawing(entities));
    const DxfScene scene(d);
    return dxfToGcode(scene, 0, o);
}

using dxfgcodetest::Extents;

Extents cutExtents(const QStringList& lines, bool absoluteCentres = false)
{
    return dxfgcodetest::cutExtents(lines.join(QLatin1Char('\n')).toLatin1(), absoluteCentres);
}

} // namespace

TEST(DxfToGcode, UnchangedWordsAreLeftOutSoOnlyTheChangedLetterIsWritten)
{
    const DxfGcodeResult r = convert(line(0, 0, 10, 0) + line(10, 0, 10, 5), {});
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    // With default options the Z move before each rapid is G0Z-1 and the one before each cut is
    // G1Z1; the second line keeps X at 10, so only Y5.0000 is written.
    EXPECT_EQ(r.lines, QStringList({"G90", "F0.5", "G0Z-1", "G0X0.0000Y0.0000", "G1Z1", "G1X10.0000", "G1Y5.0000"}));

    DxfConversionOptions all;
    all.DoNotCreateDoubleCoordCheck = false;
    all.setnachkomma = false;
    const DxfGcodeResult r2 = convert(line(0, 0, 10, 0) + line(10, 0, 10, 5), all);
    // With every word written and no fixed decimals, the plunge repeats X0Y0 and each cut names
    // both X and Y.
    EXPECT_EQ(r2.lines, QStringList({"G90", "F0.5", "G0Z-1", "G0X0Y0Z-1", "G1X0Y0Z1", "G1X10Y0", "G1X10Y5"}));
}

// A piece of no length, or shorter than the decimals show, moves nowhere in
// the program: its cut is left out, as is a positioning move back onto the
// point where the tool stands.
TEST(DxfToGcode, MovesThatWriteNoCoordinateAreLeftOut)
{
    // The second line has no length, and the third ends 0.00004 away, which rounds to 1.0000 at
    // four decimals.
    const QByteArray shapes = line(0, 0, 1, 0) + line(1, 0, 1, 0) + line(1, 0, 1.00004, 0) + line(1, 0, 1, 5);
    const DxfGcodeResult r = convert(shapes, {});
    // The Z pair between G1X1.0000 and G1Y5.0000 shows the chain is entered again at the same
    // point; only the rapid that would name no coordinate is dropped.
    EXPECT_EQ(r.lines, QStringList({"G90", "F0.5", "G0Z-1", "G0X0.0000Y0.0000", "G1Z1", "G1X1.0000", "G0Z-1", "G1Z1",
                                    "G1Y5.0000"}));
    DxfConversionOptions relative;
    relative.relativekoordinaten = true;
    DxfConversionOptions laser;
    laser.islaser = true;
    // In G91 or with laser texts a bare G0 or G1 would be a line that moves nothing.
    for (const DxfConversionOptions& o : {relative, laser}) {
        const DxfGcodeResult p = convert(shapes, o);
        ASSERT_TRUE(p.ok());
        for (const QString& l : p.lines)
            EXPECT_TRUE(l != QLatin1String("G0") && l != QLatin1String("G1")) << p.lines.join(' ').toStdString();
        const Extents e = cutExtents(p.lines);
        // maxx must be 1 within 1e-9, so the 1.00004 end never reaches the program unrounded.
        EXPECT_NEAR(e.maxx, 1, 1e-9);
        EXPECT_NEAR(e.maxy, 5, 1e-9);
    }
}

TEST(DxfToGcode, ChainsAreLiftedBetweenAndJoinedWithin)
{
    // Two chains: the second starts away from the first one's end.
    const DxfGcodeResult r = convert(line(0, 0, 10, 0) + line(20, 0, 20, 5), {});
    // Y stays 0 from (10, 0) to (20, 0), so the rapid writes only X.
    EXPECT_EQ(r.lines, QStringList({"G90", "F0.5", "G0Z-1", "G0X0.0000Y0.0000", "G1Z1", "G1X10.0000", "G0Z-1",
                                    "G0X20.0000", "G1Z1", "G1Y5.0000"}));
}

TEST(DxfToGcode, LaserTextsReplaceTheZMovesAndEncloseEachChain)
{
    DxfConversionOptions o;
    o.islaser = true;
    o.laseron = QStringLiteral("M3");
    o.laseroff = QStringLiteral("M5");
    const DxfGcodeResult r = convert(line(0, 0, 10, 0) + line(20, 0, 20, 5), o);
    // Laser programs have no Z lines, not even the G0Z-1 of the header; the on text follows each
    // positioning and the off text each chain's last cut.
    EXPECT_EQ(r.lines, QStringList({"G90", "F0.5", "G0X0.0000Y0.0000", "M3", "G1X10.0000", "M5", "G0X20.0000", "M3",
                                    "G1Y5.0000", "M5"}));
}

TEST(DxfToGcode, WaitLinesFollowEveryLineThatMakesTheCountAMultiple)
{
    DxfConversionOptions o;
    o.includewait = true;
    o.zeilenred = 2;
    o.warteed = 500;
    const DxfGcodeResult r = convert(line(0, 0, 10, 0) + line(10, 0, 10, 5) + circle(30, 0, 5), o);
    ASSERT_TRUE(r.ok());
    int waits = 0;
    for (int i = 3; i < r.lines.size(); ++i) { // after the header
        if (r.lines[i] == QLatin1String("G4 P500")) {
            ++waits;
            EXPECT_EQ(i % 2, 0) << "the line before brings the count to " << i;
        } else {
            EXPECT_EQ((i + 1) % 2 == 0, r.lines.value(i + 1) == QLatin1String("G4 P500")) << i;
        }
    }
    EXPECT_GE(waits, 4);
    // Only the interpreter's checks matter here: it must accept the G4 lines.
    cutExtents(r.lines);

    // A count beyond any program: no wait at all.
    o.zeilenred = 10'000'000'000LL;
    EXPECT_FALSE(convert(line(0, 0, 10, 0), o).lines.join(' ').contains(QLatin1String("G4")));
}

TEST(DxfToGcode, ArcsAreWrittenAsArcsOrAsStraightPieces)
{
    const QByteArray shapes = circle(0, 0, 5) + arc(20, 0, 4, 0, 90);
    const DxfGcodeResult arcs = convert(shapes, {});
    ASSERT_TRUE(arcs.ok());
    // The circle starts at (5, 0) and is written as one G2; I-5 J0 is centre (0, 0) minus that
    // start.
    EXPECT_TRUE(arcs.lines.contains(QStringLiteral("G2X5.0000Y0.0000I-5.0000J0.0000"))) << arcs.lines.join(' ').toStdString();
    // The arc goes from (24, 0) to (20, 4); I-4 is centre x 20 minus start x 24.
    EXPECT_TRUE(arcs.lines.contains(QStringLiteral("G3X20.0000Y4.0000I-4.0000J0.0000"))) << arcs.lines.join(' ').toStdString();

    DxfConversionOptions pieces;
    pieces.donotcreatearcs = true;
    const DxfGcodeResult lines = convert(shapes, pieces);
    for (const QString& l : lines.lines)
        EXPECT_FALSE(l.startsWith(QLatin1String("G2")) || l.startsWith(QLatin1String("G3"))) << l.toStdString();
    // Split into straight pieces the two curves need more than 100 lines.
    EXPECT_GT(lines.lines.size(), 100);

    // Arcs and pieces must both cover x from -5 (circle) to 24 (arc start) and y from -5 to 5.
    for (const DxfGcodeResult* r : {&arcs, &lines}) {
        const Extents e = cutExtents(r->lines);
        EXPECT_NEAR(e.minx, -5, 5e-3);
        EXPECT_NEAR(e.maxx, 24, 5e-3);
        EXPECT_NEAR(e.miny, -5, 5e-3);
        EXPECT_NEAR(e.maxy, 5, 5e-3);
    }
}

// Every placement option moves the whole drawing, arcs included: the program
// cuts the drawing's extents mapped as the options say.
TEST(DxfToGcode, PlacementOptionsMoveArcsWithTheirEnds)
{
    // Extents (0, 0)–(20, 10); a half circle bulges to y = 10.
    const QByteArray shapes = line(0, 0, 20, 0) + arc(10, 0, 10, 0, 180);
    struct Case {
        const char* name;
        // Each case sets its options through a plain function pointer, so the lambdas capture
        // nothing.
        void (*set)(DxfConversionOptions&);
        double minx, miny, maxx, maxy;
    };
    const Case cases[] = {
        {"plain", [](DxfConversionOptions&) {}, 0, 0, 20, 10},
        {"width 40", [](DxfConversionOptions& o) { o.setwidth = true; o.breite = 40; }, 0, 0, 40, 20},
        {"mirrored", [](DxfConversionOptions& o) { o.DoInvertXCoordinates = true; }, 0, 0, 20, 10},
        {"start position",
         [](DxfConversionOptions& o) {
             o.setstart = true;
             o.xstarted = 100;
             o.ystarted = -50;
         },
         100, -50, 120, -40},
        {"scale -100 %", [](DxfConversionOptions& o) { o.skalieren = -1; }, -20, -10, 0, 0},
        {"relative G91",
         [](DxfConversionOptions& o) {
             o.relativekoordinaten = true;
             o.setstart = true;
             o.xstarted = 5;
             o.ystarted = 5;
         },
         5, 5, 25, 15},
        {"relative, every word",
         [](DxfConversionOptions& o) {
             o.relativekoordinaten = true;
             o.DoNotCreateDoubleCoordCheck = false;
         },
         0, 0, 20, 10},
        {"absolute centres, mirrored and moved",
         [](DxfConversionOptions& o) {
             o.mainformabsolutecheckchecked = true;
             o.DoInvertXCoordinates = true;
             o.setstart = true;
             o.xstarted = 7;
         },
         7, 0, 27, 10},
        // The lead-in is cut too: 10 before the line's start.
        {"lead-in", [](DxfConversionOptions& o) { o.doanschnitt = true; }, -10, 0, 20, 10},
        {"no Z", [](DxfConversionOptions& o) { o.zoutput = false; }, 0, 0, 20, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DxfConversionOptions o;
        c.set(o);
        const DxfGcodeResult r = convert(shapes, o);
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
        // The centre mode must match the program, or the interpreter draws the arcs about other
        // points.
        const Extents e = cutExtents(r.lines, o.mainformabsolutecheckchecked);
        // The interpreter draws arcs as chords.
        const double tol = 5e-3;
        EXPECT_NEAR(e.minx, c.minx, tol);
        EXPECT_NEAR(e.miny, c.miny, tol);
        EXPECT_NEAR(e.maxx, c.maxx, tol);
        EXPECT_NEAR(e.maxy, c.maxy, tol);
    }
}

TEST(DxfToGcode, MirroringTurnsTheArcRound)
{
    DxfConversionOptions o;
    o.DoInvertXCoordinates = true;
    const DxfGcodeResult r = convert(arc(0, 0, 4, 0, 90), o);
    // (4, 0)→(0, 4) counter-clockwise becomes (0, 0)→(4, 4) clockwise about (4, 0).
    EXPECT_TRUE(r.lines.contains(QStringLiteral("G2X4.0000Y4.0000I4.0000J0.0000"))) << r.lines.join(' ').toStdString();
}

TEST(DxfToGcode, ArcsTooSmallForAControlBecomeStraightPieces)
{
    // Radius 0.001: LinuxCNC refuses it as a zero-radius arc.
    const DxfGcodeResult r = convert(arc(5, 5, 0.001, 0, 90) + arc(0, 0, 0.02, 0, 90), {});
    // The radius-0.001 arc from (5.001, 5) to (5, 5.001) becomes a single G1 to its end.
    EXPECT_TRUE(r.lines.contains(QStringLiteral("G1X5.0000Y5.0010"))) << r.lines.join(' ').toStdString();
    // Radius 0.02 is still written as an arc: from (0.02, 0) to (0, 0.02), I-0.02 back to the
    // centre.
    EXPECT_TRUE(r.lines.contains(QStringLiteral("G3X0.0000Y0.0200I-0.0200J0.0000"))) << r.lines.join(' ').toStdString();
}

TEST(DxfToGcode, LeadInStartsOnTheLinesExtensionOrTowardsTheCentre)
{
    DxfConversionOptions o;
    o.doanschnitt = true;
    o.langschn = 2;
    o.langschnkreis = 1;
    const DxfGcodeResult r = convert(line(10, 0, 20, 0) + circle(50, 0, 5), o);
    // The line runs from x 10 to 20, so its lead-in of 2 starts at (8, 0) on its extension and the
    // plunge to Z1 is made while moving to the line's start.
    EXPECT_EQ(r.lines.mid(3, 5), QStringList({"G0X8.0000Y0.0000", "G1X10.0000Z1", "G1", "G1X20.0000", "G0Z-1"}));
    // The circle starts at (55, 0); its lead-in 1 towards the centre.
    EXPECT_TRUE(r.lines.contains(QStringLiteral("G0X54.0000"))) << r.lines.join(' ').toStdString();
}

TEST(DxfToGcode, LatheProgramsUseXAndZ)
{
    DxfConversionOptions o;
    o.islathe = true;
    const DxfGcodeResult r = convert(line(0, 0, 10, 0) + line(10, 0, 10, 5), o);
    // A lathe program writes the drawing's y as Z, and has no Z lines to raise or plunge the tool.
    EXPECT_EQ(r.lines, QStringList({"G90", "F0.5", "G0X0.0000Z0.0000", "G1X10.0000", "G1Z5.0000"}));
}

TEST(DxfToGcode, UserTextsFrameTheProgramOneLineEach)
{
    DxfConversionOptions o;
    o.insertBegin = QStringLiteral("%\r\nO1000");
    o.insertEnd = QStringLiteral("M30\n%\n");
    const DxfGcodeResult r = convert(line(0, 0, 1, 0), o);
    // The inserted texts are split into one program line each; the \r of CRLF and the final
    // newline leave no line of their own.
    EXPECT_EQ(r.lines.mid(0, 3), QStringList({"%", "O1000", "G90"}));
    EXPECT_EQ(r.lines.mid(r.lines.size() - 2), QStringList({"M30", "%"}));
}

TEST(DxfToGcode, BadDrawingsAndOptionsGetAMessageOrASoundProgram)
{
    struct Case {
        const char* name;
        QByteArray entities;
        void (*set)(DxfConversionOptions&);
        // A null error means the case must produce a program instead of a message.
        const char16_t* error; // nullptr: a program the interpreter runs
    };
    const Case cases[] = {
        {"empty drawing", {}, [](DxfConversionOptions&) {}, dxfgcodetexts::kNothingToCut},
        {"only texts", textEntity(), [](DxfConversionOptions&) {}, dxfgcodetexts::kNothingToCut},
        {"width 0", line(0, 0, 1, 1), [](DxfConversionOptions& o) { o.setwidth = true; o.breite = 0; },
         dxfgcodetexts::kBadWidth},
        {"scale 0 %", line(0, 0, 1, 1), [](DxfConversionOptions& o) { o.skalieren = 0; }, dxfgcodetexts::kBadScale},
        {"width of a drawing one point wide", line(3, 0, 3, 5),
         [](DxfConversionOptions& o) { o.setwidth = true; o.breite = 10; }, nullptr},
        {"20 decimals on 1e300", line(-1e300, 0, 1e300, 1e300) + circle(1e299, 0, 1e298),
         [](DxfConversionOptions& o) { o.nachkomma = 20; }, nullptr},
        {"width beyond any number", line(0, 0, 1e-10, 1e300),
         [](DxfConversionOptions& o) { o.setwidth = true; o.breite = 1e300; }, dxfgcodetexts::kOutOfRange},
        {"wait every 10^10 lines", circle(0, 0, 1),
         [](DxfConversionOptions& o) { o.includewait = true; o.zeilenred = 10'000'000'000LL; }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DxfConversionOptions o;
        c.set(o);
        const DxfGcodeResult r = convert(c.entities, o);
        if (c.error) {
            // Messages are compared as whole strings, and a message must come with no program
            // lines.
            EXPECT_EQ(r.error, QString::fromUtf16(c.error));
            EXPECT_TRUE(r.lines.isEmpty());
        } else {
            ASSERT_TRUE(r.ok()) << r.error.toStdString();
            cutExtents(r.lines);
        }
    }
}
