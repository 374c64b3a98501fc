/*
 * Reads DXF text back into polylines for the tests. dxfLines splits the file on CR LF.
 * parsePolylines walks the lines as code and value pairs, opening a polyline at each POLYLINE and
 * a vertex at each VERTEX, then fills x, y and bulge from groups 10, 20 and 42.
 */
#pragma once

#include <QByteArray>
#include <QStringList>
#include <vector>

// The POLYLINE entities of a DXF text file, read the simple way the tests
// need: each vertex with its bulge.
struct ParsedVertex {
    double x = 0;
    double y = 0;
    double bulge = 0;
};
struct ParsedPolyline {
    bool closed = false;
    std::vector<ParsedVertex> vertices;
};

inline QStringList dxfLines(const QByteArray& data)
{
    QStringList lines = QString::fromLatin1(data).split(QStringLiteral("\r\n"));
    // A file ending in CR LF leaves an empty last piece, dropped so the count matches the file's
    // lines.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

inline std::vector<ParsedPolyline> parsePolylines(const QByteArray& data)
{
    const QStringList lines = dxfLines(data);
    std::vector<ParsedPolyline> out;
    ParsedVertex* vertex = nullptr;
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        // Codes are trimmed because the writer pads some of them with blanks; an odd line left at
        // the end is ignored.
        const QString code = lines[i].trimmed();
        const QString value = lines[i + 1];
        if (code == "0") {
            vertex = nullptr;
            if (value == "POLYLINE")
                out.emplace_back();
            else if (value == "VERTEX" && !out.empty())
                vertex = &out.back().vertices.emplace_back();
        } else if (vertex && code == "10") {
            vertex->x = value.toDouble();
        } else if (vertex && code == "20") {
            vertex->y = value.toDouble();
        } else if (vertex && code == "42") {
            vertex->bulge = value.toDouble();
        } else if (!vertex && code == "70" && !out.empty() && out.back().vertices.empty()) {
            out.back().closed = value == "1";
        }
    }
    return out;
}
