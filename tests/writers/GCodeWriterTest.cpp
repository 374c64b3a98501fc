/*
 * Checks the G-code writer on texts built from TestFonts glyphs through trueTypeGCode with
 * measured bounds, and checks programFileContents for the file bytes. The fixture's run returns
 * the whole ProgramResult for tests of refused texts; program also expects success and returns
 * only the lines. Tests compare whole line lists or filter them with matching. The glyph sizes and
 * the default height of 20 set the numbers, so the 200-high box comes out 20 high and 10 wide at
 * scale 0.1.
 */
#include "TestFonts.h"
#include "writers/GCodeWriter.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace writers;

namespace {

class GCode : public ::testing::Test {
protected:
    TestFonts fonts;
    GCodeSettings settings;

    void SetUp() override
    {
        // The box 123 wide comes out 12.3 wide, which is what the rounding test needs.
        fonts.glyphs['I'] = boxGlyph(100, 200);
        fonts.glyphs['W'] = boxGlyph(123, 200);
        fonts.glyphs['D'] = bowGlyph(100);
        fonts.glyphs['_'] = polygonGlyph({{0, 0}, {100, 0}});
    }

    ProgramResult run(const QStringList& lines, bool arcs = false)
    {
        const TrueTypeText text = testText(lines, arcs);
        return trueTypeGCode(fonts, text, settings, measureTrueType(fonts, text));
    }
    QStringList program(const QStringList& lines, bool arcs = false)
    {
        const ProgramResult result = run(lines, arcs);
        EXPECT_TRUE(result.ok());
        return result.lines;
    }
};

// Keeps each line in which the regular expression matches anywhere.
QStringList matching(const QStringList& lines, const char* pattern)
{
    return lines.filter(QRegularExpression(QString::fromLatin1(pattern)));
}

} // namespace

TEST_F(GCode, DefaultsGiveTheProgramOfTheExample)
{
    // Blank lines open and close the program. The G50/G96 pair follows the header retract, the
    // rapid to the start and the retract after the contour. The plunge to Z-3 comes before the
    // box's four cuts.
    const QStringList expected{
        "",
        "N00 G21",
        "N01 M08",
        "N02 G00 Z50",
        "N03 G50 S2000",
        "N04 G96 S60 F0.5",
        "N05 G00 X0 Y0",
        "N06 G50 S2000",
        "N07 G96 S60 F0.5",
        "N08 G01 Z-3",
        "N09 G01 X10 Y0",
        "N10 G01 X10 Y20",
        "N11 G01 X0 Y20",
        "N12 G01 X0 Y0",
        "N13 G00 Z50",
        "N14 G50 S2000",
        "N15 G96 S60 F0.5",
        "N16 M05",
        "N17 M09",
        "N18 M00",
        "",
    };
    EXPECT_EQ(program({"I"}), expected);
}

TEST_F(GCode, EmptyTextHasTheUnitCoolantAndEndLinesOnly)
{
    // Without glyphs only the header (units, coolant, retract, speed lines) and the end (M05, M09,
    // M00) remain, numbered without gaps.
    const QStringList expected{"",        "N00 G21", "N01 M08", "N02 G00 Z50", "N03 G50 S2000", "N04 G96 S60 F0.5",
                               "N05 M05", "N06 M09", "N07 M00", ""};
    EXPECT_EQ(program({}), expected);
    EXPECT_EQ(program({"   "}), expected) << "blanks advance but cut nothing";
}

TEST_F(GCode, StartAndEndTextsEachEndWithAnEmptyLine)
{
    // The start text is split at each newline and followed by one empty line. The end text's
    // trailing newline adds no second one. Inch gives G20, and coolant off drops M08 and M09, so
    // M00 moves up to N05.
    settings.startText = "%\nO1000 (LETTRAX)";
    settings.endText = "M30\n";
    settings.inch = true;
    settings.coolant = false;
    const QStringList lines = program({});
    EXPECT_EQ(lines.mid(0, 4), QStringList({"%", "O1000 (LETTRAX)", "", "N00 G20"}));
    EXPECT_EQ(lines.mid(lines.size() - 3), QStringList({"N05 M00", "M30", ""}));
    EXPECT_TRUE(matching(lines, "M0[89]").isEmpty());
}

TEST_F(GCode, RoundingToNoDecimalsWritesIntegers)
{
    settings.round = true;
    settings.decimals = 0;
    // With no decimals 12.3 becomes 12 and the feed tie 0.5 goes to the even 0. With three
    // decimals X and Y are padded.
    const QStringList lines = program({"W"});
    EXPECT_TRUE(lines.contains("N09 G01 X12 Y0")) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("N04 G96 S60 F0")) << "the speed line's feed rounds too (0.5 → 0)";
    settings.decimals = 3;
    EXPECT_TRUE(program({"W"}).contains("N09 G01 X12.300 Y0.000"));
}

