/*
 * Tests for the interactive drawing tools. Each case feeds a DxfDrawTool clicks, right-clicks,
 * menu choices or escape on the fixture's template drawing. It then checks the outcome flags
 * (wrote, ended, ask) and reads the entities back as JSON through ezdxfRead. Every Drawing holds
 * its own Editing fixture, so each case, and each loop pass, starts from the untouched template.
 */
#include "DxfEditFixture.h"

#include "dxfedit/DxfDrawTool.h"

#include <cmath>

// The click sequences of the drawing tools and what they write.

using namespace edittest;

namespace {

struct Drawing {
    Drawing() : e(templateBytes()) {}
    // Only the last click's outcome is returned; earlier outcomes are dropped.
    DxfToolOutcome clicks(DxfDrawTool& tool, std::initializer_list<DxfPoint> points)
    {
        DxfToolOutcome last;
        for (const DxfPoint& p : points)
            last = tool.click(e.d, p, e.view);
        return last;
    }
    QJsonArray entities() { return ezdxfRead(e.d)["entities"].toArray(); }
    Editing e;
};

QJsonArray xy(double x, double y) { return QJsonArray{x, y}; }

} // namespace

TEST(DxfDrawTool, LineChainSharesItsPoints)
{
    Drawing t;
    DxfDrawTool line(DxfToolKind::Line);
    // Three clicks write two segments, each sharing its start with the previous end.
    const DxfToolOutcome o = t.clicks(line, {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}});
    EXPECT_TRUE(o.wrote);
    EXPECT_FALSE(o.ended); // the line tool stays
    // The tool keeps the last point as the reference for the next segment.
    EXPECT_EQ(line.reference()->x, 10);
    // A right-click is what ends the line tool.
    EXPECT_TRUE(line.rightClick(t.e.d).ended);
    const QJsonArray ents = t.entities();
    ASSERT_EQ(ents.size(), 2);
    EXPECT_EQ(ents[0].toObject()["end"].toArray(), xy(10, 0));
    EXPECT_EQ(ents[1].toObject()["start"].toArray(), xy(10, 0));
    EXPECT_EQ(ents[1].toObject()["end"].toArray(), xy(10, 5));
}

// The arrow's line and head come and go together; the chain after them is
// plain lines, each its own step.
TEST(DxfDrawTool, ArrowIsOneUndoStep)
{
    Drawing t;
    const QByteArray before = t.e.bytes();
    const std::size_t undos = t.e.d.undos().size();
    DxfDrawTool arrow(DxfToolKind::Arrow);
    // The second click writes the line and its solid head together as one step.
    EXPECT_TRUE(t.clicks(arrow, {{0, 0, 0}, {10, 0, 0}}).wrote);
    EXPECT_EQ(t.e.d.undos().size(), undos + 1);
    QJsonArray ents = t.entities();
    ASSERT_EQ(ents.size(), 2);
    EXPECT_EQ(ents[0].toObject()["type"].toString(), QStringLiteral("LINE"));
    EXPECT_EQ(ents[1].toObject()["type"].toString(), QStringLiteral("SOLID"));
    EXPECT_EQ(ents[1].toObject()["points"].toArray()[0].toArray(), xy(0, 0)); // the tip
    // Further clicks continue the chain with a plain line that has its own undo step.
    EXPECT_TRUE(t.clicks(arrow, {{10, 5, 0}}).wrote);
    EXPECT_EQ(t.e.d.undos().size(), undos + 2);
    EXPECT_EQ(t.entities().size(), 3);
    t.e.editor->undo();
    EXPECT_EQ(t.entities().size(), 2);
    t.e.editor->undo();
    EXPECT_TRUE(t.entities().isEmpty());
    // As before, but for the handle seed, which keeps handles once given out.
    const QList<QByteArray> now = t.e.bytes().split('\n'), was = before.split('\n');
    ASSERT_EQ(now.size(), was.size());
    for (qsizetype k = 0; k < now.size(); ++k)
        if (k != t.e.d.index().handleseedpos)
            EXPECT_EQ(now[k], was[k]) << k;
}

