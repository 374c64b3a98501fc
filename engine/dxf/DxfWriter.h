#pragma once

#include "dxf/DxfTexts.h"

#include <QByteArray>
#include <QList>
#include <QSizeF>
#include <QStringList>

class DxfDrawing;

struct DxfPoint {
    double x = 0, y = 0, z = 0;
};

// The circle through three points and the arc from the first to the third
// through the second.
struct ArcThroughPoints {
    bool ok = false; // false for collinear points (everything 0)
    double cx = 0, cy = 0, radius = 0;
    double startAngle = 0, endAngle = 0; // radians, counter-clockwise from start to end
    double bulge = 0;                    // of the arc from p1 to p3 (DXF sign: positive = counter-clockwise)
};
ArcThroughPoints ArcDurch3Punkte(double x1, double y1, double x2, double y2, double x3, double y3);

// The entity writers: each builds the lines of one new entity (common head,
// handle, its groups) and inserts them into the drawing as one undo group,
// then re-reads it, except the writers for the main window. A writer that
// refuses (old release, no ENTITIES section, bad numbers) changes nothing
// and says why.
class DxfWriter {
public:
    explicit DxfWriter(DxfDrawing& drawing) : d_(drawing) {}

    // arcmode 0: LINE, 1: XLINE (p2 − p1 as direction), 2: RAY.
    DxfStatus AddLine(DxfPoint p1, DxfPoint p2, int arcmode = 0);
    DxfStatus AddSolid(DxfPoint p1, DxfPoint p2, DxfPoint p3, DxfPoint p4);
    DxfStatus AddPoint(DxfPoint p);
    // arcmode 0: centre p1 through p2; 2: centre p1, p2 − p1 the diameter;
    // 3: p1 and p2 ends of a diameter.
    DxfStatus AddCircle(DxfPoint p1, DxfPoint p2, int arcmode = 0);
    DxfStatus AddCircleDurch3Punkte(DxfPoint p1, DxfPoint p2, DxfPoint p3);
    // arcmode 0: through p1, p2, p3; 3: start p1, end p2, through p3;
    // 1: centre p1, from the direction of p2 to that of p3.
    DxfStatus AddArc(DxfPoint p1, DxfPoint p2, DxfPoint p3, int arcmode = 0);
    // arcmode 0/1: p1, p2 ends of an axis; 2/3: p1 centre, p2 axis end; p3 the
    // other half axis. 1 and 3 write an elliptical arc from winkel1 to winkel2.
    DxfStatus AddEllipse(DxfPoint p1, DxfPoint p2, DxfPoint p3, int arcmode = 0, double ellipsewinkel1 = 0,
                         double ellipsewinkel2 = 0);
    // MTEXT in new drawings, TEXT (first line only, with a warning) in old ones.
    DxfStatus AddText(DxfPoint p, const QStringList& lines, double height, const QString& angle);
    DxfStatus AddPolyLine(bool closed);   // from polyline0 (bulges with the opposite sign)
    DxfStatus AddSPLINE(bool closed);     // polyline0 as fit points
    DxfStatus AddBezierCurve(bool closed); // the first four points of polyline0
    DxfStatus AddArrowToLine(DxfPoint tip, DxfPoint target);
    // The line and its arrowhead at tip, one undo step.
    DxfStatus AddArrow(DxfPoint tip, DxfPoint target);
    // Corner count 3 … 1000.
    DxfStatus AddPolyGon(DxfPoint centre, DxfPoint p, int corners);
    // Three lines, two arrowheads and the text, one undo step. textSize is
    // the size of the text in drawing units at height 0.5 (its size with a
    // 50-pixel font, divided by 100), for centring it on textPoint.
    DxfStatus AddDimension(DxfPoint p1, DxfPoint p2, DxfPoint textPoint, const QStringList& text, double height,
                           QSizeF textSize);

    // One VIEWPORT on the current tab (its layout link, paper-space flag and
    // layer as every new entity); sheet writes the viewport with id 1 that
    // stands for the sheet itself.
    DxfStatus AddViewport(bool sheet, double cx, double cy, double widx, double widy, double panx, double pany,
                          double viewheight);

    // For the main window: no re-read.
    DxfStatus AddPolyLineLettrax(bool closed);
    DxfStatus AddArcLettrax(double cx, double cy, double radius, double startAngle, double endAngle);

    // Proposed text of a dimension between p1 and p2: the distance with two decimals.
    static QString dimensionText(DxfPoint p1, DxfPoint p2);

private:
    class Entity;
    DxfStatus insert(Entity& e, bool reread, bool join = false);
    DxfStatus polyline(bool closed, bool reread);
    DxfStatus arcEntity(double cx, double cy, double r, double startDeg, double endDeg, bool reread);

    DxfDrawing& d_;
    bool joinGroup_ = false;
};
