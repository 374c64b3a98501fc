// A text's engraving from a real font, and its program and DXF read back
// by our interpreter and by ezdxf.

#include "BarEngraving.h"
#include "TestSupport.h"
#include "cnc/Interpreter.h"
#include "cnc/ProgramBuffer.h"
#include "engraving/EngravingOutput.h"
#include "platform/font/FontEngine.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace engraving;

namespace {

// Builds the text settings for buildEngraving; the default resolution of 1000 pixels is what the
// stroke depth ranges below, some 45 pixels, rely on.
writers::TrueTypeText text(const QStringList& lines, int resolution = 1000)
{
    writers::TrueTypeText t;
    t.lines = lines;
    t.settings.outputResolution = resolution;
    t.circle.enabled = true; // the engraving never arranges on the circle
    return t;
}

// Holds the lowest z of a program's cut segments, the x where that depth is first reached, and the
// count of all backplot segments, including the drawn axes.
struct Deepest {
    double z = 0;
    double x = 0;
    qint64 segments = 0;
};

// Runs the program lines through the interpreter to the end and expects no error. It then scans
// the backplot for the deepest segment. The start value of 0 means only cuts below the surface are
// recorded.
Deepest interpret(const QStringList& lines)
{
    ProgramBuffer source(writers::programFileContents(lines));
    GcodeInterpreter interpreter;
    interpreter.start(InterpreterOptions{}, source);
    interpreter.runToEnd();
    EXPECT_EQ(interpreter.error(), RunError::None);
    Deepest d;
    const BackplotPath& path = interpreter.lines();
    d.segments = path.size();
    for (qint64 i = 0; i < path.size(); ++i) {
        const BackplotSegment s = path.at(i);
        // The axes the interpreter draws first belong to no program text.
        if (s.textStart < 0)
            continue;
        // The strict comparison keeps the x of the first segment that reaches the lowest depth;
        // later segments at the same depth do not move it.
        if (s.z < d.z) {
            d.z = s.z;
            d.x = s.x;
        }
    }
    return d;
}

} // namespace

TEST(Engraving, BlanksAndMissingCharactersGiveNoPieces)
{
    platform::FontEngine fonts;
    // A line of spaces, an empty line and a tab each give an ok engraving with no pieces and no
    // characters counted.
    for (const QString& line : {QStringLiteral("   "), QString(), QStringLiteral("\t")}) {
        const Engraving e = buildEngraving(fonts, text({line}));
        EXPECT_TRUE(e.ok());
        EXPECT_TRUE(e.pieces.empty());
        EXPECT_EQ(e.characters, 0);
    }
}

TEST(Engraving, WordGivesPiecesWithinItsOutlineNoDeeperThanItsStrokes)
{
    platform::FontEngine fonts;
    const Engraving e = buildEngraving(fonts, text({QStringLiteral("Il"), QStringLiteral("O")}));
    ASSERT_TRUE(e.ok());
    // The two lines "Il" and "O" count as three characters, so the line break itself adds none.
    EXPECT_EQ(e.characters, 3);
    ASSERT_FALSE(e.pieces.empty());
    std::uint32_t deepest = 0;
    for (const Piece& p : e.pieces) {
        // Each piece has to lie within the text's bounds, with one pixel of slack on every side.
        EXPECT_GE(std::min(p.x1, p.x2), e.bounds.minx - 1);
        EXPECT_LE(std::max(p.x1, p.x2), e.bounds.maxx + 1);
        EXPECT_GE(p.y, e.bounds.miny - 1);
        EXPECT_LE(p.y, e.bounds.maxy + 1);
        // z1 and z2 are unsigned depths in pixels at the two ends of a piece; the test keeps the
        // largest one over all pieces.
        deepest = std::max({deepest, p.z1, p.z2});
    }
    // Half the stem of a regular sans-serif at 1000 pixels is some 45.
    EXPECT_GT(deepest, 30u);
    EXPECT_LT(deepest, 80u);
    // The circular arrangement stays off: the text starts at the origin.
    EXPECT_LT(e.bounds.minx, 200);
}

TEST(Engraving, HugeResolutionIsRefusedInsteadOfTakingGigabytes)
{
    platform::FontEngine fonts;
    // 200 characters at a resolution of 32000 ask for an image larger than kMaxImagePixels. The
    // refused width and height report that size, and nothing is engraved.
    const Engraving e = buildEngraving(fonts, text({QString(200, QLatin1Char('W'))}, 32000));
    EXPECT_EQ(e.problem, EngravingProblem::ImageTooLarge);
    EXPECT_TRUE(e.pieces.empty());
    EXPECT_GT(e.refusedWidth * e.refusedHeight, kMaxImagePixels);
    EXPECT_FALSE(problemText(e).isEmpty());
}