TEST(DxfDrawTool, OneEntityTools)
{
    struct Case {
        const char* name;
        DxfToolKind kind;
        int arcmode;
        std::vector<DxfPoint> clicks;
        const char* type;
        const char* key;
        QJsonValue want;
    };
    // The arcmode column chooses the input form: for circles, 0 is centre and radius, 1 is three
    // points, 2 is centre and diameter, 3 is two diameter ends. The ellipse ratio is 2 / 5 = 0.4.
    const Case cases[] = {
        {"rectangle", DxfToolKind::Rectangle, 0, {{0, 0, 0}, {10, 5, 0}}, "LWPOLYLINE", "points",
         QJsonArray{QJsonArray{0, 0, 0}, QJsonArray{10, 0, 0}, QJsonArray{10, 5, 0}, QJsonArray{0, 5, 0}}},
        {"circle 2 points", DxfToolKind::Circle, 3, {{0, 0, 0}, {10, 0, 0}}, "CIRCLE", "center", xy(5, 0)},
        {"circle centre radius", DxfToolKind::Circle, 0, {{1, 1, 0}, {4, 5, 0}}, "CIRCLE", "radius", 5},
        {"circle centre diameter", DxfToolKind::Circle, 2, {{1, 1, 0}, {4, 5, 0}}, "CIRCLE", "radius", 2.5},
        {"circle 3 points", DxfToolKind::Circle, 1, {{-5, 0, 0}, {0, 5, 0}, {5, 0, 0}}, "CIRCLE", "radius", 5},
        {"arc centre start end", DxfToolKind::Arc, 1, {{0, 0, 0}, {2, 0, 0}, {0, 3, 0}}, "ARC", "end_angle", 90},
        {"ellipse axes", DxfToolKind::Ellipse, 0, {{0, 0, 0}, {10, 0, 0}, {5, 2, 0}}, "ELLIPSE", "ratio", 0.4},
        {"solid", DxfToolKind::Solid, 0, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, "SOLID", "points",
         QJsonArray{xy(0, 0), xy(1, 0), xy(0, 1), xy(1, 1)}},
    };
    for (const Case& c : cases) {
        Drawing t;
        DxfDrawTool tool(c.kind, c.arcmode);
        DxfToolOutcome o;
        for (std::size_t k = 0; k < c.clicks.size(); ++k) {
            o = tool.click(t.e.d, c.clicks[k], t.e.view);
            // Only the final click of each sequence writes.
            EXPECT_EQ(o.wrote, k + 1 == c.clicks.size()) << c.name << " click " << k;
        }
        EXPECT_TRUE(o.ended) << c.name;
        const QJsonArray ents = t.entities();
        ASSERT_EQ(ents.size(), 1) << c.name;
        EXPECT_EQ(ents[0].toObject()["type"].toString(), QString::fromLatin1(c.type)) << c.name;
        EXPECT_EQ(ents[0].toObject()[QString::fromLatin1(c.key)], c.want) << c.name;
    }
}

TEST(DxfDrawTool, SolidRightClickAfterThreePointsIsATriangle)
{
    Drawing t;
    DxfDrawTool solid(DxfToolKind::Solid);
    // Three corners, then a right-click, give a triangle whose fourth point repeats the third.
    t.clicks(solid, {{0, 0, 0}, {4, 0, 0}, {0, 3, 0}});
    const DxfToolOutcome o = solid.rightClick(t.e.d);
    EXPECT_TRUE(o.wrote);
    EXPECT_TRUE(o.ended);
    const QJsonArray ents = t.entities();
    ASSERT_EQ(ents.size(), 1);
    EXPECT_EQ(ents[0].toObject()["points"].toArray(), (QJsonArray{xy(0, 0), xy(4, 0), xy(0, 3), xy(0, 3)}));
}

