#pragma once

#include "cnc/BackplotPath.h"

#include <QString>

class QIODevice;

// "DXF Export...": every drawn chain of the tool path as a 3D POLYLINE, the
// axes left out. Written as it is produced, so a long tool path never has to
// fit into memory as text.
bool writeBackplotDxf(const BackplotPath& path, QIODevice& out);

// Writes the export to file through a temporary file; on failure the old
// file stays and error says why.
bool DXFExport(const BackplotPath& path, const QString& fileName, QString* error = nullptr);

// Figures of a tool path (the axes left out): its records, the length of the
// drawn lines, split into rapid (dotted) and feed moves, and the extents of
// the points the export writes.
struct ToolpathStats {
    qint64 segments = 0;
    double drawnLength = 0;
    double rapidLength = 0;
    double feedLength = 0;
    bool hasExtents = false;
    double min[3] = {0, 0, 0};
    double max[3] = {0, 0, 0};
};
ToolpathStats computeToolpathStats(const BackplotPath& path);
