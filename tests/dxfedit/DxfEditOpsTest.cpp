/*
 * Tests the editor's operations as edits on the drawing's text: moves, and mirror, rotate and
 * scale from two clicks or from typed numbers. They also cover arrays, grips, viewport and text
 * changes, and deletion. Each test builds an Editing from a small drawing or the shipped template,
 * selects by index, runs the operations and checks the resulting group values, sometimes also that
 * only those lines changed, that a single undo step was recorded and that undo gives back the
 * exact bytes. Where other programs must accept the result, ezdxfRead saves the file and its view
 * of the entities is compared with coordinates worked out here.
 */
#include "DxfEditFixture.h"

#include "dxf/DxfNumbers.h"
#include "dxf/DxfViewports.h"
#include "dxf/DxfWriter.h"
#include "dxfedit/DxfEditTexts.h"

#include <algorithm>
#include <cmath>
#include <limits>

// The operations as text edits: the lines they must change, the lines they
// must leave alone, undo, and what other programs make of the result.

using namespace edittest;

namespace {

// Numbers are passed as text, so a test can write a value in any form, such as 3e10.
QByteArray circle(const char* handle, const char* x, const char* y, const char* r)
{
    return lines({"  0", "CIRCLE", "  5", handle, "  8", "0", " 10", x, " 20", y, " 30", "0", " 40", r});
}

QByteArray arc(const char* handle, const char* x, const char* y, const char* r, const char* a1, const char* a2)
{
    return lines({"  0", "ARC", "  5", handle, "  8", "0", " 10", x, " 20", y, " 30", "0", " 40", r, " 50", a1, " 51",
                  a2});
}

// A full ellipse centred at (5, 5) with major axis (4, 0), ratio 0.5, running from 0 to 2π.
QByteArray ellipse()
{
    return lines({"  0", "ELLIPSE", "  5", "30", "  8", "0", " 10", "5", " 20", "5", " 30", "0", " 11", "4", " 21", "0",
                  " 31", "0", " 40", "0.5", " 41", "0", " 42", "6.283185307179586"});
}

// Lines of a and b that differ, by index; both must have the same length.
std::vector<int> changedLines(const QByteArray& a, const QByteArray& b)
{
    // Splitting on LF alone leaves the CR on each piece, which does not matter for comparing. The
    // test below adds offsets to linefrom, so it takes index k here to be the drawing's line k.
    const QList<QByteArray> la = a.split('\n'), lb = b.split('\n');
    EXPECT_EQ(la.size(), lb.size());
    std::vector<int> out;
    // The loop runs only up to the shorter length, so a length mismatch is reported once above
    // instead of as an out-of-range access.
    for (qsizetype k = 0; k < std::min(la.size(), lb.size()); ++k)
        if (la[k] != lb[k])
            out.push_back(int(k));
    return out;
}

} // namespace

TEST(DxfMove, EllipseKeepsItsAxisAndOnlyPointLinesChange)
{
    Editing e(drawing(ellipse() + line("31", "0", "0", "1", "1")));
    const QByteArray before = e.bytes();
    e.select({0});
    // Moving by (2, -3) takes the centre (5, 5) to (7, 2); the axis in 11/21 is relative to the
    // centre, so it keeps its written values.
    ASSERT_TRUE(e.editor->MoveObjects(2, -3).ok);
    EXPECT_EQ(real(e.d, 0, "10"), 7);
    EXPECT_EQ(real(e.d, 0, "20"), 2);
    EXPECT_EQ(value(e.d, 0, "11"), "4");
    EXPECT_EQ(value(e.d, 0, "21"), "0");
    // Exactly the two value lines of the centre, the line untouched.
    const int from = e.d.index().polys[0].linefrom;
    EXPECT_EQ(changedLines(before, e.bytes()), (std::vector<int>{from + 7, from + 9}));
    // The re-read left nothing selected.
    EXPECT_FALSE(e.editor->anySelected());
    e.editor->undo();
    EXPECT_EQ(e.bytes(), before);
}

