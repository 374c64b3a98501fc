// DXF files of real lettering, read back by an independent reader (ezdxf)
// with its audit.

#include "DxfParse.h"
#include "TestSupport.h"
#include "platform/font/FontEngine.h"
#include "writers/TrueTypeOutput.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace writers;

namespace {

// This is the Python reader. For each path given it loads the file with ezdxf, audits it, and
// records every model-space entity in order: a POLYLINE with its closed flag, vertex count, and
// the x, y and bulge of each vertex, and anything else with its type only. Audit errors and fixes
// share one list, so a file that needed any repair counts as faulty. The output is one JSON object
// keyed by the paths as given.
const char* const kReader = R"(
import json, sys, ezdxf
out = {}
for f in sys.argv[1:]:
    doc = ezdxf.readfile(f)
    audit = doc.audit()
    polylines = []
    for e in doc.modelspace():
        if e.dxftype() != 'POLYLINE':
            polylines.append({"type": e.dxftype()})
            continue
        v = list(e.vertices)
        polylines.append({"type": "POLYLINE", "closed": e.is_closed, "count": len(v),
                          "x": [p.dxf.location.x for p in v], "y": [p.dxf.location.y for p in v],
                          "bulge": [p.dxf.bulge for p in v]})
    out[f] = {"errors": [x.message for x in audit.errors + audit.fixes], "polylines": polylines}
print(json.dumps(out))
)";

// Writes the reader into dir and runs it once on all files with the system Python 3, waiting up to
// five minutes. The checks are EXPECTs, so on failure the caller still gets whatever JSON came
// out, possibly an empty object, and its own size check then stops the test.
QJsonObject readWithEzdxf(const QStringList& files, const QString& dir)
{
    const QString script = dir + QStringLiteral("/read.py");
    testsupport::writeFile(script, kReader);
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{script} + files);
    EXPECT_TRUE(p.waitForFinished(300000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// The name also names the written file. The function runs after the shared defaults are set, so it
// can override them (the centred case swaps the font); captureless lambdas convert to this
// pointer.
struct Case {
    const char* name;
    void (*adjust)(TrueTypeText&, DxfTextOptions&);
};

} // namespace

TEST(EzdxfReads, LetteringWithArcsFillsAndSinglePolylines)
{
    // The five variants are: arcs at the default settings, chords with arcs off, fill lines every
    // 20, two-vertex polylines only, and a centred italic serif with subdivision 6 and its own
    // outdivisor.
    const Case cases[] = {
        {"arcs", [](TrueTypeText&, DxfTextOptions&) {}},
        {"chords", [](TrueTypeText& t, DxfTextOptions&) { t.settings.arcs = false; }},
        {"fill",
         [](TrueTypeText& t, DxfTextOptions&) {
             t.settings.fill = true;
             t.settings.fillStep = 20;
         }},
        {"single", [](TrueTypeText&, DxfTextOptions& o) { o.noClosedPolylines = true; }},
        {"centred",
         [](TrueTypeText& t, DxfTextOptions& o) {
             t.settings.alignment = outline::Alignment::Centre;
             t.settings.fontName = "Liberation Serif";
             t.settings.italic = true;
             t.settings.subdivision = 6;
             o.outdivisor = dxfOutdivisor(1000, 25.4);
         }},
    };
    QTemporaryDir dir;
    platform::FontEngine fonts;
    QStringList files;
    std::vector<QByteArray> written;
    // The bytes are kept so each file can be compared with its own parse; files, written and cases
    // share one order, which the index loop below relies on.
    for (const Case& c : cases) {
        TrueTypeText text;
        text.settings.fontName = "Liberation Sans";
        text.lines = {"Schild Größe 8", "@&Qg"};
        DxfTextOptions options;
        c.adjust(text, options);
        written.push_back(trueTypeDxf(fonts, text, options));
        files.append(dir.filePath(QString::fromLatin1(c.name) + ".dxf"));
        testsupport::writeFile(files.back(), written.back());
    }

    // A single reader run covers every file, and each path must come back as exactly one key.
    const QJsonObject read = readWithEzdxf(files, dir.path());
    ASSERT_EQ(read.size(), files.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const QJsonObject file = read[files[qsizetype(i)]].toObject();
        // Any audit message fails the case and prints the messages as JSON.
        EXPECT_TRUE(file["errors"].toArray().isEmpty()) << QJsonDocument(file["errors"].toArray()).toJson().data();
        const QJsonArray theirs = file["polylines"].toArray();
        const auto ours = parsePolylines(written[i]);
        // Entities are paired by position, so both sides must list them in the same order and
        // number. Requiring more than ten guards against a nearly empty drawing passing.
        ASSERT_EQ(std::size_t(theirs.size()), ours.size());
        ASSERT_GT(ours.size(), 10u);
        int bulges = 0;
        for (std::size_t k = 0; k < ours.size(); ++k) {
            const QJsonObject p = theirs[qsizetype(k)].toObject();
            ASSERT_EQ(p["type"].toString(), "POLYLINE");
            // Every entity must be a closed POLYLINE, in the single case too, where each holds
            // just two vertices.
            EXPECT_TRUE(p["closed"].toBool());
            const auto& vertices = ours[k].vertices;
            ASSERT_EQ(p["count"].toInt(), int(vertices.size()));
            EXPECT_GE(vertices.size(), 2u);
            for (std::size_t v = 0; v < vertices.size(); ++v) {
                // EXPECT_DOUBLE_EQ allows at most four units in the last place, so the numbers in
                // the text must read back to the same doubles in both parsers.
                EXPECT_DOUBLE_EQ(p["x"][qsizetype(v)].toDouble(), vertices[v].x);
                EXPECT_DOUBLE_EQ(p["y"][qsizetype(v)].toDouble(), vertices[v].y);
                EXPECT_DOUBLE_EQ(p["bulge"][qsizetype(v)].toDouble(), vertices[v].bulge);
                bulges += vertices[v].bulge != 0;
            }
        }
        // Bulges must appear exactly in the cases that keep arcs. The fill case writes none
        // either, though it leaves the arcs setting at its default.
        const bool arcs = std::string(cases[i].name) != "chords" && std::string(cases[i].name) != "fill";
        EXPECT_EQ(bulges > 0, arcs);
        if (std::string(cases[i].name) == "single") {
            for (const auto& p : ours)
                EXPECT_EQ(p.vertices.size(), 2u);
        }
    }
}