TEST(Engraving, CancelledRunThrows)
{
    platform::FontEngine fonts;
    writers::RunProgress progress;
    // The cancel flag is set before the run starts, so buildEngraving throws RunCancelled instead
    // of returning a result.
    progress.cancel = true;
    EXPECT_THROW(buildEngraving(fonts, text({QStringLiteral("AB")}), &progress), writers::RunCancelled);
}

TEST(VCarveProgram, DeepestCutIsHalfTheBarWidthAtItsMiddle)
{
    const Engraving bar = barEngraving();
    writers::GCodeSettings gcode;
    gcode.height = 40; // 400 pixels: 0.1 per pixel
    gcode.startX = 10;
    gcode.feed = writers::FeedStyle::PerMinute;
    struct Case {
        const char* name;
        VCarveSettings vcarve;
        double deepest;
        int passes;
    };
    // The fields are the maximum depth and the step-down, where 0 means no limit. The bar is 10
    // wide at 0.1 per pixel, so full depth is -5. With a step of 1.5, that depth takes ceil(5 /
    // 1.5) = 4 passes. A depth limited to 4 with a step of 1 also takes 4 passes.
    const Case cases[] = {
        {"full depth", {}, -5, 1},
        {"limited", {2, 0}, -2, 1},
        {"in passes", {0, 1.5}, -5, 4},
        {"limited, in passes", {4, 1}, -4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VCarveProgram program = vcarveProgram(bar, gcode, c.vcarve);
        ASSERT_TRUE(program.ok());
        EXPECT_EQ(program.passes, c.passes);
        const Deepest d = interpret(program.lines);
        EXPECT_NEAR(d.z, c.deepest, 1e-9);
        // The x is checked only when the depth is not limited. With a limit, the lowest depth is
        // reached over a flat width, and the first segment found there need not lie at the middle.
        if (!c.vcarve.maxDepth)
            EXPECT_NEAR(d.x, 10 + 5, 1e-9);
        EXPECT_TRUE(program.lines.contains(QStringLiteral("N00 G21")));
    }
}

TEST(VCarveProgram, RefusesWhatCannotBeCut)
{
    const Engraving bar = barEngraving();
    writers::GCodeSettings gcode;
    gcode.height = 40;
    // A step of 1e-6 over a depth of 5 would take millions of passes, so the program is refused.
    EXPECT_EQ(vcarveProgram(bar, gcode, {0, 1e-6}).problem, VCarveProblem::TooManyPasses);
    Engraving flat = bar;
    // These bounds have zero height, both points lying at y 5, so the output height of 40 gives no
    // scale.
    flat.bounds = {};
    flat.bounds.extend({0, 5});
    flat.bounds.extend({100, 5});
    EXPECT_EQ(vcarveProgram(flat, gcode, {}).problem, VCarveProblem::Scale);
}

TEST(EngravingDxf, EzdxfReadsThe3DLinesInDrawingUnits)
{
    platform::FontEngine fonts;
    const Engraving e = buildEngraving(fonts, text({QStringLiteral("Vo")}));
    ASSERT_FALSE(e.pieces.empty());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("e.dxf"));
    // The DXF is written at 500 pixels per drawing unit, so a depth of about 45 pixels becomes
    // about -0.09.
    testsupport::writeFile(path, engravingDxf(e, 500));
    QProcess p;
    // The script uses ezdxf under the system python3. It prints four numbers: audit errors plus
    // fixes, the count of LINE entities, and the lowest and highest of each line's lower z.
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sys, ezdxf\n"
                            "doc = ezdxf.readfile(sys.argv[1]); a = doc.audit()\n"
                            "lines = [e for e in doc.modelspace() if e.dxftype() == 'LINE']\n"
                            "zs = [min(l.dxf.start.z, l.dxf.end.z) for l in lines]\n"
                            "print(len(a.errors) + len(a.fixes), len(lines), min(zs), max(zs))\n"),
             path});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QStringList out = QString::fromLatin1(p.readAllStandardOutput()).split(QLatin1Char(' '));
    // Fewer than four fields means the script failed, so its error output is shown.
    ASSERT_EQ(out.size(), 4) << p.readAllStandardError().toStdString();
    EXPECT_EQ(out[0].toInt(), 0);
    EXPECT_EQ(out[1].toLongLong(), qint64(e.pieces.size()));
    EXPECT_LT(out[2].toDouble(), -0.05); // some 45 pixels deep over 500
    EXPECT_GT(out[2].toDouble(), -0.2);
    // trimmed drops the newline that print adds. A maximum of at most 0 means no line rises above
    // the surface.
    EXPECT_LE(out[3].trimmed().toDouble(), 0);
}
