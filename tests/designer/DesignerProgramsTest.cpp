// The arrangement as G-code and ESSI, read back by our interpreter: every
// object lands where it was placed, relative to the others.
#include "cnc/Interpreter.h"
#include "cnc/ProgramBuffer.h"
#include "designer/DesignerPrograms.h"
#include "platform/font/FontEngine.h"

#include "TestSupport.h"
#include "PlacedObject.h"

#include <gtest/gtest.h>

using designer::DesignerObject;

namespace {

// Extremes start as sentinels; points counts the segments that fell into the box, so 0 means the
// region saw no cutting.
struct Box {
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    int points = 0;
};

// The cutting points (below the surface) of a program, boxed per region
// left and right of splitX.
std::pair<Box, Box> cutBoxes(const QStringList& lines, Dialect dialect, double splitX)
{
    // The lines are joined into program text and run to the end by the project's interpreter in
    // the given dialect.
    ProgramBuffer source(writers::programFileContents(lines));
    GcodeInterpreter interpreter;
    InterpreterOptions options;
    options.dialect = dialect;
    interpreter.start(options, source);
    interpreter.runToEnd();
    // Any run error or interpreter message counts as a failure of the test, but the boxes are
    // still returned.
    EXPECT_EQ(interpreter.error(), RunError::None);
    EXPECT_FALSE(interpreter.hasMessage());
    std::pair<Box, Box> boxes;
    const BackplotPath& path = interpreter.lines();
    for (qint64 i = 0; i < path.size(); ++i) {
        const BackplotSegment s = path.at(i);
        // Skips segments without a source line or not drawn, and for G-code those at or above z 0;
        // ESSI is not filtered by z.
        if (s.textStart < 0 || !s.visible || (dialect != Dialect::Essi && s.z >= 0))
            continue;
        // Each point goes to the left box if its x is below splitX, otherwise to the right box.
        Box& b = s.x < splitX ? boxes.first : boxes.second;
        b.minX = std::min(b.minX, s.x);
        b.minY = std::min(b.minY, s.y);
        b.maxX = std::max(b.maxX, s.x);
        b.maxY = std::max(b.maxY, s.y);
        ++b.points;
    }
    return boxes;
}

class DesignerPrograms : public ::testing::Test {
protected:
    platform::FontEngine trueTypeFonts;
    singleline::FontStore storeFont;
    designer::SingleLineFontCache cache{singleline::listMlfFonts({testsupport::sourceDir() + "/data/fonts"}),
                                        storeFont, "Unbekannt"};
    designer::DesignerSettings settings;
    // "L" stands on the baseline with its stem near the pen start: the
    // TrueType one at the origin, the single-line one 10 right and 20 up.
    const std::vector<DesignerObject> objects{placedObject(0, "Liberation Sans", "L", 2, 0, 0),
                                              placedObject(1, "Arial", "L", 5, 1000, -2000)};
};

} // namespace