TEST(DxfTransform, MirrorRotateScaleCases)
{
    struct Case {
        const char* name;
        QByteArray entity;
        DxfTransformMode mode;
        double px, py, tx, ty;
        std::vector<std::pair<const char*, double>> want; // code, value (codes after a swap named by their new code)
    };
    // Reflecting the angles 0° and 90° across the vertical gives 180° and 90°. Exchanged, they
    // give start 90 and end 180, which the case expects written one full turn higher, as 450 and
    // 540.
    const Case cases[] = {
        // Mirrored across the vertical through its centre: start and end
        // reflected and exchanged, so it stays the arc on the other side.
        {"arc mirror", arc("40", "10", "0", "5", "0", "90"), DxfTransformMode::Mirror, 10, 0, 10, 1,
         {{"10", 10}, {"20", 0}, {"40", 5}, {"50", 450}, {"51", 540}}},
        {"circle scale", circle("41", "3", "4", "2"), DxfTransformMode::Scale, 3, 4, 5, 4,
         {{"10", 3}, {"20", 4}, {"40", 4}}},
        {"circle scale about origin", circle("42", "3", "4", "2"), DxfTransformMode::Scale, 0, 0, 0, 3,
         {{"10", 9}, {"20", 12}, {"40", 6}}},
        {"line rotate", line("43", "1", "0", "2", "0"), DxfTransformMode::Rotate, 0, 0, 0, 5,
         {{"10", 0}, {"20", 1}, {"11", 0}, {"21", 2}}},
        {"arc rotate", arc("44", "1", "0", "1", "10", "20"), DxfTransformMode::Rotate, 0, 0, -1, 0,
         {{"10", -1}, {"20", 0}, {"50", 190}, {"51", 200}}},
        {"ellipse scale keeps ratio", ellipse(), DxfTransformMode::Scale, 0, 0, 2, 0,
         {{"10", 10}, {"11", 8}, {"40", 0.5}}},
    };
    // The second click sets the amount. For Scale the factor is the distance between the clicks:
    // (0, 0) to (0, 3) gives 3, so centre (3, 4) becomes (9, 12) and radius 2 becomes 6. For
    // Rotate it is the direction: (0, 5) gives 90°, so (1, 0) goes to (0, 1). The ellipse scaled
    // by 2 doubles its centre and axis, but its ratio is relative to the axis and stays 0.5.
    for (const Case& c : cases) {
        Editing e(drawing(c.entity));
        e.select({0});
        // The first click is (px, py), the second (tx, ty); each case starts from a fresh drawing.
        ASSERT_TRUE(e.editor->RotateObjects(c.mode, c.px, c.py, c.tx, c.ty).ok) << c.name;
        for (const auto& [code, want] : c.want)
            EXPECT_NEAR(real(e.d, 0, code), want, 1e-9) << c.name << " group " << code;
    }
}

TEST(DxfTransform, MirrorGivesEllipseAndTextTheirExtrusionInTheSameUndoStep)
{
    Editing e(drawing(ellipse()));
    const QByteArray before = e.bytes();
    e.select({0});
    // Mirroring in the vertical through the origin sends centre (5, 5) to (-5, 5) and axis (4, 0)
    // to (-4, 0). The ellipse also gets extrusion z of -1 in group 230, and both edits must form a
    // single undo step.
    ASSERT_TRUE(e.editor->RotateObjects(DxfTransformMode::Mirror, 0, 0, 0, 1).ok);
    EXPECT_EQ(real(e.d, 0, "10"), -5);
    EXPECT_EQ(real(e.d, 0, "11"), -4);
    EXPECT_EQ(value(e.d, 0, "230"), "-1");
    EXPECT_EQ(e.d.undos().size(), 1u);
    e.editor->undo();
    EXPECT_EQ(e.bytes(), before);
}

