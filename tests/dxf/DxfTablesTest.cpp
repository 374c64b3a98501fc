/*
 * Tests that edits to the layer and line-type tables, to entity properties and to layout viewports
 * change only the expected text lines of a drawing, can be undone, and produce files that the
 * Python library ezdxf audits without errors. The helpers load templates from the source tree's
 * data/dxf directory, copy layer rows out of the drawing's index, count replaced lines, and run
 * short Python scripts written into a temporary directory through /usr/bin/python3. The last test
 * therefore needs python3 with ezdxf installed.
 */
#include "DxfTestUtil.h"
#include "TestSupport.h"
#include "dxf/DxfTables.h"
#include "dxf/DxfViewports.h"
#include "dxf/DxfWalk.h"
#include "dxf/DxfWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dxftest;

namespace {

DxfDrawing fromTemplate(const char* name)
{
    DxfDrawing d;
    // A failed open records a non-fatal failure but still returns the drawing, so the calling test
    // goes on with whatever it holds.
    EXPECT_TRUE(d.openfilewithname(testsupport::sourceDir() + QStringLiteral("/data/dxf/") + QLatin1String(name)).ok);
    return d;
}

std::vector<DxfLayerRow> rowsOf(const DxfDrawing& d)
{
    std::vector<DxfLayerRow> rows;
    // Rows come out in index order, so rows[i] describes layers[i]; dxfApplyLayerRows is handed
    // the same order back.
    for (const TLayer& l : d.index().layers)
        rows.push_back({l.colornr, l.flag, l.ltname, l.lineweight});
    return rows;
}

// Lines of after that differ from before, when only replacements happened.
int changedLines(const QList<QByteArray>& before, const QList<QByteArray>& after)
{
    int n = 0;
    // Lines are compared by position up to the shorter list, so lines appended at the end are not
    // counted and one insertion would shift and count every later line.
    for (int i = 0; i < before.size() && i < after.size(); ++i)
        n += before[i] != after[i];
    return n;
}

// ezdxf's audit errors and fixes for each file, with the layer and
// line-type names it sees and the viewports of each paper layout.
QJsonObject ezdxfAudit(const QStringList& files, const QString& dir)
{
    // The script prints one JSON object keyed by each path exactly as passed, which is how the
    // caller looks results up; layouts other than Model map to their VIEWPORT count.
    const char* const script = R"(
import json, sys, ezdxf
out = {}
for f in sys.argv[1:]:
    doc = ezdxf.readfile(f)
    a = doc.audit()
    vps = {l.name: len(l.query('VIEWPORT')) for l in doc.layouts if l.name != 'Model'}
    out[f] = {"errors": [str(e.message) for e in a.errors], "layers": [l.dxf.name for l in doc.layers],
              "linetypes": [l.dxf.name for l in doc.linetypes], "viewports": vps}
print(json.dumps(out))
)";
    const QString py = dir + QStringLiteral("/audit.py");
    testsupport::writeFile(py, script);
    QProcess p;
    // Waits up to 120 s; a nonzero exit shows stderr. Output that is not a JSON object yields an
    // empty object, so the later lookups fail.
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{py} + files);
    EXPECT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// The group codes of the lines of original that edited no longer has