TEST_F(GCode, MirroringRunsTowardsNegativeXAndTurnsArcsAround)
{
    // The unmirrored bow has a single arc, and it turns counterclockwise (G03).
    const QStringList plain = program({"D"}, true);
    ASSERT_EQ(matching(plain, "G0[23] ").size(), 1) << plain.join('\n').toStdString();
    EXPECT_EQ(matching(plain, "G03 ").size(), 1);

    // Mirroring reflects x about startX 5, so the turn becomes G02 and no X exceeds 5. The bow's
    // 100-pixel first cut is 20 at scale 0.2 and lands at 5 - 20 = -15.
    settings.mirror = true;
    settings.startX = 5;
    const QStringList mirrored = program({"D"}, true);
    EXPECT_EQ(matching(mirrored, "G02 ").size(), 1) << mirrored.join('\n').toStdString();
    for (const QString& line : matching(mirrored, " X")) {
        // The X value is the text after " X" up to the next space.
        const double x = line.section(" X", 1).section(' ', 0, 0).toDouble();
        EXPECT_LE(x, 5) << line.toStdString();
    }
    EXPECT_TRUE(mirrored.contains("N09 G01 X-15 Y0")) << "the bow is 100 high: scale 0.2";
}

TEST_F(GCode, AxisLetters)
{
    // With the swap, plane moves use X and Z and depth moves use Y. Index 6 is N05 because
    // lines[0] is the opening blank.
    settings.swapYZ = true;
    QStringList lines = program({"I"});
    EXPECT_EQ(lines[6], "N05 G00 X0 Z0");
    EXPECT_EQ(lines[3], "N02 G00 Y50");
    EXPECT_EQ(lines[9], "N08 G01 Y-3");

    // With customAxes the three given letters are written as set, U and V in the plane and W for
    // depth, though swapYZ is still on.
    settings.customAxes = true;
    settings.xAxis = "U";
    settings.yAxis = "V";
    settings.zAxis = "W";
    lines = program({"I"});
    EXPECT_EQ(lines[6], "N05 G00 U0 V0");
    EXPECT_EQ(lines[10], "N09 G01 U10 V0");
    EXPECT_EQ(lines[3], "N02 G00 W50");
}

TEST_F(GCode, FeedPerMinuteIsWrittenWhenItChanges)
{
    // Per-minute feed drops the G50/G96 lines. The plunge carries F120 and the first cut F900;
    // later cuts repeat neither, so each new contour writes both again.
    settings.feed = FeedStyle::PerMinute;
    const QStringList lines = program({"II"});
    const QStringList expected{
        "",
        "N00 G21",
        "N01 M08",
        "N02 G00 Z50",
        "N03 G00 X0 Y0",
        "N04 G01 Z-3 F120",
        "N05 G01 X10 Y0 F900",
        "N06 G01 X10 Y20",
        "N07 G01 X0 Y20",
        "N08 G01 X0 Y0",
        "N09 G00 Z50",
        "N10 G00 X20 Y0",
        "N11 G01 Z-3 F120",
        "N12 G01 X30 Y0 F900",
    };
    EXPECT_EQ(lines.mid(0, expected.size()), expected) << lines.join('\n').toStdString();

    settings.feed = FeedStyle::None;
    // With no feed style, no line may contain an F, nor a G5 or S5 pair, which rules out G50 too.
    EXPECT_TRUE(matching(program({"II"}), "[FSG]5|F").isEmpty());
}

TEST_F(GCode, WithoutZMovesTheSpindleSwitchesPerContour)
{
    // Without Z moves there is no retract or plunge. M04 starts the spindle after each rapid and
    // M05 stops it after each contour closes.
    settings.zMoves = false;
    settings.feed = FeedStyle::None;
    settings.spindleM04 = true;
    const QStringList lines = program({"II"});
    const QStringList expected{
        "",
        "N00 G21",
        "N01 M08",
        "N02 G00 X0 Y0",
        "N03 M04",
        "N04 G01 X10 Y0",
        "N05 G01 X10 Y20",
        "N06 G01 X0 Y20",
        "N07 G01 X0 Y0",
        "N08 M05",
        "N09 G00 X20 Y0",
        "N10 M04",
    };
    EXPECT_EQ(lines.mid(0, expected.size()), expected) << lines.join('\n').toStdString();
    EXPECT_TRUE(matching(lines, " Z").isEmpty());
}

TEST_F(GCode, LineNumbersGrowPastTwoDigits)
{
    // Each box takes 11 numbered lines, so with 5 header and 3 end lines the twelve boxes run to
    // N139.
    const QStringList lines = program({QString(12, 'I')});
    int expected = 0;
    for (const QString& line : lines) {
        if (line.isEmpty())
            continue;
        const QString prefix = line.section(' ', 0, 0);
        // Blank lines are skipped. All other lines must count up from N00 without gaps,
        // zero-padded to two digits only.
        EXPECT_EQ(prefix, expected < 10 ? QString("N0%1").arg(expected) : QString("N%1").arg(expected));
        ++expected;
    }
    EXPECT_GT(expected, 101);
    const auto at = [&](const char* prefix) {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines[i].startsWith(QLatin1String(prefix)))
                return i;
        }
        return qsizetype(-1);
    };
    // N10 and N100 follow their predecessors directly, so widening the number inserts no line.
    EXPECT_EQ(at("N10 "), at("N09 ") + 1);
    EXPECT_EQ(at("N100 "), at("N99 ") + 1);
}