// A block reference is where ezdxf draws its block's lines: after a
// transform they must lie where the same transform puts the lines it drew
// before, whether or not the reference had its scale and angle groups.
TEST(DxfTransform, BlockReferenceLandsWhereItsPictureGoes)
{
    // Block B holds one LINE from (0, 0) to (2, 1) and is referenced once at (3, 4). The case's
    // groups, such as scale factors 41/42/43, rotation 50 and extrusion 210/220/230, are appended
    // to the INSERT.
    auto file = [](std::initializer_list<const char*> insertGroups) {
        QByteArray insert = lines({"  0", "INSERT", "  8", "0", "  2", "B", " 10", "3", " 20", "4", " 30", "0"});
        for (const char* g : insertGroups)
            insert += QByteArray(g) + "\r\n";
        return lines({"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", "AC1009", "  0", "ENDSEC", "  0",
                      "SECTION", "  2", "TABLES", "  0", "TABLE", "  2", "LAYER", " 70", "1", "  0", "LAYER", "  2",
                      "0", " 70", "0", " 62", "7", "  6", "CONTINUOUS", "  0", "ENDTAB", "  0", "ENDSEC", "  0",
                      "SECTION", "  2", "BLOCKS", "  0", "BLOCK", "  8", "0", "  2", "B", " 70", "0", " 10", "0",
                      " 20", "0", " 30", "0", "  3", "B", "  0", "LINE", "  8", "0", " 10", "0", " 20", "0", " 30",
                      "0", " 11", "2", " 21", "1", " 31", "0", "  0", "ENDBLK", "  8", "0", "  0", "ENDSEC", "  0",
                      "SECTION", "  2", "ENTITIES"}) +
               insert + lines({"  0", "ENDSEC", "  0", "EOF"});
    };
    // Fails the case unless ezdxf sees exactly one entity drawing exactly one line, and returns
    // that line as start x, start y, end x, end y.
    auto lineOf = [](const QJsonObject& o) {
        const QJsonArray ents = o["entities"].toArray();
        EXPECT_EQ(ents.size(), 1);
        const QJsonArray l = ents[0].toObject()["lines"].toArray();
        EXPECT_EQ(l.size(), 1);
        return l[0].toArray();
    };
    struct Case {
        const char* name;
        std::initializer_list<const char*> groups;
        DxfTransformMode mode;
        double px, py, tx, ty;
    };
    const Case cases[] = {
        {"scale, factors and angle given", {" 41", "2", " 42", "0.5", " 43", "1", " 50", "30"}, DxfTransformMode::Scale, 1, 2, 1, 5},
        {"scale, no factors", {}, DxfTransformMode::Scale, 1, 2, 3, 2},
        {"mirror on a vertical", {" 41", "2", " 50", "30"}, DxfTransformMode::Mirror, 0, 0, 0, 1},
        {"mirror on a slant, no groups", {}, DxfTransformMode::Mirror, 1, 1, 1 + std::sqrt(3.0), 2},
        {"mirror of a mirrored reference", {" 41", "-1", " 42", "2", " 50", "200"}, DxfTransformMode::Mirror, 5, 0, 6, 1},
        {"rotate, no angle", {}, DxfTransformMode::Rotate, 0, 0, 0, 1},
        {"mirror, turned over", {" 50", "30", "210", "0", "220", "0", "230", "-1"}, DxfTransformMode::Mirror, 1, 1, 2, 3},
        {"rotate, turned over", {" 41", "2", "210", "0", "220", "0", "230", "-1"}, DxfTransformMode::Rotate, 2, 0, 3, 1},
        {"scale, turned over", {"210", "0", "220", "0", "230", "-1"}, DxfTransformMode::Scale, 1, 2, 1, 4},
    };
    for (const Case& c : cases) {
        Editing e(file(c.groups));
        const QByteArray before = e.bytes();
        // The line is taken as ezdxf draws it before the edit, so the expected result does not
        // depend on how the editor reads the reference's groups.
        const QJsonArray was = lineOf(ezdxfRead(e.d));
        // The same map, worked out here from the two clicks.
        const double vx = c.tx - c.px, vy = c.ty - c.py, a = std::atan2(vy, vx), f = std::hypot(vx, vy);
        // Rotate turns the point about the first click by a. Mirror reflects it across the line
        // through the first click at angle a, using the reflection matrix of angle 2a. Scale,
        // which is also the fall-through, multiplies the offset by f. For "scale, no factors", (1,
        // 2) to (3, 2) gives f = 2, so the drawn line (3, 4)–(5, 5) must land on (5, 6)–(9, 8).
        auto map = [&](double x, double y) {
            const double dx = x - c.px, dy = y - c.py;
            switch (c.mode) {
            case DxfTransformMode::Rotate:
                return std::pair{c.px + std::cos(a) * dx - std::sin(a) * dy, c.py + std::sin(a) * dx + std::cos(a) * dy};
            case DxfTransformMode::Mirror:
                return std::pair{c.px + std::cos(2 * a) * dx + std::sin(2 * a) * dy,
                                 c.py + std::sin(2 * a) * dx - std::cos(2 * a) * dy};
            case DxfTransformMode::Scale:
                break;
            }
            return std::pair{c.px + f * dx, c.py + f * dy};
        };
        const auto [sx, sy] = map(was[0].toDouble(), was[1].toDouble());
        const auto [ex, ey] = map(was[2].toDouble(), was[3].toDouble());
        e.editor->selectAll();
        ASSERT_TRUE(e.editor->RotateObjects(c.mode, c.px, c.py, c.tx, c.ty).ok) << c.name;
        const QJsonArray now = lineOf(ezdxfRead(e.d));
        EXPECT_NEAR(now[0].toDouble(), sx, 1e-9) << c.name;
        EXPECT_NEAR(now[1].toDouble(), sy, 1e-9) << c.name;
        EXPECT_NEAR(now[2].toDouble(), ex, 1e-9) << c.name;
        EXPECT_NEAR(now[3].toDouble(), ey, 1e-9) << c.name;
        // However many groups the transform had to add or change, they are recorded as one undo
        // step.
        EXPECT_EQ(e.d.undos().size(), 1u) << c.name;
        e.editor->undo();
        EXPECT_EQ(e.bytes(), before) << c.name;
    }
}

TEST(DxfTransform, BadInputChangesNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        DxfTransformMode mode;
        double tx, ty;
        const char16_t* message;
    } const cases[] = {
        {DxfTransformMode::Scale, 0, 0, dxfedittexts::kBadScale},   // factor 0
        {DxfTransformMode::Scale, nan, 0, dxfedittexts::kBadScale}, // not a number
        {DxfTransformMode::Scale, 1e308, 1e308, dxfedittexts::kBadResult},
        {DxfTransformMode::Scale, 1e300, 0, dxfedittexts::kBadResult}, // coordinates beyond doubles
        {DxfTransformMode::Mirror, 0, 0, dxfedittexts::kBadAngle},
        {DxfTransformMode::Rotate, nan, 1, dxfedittexts::kBadAngle},
    };
    // Each case uses the first click (0, 0). A scale factor of 0 or NaN is refused as a scale. A
    // factor of about 1.41e308 from (1e308, 1e308) is still a finite double, but times the
    // centre's 3e10 it overflows, and so does 1e300, so the result is refused. A mirror toward (0,
    // 0) has no direction, and a NaN rotate click has no angle.
    for (const Case& c : cases) {
        Editing e(drawing(circle("41", "3e10", "4", "2")));
        const QByteArray before = e.bytes();
        e.select({0});
        const DxfStatus s = e.editor->RotateObjects(c.mode, 0, 0, c.tx, c.ty);
        EXPECT_FALSE(s.ok);
        EXPECT_EQ(s.message, QString::fromUtf16(c.message));
        // A refused transform leaves the text byte for byte as it was and records no undo step.
        EXPECT_EQ(e.bytes(), before);
        EXPECT_FALSE(e.d.canUndo());
    }
}