// unchanged in place: lines inserted around them do not count.
QStringList changedGroups(const QString& original, const QString& edited, const QString& dir)
{
    // autojunk is off so that frequent lines such as group codes are still matched. Code and value
    // lines alternate from index 0, so an odd index is a value and a[i - 1] its code: a changed
    // a[5] under code line a[4] " 62" prints "62"; a changed even line prints "code line".
    const char* const script = R"(
import difflib, sys
a = open(sys.argv[1], 'rb').read().splitlines()
b = open(sys.argv[2], 'rb').read().splitlines()
for tag, i1, i2, j1, j2 in difflib.SequenceMatcher(None, a, b, autojunk=False).get_opcodes():
    if tag in ('replace', 'delete'):
        for i in range(i1, i2):
            print(a[i - 1].strip().decode('latin-1') if i % 2 else 'code line')
)";
    const QString py = dir + QStringLiteral("/changed.py");
    testsupport::writeFile(py, script);
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {py, original, edited});
    EXPECT_TRUE(p.waitForFinished(120000));
    // Empty lines are skipped, so no output gives an empty list.
    return QString::fromLatin1(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

TEST(DxfTables, LayerRowsReplaceOnlyTheGroupsALayerHas)
{
    // Layer A has colour, flag, line type and weight; layer B lacks 370.
    DxfDrawing d = load(text({"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", "AC1015", "  0", "ENDSEC",
                              "  0", "SECTION", "  2", "TABLES", "  0", "TABLE", "  2", "LAYER", "  0", "LAYER", "  2",
                              "A", " 70", "0", " 62", "3", "  6", "CONTINUOUS", "370", "25", "  0", "LAYER", "  2", "B",
                              " 70", "0", " 62", "1", "  6", "CONTINUOUS", "  0", "ENDTAB", "  0", "ENDSEC", "  0",
                              "SECTION", "  2", "ENTITIES", "  0", "ENDSEC", "  0", "EOF"}));
    const QList<QByteArray> before = allLines(d);
    std::vector<DxfLayerRow> rows = rowsOf(d);
    rows[0].colornr = -3; // invisible
    rows[0].flag = 4;     // locked
    rows[0].ltname = QStringLiteral("DASHED");
    rows[1].lineweight = 50; // B has no 370: nothing written
    EXPECT_TRUE(dxfApplyLayerRows(d, rows));
    EXPECT_EQ(d.index().layers[0].colornr, -3);
    EXPECT_EQ(d.index().layers[0].flag, 4);
    EXPECT_EQ(d.index().layers[0].ltname, QStringLiteral("DASHED"));
    EXPECT_FALSE(d.index().layers[1].linweightpresent);
    // Three lines: layer A's colour, flag and line type values; B's weight writes nothing because
    // B has no 370 line to replace.
    EXPECT_EQ(changedLines(before, allLines(d)), 3);
    // The whole set of row changes is one undo step, which restores every line.
    ASSERT_EQ(d.undos().size(), 1u);
    d.Undo();
    EXPECT_EQ(allLines(d), before);
    // Closing without a change writes nothing and still marks the drawing changed.
    d.SetUnChanged();
    EXPECT_FALSE(dxfApplyLayerRows(d, rowsOf(d)));
    EXPECT_TRUE(d.changed);
    EXPECT_TRUE(d.undos().empty());
}

TEST(DxfTables, NewLayersAndLineTypesAreCheckedAndWritten)
{
    DxfDrawing d = fromTemplate("template1.dat");
    const struct {
        const char* name;
        const char16_t* message;
    } layerNames[] = {{"  ", dxftexts::kNoLayerName}, {" 0 ", dxftexts::kLayerExists}};
    // Names are trimmed before checking: "  " is empty and " 0 " becomes "0", a layer the template
    // already has.
    for (const auto& c : layerNames)
        EXPECT_EQ(dxfAddNewLayer(d, QString::fromLatin1(c.name), {}, -3, 1).message, QString::fromUtf16(c.message));
    const int layers = d.index().anzlayer();
    // The weight comes before the colour: 25 lands in lineweight and 3 in colornr, as checked
    // below.
    ASSERT_TRUE(dxfAddNewLayer(d, QStringLiteral("Kontur"), QStringLiteral("CONTINUOUS"), 25, 3).ok);
    ASSERT_EQ(d.index().anzlayer(), layers + 1);
    EXPECT_EQ(d.index().layers.back().colornr, 3);
    EXPECT_EQ(d.index().layers.back().lineweight, 25);

    const QStringList center{"6.4", "-1.27", "1.27", "-1.27"};
    EXPECT_EQ(dxfAddLineType(d, QStringLiteral(" "), {}, center).message, QString::fromUtf16(dxftexts::kNoLineTypeName));
    // Neither "a" nor "" gives a number, so the pattern is empty.
    EXPECT_EQ(dxfAddLineType(d, QStringLiteral("X"), {}, {"a", ""}).message, QString::fromUtf16(dxftexts::kNoPattern));
    ASSERT_TRUE(dxfAddLineType(d, QStringLiteral("CENTER"), QStringLiteral("Center ____ _ "), center).ok);
    // Names are compared without regard to case, so "center" clashes with "CENTER".
    EXPECT_EQ(dxfAddLineType(d, QStringLiteral("center"), {}, center).message,
              QString::fromUtf16(dxftexts::kLineTypeExists));
    const TLineType& lt = d.index().linetype.back();
    EXPECT_EQ(lt.name, QStringLiteral("CENTER"));
    EXPECT_EQ(lt.parts, (std::vector<float>{6.4f, -1.27f, 1.27f, -1.27f}));
    const QList<QByteArray> lines = allLines(d);
    const int name = int(lines.indexOf("CENTER"));
    ASSERT_GT(name, 0);
    // Group 40 holds the total pattern length, the sum of the absolute values: 6.4 + 1.27 + 1.27 +
    // 1.27 = 10.21.
    EXPECT_EQ(lines[name + 9], " 40");
    EXPECT_EQ(lines[name + 10], "10.21");
    // A comma is read as a decimal point, blanks are trimmed, an entry that does not parse is
    // dropped and 0 is kept.
    EXPECT_EQ(dxfParseLinePattern({"1,27", " -0.5 ", "x", "0"}), (std::vector<double>{1.27, -0.5, 0}));
}

TEST(DxfTables, EnteringALayoutAddsItsViewportsOnce)
{
    DxfPageSetup setup;
    DxfPaper a4;
    a4.dpi = 100;
    // Paper sizes are in pixels at the paper's dpi: 210 mm at 100 dpi is about 826.8.
    a4.width = 210 / kMillimetresPerInch * 100;
    a4.height = 297 / kMillimetresPerInch * 100;
    // Release 12: one viewport with id 3 in paper space, no sheet viewport.
    DxfDrawing r12 = fromTemplate("template0.dat");
    r12.tab = 1;
    // The return value is the number of viewports added; the second call below adds none, so a
    // layout is filled only once.
    EXPECT_EQ(dxfEnsureLayoutViewports(r12, setup, a4), 1);
    const tpoly vp = r12.poly(r12.index().anzpoly() - 1);
    EXPECT_TRUE(vp.isviewport);
    EXPECT_TRUE(vp.ispaperspace);
    EXPECT_EQ(vp.viewid, 3);
    EXPECT_EQ(vp.viewheight, 0); // an empty model: content centre (0, 0), height 0
    EXPECT_EQ(vp.panx, 0);
    EXPECT_NEAR(vp.widx, 210 - 24, 1e-9);
    EXPECT_EQ(dxfEnsureLayoutViewports(r12, setup, a4), 0);
    // A layout living in its own block gets the sheet viewport and a default one.
    const QByteArray bytes =
        text({"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", "AC1015", "  9", "$HANDSEED", "  5", "40",
              "  0", "ENDSEC", "  0", "SECTION", "  2", "BLOCKS", "  0", "BLOCK", "  5", "30", "330", "2A", "  2",
              "*Paper_Space0", "  3", "*Paper_Space0", " 10", "0", " 20", "0", "  0", "ENDBLK", "  5", "31", "  0",
              "ENDSEC", "  0", "SECTION", "  2", "ENTITIES", "  0", "LINE", "  5", "33", "330", "1F", " 10", "0", " 20",
              "0", " 11", "100", " 21", "50", "  0", "ENDSEC", "  0", "SECTION", "  2", "OBJECTS", "  0", "LAYOUT",
              "  1", "Model", " 71", "0", "330", "1F", "  0", "LAYOUT", "  1", "Zweites", " 71", "2", "330", "2A",
              "  0", "ENDSEC", "  0", "EOF"});
    DxfDrawing d = load(bytes);
    d.tab = 1;
    EXPECT_EQ(dxfEnsureLayoutViewports(d, setup, a4), 2);
    EXPECT_EQ(dxfEnsureLayoutViewports(d, setup, a4), 0);
    const QList<QByteArray> lines = allLines(d);
    // The first match belongs to the sheet viewport; the next one, searched from after it, belongs
    // to the default viewport.
    const int sheet = int(lines.indexOf("68"));
    ASSERT_GT(sheet, 0);
    EXPECT_EQ(lines.mid(sheet, 4), (QList<QByteArray>{"68", "1", "69", "1"}));
    // The reader sets the id floor to 2 again after the sheet viewport.
    EXPECT_EQ(lines.mid(int(lines.indexOf("68", sheet + 1)), 4), (QList<QByteArray>{"68", "3", "  69", "3"}));
    // The default viewport has id 3; it is centred on the drawing's one LINE from (0, 0) to (100,
    // 50): (0 + 100) / 2 = 50 and (0 + 50) / 2 = 25.
    tpoly view;
    for (int i = 0; i < d.index().anzpoly(); ++i) {
        if (d.poly(i).viewid == 3)
            view = d.poly(i);
    }
    EXPECT_TRUE(view.isblock);
    EXPECT_EQ(view.panx, 50);
    EXPECT_EQ(view.pany, 25);
    EXPECT_EQ(view.viewheight, 100);
    // Both are undone step by step; the handle seed keeps its raised value.
    d.Undo();
    d.Undo();
    QList<QByteArray> undone = allLines(d), original = allLines(load(bytes));
    // The seed's value line is two lines after "$HANDSEED", past its code line "  5"; it reads 42
    // after two handles were used from 40.
    const int seed = int(original.indexOf("$HANDSEED")) + 2;
    EXPECT_EQ(undone[seed], "42");
    undone.removeAt(seed);
    original.removeAt(seed);
    EXPECT_EQ(undone, original);
}

TEST(DxfTables, EditedFilesPassTheAuditOfEzdxfAndKeepTheirOtherLines)
{
    QTemporaryDir tmp;
    DxfPageSetup setup;
    DxfPaper a4;
    a4.dpi = 100;
    // A4 at 100 dpi: 210 / 25.4 × 100 ≈ 826.8 and 297 / 25.4 × 100 ≈ 1169.3, rounded.
    a4.width = 827;
    a4.height = 1169;
    QStringList files;
    for (const char* name : {"template1.dat", "template0.dat"}) {
        DxfDrawing d = fromTemplate(name);
        const QList<QByteArray> before = allLines(d);
        std::vector<DxfLayerRow> rows = rowsOf(d);
        rows[0].colornr = 5;
        rows[0].flag |= 4;
        dxfApplyLayerRows(d, rows);
        // Only colour and flag differ from the template; line type and weight stay as they were,
        // so two value lines change.
        ASSERT_EQ(changedLines(before, allLines(d)), 2) << name;
        ASSERT_TRUE(dxfAddNewLayer(d, QStringLiteral("Neu"), QStringLiteral("CONTINUOUS"), 35, 2).ok);
        ASSERT_TRUE(dxfAddLineType(d, QStringLiteral("PHANTOM2"), QStringLiteral("Phantom"),
                                   {"6.4", "-1.27", "1.27", "-1.27", "1.27", "-1.27"}).ok);
        // The property bar on two selected entities: colour, line type,
        // layer and (where the release has them) line weight.
        ASSERT_TRUE(DxfWriter(d).AddLine({0, 0, 0}, {10, 5, 0}).ok);
        ASSERT_TRUE(DxfWriter(d).AddCircle({5, 5, 0}, {7, 5, 0}).ok);
        for (int i = 0; i < d.index().anzpoly(); ++i)
            d.entity(i).selected = true;
        ASSERT_TRUE(dxfSetProperty(d, DxfProperty::Colour, QStringLiteral("1")).ok);
        ASSERT_TRUE(dxfSetProperty(d, DxfProperty::LineType, QStringLiteral("PHANTOM2")).ok);
        ASSERT_TRUE(dxfSetProperty(d, DxfProperty::Layer, QStringLiteral("Neu")).ok);
        // Line weight can only be set on releases that are not old; on the release-12 template the
        // call is expected to fail.
        EXPECT_EQ(dxfSetProperty(d, DxfProperty::LineWeight, QStringLiteral("35")).ok, !d.isOld());
        d.tab = 1;
        // The count is ignored here; the call makes sure Layout1 has its viewports before one more
        // is added, so the audit below sees at least two.
        dxfEnsureLayoutViewports(d, setup, a4);
        ASSERT_TRUE(dxfAddViewport(d, false, {50, 40, 60, 50, 1, 2, 30}).ok);
        const QString file = tmp.filePath(QLatin1String(name) + QStringLiteral(".dxf"));
        ASSERT_TRUE(d.SaveFileUnder(file).ok);
        files << file;
        // Of the template's own lines only the layer's colour and flag and
        // the handle seed changed; everything else was inserted around them.
        // (A changed value may also be aligned as an insertion.)
        const QStringList changed = changedGroups(
            testsupport::sourceDir() + QStringLiteral("/data/dxf/") + QLatin1String(name), file, tmp.path());
        EXPECT_TRUE(changed.contains(QStringLiteral("62"))) << name;
        for (const QString& code : changed)
            EXPECT_TRUE(code == QLatin1String("5") || code == QLatin1String("62") || code == QLatin1String("70"))
                << name << ": group " << code.toStdString();
    }
    // One Python run audits both saved files.
    const QJsonObject result = ezdxfAudit(files, tmp.path());
    for (const QString& f : files) {
        const QJsonObject r = result.value(f).toObject();
        EXPECT_TRUE(r.value(QStringLiteral("errors")).toArray().isEmpty())
            << f.toStdString() << QJsonDocument(r).toJson().toStdString();
        EXPECT_TRUE(r.value(QStringLiteral("layers")).toArray().contains(QStringLiteral("Neu"))) << f.toStdString();
        EXPECT_TRUE(r.value(QStringLiteral("linetypes")).toArray().contains(QStringLiteral("PHANTOM2")))
            << f.toStdString();
        EXPECT_GE(r.value(QStringLiteral("viewports")).toObject().value(QStringLiteral("Layout1")).toInt(), 2)
            << f.toStdString() << QJsonDocument(r).toJson().toStdString();
    }
}
