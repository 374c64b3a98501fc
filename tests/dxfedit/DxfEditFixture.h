/*
 * Builds DXF test drawings as CRLF-joined code/value lines and wraps a drawing with its scene,
 * editor and a fixed view the way the window holds them. It also reads group values back out of
 * one entity's lines, and checks a saved drawing by having ezdxf read and audit it in a Python
 * child process. A test constructs an Editing from bytes, marks entities selected by index, calls
 * the editor, and then inspects the text with value or real, or the saved file with ezdxfRead.
 */
#pragma once

#include "TestSupport.h"
#include "dxf/DxfDrawing.h"
#include "dxf/DxfScene.h"
#include "dxfedit/DxfEditor.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

namespace edittest {

// Every entry gets a CRLF after it, including the last, so pieces built by separate calls can be
// concatenated and still form whole code/value pairs.
inline QByteArray lines(std::initializer_list<const char*> list)
{
    QByteArray out;
    for (const char* l : list) {
        out.append(l);
        out.append("\r\n");
    }
    return out;
}

// A release-2000 drawing with the layers "0" and "Gesperrt" (locked) and
// the given entities.
inline QByteArray drawing(const QByteArray& entities)
{
    // The entities are spliced in between the ENTITIES header and its ENDSEC, so they must
    // themselves be whole code/value pairs, as line and the other builders give.
    return lines({"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", "AC1015", "  9", "$HANDSEED", "  5",
                  "100", "  0", "ENDSEC", "  0", "SECTION", "  2", "TABLES", "  0", "TABLE", "  2", "LAYER", "  5",
                  "2", " 70", "2", "  0", "LAYER", "  5", "10", "  2", "0", " 70", "0", " 62", "7", "  6",
                  "CONTINUOUS", "  0", "LAYER", "  5", "11", "  2", "Gesperrt", " 70", "4", " 62", "1", "  6",
                  "CONTINUOUS", "  0", "ENDTAB", "  0", "ENDSEC", "  0", "SECTION", "  2", "ENTITIES"}) +
           entities + lines({"  0", "ENDSEC", "  0", "EOF"});
}

inline QByteArray line(const char* handle, const char* x1, const char* y1, const char* x2, const char* y2,
                       const char* layer = "0")
{
    // Z values (groups 30 and 31) are fixed at 0, and the layer defaults to "0", one of the two
    // layers that drawing declares.
    return lines({"  0", "LINE", "  5", handle, "  8", layer, " 10", x1, " 20", y1, " 30", "0", " 11", x2, " 21", y2,
                  " 31", "0"});
}

// A drawing with its scene and editor, as the window holds them.
struct Editing {
    // The order matters: the scene is rebuilt from the text before the editor is made on the
    // drawing and the scene, and only then is the editor told through sceneChanged.
    explicit Editing(const QByteArray& bytes)
    {
        d.setText(bytes);
        scene.rebuild(d);
        editor = std::make_unique<DxfEditor>(d, scene);
        editor->sceneChanged();
        // 1 drawing unit = 1 pixel, the origin at (0, 999) on the screen.
        view.width = 1000;
        view.height = 1000;
        view.zoom = 100;
        view.h = 0;
        view.v = 0;
    }
    // Map drawing coordinates to screen coordinates through the fixed view set in the constructor.
    double sx(double x) const { return view.toScreenX(x); }
    double sy(double y) const { return view.toScreenY(y); }
    void select(std::initializer_list<int> entities)
    {
        // Sets the flags directly on the drawing's entities without going through the editor; the
        // numbers are entity positions in the drawing.
        for (int i : entities)
            d.entity(i).selected = true;
    }
    QByteArray bytes() const { return d.text().toBytes(); }

