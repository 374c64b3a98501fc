#pragma once

#include "dxf/DxfDrawing.h"

#include <QByteArray>
#include <QList>

#include <initializer_list>

namespace dxftest {

// A text from its lines, joined with LF.
inline QByteArray text(std::initializer_list<const char*> lines)
{
    QByteArray out;
    for (const char* l : lines) {
        out.append(l);
        out.append('\n');
    }
    return out;
}

// A small release-2000 drawing: header with version and handle seed, one
// layer "Kontur", the given ENTITIES lines.
inline QByteArray drawing(const QByteArray& entities, const char* version = "AC1015", const char* seed = "30")
{
    QByteArray out = text({"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1"}) + version + "\n" +
                     text({"  9", "$HANDSEED", "  5"}) + seed + "\n" +
                     text({"  0", "ENDSEC", "  0", "SECTION", "  2", "TABLES", "  0", "TABLE", "  2", "LAYER",
                           " 70", "1", "  0", "LAYER", "  2", "Kontur", " 70", "0", " 62", "3", "  6",
                           "CONTINUOUS", "  0", "ENDTAB", "  0", "ENDSEC", "  0", "SECTION", "  2", "ENTITIES"});
    out += entities;
    out += text({"  0", "ENDSEC", "  0", "EOF"});
    return out;
}

inline DxfDrawing load(const QByteArray& bytes)
{
    DxfDrawing d;
    d.setText(bytes);
    return d;
}

inline QList<QByteArray> allLines(const DxfDrawing& d) { return d.text().lines(0, d.text().size()); }

// The points of an entity in order.
inline std::vector<Tmypoi> points(const tpoly& p)
{
    std::vector<Tmypoi> out;
    p.ps.forEach([&](int, const Tmypoi& q) { out.push_back(q); });
    return out;
}

} // namespace dxftest
