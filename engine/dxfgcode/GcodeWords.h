#pragma once

#include "cncoptions/DxfConversionOptions.h"
#include "dxf/DxfScene.h"
#include "writers/NumberFormat.h"

#include <string>
#include <string_view>

// Where a drawing point lands in the program: the size, the mirror, the
// start position and the scale of the conversion options, one affine map
// per axis. Arc centres go through the same map as the points, so arcs keep
// their shape whatever the options.
class GcodePlacement {
public:
    GcodePlacement(const DxfConversionOptions& options, const DxfBox& extents);

    // Whether the map depends on the drawing's extents at all.
    static bool needsExtents(const DxfConversionOptions& options);

    double x(double drawingX) const { return ax_ * drawingX + bx_; }
    double y(double drawingY) const { return ay_ * drawingY + by_; }
    // The map turns the sense of rotation round (an arc's G2 becomes G3).
    bool reversesArcs() const { return (ax_ < 0) != (ay_ < 0); }

private:
    double ax_ = 1, bx_ = 0, ay_ = 1, by_ = 0;
};

// The words of the program's lines and what was written last, for leaving
// out unchanged words and for relative coordinates. Values are program
// coordinates (already placed). Words are appended to a line being built,
// as the ASCII text the program holds.
class GcodeWords {
public:
    explicit GcodeWords(const DxfConversionOptions& options);

    static constexpr int kNumberSize = writers::kNumberBufferSize;
    // A coordinate as the options write it: fixed decimals, or the general
    // form with 15 significant digits (fixed with 20 decimals where that has
    // an exponent), zeros kept. Written into buf (kNumberSize bytes).
    std::string_view number(double value, char* buf) const { return format(value, false, buf); }
    // The two values are written alike.
    bool sameText(double a, double b) const;

    // "X…" and "Y…" (or "Z…" on a lathe) of a point; unchanged words left
    // out when asked to, unless keep is set (an arc must name its end).
    void point(std::string& line, double x, double y, bool keep = false);
    // "Z…" of a height in the general form; nothing without Z output.
    void height(std::string& line, double z);
    // "I…J…" of an arc centre: relative to the arc's start, or absolute when
    // the options say so. Never left out.
    void centre(std::string& line, double cx, double cy, double startX, double startY);
    // A value this large or not finite was met: the program would be wrong.
    bool outOfRange() const { return outOfRange_; }

private:
    struct Axis {
        std::string last; // last word written (absolute coordinates)
        double at = 0;    // where the machine stands, as written
    };
    void word(std::string& line, char letter, double value, Axis& axis, bool general, bool keep = false);
    double written(double value, bool general) const;
    std::string_view format(double value, bool general, char* buf) const;

    bool decimals_;
    int places_;
    bool relative_;
    bool dropUnchanged_;
    bool zOutput_;
    bool lathe_;
    bool absoluteCentres_;
    double apart_; // values this far apart are written differently
    bool outOfRange_ = false;
    Axis x_, second_, z_;
};