TEST(DxfTransform, KeyboardAnglesAndFactors)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A huge angle is still a direction: its remainder of a full turn.
    for (double degrees : {90.0, 90.0 + 360 * 1e6, 1e308}) {
        Editing e(drawing(arc("40", "1", "0", "1", "10", "20")));
        e.select({0});
        // 90° takes the arc centre (1, 0) to (0, -1).
        ASSERT_TRUE(e.editor->rotateBy(0, 0, degrees).ok) << degrees;
        // Each written value stays under 25 characters, so even 1e308 degrees produces ordinary
        // coordinates and angles.
        for (const char* code : {"10", "20", "50", "51"})
            EXPECT_LT(value(e.d, 0, code).size(), 25) << code;
        if (degrees == 90)
            EXPECT_NEAR(real(e.d, 0, "20"), -1, 1e-12); // clockwise
    }
    // Zero, negative, NaN and infinite factors are all refused with the scale message, and nothing
    // changes.
    for (double factor : {0.0, -2.0, nan, std::numeric_limits<double>::infinity()}) {
        Editing e(drawing(circle("41", "3", "4", "2")));
        const QByteArray before = e.bytes();
        e.select({0});
        const DxfStatus s = e.editor->scaleBy(0, 0, factor);
        EXPECT_FALSE(s.ok) << factor;
        EXPECT_EQ(s.message, QString::fromUtf16(dxfedittexts::kBadScale));
        EXPECT_EQ(e.bytes(), before);
    }
    Editing e(drawing(circle("41", "3", "4", "2")));
    e.select({0});
    // The refused NaN rotation leaves the circle as it was for the scale below.
    EXPECT_FALSE(e.editor->rotateBy(0, 0, nan).ok);
    // Scaling about the centre (3, 4) by 0.5 halves the radius from 2 to 1.
    ASSERT_TRUE(e.editor->scaleBy(3, 4, 0.5).ok);
    EXPECT_EQ(real(e.d, 0, "40"), 1);
}

TEST(DxfTransform, LoneCoordinatesAreLeftAsTheyAre)
{
    // A LINE without its 21 and with an unreadable 20.
    Editing e(drawing(lines({"  0", "LINE", "  5", "50", "  8", "0", " 10", "1", " 20", "x", " 30", "0", " 11", "4",
                             " 31", "0"})));
    e.select({0});
    // A quarter turn about the origin needs each point's x and y. Here 10 has an unreadable 20 and
    // 11 has no 21, so both x values stay as written.
    ASSERT_TRUE(e.editor->RotateObjects(DxfTransformMode::Rotate, 0, 0, 0, 1).ok);
    EXPECT_EQ(value(e.d, 0, "10"), "1");
    EXPECT_EQ(value(e.d, 0, "11"), "4");
    // A move shifts each coordinate on its own: the x values gain 1, while the unreadable 20 keeps
    // its text.
    ASSERT_TRUE(e.editor->MoveObjects(1, 1).ok);
    EXPECT_EQ(value(e.d, 0, "10"), "2");
    EXPECT_EQ(value(e.d, 0, "20"), "x");
    EXPECT_EQ(value(e.d, 0, "11"), "5");
}

TEST(DxfArray, ThreeByOneTurnedNinetyDegrees)
{
    Editing e(drawing(lines({"  0", "POINT", "  5", "60", "  8", "0", " 10", "0", " 20", "0", " 30", "0"})));
    e.select({0});
    DxfArraySpec grid;
    grid.columns = 3;
    grid.rows = 1;
    grid.columnSpacing = 10;
    grid.rotation = 90;
    // Three columns 10 apart, with the grid turned 90°, put the copies at (0, 10) and (0, 20)
    // while the original stays entity 0.
    ASSERT_TRUE(e.editor->MakeArray(grid).ok);
    ASSERT_EQ(e.d.index().anzpoly(), 3);
    for (int i = 1; i < 3; ++i) {
        EXPECT_NEAR(real(e.d, i, "10"), 0, 1e-9);
        EXPECT_NEAR(real(e.d, i, "20"), 10 * i, 1e-9);
        // New handles, code lines trimmed.
        EXPECT_EQ(value(e.d, i, "5"), QByteArray::number(0x100 + i - 1, 16).toUpper());
    }
    // The two copies come from one array operation and form one undo step.
    EXPECT_EQ(e.d.undos().size(), 1u);
}

TEST(DxfArray, TooManyCopiesAreRefused)
{
    Editing e(drawing(circle("41", "0", "0", "1")));
    const QByteArray before = e.bytes();
    e.select({0});
    DxfArraySpec grid;
    grid.columns = 100000;
    grid.rows = 100000;
    // 100000 × 100000 cells are refused as a whole, and the bytes stay as they were.
    const DxfStatus s = e.editor->MakeArray(grid);
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.message, QString::fromUtf16(dxfedittexts::kArrayTooLarge));
    EXPECT_EQ(e.bytes(), before);
    // copies(1) yields 9,999,999,999, a count beyond int, so it is compared as a long long.
    EXPECT_EQ(grid.copies(1), 100000LL * 100000 - 1);
}

