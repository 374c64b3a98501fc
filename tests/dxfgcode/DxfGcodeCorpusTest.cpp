#include "ProgramExtents.h"
#include "TestSupport.h"
#include "dxf/DxfDrawing.h"
#include "dxf/DxfScene.h"
#include "dxf/DxfText.h"
#include "dxfgcode/DxfToGcode.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Every real drawing through `lettrax --dxf-gcode` as a script runs it; the
// program must run to its end and cut the drawing's extents as ezdxf, an
// independent reader, measures them.

namespace {

// ezdxf's extents of what a conversion cuts: outlines with their block
// references exploded; texts, points and faces are not cut, and widths and
// thickness are no part of a tool path.
const char* const kExtents = R"(
import json, sys, ezdxf
from ezdxf import disassemble, bbox, recover
skip = {'TEXT', 'MTEXT', 'ATTRIB', 'ATTDEF', 'POINT', '3DFACE'}
out = {}
for f in sys.argv[1:]:
    try:
        doc = ezdxf.readfile(f)
    except Exception:
        try:
            doc, _ = recover.readfile(f)  # damaged files, as a tolerant reader takes them
        except Exception:
            out[f] = None
            continue
    for e in doc.entitydb.values():
        for attr in ('thickness', 'const_width', 'default_start_width', 'default_end_width', 'start_width', 'end_width'):
            if e.dxf.is_supported(attr) and e.dxf.hasattr(attr):
                e.dxf.set(attr, 0)
        if e.dxftype() == 'LWPOLYLINE':
            e.set_points([(p[0], p[1], 0, 0, p[4]) for p in e.get_points()])
    # Dimensions, leaders and hatches are drawn from different data by the
    # two readers (their blocks, patterns); those drawings only have to run.
    if any(e.dxftype() in ('DIMENSION', 'LEADER', 'MLEADER', 'HATCH') for e in doc.entitydb.values()):
        out[f] = 'drawn differently'
        continue
    # Proxy entities are drawn by the program that made them; nobody else can.
    top = [e for e in doc.modelspace() if e.dxftype() not in skip | {'ACAD_PROXY_ENTITY'}]
    ents = [e for e in disassemble.recursive_decompose(top) if e.dxftype() not in skip]
    b = bbox.extents(ents, fast=False)
    out[f] = [b.extmin.x, b.extmin.y, b.extmax.x, b.extmax.y] if b.has_data else []
print(json.dumps(out))
)";

struct Conversion {
    int exitCode = -1;
    QString err;
};

Conversion convert(const QString& drawing, const QString& out, const QString& dataHome)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.insert("XDG_DATA_HOME", dataHome); // the start values, not the user's options
    p.setProcessEnvironment(env);
    p.start(testsupport::binaryPath(), {QStringLiteral("--dxf-gcode"), drawing, out});
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
}

QStringList corpusDrawings()
{
    const QDir dir(testsupport::corpusDir() + QStringLiteral("/dxf"));
    QStringList files;
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        if (name.endsWith(QLatin1String(".dxf"), Qt::CaseInsensitive))
            files << dir.filePath(name);
    }
    return files;
}

