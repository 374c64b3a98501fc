#pragma once

#include "outline/OutlineSink.h"
#include "writers/ProgramSettings.h"

namespace writers {

// The box of the written text in output pixels, as the bounds pass of the
// G-code and ESSI writers measures it: segment ends, and for arcs their
// start, the fitted point on the arc and their end.
struct TextBounds {
    double minx = 0;
    double miny = 0;
    double maxx = 0;
    double maxy = 0;
    bool empty = true;

    void extend(const outline::PointD& p);
    double width() const { return empty ? 0 : maxx - minx; }
    double height() const { return empty ? 0 : maxy - miny; }
};

class BoundsSink : public outline::OutlineSink {
public:
    TextBounds bounds;

    void segment(const outline::PointD& from, const outline::PointD& to) override;
    void arc(const outline::ArcGeometry& arc) override;
};

// Output pixels to program units: X = start X + (x − minx) × scalex, Y
// likewise; the G-code writer's independent width stretches X by stretchx
// about the start.
struct ProgramScale {
    double scalex = 1;
    double scaley = 1;
    double stretchx = 1;
};

// Why a text cannot be scaled to the size asked for.
enum class ScaleProblem {
    None,
    ZeroHeight, // the text has no height to scale
    ZeroWidth,  // the text has no width to scale
    NotFinite,  // the factor is beyond the range of numbers
};

// A plain English account of a scale problem (for the command line).
const char* scaleProblemText(ScaleProblem problem);
// The window's German message of a scale problem, for the text table.
const char16_t* scaleProblemMessage(ScaleProblem problem);

// The scale of a program. A text without geometry needs none (the factors
// stay 1; nothing is cut).
ScaleProblem gcodeScale(const GCodeSettings& settings, const TextBounds& bounds, ProgramScale& scale);
ScaleProblem essiScale(const EssiSettings& settings, const TextBounds& bounds, ProgramScale& scale);

} // namespace writers