TEST(DxfGrips, EveryKindOfGrip)
{
    struct Case {
        const char* name;
        QByteArray entity;
        int grip; // index among the points
        double dx, dy;
        std::vector<std::pair<const char*, double>> want;
    };
    // Circle points: 0 centre, then 101 outline points; 1 is the radius grip at 0°.
    // Arc: 0 centre, 1 start, 2 end grips. Ellipse: 0 centre, 1 axis end, 2 ratio.
    const Case cases[] = {
        {"line end", line("43", "1", "0", "2", "0"), 1, 3, 4, {{"11", 5}, {"21", 4}, {"10", 1}}},
        {"circle centre", circle("41", "3", "4", "2"), 0, 1, 1, {{"10", 4}, {"20", 5}, {"40", 2}}},
        {"circle radius", circle("41", "3", "4", "2"), 1, 3, 0, {{"40", 5}, {"10", 3}}},
        {"arc start angle", arc("44", "0", "0", "1", "0", "90"), 1, -1, 1, {{"50", 90}, {"51", 90}}},
        {"ellipse ratio", ellipse(), 2, 0, -1, {{"40", 0.25}}},
        {"ellipse axis", ellipse(), 1, 0, 4, {{"11", 4}, {"21", 4}, {"10", 5}}},
    };
    // Worked values: the radius grip starts at (5, 4), two to the right of centre (3, 4); moved by
    // (3, 0) it is at (8, 4), giving radius 5. The arc start grip at (1, 0) moved by (-1, 1) lies
    // at (0, 1), angle 90. The ellipse ratio grip sits the minor half-axis 2 above the centre, at
    // (5, 7); moved down 1 it is 1 from the centre, so the ratio becomes 1/4. The axis end (9, 5)
    // moved up 4 gives axis (4, 4).
    for (const Case& c : cases) {
        Editing e(drawing(c.entity));
        const QByteArray before = e.bytes();
        // MovePoint takes the entity index, the grip index and the drag; nothing needs to be
        // selected.
        ASSERT_TRUE(e.editor->MovePoint(0, c.grip, c.dx, c.dy).ok) << c.name;
        for (const auto& [code, want] : c.want)
            EXPECT_NEAR(real(e.d, 0, code), want, 1e-9) << c.name << " group " << code;
        e.editor->undo();
        EXPECT_EQ(e.bytes(), before) << c.name;
    }
    // A ratio beyond 1 is no ellipse.
    Editing e(drawing(ellipse()));
    // Dragging the ratio grip up 5 puts it 7 from the centre, a ratio of 1.75, which is refused
    // without an undo step.
    EXPECT_FALSE(e.editor->MovePoint(0, 2, 0, 5).ok);
    EXPECT_FALSE(e.d.canUndo());
}

TEST(DxfGrips, ViewportCornersAndView)
{
    Editing e(templateBytes());
    e.d.tab = 1;
    // The editor is re-read after setting tab, and again after the viewport is added outside it,
    // so it works on the current text.
    e.editor->reread();
    DxfViewportFields f;
    f.width = 100;
    f.height = 80;
    f.centerx = 60;
    f.centery = 50;
    f.viewx = 5;
    f.viewy = 6;
    f.viewheight = 40;
    ASSERT_TRUE(dxfAddViewport(e.d, false, f).ok);
    e.editor->reread();
    // The search keeps the last viewport entity whose viewid is not 1.
    int vp = -1;
    for (int i = 0; i < e.d.index().anzpoly(); ++i)
        if (e.d.index().polys[std::size_t(i)].kind == DxfKind::Viewport && e.d.poly(i).viewid != 1)
            vp = i;
    ASSERT_GE(vp, 0);
    // The upper right corner dragged by (10, 4): wider and higher by that,
    // the centre half of it along.
    ASSERT_TRUE(e.editor->MovePoint(vp, 2, 10, 4).ok);
    DxfViewportValues v = dxfViewportValues(e.d, vp);
    // Width 100 + 10, height 80 + 4, and centre (60 + 5, 50 + 2).
    EXPECT_EQ(v.width, 110);
    EXPECT_EQ(v.height, 84);
    EXPECT_EQ(v.centerx, 65);
    EXPECT_EQ(v.centery, 52);
    // The upper inner grip pans the view: drag × view height / frame height.
    ASSERT_TRUE(e.editor->MovePoint(vp, 5, 21, 0).ok);
    v = dxfViewportValues(e.d, vp);
    // After the corner drag the frame is 84 high, so 21 drawn units pan the view by 21 × 40 / 84 =
    // 10 along x, from 5 to 15.
    EXPECT_NEAR(v.viewx, 5 + 21 * 40.0 / 84, 1e-9);
    v.viewheight = 12.5;
    // setViewport writes the edited values back; only the view height differs here.
    ASSERT_TRUE(e.editor->setViewport(vp, v).ok);
    EXPECT_EQ(dxfViewportValues(e.d, vp).viewheight, 12.5);
}

