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
// drawn lines, split into rapid (dotted) and feed moves, the extents of the
// points the export writes, and the machining time: feed moves at their
// feed, rapid moves at the rapid rate, the dwells; acceleration is ignored.
struct ToolpathStats {
    qint64 segments = 0;
    double drawnLength = 0;
    double rapidLength = 0;
    double feedLength = 0;
    bool hasExtents = false;
    double min[3] = {0, 0, 0};
    double max[3] = {0, 0, 0};
    // Seconds.
    double feedTime = 0;
    double rapidTime = 0;
    double dwellTime = 0;
    double time() const { return feedTime + rapidTime + dwellTime; }
    // Feed moves whose feed is not known (no F, or per revolution without a
    // spindle speed) take no time in the figures.
    double untimedLength = 0;
};
// The rapid rate the time estimate takes unless the user sets one.
inline constexpr double kDefaultRapidMmPerMinute = 5000;
struct TimeBasis {
    double rapidRate = 0;    // units of the records per minute; 0: rapid moves take no time
    double dwellSeconds = 0;
};
ToolpathStats computeToolpathStats(const BackplotPath& path, const TimeBasis& basis = {});

// A time for people: "m:ss", from an hour on "h:mm:ss", to the second.
QString formatDuration(double seconds);
