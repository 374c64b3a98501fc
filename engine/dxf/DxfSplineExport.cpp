/*
 * Fills the spline DXF template with pieces through DxfWriter and saves it. begin must run first.
 * Each add call loads the drawing's polyline0 buffer or passes arc values, and keep records the
 * first refused piece with a message. save writes only when no such error was recorded.
 */
#include "dxf/DxfSplineExport.h"

#include "common/Folders.h"
#include "dxf/DxfWriter.h"

namespace {

Tmypoi point(QPointF p)
{
    Tmypoi q;
    q.x = p.x();
    q.y = p.y();
    return q;
}

} // namespace

// A shipped template is preferred to a readable copy; with neither, the bare name is opened and
// its status is reported. The file name is cleared and the drawing marked unchanged, so only save
// gives it a name. The open status also becomes the first error, so a failed open blocks save.
DxfStatus SplineDxfExport::begin(const AppFolders& folders)
{
    const QString name = QString::fromUtf16(kTemplateNew);
    QString path = folders.findShipped(name);
    if (path.isEmpty())
        path = folders.findReadable(name);
    const DxfStatus status = drawing_.openfilewithname(path.isEmpty() ? name : path);
    drawing_.afilename.clear();
    drawing_.SetUnChanged();
    drawing_.polyline0.clear();
    firstError_ = status;
    return status;
}

void SplineDxfExport::keep(const DxfStatus& status)
{
    // Pieces refused without a message (too few points) are simply left out.
    if (!status.ok && !status.message.isEmpty() && firstError_.ok)
        firstError_ = status;
}

void SplineDxfExport::addPolyline(const std::vector<QPointF>& points, bool closed)
{
    drawing_.polyline0.clear();
    for (const QPointF& p : points)
        drawing_.polyline0.push_back(point(p));
    // The writer reads the points from polyline0, which is refilled for each piece.
    keep(DxfWriter(drawing_).AddPolyLineLettrax(closed));
}

void SplineDxfExport::addBezier(QPointF p0, QPointF p1, QPointF p2, QPointF p3)
{
    drawing_.polyline0 = {point(p0), point(p1), point(p2), point(p3)};
    keep(DxfWriter(drawing_).AddBezierCurve(false));
}

void SplineDxfExport::addQuadratic(QPointF a, QPointF control, QPointF c)
{
    // Degree elevation keeps the curve exact. For example, a = (0,0), control = (3,3) and c =
    // (6,0) give inner points (2,2) and (4,2).
    addBezier(a, a + 2.0 / 3.0 * (control - a), c + 2.0 / 3.0 * (control - c), c);
}

void SplineDxfExport::addArc(double cx, double cy, double radius, double startAngle, double endAngle)
{
    keep(DxfWriter(drawing_).AddArcLettrax(cx, cy, radius, startAngle, endAngle));
}

DxfStatus SplineDxfExport::save(const QString& fileName)
{
    // A refused piece leaves the drawing marked changed and nothing is written.
    if (!firstError_.ok) {
        drawing_.SetChanged();
        return firstError_;
    }
    drawing_.afilename = fileName;
    return drawing_.SaveTheFile();
}
