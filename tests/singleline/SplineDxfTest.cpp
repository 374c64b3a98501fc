/*
 * Writes a tiny stroke font to a spline DXF and checks it through ezdxf in drawing units.
 * strokeFont gives five glyphs: one line, one Bezier and three arcs, one of them flat. The first
 * test writes two text lines with default settings, reads the file back as JSON entities and
 * checks each one's coordinates against the geometry worked out by hand. The second checks that a
 * missing template folder, an unwritable path or a run cancelled before it starts leaves no file
 * behind.
 */
#include "Ezdxf.h"
#include "TestSupport.h"
#include "common/Folders.h"
#include "singleline/SingleLineSplineDxf.h"
#include "writers/RunProgress.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace singleline;

namespace {

// Every code from 32 to 126 is one font unit wide, so each glyph starts one unit right of the one
// before it: 'c' at x 1 and '-' at x 2 on their lines.
FontStore strokeFont()
{
    FontStore font;
    for (int code = 32; code < 127; ++code)
        font.setBuchstabenbreitebc(code, 1.0);
    // Font y grows downwards from the baseline, so -0.75 is above it; the DXF flips it to +1.5.
    font.buchstaben('l') = {lineSeg(0.25, 0, 0.25, -0.75)};
    font.buchstaben('c') = {curveSeg(kBezierSeg, 0, 0, 1, 0, 0.5, -1)};
    font.buchstaben('a') = {curveSeg(kArcSeg, 0, 0, 1, 0, 0.5, -0.25)};
    font.buchstaben('u') = {curveSeg(kArcSeg, 0, -1, 1, -1, 0.5, -0.75)};
    font.buchstaben('-') = {curveSeg(kArcSeg, 0, 0, 1, 0, 0.5, 0)}; // collinear: its chord
    return font;
}

AppFolders folders(const QString& data)
{
    return AppFolders{testsupport::sourceDir() + QStringLiteral("/data/dxf"), data};
}

// Maps angles from (-360, 360) into [0, 360): -36.87 becomes 323.13, so ezdxf's sign convention
// does not matter to the comparisons.
double degrees(double v) { return std::fmod(v + 360.0, 360.0); }

} // namespace

TEST(SingleLineSplineDxf, LinesBeziersAndArcsInDrawingUnits)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("spline.dxf");
    SingleLineSettings settings; // R 1000, H 2: one font unit is 2 drawing units
    // Two text lines give five entities in text order: 'l', 'c', 'a', 'u', '-'.
    const DxfStatus status = savefileasSplineDXF(strokeFont(), settings, {"lc", "au-"}, folders(dir.path()), file);
    ASSERT_TRUE(status.ok) << status.message.toStdString();

    const QJsonObject read = readWithEzdxf({file}, dir.path())[file].toObject();
    EXPECT_TRUE(read["errors"].toArray().isEmpty());
    const QJsonArray entities = read["entities"].toArray();
    ASSERT_EQ(entities.size(), 5);
    const QJsonObject line = entities[0].toObject();
    EXPECT_EQ(line["type"].toString(), QStringLiteral("LWPOLYLINE"));
    // The font x of 0.25 times the height of 2 gives 0.5; the font y of -0.75 flips and doubles to
    // 1.5.
    EXPECT_DOUBLE_EQ(line["x"][0].toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(line["y"][1].toDouble(), 1.5);

    const QJsonObject curve = entities[1].toObject();
    EXPECT_EQ(curve["type"].toString(), QStringLiteral("SPLINE"));
    // Degree elevation of (2, 0) (3, 2) (4, 0): (2, 0) (8/3, 4/3) (10/3, 4/3) (4, 0).
    EXPECT_NEAR(curve["x"][1].toDouble(), 8.0 / 3, 1e-9);
    EXPECT_NEAR(curve["y"][2].toDouble(), 4.0 / 3, 1e-9);

    // "a" on the second line (1.8 lower): chord 2, bulging up by 0.5, so
    // the radius is 1.25 and the centre 0.75 below the chord.
    const double a = std::atan2(0.75, 1.0) * 180 / M_PI;
    // a is about 36.87 degrees. The arc's end point (2, -1.8) lies at (1, 0.75) from the centre
    // (1, -2.55), and its start point (0, -1.8) at (-1, 0.75), i.e. 180 - a.
    const QJsonObject up = entities[2].toObject();
    EXPECT_EQ(up["type"].toString(), QStringLiteral("ARC"));
    EXPECT_NEAR(up["cx"].toDouble(), 1, 1e-9);
    EXPECT_NEAR(up["cy"].toDouble(), -2.55, 1e-9);
    EXPECT_NEAR(up["r"].toDouble(), 1.25, 1e-9);
    // Going counter-clockwise from a to 180 - a passes through 90 degrees, the top, so the arc
    // starts at the chord's right end.
    EXPECT_NEAR(degrees(up["a1"].toDouble()), a, 1e-6);
    EXPECT_NEAR(degrees(up["a2"].toDouble()), 180 - a, 1e-6);
    // "u" bulges down: counter-clockwise from its start round the bottom.
    const QJsonObject down = entities[3].toObject();
    EXPECT_EQ(down["type"].toString(), QStringLiteral("ARC"));
    EXPECT_NEAR(down["cx"].toDouble(), 3, 1e-9);
    // 'u' sits at x 2 to 4 with its chord at y 2 - 1.8 = 0.2; it bulges down 0.5, so the centre is
    // 0.75 above it at 0.95.
    EXPECT_NEAR(down["cy"].toDouble(), 0.95, 1e-9);
    // The left end (2, 0.2) lies at (-1, -0.75) from the centre, 180 + a; the right end lies at
    // 360 - a, so the short counter-clockwise way goes round the bottom.
    EXPECT_NEAR(degrees(down["a1"].toDouble()), 180 + a, 1e-6);
    EXPECT_NEAR(degrees(down["a2"].toDouble()), 360 - a, 1e-6);
    EXPECT_EQ(entities[4].toObject()["type"].toString(), QStringLiteral("LWPOLYLINE")) << "a straight arc is a line";
}

TEST(SingleLineSplineDxf, MissingTemplateOrUnwritableFileWritesNothing)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("spline.dxf");
    // Both folders are the empty temporary directory, so the writer's first folder holds nothing
    // it can use and it must fail before creating the file.
    EXPECT_FALSE(
        savefileasSplineDXF(strokeFont(), {}, {"l"}, AppFolders{dir.path(), dir.path()}, file).ok);
    EXPECT_FALSE(QFile::exists(file));
    // The target's parent folder does not exist, so opening the file fails.
    EXPECT_FALSE(
        savefileasSplineDXF(strokeFont(), {}, {"l"}, folders(dir.path()), dir.filePath("no/such/x.dxf")).ok);

    writers::RunProgress progress;
    // Cancelling before the call makes the writer throw rather than return a status, and the file
    // still must not exist afterwards.
    progress.cancel = true;
    EXPECT_THROW(savefileasSplineDXF(strokeFont(), {}, {"l"}, folders(dir.path()), file, &progress),
                 writers::RunCancelled);
    EXPECT_FALSE(QFile::exists(file));
}