QJsonObject ezdxfExtents(const QStringList& files, const QString& dir)
{
    const QString script = dir + QStringLiteral("/extents.py");
    testsupport::writeFile(script, kExtents);
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{script} + files);
    EXPECT_TRUE(p.waitForFinished(300000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

} // namespace

TEST(DxfGcodeCorpus, EveryDrawingWithOutlinesBecomesAProgramThatCutsItsExtents)
{
    const QStringList files = corpusDrawings();
    ASSERT_GT(files.size(), 40);
    QTemporaryDir tmp;
    const QJsonObject expected = ezdxfExtents(files, tmp.path());
    int converted = 0;
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const QString out = tmp.filePath(QStringLiteral("out.nc"));
        QFile::remove(out);
        const Conversion run = convert(file, out, tmp.filePath(QStringLiteral("data")));
        const QJsonValue ez = expected.value(file);
        if (isBinaryDxf(testsupport::readFile(file))) {
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(run.err.contains(QLatin1String("binary"))) << run.err.toStdString();
            EXPECT_FALSE(QFile::exists(out));
            continue;
        }
        if (!ez.isArray()) {
            // ezdxf refuses the file even in its recovery mode, or draws it
            // from other data; a program we write must still run.
            if (run.exitCode == 0)
                dxfgcodetest::cutExtents(testsupport::readFile(out));
            else
                EXPECT_FALSE(run.err.isEmpty());
            continue;
        }
        if (ez.toArray().isEmpty()) {
            // Nothing to cut in model space: said so, nothing written.
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_FALSE(run.err.isEmpty());
            EXPECT_FALSE(QFile::exists(out));
            continue;
        }
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        if (run.exitCode != 0)
            continue;
        ++converted;
        const dxfgcodetest::Extents e = dxfgcodetest::cutExtents(testsupport::readFile(out));
        EXPECT_TRUE(e.valid);
        const QJsonArray v = ez.toArray();
        // ezdxf flattens curves finer than the interpreter draws arcs; four
        // decimals are written.
        const double tol = 2e-3 * std::max({v[2].toDouble() - v[0].toDouble(), v[3].toDouble() - v[1].toDouble(), 1.0});
        EXPECT_NEAR(e.minx, v[0].toDouble(), tol);
        EXPECT_NEAR(e.miny, v[1].toDouble(), tol);
        EXPECT_NEAR(e.maxx, v[2].toDouble(), tol);
        EXPECT_NEAR(e.maxy, v[3].toDouble(), tol);
    }
    EXPECT_GT(converted, 20);
}

TEST(DxfGcodeCorpus, FilesThatAreNoDrawingsAreRefusedAndNothingIsWritten)
{
    QTemporaryDir tmp;
    const QString out = tmp.filePath(QStringLiteral("out.nc"));
    testsupport::writeFile(out, "kept");
    struct Case {
        const char* name;
        QByteArray contents;
        const char* says;
    };
    const Case cases[] = {
        {"notes.dxf", "just some notes\n", "not a DXF file"},
        {"empty.dxf", "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n", "G-Code"},
        {"text.dxf", "0\nSECTION\n2\nENTITIES\n0\nTEXT\n8\n0\n10\n1\n20\n1\n40\n2\n1\nA\n0\nENDSEC\n0\nEOF\n", "G-Code"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString drawing = tmp.filePath(QString::fromLatin1(c.name));
        testsupport::writeFile(drawing, c.contents);
        const Conversion run = convert(drawing, out, tmp.filePath(QStringLiteral("data")));
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(QLatin1String(c.says), Qt::CaseInsensitive)) << run.err.toStdString();
        EXPECT_EQ(testsupport::readFile(out), QByteArray("kept"));
    }
    EXPECT_EQ(convert(tmp.filePath(QStringLiteral("missing.dxf")), out, tmp.path()).exitCode, 1);
}

// The batch command keeps only the blocks of a drawing and builds every
// other shape as the walk reaches it; the program must be the one the
// editor's scene, which keeps everything, gives: with and without the
// placement options that take a walk of their own for the extents.
TEST(DxfGcodeCorpus, ASceneKeepingOnlyBlocksGivesTheSameProgram)
{
    DxfConversionOptions placed;
    placed.setstart = true;
    placed.xstarted = 5;
    placed.setwidth = true;
    placed.breite = 250;
    placed.DoInvertXCoordinates = true;
    int compared = 0;
    for (const QString& file : corpusDrawings()) {
        SCOPED_TRACE(file.toStdString());
        DxfDrawing drawing;
        if (!drawing.openfilewithname(file).ok)
            continue;
        const DxfScene all(drawing);
        const DxfScene blocks(drawing, DxfScene::Keep::Blocks);
        ASSERT_EQ(blocks.size(), all.size());
        for (const DxfConversionOptions& o : {DxfConversionOptions(), placed}) {
            const DxfGcodeResult a = dxfToGcode(all, 0, o);
            const DxfGcodeResult b = dxfToGcode(blocks, 0, o);
            EXPECT_EQ(b.error, a.error);
            EXPECT_EQ(b.lines, a.lines);
            compared += a.ok();
        }
    }
    EXPECT_GT(compared, 40);
}
