#pragma once

#include "dxf/DxfDrawing.h"

#include <QPointF>

#include <vector>

struct AppFolders;

// The main window's spline DXF files: the newer template, filled through the
// DXF editor's writers with two-point or longer polylines, cubic Bezier
// pieces and arcs, then saved. Coordinates are drawing units, y up.
class SplineDxfExport {
public:
    // Loads template1.dat; a missing template is reported here.
    DxfStatus begin(const AppFolders& folders);

    void addPolyline(const std::vector<QPointF>& points, bool closed = false);
    void addLine(QPointF a, QPointF b) { addPolyline({a, b}); }
    void addBezier(QPointF p0, QPointF p1, QPointF p2, QPointF p3);
    // A quadratic piece, raised exactly to a cubic.
    void addQuadratic(QPointF a, QPointF control, QPointF c);
    // Angles in radians, counter-clockwise from start to end.
    void addArc(double cx, double cy, double radius, double startAngle, double endAngle);

    // Saves under fileName; the first refused piece, if any, is reported
    // and the file is not written.
    DxfStatus save(const QString& fileName);

    DxfDrawing& drawing() { return drawing_; }

private:
    void keep(const DxfStatus& status);

    DxfDrawing drawing_;
    DxfStatus firstError_;
};
