#pragma once

#include <QString>

// Writes the benchmark drawing: about 300,000 entities (lines, arcs, bulged
// polylines, circles, texts) as another CAD program would write them, in
// release 2000 (LWPOLYLINE) or release 12 (POLYLINE/VERTEX). Returns the
// file name; the file is made once per folder.
QString benchDrawing(const QString& folder, bool release12, int entities = 300000);