TEST(DxfText, LongTextInChunksAndBack)
{
    Editing e(templateBytes());
    DxfWriter w(e.d);
    // One line of text "kurz" at (1, 1), height 2, on layer 0. It is appended last, so after the
    // re-read it is the last entity.
    ASSERT_TRUE(w.AddText({1, 1, 0}, {QStringLiteral("kurz")}, 2, QStringLiteral("0")).ok);
    e.editor->reread();
    const int t = e.d.index().anzpoly() - 1;
    const QString longer(600, QLatin1Char('y'));
    // 600 y's followed by "zwei" are written as two 250-character 3 groups and the rest: the last
    // 100 y's, a \P break and "zwei" in group 1. dxfTextLines joins them back into the two lines.
    ASSERT_TRUE(e.editor->ChangeText(t, {longer, QStringLiteral("zwei")}).ok);
    EXPECT_EQ(value(e.d, t, "3", 0).size(), 250);
    EXPECT_EQ(value(e.d, t, "3", 1).size(), 250);
    EXPECT_EQ(value(e.d, t, "1"), QByteArray(100, 'y') + "\\Pzwei");
    EXPECT_EQ(dxfTextLines(e.d, t), (QStringList{longer, QStringLiteral("zwei")}));
    // Shorter again: the superfluous chunk lines are emptied.
    ASSERT_TRUE(e.editor->ChangeText(t, {QStringLiteral("ab")}).ok);
    // The 3 line is still found, with an empty value, so the chunk lines stay in place and only
    // their text is removed.
    EXPECT_EQ(value(e.d, t, "3", 0), "");
    EXPECT_EQ(value(e.d, t, "1"), "ab");
    EXPECT_EQ(dxfTextLines(e.d, t), QStringList{QStringLiteral("ab")});
}

// A whole session of operations on a real template: ezdxf reads the file
// after each one without audit errors and finds what was made; undoing
// everything gives back the file as it was (the handle seed excepted, which
// keeps handles that were once given out).
TEST(DxfEditSession, EzdxfAcceptsEveryStepAndUndoRestoresAll)
{
    Editing e(templateBytes());
    DxfWriter w(e.d);
    ASSERT_TRUE(w.AddLine({0, 0, 0}, {10, 0, 0}).ok);
    ASSERT_TRUE(w.AddArc({0, 0, 0}, {5, 0, 0}, {0, 5, 0}, 1).ok);
    ASSERT_TRUE(w.AddEllipse({20, 0, 0}, {24, 0, 0}, {20, 2, 0}, 2).ok);
    // A three-point polyline (0, 0), (10, 0), (10, 10); bulge 1 on the second point makes its
    // segment to the third a half circle.
    e.d.polyline0.assign(3, Tmypoi());
    e.d.polyline0[1].x = 10;
    e.d.polyline0[1].bulge = 1;
    e.d.polyline0[2].x = 10;
    e.d.polyline0[2].y = 10;
    ASSERT_TRUE(w.AddPolyLine(false).ok);
    // The re-read lets the editor see what the writer added. The undo count at this point is where
    // the loop at the end stops undoing.
    e.editor->reread();
    const QByteArray start = e.bytes();
    const int undosAtStart = int(e.d.undos().size());

    // selectAll comes before each operation, since the re-read after an edit leaves nothing
    // selected.
    auto all = [&] { e.editor->selectAll(); };
    all();
    ASSERT_TRUE(e.editor->MoveObjects(1, 2).ok);
    all();
    ASSERT_TRUE(e.editor->RotateObjects(DxfTransformMode::Mirror, 0, 0, 0, 1).ok);
    QJsonObject o = ezdxfRead(e.d);
    all();
    ASSERT_TRUE(e.editor->RotateObjects(DxfTransformMode::Rotate, 0, 0, 0, 1).ok);
    all();
    ASSERT_TRUE(e.editor->RotateObjects(DxfTransformMode::Scale, 0, 0, 2, 0).ok);
    all();
    // The copy duplicates the four entities 100 along x, giving 8.
    ASSERT_TRUE(e.editor->CopyObjects(100, 0).ok);
    o = ezdxfRead(e.d);
    EXPECT_EQ(o["entities"].toArray().size(), 8);
    e.d.entity(0).selected = true;
    ASSERT_TRUE(e.editor->Loeschen().ok);
    o = ezdxfRead(e.d);
    const QJsonArray ents = o["entities"].toArray();
    ASSERT_EQ(ents.size(), 7);
    // The arc: mirrored (x → −x), turned 90°, scaled 2 about the origin,
    // copied 100 along x. Its centre was (1, 2) after the move.
    const QJsonObject arcCopy = ents[4].toObject();
    EXPECT_EQ(arcCopy["type"].toString(), QStringLiteral("ARC"));
    // (1, 2) mirrored is (-1, 2), turned 90° counter-clockwise it is (-2, -1), scaled it is (-4,
    // -2), and copied it is (96, -2). The radius 5 doubles to 10.
    EXPECT_NEAR(arcCopy["center"].toArray()[0].toDouble(), 100 - 4, 1e-9);
    EXPECT_NEAR(arcCopy["center"].toArray()[1].toDouble(), -2, 1e-9);
    EXPECT_NEAR(arcCopy["radius"].toDouble(), 10, 1e-9);

    // Only the steps recorded after start are undone, so the writer's own additions remain, as
    // they were in start.
    while (int(e.d.undos().size()) > undosAtStart)
        e.editor->undo();
    const QList<QByteArray> now = e.bytes().split('\n'), was = start.split('\n');
    ASSERT_EQ(now.size(), was.size());
    const int seed = e.d.index().handleseedpos;
    for (qsizetype k = 0; k < now.size(); ++k)
        if (k != seed)
            EXPECT_EQ(now[k], was[k]) << k;
}

