/*
 * Checks the single-line writers on a tiny hand-made font. The DXF writer is checked line by line
 * for a point, then for how strokes chain into polylines, and ezdxf must read every variant
 * without errors. The G-code and ESSI programs are checked for scaling from measured bounds and
 * for refusing a text with no height.
 */
#include "Ezdxf.h"
#include "singleline/SingleLineFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace singleline;

namespace {

// Every printable ASCII code advances one font unit. '.' is a zero-length stroke at (0.5, -0.7),
// 'v' is a two-stroke chain plus a separate stroke, and 'c' and 'a' are one Bezier and one arc.
FontStore strokeFont()
{
    FontStore font;
    for (int code = 32; code < 127; ++code)
        font.setBuchstabenbreitebc(code, 1.0);
    font.buchstaben('.') = {lineSeg(0.5, -0.7, 0.5, -0.7)};
    // A chain of two strokes, then a stroke elsewhere.
    font.buchstaben('v') = {lineSeg(0, -0.5, 0.25, 0), lineSeg(0.25, 0, 0.5, -0.5), lineSeg(0.1, -0.6, 0.4, -0.6)};
    font.buchstaben('c') = {curveSeg(kBezierSeg, 0, 0, 1, 0, 0.5, -1)};
    font.buchstaben('a') = {curveSeg(kArcSeg, 0, 0, 1, 0, 0.5, -0.25)};
    return font;
}

SingleLineText text(const QStringList& lines)
{
    SingleLineText t;
    t.lines = lines;
    return t;
}

QStringList entityLines(const QByteArray& dxf)
{
    // Splitting on CRLF leaves five trailing items after the entities (the closing ENDSEC and EOF
    // pairs and an empty last item). The first 50 lines are the fixed head, so what remains is the
    // entities alone.
    QStringList lines = QString::fromLatin1(dxf).split("\r\n");
    return lines.mid(50, lines.size() - 55);
}

} // namespace

TEST(SingleLineDxf, PointIsAZeroLengthOpenPolylineAtTheScaledPosition)
{
    const QByteArray dxf = savefileas4(strokeFont(), text({"."}), false);
    // With height 2, the point at (0.5, -0.7) lands at x 1 and y 1.4: font y is negated and scaled
    // by 2. Both vertices are the same.
    const QStringList expected{"0", "POLYLINE", "8", "0", "66", "1",
                               "0", "VERTEX", "8", "0", "10", "1", "20", "1.4",
                               "0", "VERTEX", "8", "0", "10", "1", "20", "1.4",
                               "0", "SEQEND"};
    EXPECT_EQ(entityLines(dxf), expected);
    EXPECT_TRUE(dxf.endsWith("  0\r\nENDSEC\r\n  0\r\nEOF\r\n"));
}

TEST(SingleLineDxf, PointsAsShortLinesAreOneThousandthOfAnOutputUnitLong)
{
    SingleLineText t = text({"."});
    t.settings.linesForPoints = true;
    const QStringList lines = entityLines(savefileas4(strokeFont(), t, false));
    ASSERT_EQ(lines.size(), 24);
    // Index 11 is the first vertex's x and index 19 the second's: 1 + 0.001 · 2 / 1000 = 1.000002,
    // so the short line runs along x.
    EXPECT_EQ(lines[11], QStringLiteral("1"));
    EXPECT_EQ(lines[19], QStringLiteral("1.000002")) << "0.001 · H / R with H = 2, R = 1000";
}

TEST(SingleLineDxf, StrokesChainIntoOnePolylinePerCharacter)
{
    SingleLineText t = text({"v ", "v"});
    const QByteArray dxf = savefileas4(strokeFont(), t, false);
    QTemporaryDir dir;
    const QString file = dir.filePath("v.dxf");
    testsupport::writeFile(file, dxf);
    const QJsonObject read = readWithEzdxf({file}, dir.path())[file].toObject();
    EXPECT_TRUE(read["errors"].toArray().isEmpty());
    const QJsonArray e = read["entities"].toArray();
    ASSERT_EQ(e.size(), 4) << "the chain, the separate stroke, twice; the blank writes nothing";
    // The first 'v' chain has three vertices and stays open; its separate stroke has two.
    EXPECT_EQ(e[0].toObject()["x"].toArray().size(), 3);
    EXPECT_FALSE(e[0].toObject()["closed"].toBool());
    EXPECT_EQ(e[1].toObject()["x"].toArray().size(), 2);
    // The second line's baseline lies lineSpacingSpin / 100 · H below the first.
    EXPECT_DOUBLE_EQ(e[2].toObject()["y"][1].toDouble(), -1.8);
    EXPECT_DOUBLE_EQ(e[0].toObject()["y"][1].toDouble(), 0);

    // With the last argument true, every segment is written alone: three per 'v', and there are
    // two 'v's.
    const QByteArray single = savefileas4(strokeFont(), t, true);
    EXPECT_EQ(single.count("POLYLINE"), 6) << "every segment its own polyline";
    EXPECT_EQ(single.count("\r\n70\r\n"), 4) << "never closed: only the four of the tables";
}

