#pragma once

#include "dxf/DxfModel.h"
#include "dxf/DxfTexts.h"
#include "dxf/DxfView.h"
#include "dxf/DxfWriter.h"

#include <QSizeF>
#include <QStringList>

#include <optional>
#include <vector>

class DxfDrawing;

// The drawing tools of the left tool bar and the "Zeichnen" menu.
enum class DxfToolKind { Line, Arrow, Polyline, Freehand, Spline, Polygon, Rectangle, Arc, Circle, Ellipse, Text,
                         Dimension, Point, Solid };

// What a click (or key) did.
struct DxfToolOutcome {
    enum class Ask { None, Text, DimensionText, Popup };
    DxfStatus status;   // the writer's refusal or warning
    bool wrote = false; // an entity was written (the drawing was re-read)
    bool ended = false; // the tool is done: its button goes up
    Ask ask = Ask::None; // the window asks the user, then calls back
};

// The pop-up menu of a running polyline or spline.
enum class DxfPolylineMenu { Done, Close, ArcSegments, LineSegments };

// One drawing tool from its first click to the entity it writes: the
// points clicked, the polyline buffer with its arc segments, the previews.
// Points arrive snapped; the tool only counts and writes.
class DxfDrawTool {
public:
    // arcmode is the tool's variant (see the menu); corners for the polygon.
    DxfDrawTool(DxfToolKind kind, int arcmode = 0, int corners = 3);

    DxfToolKind kind() const { return kind_; }
    int arcmode() const { return arcmode_; }
    // The first point is placed.
    bool running() const { return !points_.empty() || !poly_.empty(); }
    // The previous point: the orthogonal reference of the next pick.
    std::optional<DxfPoint> reference() const;
    int pointCount() const { return int(points_.size() + poly_.size()); }

    DxfToolOutcome click(DxfDrawing& d, DxfPoint p, const DxfView& view);
    DxfToolOutcome rightClick(DxfDrawing& d);
    // Esc: a polyline or spline with two points or more is written, any
    // other running tool dropped; the tool ends.
    DxfToolOutcome escape(DxfDrawing& d);
    DxfToolOutcome menu(DxfDrawing& d, DxfPolylineMenu entry);

    // The text dialog's answer for the text tool (at the click) and the
    // dimension tool (its text proposal below); cancelled: nothing written.
    DxfToolOutcome finishText(DxfDrawing& d, const QStringList& lines, double height, const QString& angle);
    DxfToolOutcome finishDimension(DxfDrawing& d, const QStringList& lines, double height, QSizeF textSize);
    DxfToolOutcome cancelDialog();
    QString dimensionProposal() const;

    // Freehand: every move with the button down adds the cursor.
    void strokeStart(DxfPoint p);
    void strokeMove(DxfPoint p);
    DxfToolOutcome strokeEnd(DxfDrawing& d);

    // Arc segments: whether the next polyline segment is an arc.
    bool arcSegments() const { return addmode_ == 1; }
    int splinemode() const { return splinemode_; }

    // The preview for the cursor: outlines in drawing units.
    std::vector<std::vector<DxfPoint>> preview(DxfPoint cursor, const DxfView& view) const;

    // The parameter of an elliptical arc for pick p (screen rule).
    static double ellipseParameter(DxfPoint centre, DxfPoint axisEnd, DxfPoint p, const DxfView& view);
    // The bulge (as kept in the polyline buffer: positive clockwise) of an
    // arc segment from last to p after a segment in direction previous.
    static double arcBulge(double previousDirection, DxfPoint last, DxfPoint p);

private:
    DxfToolOutcome write(DxfDrawing& d, const DxfStatus& status, bool keepGoing = false);
    DxfToolOutcome end();
    DxfToolOutcome writePolyline(DxfDrawing& d, bool closed);
    DxfToolOutcome writeSpline(DxfDrawing& d);
    void appendPolylinePoint(DxfPoint p);
    double previousDirection() const;
    DxfPoint centreOfEllipse() const;
    void reset();

    DxfToolKind kind_;
    int arcmode_ = 0;
    int corners_ = 3;
    std::vector<DxfPoint> points_; // clicked points of the point tools
    std::vector<Tmypoi> poly_;     // polyline, spline and freehand points
    int addmode_ = 0;
    int splinemode_ = 0;
    bool splineshouldclose_ = false;
    bool stroking_ = false;
    bool headDrawn_ = false; // the arrow has its head; its chain goes on plain
    double ellipsewinkel1_ = 0, ellipsewinkel2_ = 0;
};