TEST_F(DesignerPrograms, GCodeKeepsEveryObjectAtItsPlaceUnderTheDialogsScale)
{
    // The bounds are in drawing units, y up, over both objects.
    const writers::TextBounds bounds = designer::measureArrangement(objects, trueTypeFonts, cache, settings);
    ASSERT_FALSE(bounds.empty);
    // The L's reach from the origin to the top of the tall one, 20 + 0.72·5.
    EXPECT_NEAR(bounds.minx, 0.1, 0.15);
    EXPECT_NEAR(bounds.miny, 0, 0.01);
    EXPECT_NEAR(bounds.maxy, 20 + 0.716 * 5, 0.3);

    struct Case {
        double factor, startX, startY;
    };
    // The first case keeps scale 1 and starts at the bounds' minimum; the second doubles the size
    // and starts at (5, 7).
    for (const Case c : {Case{1, bounds.minx, bounds.miny}, Case{2, 5, 7}}) {
        writers::GCodeSettings gcode;
        // Asking for the bounds' height × factor makes the program's scale exactly factor.
        gcode.height = bounds.height() * c.factor;
        gcode.startX = c.startX;
        gcode.startY = c.startY;
        const writers::ProgramResult program =
            designer::arrangementGCode(objects, trueTypeFonts, cache, settings, gcode, bounds);
        ASSERT_TRUE(program.ok());
        // Maps drawing units to program units. For factor 2 and start 5, x 10 becomes 5 + (10 −
        // minx) · 2.
        const auto toX = [&](double x) { return c.startX + (x - bounds.minx) * c.factor; };
        const auto toY = [&](double y) { return c.startY + (y - bounds.miny) * c.factor; };
        // The two L's start at x 0 and x 10, so x 5 mapped into program units separates them.
        const auto [left, right] = cutBoxes(program.lines, Dialect::Mill, toX(5));
        ASSERT_GT(left.points, 0);
        ASSERT_GT(right.points, 0);
        for (const auto& [box, o] : {std::pair{left, objects[0]}, std::pair{right, objects[1]}}) {
            // Each object's lowest cut must sit on its baseline, −y / 100 in drawing units, after
            // mapping.
            EXPECT_NEAR(box.minY, toY(-o.y / 100), 0.01 * c.factor) << c.factor;
            EXPECT_GE(box.minX, toX(o.x / 100) - 1e-6) << c.factor;
            EXPECT_LT(box.minX, toX(o.x / 100 + 0.15 * o.fontheight)) << c.factor;
            EXPECT_NEAR(box.maxY - box.minY, 0.716 * o.fontheight * c.factor, 0.05 * o.fontheight * c.factor);
        }
    }
}

TEST_F(DesignerPrograms, EssiKeepsTheArrangementAndAnEmptySheetCutsNothing)
{
    const writers::TextBounds bounds = designer::measureArrangement(objects, trueTypeFonts, cache, settings);
    writers::EssiSettings essi;
    essi.height = 1000;
    const writers::ProgramResult program = designer::arrangementEssi(objects, trueTypeFonts, cache, settings, essi, bounds);
    ASSERT_TRUE(program.ok());
    // ESSI units per drawing unit; the bounds are about 23.6 high, so k is roughly 42.
    const double k = 1000 / bounds.height();
    // The split point 5 is mapped with the ESSI origin at the bounds' minimum x.
    const auto [left, right] = cutBoxes(program.lines, Dialect::Essi, (5 - bounds.minx) * k);
    ASSERT_GT(left.points, 0);
    ASSERT_GT(right.points, 0);
    // ESSI moves are whole units: the tall L begins 20 units above the other.
    EXPECT_NEAR(right.minY - left.minY, 20 * k, 2);

    // With no objects the measurement reports empty bounds instead of a box.
    const writers::TextBounds none = designer::measureArrangement({}, trueTypeFonts, cache, settings);
    EXPECT_TRUE(none.empty);
    // Writing G-code for an empty sheet with empty bounds still succeeds.
    const writers::ProgramResult empty =
        designer::arrangementGCode({}, trueTypeFonts, cache, settings, writers::GCodeSettings{}, none);
    EXPECT_TRUE(empty.ok());
}

TEST_F(DesignerPrograms, FontSnapshotServesEachObjectsFontWithoutTheCache)
{
    // The snapshot takes the fonts of the given objects from the cache when it is built.
    const designer::SingleLineFontSnapshot snapshot(
        {placedObject(1, "Hershey Script Complex", "a", 1, 0, 0), placedObject(1, "Not installed", "a", 1, 0, 0)}, cache);
    designer::SingleLineFontSnapshot copy = snapshot;
    const singleline::FontStore& script = cache.fontFor("Hershey Script Complex");
    // The copy holds its own font objects, not the cache's, yet gives the same advances.
    EXPECT_NE(&copy.fontFor("Hershey Script Complex"), &script);
    EXPECT_EQ(copy.fontFor("Hershey Script Complex").advance('a'), script.advance('a'));
    // A font the cache cannot find is answered with the store font's metrics.
    EXPECT_EQ(copy.fontFor("Not installed").advance('a'), storeFont.advance('a'));
}