TEST(DxfDrawTool, ArcSegmentBulges)
{
    struct Case {
        DxfPoint cursor;
        double stored;
    } const cases[] = {
        {{20, 0, 0}, 0},   // on the extension of the previous segment
        {{10, 10, 0}, -1}, // 90° to the left: a counter-clockwise half circle
        {{10, -10, 0}, 1},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(DxfDrawTool::arcBulge(0, {10, 0, 0}, c.cursor), c.stored);

    Drawing t;
    DxfDrawTool poly(DxfToolKind::Polyline);
    t.clicks(poly, {{0, 0, 0}, {10, 0, 0}});
    // A right-click after two points asks for the polyline menu instead of ending.
    EXPECT_EQ(poly.rightClick(t.e.d).ask, DxfToolOutcome::Ask::Popup);
    poly.menu(t.e.d, DxfPolylineMenu::ArcSegments);
    t.clicks(poly, {{10, 10, 0}});
    const DxfToolOutcome o = poly.menu(t.e.d, DxfPolylineMenu::Done);
    EXPECT_TRUE(o.wrote);
    const QJsonArray ents = t.entities();
    ASSERT_EQ(ents.size(), 1);
    // Written with the DXF sign: 1, a counter-clockwise half circle.
    EXPECT_EQ(ents[0].toObject()["points"].toArray(),
              (QJsonArray{QJsonArray{0, 0, 0}, QJsonArray{10, 0, 1}, QJsonArray{10, 10, 0}}));
}

TEST(DxfDrawTool, EscapeAfterOnePointWritesNothing)
{
    // Each tool is escaped after one point: it ends, writes nothing and leaves no undo step.
    for (DxfToolKind kind : {DxfToolKind::Polyline, DxfToolKind::Line, DxfToolKind::Rectangle, DxfToolKind::Spline}) {
        Drawing t;
        DxfDrawTool tool(kind);
        t.clicks(tool, {{1, 1, 0}});
        const DxfToolOutcome o = tool.escape(t.e.d);
        EXPECT_TRUE(o.ended);
        EXPECT_FALSE(o.wrote);
        EXPECT_FALSE(t.e.d.canUndo());
    }
    // Two points of a polyline are written open.
    Drawing t;
    DxfDrawTool poly(DxfToolKind::Polyline);
    t.clicks(poly, {{0, 0, 0}, {3, 0, 0}});
    EXPECT_TRUE(poly.escape(t.e.d).wrote);
    EXPECT_FALSE(t.entities()[0].toObject()["closed"].toBool());
}

TEST(DxfDrawTool, SplineTakesTwoEndHandlesAfterDone)
{
    Drawing t;
    DxfDrawTool spline(DxfToolKind::Spline);
    t.clicks(spline, {{0, 0, 0}, {5, 5, 0}, {10, 0, 0}});
    // Done does not write a spline. It switches to splinemode 1, where two more clicks set the end
    // handles.
    EXPECT_FALSE(spline.menu(t.e.d, DxfPolylineMenu::Done).wrote);
    EXPECT_EQ(spline.splinemode(), 1);
    EXPECT_FALSE(t.clicks(spline, {{12, -2, 0}}).wrote);
    // The second handle click writes the spline and ends the tool.
    const DxfToolOutcome o = t.clicks(spline, {{14, -2, 0}});
    EXPECT_TRUE(o.wrote);
    EXPECT_TRUE(o.ended);
    ASSERT_EQ(t.entities().size(), 1);
    EXPECT_EQ(t.entities()[0].toObject()["type"].toString(), QStringLiteral("SPLINE"));
}

TEST(DxfDrawTool, TextAndDimensionAskForTheirText)
{
    Drawing t;
    DxfDrawTool text(DxfToolKind::Text);
    // The text tool asks for its text after one click; the dimension tool asks after three.
    EXPECT_EQ(t.clicks(text, {{2, 3, 0}}).ask, DxfToolOutcome::Ask::Text);
    EXPECT_TRUE(text.finishText(t.e.d, {QStringLiteral("Hallo"), QStringLiteral("Welt")}, 2.5, QStringLiteral("0")).wrote);
    DxfDrawTool dim(DxfToolKind::Dimension);
    EXPECT_EQ(t.clicks(dim, {{0, 0, 0}, {10, 0, 0}, {5, 3, 0}}).ask, DxfToolOutcome::Ask::DimensionText);
    // The proposal is the measured distance 10 with two decimals.
    EXPECT_EQ(dim.dimensionProposal(), QStringLiteral("10.00"));
    EXPECT_TRUE(dim.finishDimension(t.e.d, {dim.dimensionProposal()}, 0.5, QSizeF(1, 0.5)).wrote);
    const QJsonArray ents = t.entities();
    ASSERT_EQ(ents.size(), 7); // text; three lines, two arrowheads and the text
    // The two lines are joined with the paragraph break \P into one MTEXT.
    EXPECT_EQ(ents[0].toObject()["text"].toString(), QStringLiteral("Hallo\\PWelt"));
    // The fourth entity is the dimension line, drawn at the third click's y = 3.
    EXPECT_EQ(ents[3].toObject()["start"].toArray(), xy(0, 3));
    EXPECT_EQ(ents[3].toObject()["end"].toArray(), xy(10, 3));
}

TEST(DxfDrawTool, CollinearArcWritesNothingAndEnds)
{
    Drawing t;
    DxfDrawTool arc(DxfToolKind::Arc);
    // Three collinear points give no arc, so the tool ends without writing.
    const DxfToolOutcome o = t.clicks(arc, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    EXPECT_FALSE(o.wrote);
    EXPECT_TRUE(o.ended);
    EXPECT_FALSE(t.e.d.canUndo());
}

TEST(DxfDrawTool, EllipseArcParametersFromTheScreen)
{
    Drawing t;
    // About the centre, measured from the major axis counter-clockwise.
    EXPECT_NEAR(DxfDrawTool::ellipseParameter({0, 0, 0}, {10, 0, 0}, {0, 10, 0}, t.e.view), M_PI / 2, 1e-6);
    EXPECT_NEAR(DxfDrawTool::ellipseParameter({0, 0, 0}, {0, 10, 0}, {10, 0, 0}, t.e.view), 3 * M_PI / 2, 1e-6);
    DxfDrawTool tool(DxfToolKind::Ellipse, 3);
    // Clicks: centre, major axis end, minor axis point, start, end. The start (100,200) lies at
    // parameter π/2 and the end (0,100) at π.
    const DxfToolOutcome o = t.clicks(tool, {{100, 100, 0}, {200, 100, 0}, {100, 150, 0}, {100, 200, 0}, {0, 100, 0}});
    EXPECT_TRUE(o.wrote);
    const DxfEntity& e = t.e.d.index().polys.back();
    EXPECT_EQ(e.kind, DxfKind::Ellipse);
    EXPECT_NEAR(real(t.e.d, t.e.d.index().anzpoly() - 1, "41"), M_PI / 2, 1e-6);
    EXPECT_NEAR(real(t.e.d, t.e.d.index().anzpoly() - 1, "42"), M_PI, 1e-6);
}