TEST(SingleLineDxf, EveryKindOfStrokeIsReadByEzdxf)
{
    QTemporaryDir dir;
    QStringList files;
    // Each case changes one group of settings on the same two-line text, and all files are read by
    // ezdxf in a single call.
    const std::pair<const char*, void (*)(SingleLineText&)> cases[] = {
        {"arcs", [](SingleLineText&) {}},
        {"chords", [](SingleLineText& t) { t.settings.arcs = false; }},
        {"points", [](SingleLineText& t) { t.settings.linesForPoints = true; }},
        {"centred", [](SingleLineText& t) {
             t.settings.alignment = outline::Alignment::Centre;
             t.settings.fontHeight = 25.4;
             t.settings.subdivision = 6;
         }},
        {"circle", [](SingleLineText& t) {
             t.circle.enabled = true;
             t.circle.radius = 20;
         }},
    };
    for (const auto& [name, adjust] : cases) {
        SingleLineText t = text({"v.c a", "cav"});
        adjust(t);
        files << dir.filePath(QString::fromLatin1(name) + ".dxf");
        testsupport::writeFile(files.back(), savefileas4(strokeFont(), t, false));
    }
    const QJsonObject read = readWithEzdxf(files, dir.path());
    for (const QString& file : files) {
        const QJsonObject o = read[file].toObject();
        EXPECT_TRUE(o["errors"].toArray().isEmpty()) << file.toStdString();
        EXPECT_GE(countType(o, "POLYLINE"), 8) << file.toStdString();
    }
}

TEST(SingleLineGCode, ProgramIsScaledToTheHeightAndPointsAreMoves)
{
    SingleLineText t = text({"v."});
    writers::GCodeSettings settings;
    settings.feed = writers::FeedStyle::PerMinute;
    // Bounds come in thousandths of a font unit. 'v' spans 1 and '.' sits at x 0.5 after it, so
    // maxx = 1500, and the point's y of -0.7 gives maxy = 700.
    const writers::TextBounds bounds = measureSingleLine(strokeFont(), t);
    EXPECT_DOUBLE_EQ(bounds.minx, 0);
    EXPECT_DOUBLE_EQ(bounds.maxx, 1500);
    EXPECT_DOUBLE_EQ(bounds.maxy, 700);
    // The program is scaled so that maxy fills the height of 20. The point at x 1500 goes to 1500
    // · 20 / 700 = 42.857..., and y 700 goes to 20.
    const writers::ProgramResult program = singleLineGCode(strokeFont(), t, settings, bounds);
    ASSERT_TRUE(program.ok());
    const QString all = program.lines.join('\n');
    // The point, scaled to 20 high, approached and cut as a move of no length.
    EXPECT_TRUE(all.contains("G00 X42.8571428571429 Y20\nN13 G01 Z-3 F120\nN14 G01 X42.8571428571429 Y20 F900"))
        << all.toStdString();
    EXPECT_FALSE(all.contains("nan")) << all.toStdString();

    const writers::ProgramResult empty = singleLineGCode(strokeFont(), text({"  "}), settings,
                                                         measureSingleLine(strokeFont(), text({"  "})));
    EXPECT_TRUE(empty.ok()) << "a text without strokes needs no scale";

    // A text whose strokes all lie at one y measures no height, and the G-code writer reports
    // ZeroHeight.
    SingleLineText flat = text({"-"});
    FontStore font = strokeFont();
    font.buchstaben('-') = {lineSeg(0, -0.3, 0.5, -0.3)};
    EXPECT_EQ(singleLineGCode(font, flat, settings, measureSingleLine(font, flat)).problem,
              writers::ScaleProblem::ZeroHeight);
}

TEST(SingleLineEssi, ProgramOfRelativeMoves)
{
    SingleLineText t = text({"v"});
    writers::EssiSettings settings;
    const writers::ProgramResult program =
        singleLineEssi(strokeFont(), t, settings, measureSingleLine(strokeFont(), t));
    ASSERT_TRUE(program.ok());
    ASSERT_FALSE(program.lines.isEmpty());
    EXPECT_TRUE(program.lines.contains("7")) << program.lines.join(' ').toStdString();
}