    // Declared before editor, so the editor is built after, and destroyed before, the drawing and
    // scene it is constructed on.
    DxfDrawing d;
    DxfScene scene;
    std::unique_ptr<DxfEditor> editor;
    DxfView view;
};

// The value line after the first code line equal to code (trimmed) within
// entity i.
inline QByteArray value(const DxfDrawing& d, int i, const char* code, int nth = 0)
{
    // The entity's lines run from linefrom up to linebis, and stepping by two visits only the code
    // lines, each followed by its value. nth counts the matches down, so nth 1 gives the second
    // group with that code.
    const DxfEntity& e = d.index().polys[std::size_t(i)];
    for (int k = e.linefrom; k < e.linebis; k += 2) {
        if (d.text().line(k).trimmed() == QByteArrayView(code) && nth-- == 0)
            return d.text().lineBytes(k + 1).trimmed();
    }
    return "<none>";
}

inline double real(const DxfDrawing& d, int i, const char* code, int nth = 0)
{
    return value(d, i, code, nth).toDouble();
}

// Saves the drawing and lets ezdxf read it with its audit; returns per
// entity type, the entities as ezdxf sees them.
inline QJsonObject ezdxfRead(const DxfDrawing& d)
{
    // The script prints one JSON object. errors holds the audit's messages, and entities has one
    // object per model-space entity with only the attributes that entity has. It adds points for
    // LWPOLYLINE (x, y, bulge) and SOLID, the LINEs an INSERT draws together with its attributes'
    // position and rotation, and the text of an MTEXT.
    static const char* const kScript = R"(
import json, sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
a = doc.audit()
ents = []
for e in doc.modelspace():
    x = {"type": e.dxftype()}
    for k in ("start", "end", "center", "major_axis", "insert"):
        if e.dxf.hasattr(k):
            v = e.dxf.get(k)
            x[k] = [v[0], v[1]]
    for k in ("radius", "start_angle", "end_angle", "ratio"):
        if e.dxf.hasattr(k):
            x[k] = e.dxf.get(k)
    if e.dxftype() == "LWPOLYLINE":
        x["points"] = [[p[0], p[1], p[4]] for p in e.get_points()]
        x["closed"] = e.closed
    if e.dxftype() == "SOLID":
        x["points"] = [[e.dxf.get(k)[0], e.dxf.get(k)[1]] for k in ("vtx0", "vtx1", "vtx2", "vtx3")]
    if e.dxftype() == "INSERT":
        x["lines"] = [[v.dxf.start[0], v.dxf.start[1], v.dxf.end[0], v.dxf.end[1]]
                      for v in e.virtual_entities() if v.dxftype() == "LINE"]
        x["attribs"] = [[a.dxf.insert[0], a.dxf.insert[1], a.dxf.get("rotation", 0)] for a in e.attribs]
    if e.dxftype() == "MTEXT":
        x["text"] = e.text
    ents.append(x)
print(json.dumps({"errors": [str(e.message) for e in a.errors], "entities": ents}))
)";
    // Both files live in a temporary directory that is removed when this function returns, after
    // the child has finished.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("out.dxf"));
    const QString script = dir.filePath(QStringLiteral("read.py"));
    EXPECT_TRUE(d.SaveFileUnder(file).ok);
    testsupport::writeFile(script, kScript);
    QProcess p;
    // The wait is up to 60 seconds. A failed start or a timeout fails the EXPECTs, and output that
    // does not parse then gives an empty object.
    p.start(QStringLiteral("/usr/bin/python3"), {script, file});
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QJsonObject out = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    // Any audit error fails the test, with the list of messages printed.
    EXPECT_TRUE(out.value(QStringLiteral("errors")).toArray().isEmpty())
        << QJsonDocument(out.value(QStringLiteral("errors")).toArray()).toJson().toStdString();
    return out;
}

} // namespace edittest

namespace edittest {

// The shipped newer template, for files other programs must accept.
inline QByteArray templateBytes()
{
    // Read from the source tree, not from the build directory.
    return testsupport::readFile(testsupport::sourceDir() + QStringLiteral("/data/dxf/template1.dat"));
}

} // namespace edittest
