#pragma once

#include "outline/Fixed.h"

namespace outline {

// The circular arrangement of written text ("Kreisförmig anordnern").
struct CircleArrangement {
    // "Text Kreisförmig anordnen"
    bool enabled = false;
    // "Radius:" in drawing units
    double radius = 10;
    // "X-Skalierung:"
    double xScale = 1;
    // "X Anfang verschieben:"
    double xShift = 0;
    // "Text im inneren des Kreises anordnen"
    bool inside = false;
    // Output pixels per drawing unit of the writer (the DXF divisor).
    double outdivisor = 72;
    // 3D engraving mirrors x.
    bool mirrorX = false;

    double radiusPixels() const { return radius * outdivisor; }
    // The arrangement can be applied (a radius of zero would divide by zero).
    bool usable() const;
};

// The baseline becomes the circle of radius "Radius:" × divisor around the
// origin; the text starts at twelve o'clock and runs clockwise (inside text:
// counter-clockwise).
PointD MapToCircle(const CircleArrangement& circle, const PointD& point);

} // namespace outline
