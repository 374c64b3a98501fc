#pragma once

#include "outline/Fixed.h"

#include <cstdint>

namespace outline {

// A circular arc accepted by OutArc: start S, the point P on the arc it was
// fitted through, end E, centre C and radius r. Angles are computed on
// demand; consumers that only need the circle do not pay for them.
struct ArcGeometry {
    PointD s;
    PointD p;
    PointD e;
    PointD c;
    double r = 0;

    double startAngle() const;
    double endAngle() const;
    // Counter-clockwise sweep from S to E around C, in (0, 2π].
    double sweep() const;
};

// Screen pixel of the preview and the page editors.
struct ScreenPoint {
    std::int64_t x = 0;
    std::int64_t y = 0;
};

// The consumer of the outline walk: preview, DXF, G-code, ESSI, spline DXF,
// 3D engraving, stencil capture, editor capture. Every hook has a neutral
// default so a consumer overrides only what it receives.
//
// File output (and 3D engraving) receives segment() and arc() in output
// pixels, y up, with line offsets and the circular arrangement applied.
// Screen output receives drawSegment() and drawArc() in integer pixels.
// Stencil capture receives segment() with the unrounded coordinates of the
// walk (offsets added, not divided).
class OutlineSink {
public:
    virtual ~OutlineSink() = default;

    // Structure of the text: a line of the line loop is about to be laid out;
    // a character starts (not while measuring); a contour of the glyph starts
    // and ends; a glyph's fill lines have all been emitted.
    virtual void beginLine() {}
    virtual void beginCharacter() {}
    virtual void beginContour() {}
    virtual void endContour() {}
    virtual void endFillLines() {}

    // A quadratic piece of the outline before it is cut (file output:
    // offsets added and arranged on the circle; screen: integer pixels plus
    // offsets). Returning true means the consumer took the piece whole: its
    // straight pieces are then dropped (arcs are still offered).
    virtual bool quadraticPiece(const PointD& /*a*/, const PointD& /*b*/, const PointD& /*c*/) { return false; }

    virtual void segment(const PointD& /*from*/, const PointD& /*to*/) {}

    // Lets a consumer adjust the three points of an arc before its circle is
    // computed (the G-code writer's independent width). It must depend on
    // the points only: the arcs of one curve are adjusted before the first
    // of them is handed over.
    virtual void adjustArcPoints(PointD& /*s*/, PointD& /*p*/, PointD& /*e*/) {}
    // Whether adjustArcPoints may change anything: a consumer that overrides
    // it says so here, and the arcs of the others are not offered to it.
    virtual bool adjustsArcPoints() const { return false; }
    virtual void arc(const ArcGeometry& /*arc*/) {}

    virtual void drawSegment(const ScreenPoint& /*from*/, const ScreenPoint& /*to*/) {}
    virtual void drawArc(const ArcGeometry& /*arc*/) {}
};

} // namespace outline
