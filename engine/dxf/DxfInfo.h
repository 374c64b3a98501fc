#pragma once

#include <QStringList>
#include <QTextStream>

class DxfDrawing;

// Extents of what model space shows: the drawn points of the entities
// outside BLOCK definitions and paper space, with inserted blocks; RAY and
// XLINE left out.
struct DxfExtents {
    bool valid = false;
    double minx = 0, miny = 0, maxx = 0, maxy = 0;
    // Points that were no finite numbers (a huge bulge or scale) were left out.
    bool nonFinite = false;
};
DxfExtents modelSpaceExtents(const DxfDrawing& drawing);

// lettrax --dxf-info FILE: the version, one "TYPE COUNT" line per entity
// type of the index (ENTITIES and BLOCK definitions), the layers and the
// extents. args are the arguments after --dxf-info (a leading "--dxf-info"
// is skipped). Returns 0, 1 when the file cannot be read, 2 for bad usage.
int runDxfInfo(const QStringList& args, QTextStream& out, QTextStream& err);

// Reads FILE for a command-line command; the errors (prefixed with
// "lettrax COMMAND: ") go to err. False when the file is not a readable
// ASCII DXF drawing.
bool loadDxfForCommand(const QString& file, const QString& command, DxfDrawing& drawing, QTextStream& err);