TEST(DxfDelete, NothingSelectedRecordsNothing)
{
    Editing e(drawing(circle("41", "0", "0", "1") + circle("42", "5", "0", "1")));
    // Succeeds without touching the text, so there is nothing to undo.
    EXPECT_TRUE(e.editor->Loeschen().ok);
    EXPECT_FALSE(e.d.canUndo());
    const QByteArray before = e.bytes();
    e.select({0, 1});
    ASSERT_TRUE(e.editor->Loeschen().ok);
    // Both circles are gone, and one undo brings both back byte for byte.
    EXPECT_EQ(e.d.index().anzpoly(), 0);
    e.editor->undo();
    EXPECT_EQ(e.bytes(), before);
}

// Value edits refresh only the entities they touched; the scene and the
// pick boxes must be those a full re-read builds.
TEST(DxfEditor, RefreshAfterValueEditsEqualsAFullReread)
{
    Editing e(drawing(circle("41", "3", "4", "2") + arc("40", "1", "0", "1", "10", "20") + line("43", "1", "0", "2", "0")));
    // Builds the scene and pick index from scratch and compares them with the editor's refreshed
    // ones. The comparison covers shape count, segment counts and box corners, plus the candidate
    // sets for 1.5-unit query boxes every 2 units from -4 to 12, which span where the entities
    // were and where the edits take them.
    auto expectFresh = [&](const char* step) {
        const DxfScene fresh(e.d);
        DxfPickIndex boxes;
        boxes.build(e.d);
        ASSERT_EQ(fresh.shapes().size(), e.scene.shapes().size());
        for (std::size_t i = 0; i < fresh.shapes().size(); ++i) {
            const DxfShape &a = fresh.shapes()[i], &b = e.scene.shapes()[i];
            EXPECT_EQ(a.segs.size(), b.segs.size()) << step;
            EXPECT_EQ(a.box.minx, b.box.minx) << step;
            EXPECT_EQ(a.box.maxy, b.box.maxy) << step;
            EXPECT_EQ(boxes.box(int(i)).maxx, e.editor->pickIndex().box(int(i)).maxx) << step;
        }
        // The refreshed index finds an entity where it is now, and no
        // longer where it was.
        std::vector<int> want, got;
        for (int y = -4; y <= 12; y += 2) {
            for (int x = -4; x <= 12; x += 2) {
                DxfBox q;
                q.add(x, y);
                q.add(x + 1.5, y + 1.5);
                boxes.candidates(q, want);
                e.editor->pickIndex().candidates(q, got);
                // Sorted, because the order in which candidates come back is not part of what must
                // match.
                std::sort(want.begin(), want.end());
                std::sort(got.begin(), got.end());
                EXPECT_EQ(want, got) << step << " at " << x << ", " << y;
            }
        }
    };
    // Calling pickIndex before any edit means the later comparisons check an index that existed
    // through the edits.
    e.editor->pickIndex();
    e.select({0, 2});
    ASSERT_TRUE(e.editor->MoveObjects(5, 5).ok);
    expectFresh("move");
    // Drags the arc's centre grip by (-2, 1); the arc was not selected, since grips work without a
    // selection.
    ASSERT_TRUE(e.editor->MovePoint(1, 0, -2, 1).ok);
    expectFresh("grip");
    // Each undo must refresh as well: first back to the moved state, then back to the start.
    e.editor->undo();
    expectFresh("undo");
    e.editor->undo();
    expectFresh("second undo");
}

