#pragma once

#include "cncoptions/DxfConversionOptions.h"
#include "dxf/DxfScene.h"

#include <QString>

// Where a drawing point lands in the program: the size, the mirror, the
// start position and the scale of the conversion options, one affine map
// per axis. Arc centres go through the same map as the points, so arcs keep
// their shape whatever the options.
class GcodePlacement {
public:
    GcodePlacement(const DxfConversionOptions& options, const DxfBox& extents);

    double x(double drawingX) const { return ax_ * drawingX + bx_; }
    double y(double drawingY) const { return ay_ * drawingY + by_; }
    // The map turns the sense of rotation round (an arc's G2 becomes G3).
    bool reversesArcs() const { return (ax_ < 0) != (ay_ < 0); }

private:
    double ax_ = 1, bx_ = 0, ay_ = 1, by_ = 0;
};

// The words of the program's lines and what was written last, for leaving
// out unchanged words and for relative coordinates. Values are program
// coordinates (already placed).
class GcodeWords {
public:
    explicit GcodeWords(const DxfConversionOptions& options);

    // A coordinate as the options write it: fixed decimals, or the general
    // form with 15 significant digits (fixed with 20 decimals where that has
    // an exponent), zeros kept.
    QString number(double value) const;

    // "X…" and "Y…" (or "Z…" on a lathe) of a point; unchanged words left
    // out when asked to, unless keep is set (an arc must name its end).
    QString point(double x, double y, bool keep = false);
    // "Z…" of a height in the general form; empty without Z output.
    QString height(double z);
    // "I…J…" of an arc centre: relative to the arc's start, or absolute when
    // the options say so. Never left out.
    QString centre(double cx, double cy, double startX, double startY);
    // A value this large or not finite was met: the program would be wrong.
    bool outOfRange() const { return outOfRange_; }

private:
    struct Axis {
        QString last;    // last word written (absolute coordinates)
        double at = 0;   // where the machine stands, as written
    };
    QString word(char letter, double value, Axis& axis, bool general, bool keep = false);
    double written(double value, bool general) const;
    QString format(double value, bool general) const;

    bool decimals_;
    int places_;
    bool relative_;
    bool dropUnchanged_;
    bool zOutput_;
    bool lathe_;
    bool absoluteCentres_;
    bool outOfRange_ = false;
    Axis x_, second_, z_;
};