TEST_F(GCode, ArcCentresRelativeToTheStartOrAbsolute)
{
    // The start shifts every point by (1, 2). The arc ends at (200, 100) + (1, 2). The relative
    // centre is the centre minus the arc's start (100, 0); the absolute one is the centre plus the
    // start shift.
    settings.startX = 1;
    settings.startY = 2;
    settings.height = 100; // the bow is 100 high: scale 1
    const QStringList relative = matching(program({"D"}, true), "G03 ");
    ASSERT_EQ(relative.size(), 1);
    // From (100, 0) through the curve's midpoint (175, 25) to (200, 100):
    // centre (112.5, 87.5).
    EXPECT_EQ(relative[0].section(' ', 1), "G03 X201 Y102 I12.5 J87.5");

    settings.absoluteArcCentres = true;
    const QStringList absolute = matching(program({"D"}, true), "G03 ");
    EXPECT_EQ(absolute[0].section(' ', 1), "G03 X201 Y102 I113.5 J89.5");
}

TEST_F(GCode, IndependentWidthStretchesLinesAndArcsAlike)
{
    settings.size = SizeRule::Independent;
    settings.height = 10;
    settings.width = 40;
    const QStringList lines = program({"D"}, true);
    // The bow is 200 × 100: scale 0.1 and stretch 2.
    EXPECT_TRUE(lines.contains("N09 G01 X20 Y0")) << lines.join('\n').toStdString();
    const QStringList arcs = matching(lines, "G0[23] ");
    ASSERT_EQ(arcs.size(), 1);
    EXPECT_TRUE(arcs[0].contains(" X40 Y10 ")) << arcs[0].toStdString();
    EXPECT_EQ(matching(lines, "G00 X").size(), 1) << "lines and arcs meet without a new approach";
    EXPECT_EQ(matching(lines, "G01 Z").size(), 1);
}

TEST_F(GCode, WidthRuleScalesByTheWidth)
{
    settings.size = SizeRule::Width;
    settings.width = 50;
    // The box's 100-pixel width to 50 gives scale 0.5, so its 200-pixel height reaches Y100 on the
    // second cut.
    EXPECT_TRUE(program({"I"}).contains("N10 G01 X50 Y100"));
}

TEST_F(GCode, TextWithoutHeightOrWidthIsRefused)
{
    // The flat line is refused with no lines written at all, and the independent rule refuses it
    // the same way.
    ProgramResult result = run({"_"});
    EXPECT_EQ(result.problem, ScaleProblem::ZeroHeight);
    EXPECT_TRUE(result.lines.isEmpty());

    settings.size = SizeRule::Independent;
    EXPECT_EQ(run({"_"}).problem, ScaleProblem::ZeroHeight);

    settings.size = SizeRule::Width;
    // Under the width rule the default width takes the 100-pixel line to X100.
    result = run({"_"});
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result.lines.contains("N09 G01 X100 Y0"));

    settings.size = SizeRule::Independent;
    // A zero height under the independent rule is reported as NotFinite, not ZeroHeight, which
    // stays for texts with no height.
    settings.height = 0;
    EXPECT_EQ(run({"I"}).problem, ScaleProblem::NotFinite);
}

TEST_F(GCode, WithoutBlanksTheProgramHasNone)
{
    // Without blanks the spaces between words of program lines vanish, while the empty first and
    // last lines remain. The end text sits second to last, before the closing empty line.
    settings.blanks = false;
    settings.endText = "(ENDE DES PROGRAMMS)";
    const QStringList lines = program({"I"});
    EXPECT_EQ(lines[1], "N00G21");
    EXPECT_EQ(lines[6], "N05G00X0Y0");
    EXPECT_EQ(lines[lines.size() - 2], "(ENDE DES PROGRAMMS)") << "blanks in comments stay";
}

TEST(ProgramFile, CodePageBytesWithCrLf)
{
    const QStringList lines{"N00 G21", "", "(Größe 5 € – ok)", QString::fromUtf16(u"(\u4e2d)")};
    // Every line, the empty one and the last included, ends in CR LF. Each character becomes one
    // byte, and one with no byte in the code page becomes '?'.
    const QByteArray bytes = programFileContents(lines);
    EXPECT_EQ(bytes, QByteArray("N00 G21\r\n\r\n(Gr\xf6\xdf" "e 5 \x80 \x96 ok)\r\n(?)\r\n"));
}