// A block reference's attributes follow it: they move, turn and go with it,
// and a copy's attributes belong to the copy.
TEST(DxfTransform, AttributesFollowTheirReference)
{
    // Block B holds an ATTDEF with tag TAG and a LINE from (0, 0) to (2, 1). The entities are an
    // INSERT at (3, 4) with 66 set, its ATTRIB at (3.5, 4.5) and its SEQEND, the last two owned
    // through 330 by handle 30, and then a separate LINE.
    const QByteArray file =
        lines({"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", "AC1015", "  9", "$HANDSEED", "  5", "100",
               "  0", "ENDSEC", "  0", "SECTION", "  2", "TABLES", "  0", "TABLE", "  2", "LAYER", "  5", "2", " 70",
               "1", "  0", "LAYER", "  5", "10", "  2", "0", " 70", "0", " 62", "7", "  6", "CONTINUOUS", "  0",
               "ENDTAB", "  0", "ENDSEC", "  0", "SECTION", "  2", "BLOCKS", "  0", "BLOCK", "  5", "20", "  8", "0",
               "  2", "B", " 70", "2", " 10", "0", " 20", "0", " 30", "0", "  3", "B", "  0", "ATTDEF", "  5", "21",
               "  8", "0", " 10", "0", " 20", "0", " 30", "0", " 40", "1", "  1", "", "  3", "Wert", "  2", "TAG",
               " 70", "0", "  0", "LINE", "  5", "22", "  8", "0", " 10", "0", " 20", "0", " 30", "0", " 11", "2",
               " 21", "1", " 31", "0", "  0", "ENDBLK", "  5", "23", "  8", "0", "  0", "ENDSEC", "  0", "SECTION",
               "  2", "ENTITIES", "  0", "INSERT", "  5", "30", "  8", "0", " 66", "1", "  2", "B", " 10", "3", " 20",
               "4", " 30", "0", "  0", "ATTRIB", "  5", "31", "330", "30", "  8", "0", " 10", "3.5", " 20", "4.5",
               " 30", "0", " 40", "1", "  1", "A1", "  2", "TAG", " 70", "0", " 50", "0", "  0", "SEQEND", "  5", "32",
               "330", "30", "  8", "0"}) +
        line("40", "10", "10", "12", "10") + lines({"  0", "ENDSEC", "  0", "EOF"});
    // Returns the attribs of the first INSERT ezdxf reports, or an empty array if there is none.
    auto attribs = [](const QJsonObject& o) {
        for (const auto& v : o["entities"].toArray())
            if (v.toObject()["type"] == QStringLiteral("INSERT"))
                return v.toObject()["attribs"].toArray();
        return QJsonArray();
    };
    {
        Editing e(file);
        const QByteArray before = e.bytes();
        e.select({1}); // after the block's line
        // Moving by (2, -1) takes the reference to (5, 3) and its attribute to (5.5, 3.5).
        ASSERT_TRUE(e.editor->MoveObjects(2, -1).ok);
        QJsonArray a = attribs(ezdxfRead(e.d));
        ASSERT_EQ(a.size(), 1);
        EXPECT_NEAR(a[0].toArray()[0].toDouble(), 5.5, 1e-9);
        EXPECT_NEAR(a[0].toArray()[1].toDouble(), 3.5, 1e-9);
        // Selected again, because the move's re-read cleared the selection.
        e.select({1}); // after the block's line
        ASSERT_TRUE(e.editor->rotateBy(5, 3, -90).ok); // a quarter turn counter-clockwise about the reference
        a = attribs(ezdxfRead(e.d));
        ASSERT_EQ(a.size(), 1);
        // The attribute's offset (0.5, 0.5) from (5, 3), turned a quarter counter-clockwise, is
        // (-0.5, 0.5), which places it at (4.5, 3.5) with rotation 90.
        EXPECT_NEAR(a[0].toArray()[0].toDouble(), 4.5, 1e-9);
        EXPECT_NEAR(a[0].toArray()[1].toDouble(), 3.5, 1e-9);
        EXPECT_NEAR(a[0].toArray()[2].toDouble(), 90, 1e-9);
        // Two undos, one per operation, restore the original bytes.
        e.editor->undo();
        e.editor->undo();
        EXPECT_EQ(e.bytes(), before);
    }
    {
        Editing e(file);
        e.select({1}); // after the block's line
        ASSERT_TRUE(e.editor->CopyObjects(10, 0).ok);
        const QJsonObject o = ezdxfRead(e.d);
        int copies = 0;
        for (const auto& v : o["entities"].toArray()) {
            const QJsonObject x = v.toObject();
            if (x["type"] != QStringLiteral("INSERT"))
                continue;
            ++copies;
            const QJsonArray a = x["attribs"].toArray();
            ASSERT_EQ(a.size(), 1);
            // Each reference keeps its attribute 0.5 to the right of its own insertion point, so
            // the copy's attribute sits 10 further along than the original's.
            EXPECT_NEAR(a[0].toArray()[0].toDouble(), x["insert"].toArray()[0].toDouble() + 0.5, 1e-9);
        }
        EXPECT_EQ(copies, 2);
        // The copy's attribute and end mark are owned by the copy.
        const int copy = e.d.index().anzpoly() - 1;
        ASSERT_EQ(e.d.index().polys[std::size_t(copy)].kind, DxfKind::Insert);
        const QByteArray handle = value(e.d, copy, "5");
        int owned = 0;
        // Scans the lines after the copy, two per step, for 330 owner groups; each one must name
        // the copy's handle, not the original's 30.
        for (int k = e.d.index().polys[std::size_t(copy)].linebis + 1; k + 1 < e.d.text().size(); k += 2) {
            if (dxfTrim(e.d.text().line(k)) == "330") {
                EXPECT_EQ(dxfTrim(e.d.text().line(k + 1)).toByteArray(), handle);
                ++owned;
            }
        }
        // Two owner groups: the copy's ATTRIB and its SEQEND.
        EXPECT_EQ(owned, 2);
    }
    {
        Editing e(file);
        e.select({1}); // after the block's line
        // Deleting the reference takes its ATTRIB and SEQEND with it, leaving only the separate
        // line.
        ASSERT_TRUE(e.editor->Loeschen().ok);
        const QJsonObject o = ezdxfRead(e.d);
        ASSERT_EQ(o["entities"].toArray().size(), 1);
        EXPECT_EQ(o["entities"].toArray()[0].toObject()["type"], QStringLiteral("LINE"));
        EXPECT_FALSE(e.bytes().contains("ATTRIB"));
        EXPECT_FALSE(e.bytes().contains("SEQEND"));
    }
}
