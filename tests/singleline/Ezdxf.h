#pragma once

#include "TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

// Reads DXF files with ezdxf (an independent reader) and its audit. For each
// file: "errors" (audit errors and fixes) and "entities", each with its type
// and points: POLYLINE/LWPOLYLINE vertices "x", "y", "bulge"; LINE "x", "y";
// ARC "cx", "cy", "r", "a1", "a2" (degrees); SPLINE "x", "y" of its control
// points.
inline QJsonObject readWithEzdxf(const QStringList& files, const QString& dir)
{
    static const char* const script = R"(
import json, sys, ezdxf
out = {}
for f in sys.argv[1:]:
    doc = ezdxf.readfile(f)
    audit = doc.audit()
    entities = []
    for e in doc.modelspace():
        t = e.dxftype()
        d = {"type": t}
        if t == 'POLYLINE':
            v = list(e.vertices)
            d.update(closed=e.is_closed, x=[p.dxf.location.x for p in v], y=[p.dxf.location.y for p in v],
                     bulge=[p.dxf.bulge for p in v])
        elif t == 'LWPOLYLINE':
            pts = list(e.get_points('xyb'))
            d.update(x=[p[0] for p in pts], y=[p[1] for p in pts], bulge=[p[2] for p in pts])
        elif t == 'LINE':
            d.update(x=[e.dxf.start.x, e.dxf.end.x], y=[e.dxf.start.y, e.dxf.end.y])
        elif t == 'ARC':
            d.update(cx=e.dxf.center.x, cy=e.dxf.center.y, r=e.dxf.radius, a1=e.dxf.start_angle, a2=e.dxf.end_angle)
        elif t == 'SPLINE':
            cp = list(e.control_points)
            d.update(x=[p[0] for p in cp], y=[p[1] for p in cp])
        entities.append(d)
    out[f] = {"errors": [x.message for x in audit.errors + audit.fixes], "entities": entities}
print(json.dumps(out))
)";
    const QString path = dir + QStringLiteral("/ezdxf_read.py");
    testsupport::writeFile(path, script);
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{path} + files);
    EXPECT_TRUE(p.waitForFinished(300000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

inline int countType(const QJsonObject& file, const QString& type)
{
    int n = 0;
    for (const QJsonValue& e : file["entities"].toArray())
        n += e.toObject()["type"].toString() == type;
    return n;
}
