// "Als DXF mit Splines speichern..." of the TrueType page, read back by
// ezdxf: curves as splines, straight pieces as two-point polylines.

#include "TestSupport.h"
#include "common/Folders.h"
#include "platform/font/FontEngine.h"
#include "writers/TrueTypeSplineDxf.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace writers;

namespace {

// Python script run under ezdxf: it audits the file, counts entities by type, and sets "shape"
// false if any SPLINE lacks exactly four control points of degree 3 or any other entity lacks
// exactly two points. It also reports the lowest and highest y of all those points. Entities other
// than SPLINE and LWPOLYLINE are read through their vertices, as a POLYLINE is.
const char* const kSummary = R"(
import json, sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
audit = doc.audit()
kinds = {}
xs, ys, two_point = [], [], True
for e in doc.modelspace():
    kinds[e.dxftype()] = kinds.get(e.dxftype(), 0) + 1
    if e.dxftype() == 'SPLINE':
        pts = [tuple(p) for p in e.control_points]
        if len(pts) != 4 or e.dxf.degree != 3: two_point = False
    else:
        pts = [tuple(p) for p in e.get_points('xy')] if e.dxftype() == 'LWPOLYLINE' else \
              [tuple(v.dxf.location) for v in e.vertices]
        if len(pts) != 2: two_point = False
    xs += [p[0] for p in pts]; ys += [p[1] for p in pts]
print(json.dumps({"errors": [x.message for x in audit.errors + audit.fixes], "kinds": kinds,
                  "shape": two_point, "miny": min(ys), "maxy": max(ys)}))
)";

// Writes the script next to the DXF and runs it with the system python3 for up to two minutes. A
// non-zero exit prints the script's stderr, and output that is not a JSON object yields an empty
// object, so every later check on it fails.
QJsonObject summarise(const QString& file, const QString& dir)
{
    testsupport::writeFile(dir + "/summary.py", kSummary);
    QProcess p;
    p.start("/usr/bin/python3", {dir + "/summary.py", file});
    EXPECT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

} // namespace

TEST(TrueTypeSplineDxf, CurvesBecomeSplinesAndStraightPiecesTwoPointPolylines)
{
    QTemporaryDir dir;
    const AppFolders folders{testsupport::shareDir(), dir.path()};
    platform::FontEngine fonts;
    struct Case {
        const char* text;
        bool splines;
    };
    // "I" has only straight edges, so no SPLINE may appear and its outline must come out as
    // exactly four polylines; "O" must contain splines.
    for (const Case c : {Case{"I", false}, Case{"O", true}}) {
        TrueTypeText text;
        text.settings.fontName = "Liberation Sans";
        text.lines = {c.text};
        const QString file = dir.filePath(QString("%1.dxf").arg(c.text));
        // R 1000 over a height of 2: a capital of about 700 pixels is 1.4 high.
        const DxfStatus status = saveTrueTypeSplineDxf(fonts, text, 500, folders, file);
        ASSERT_TRUE(status.ok) << status.message.toStdString();
        const QJsonObject summary = summarise(file, dir.path());
        EXPECT_TRUE(summary["errors"].toArray().isEmpty()) << c.text;
        EXPECT_TRUE(summary["shape"].toBool()) << c.text;
        const QJsonObject kinds = summary["kinds"].toObject();
        EXPECT_EQ(kinds.contains("SPLINE"), c.splines) << c.text;
        if (!c.splines)
            EXPECT_EQ(kinds.value("LWPOLYLINE").toInt() + kinds.value("POLYLINE").toInt(), 4) << c.text;
        // The y span over all points, 1.45 within 0.1, checks the scale for both letters.
        EXPECT_NEAR(summary["maxy"].toDouble() - summary["miny"].toDouble(), 1.45, 0.1) << c.text;
    }
}

TEST(TrueTypeSplineDxf, MissingTemplateIsReportedAndNothingWritten)
{
    QTemporaryDir dir;
    // The share folder points at a path that does not exist, so the writer must fail and leave no
    // file behind.
    const AppFolders folders{dir.filePath("no-program"), dir.path()};
    platform::FontEngine fonts;
    TrueTypeText text;
    text.lines = {"A"};
    const DxfStatus status = saveTrueTypeSplineDxf(fonts, text, 500, folders, dir.filePath("a.dxf"));
    EXPECT_FALSE(status.ok);
    EXPECT_FALSE(QFile::exists(dir.filePath("a.dxf")));
}
