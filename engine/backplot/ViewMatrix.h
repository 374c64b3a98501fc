#pragma once

#include "cnc/BackplotPath.h"

#include <QString>

#include <algorithm>
#include <cmath>

// Row-vector 4×4 matrix: a point (x, y, z, 1) is multiplied from the left.
struct Mat4 {
    double m[4][4] = {};

    static Mat4 identity();
    Mat4 operator*(const Mat4& o) const;
    // False when the matrix is singular (zoom 0 or a Z scale of 0).
    bool inverted(Mat4& out) const;
};

// The rotatable, zoomable projection of the backplot. Angles in radians.
struct BackplotView {
    double skalz = 1.0;
    double rotyv = 0;
    double rotzv = 7.0 * 3.14159265358979323846 / 4.0;
    double rotxv = 2.625 * 3.14159265358979323846;
    double zoom = 40.0;
    double tx = 0, ty = 0;

    // Z scale and the three rotations: also the orientation of the axis symbol.
    Mat4 orientation() const;
    // orientation, zoom, then the move to the centre of a width × height box.
    Mat4 matrix(int width, int height) const;

    void zoomIn() { zoom *= 1.1; }
    void zoomOut() { zoom *= 0.9090909090909090909; }
    void rotateLeft();
    void rotateRight();
    void rotateUp();
    void rotateDown();
    void autoRotateTick();
};

enum class FixedView { Top, Bottom, Front, Back, Right, Left, Iso, LatheRadius, LatheDiameter };

// Sets the rotations of a fixed view and a Z scale of 1; zoom and pan stay.
void applyFixedView(BackplotView& view, FixedView fixed);

struct ScreenPoint {
    int x = 0, y = 0;
    bool operator==(const ScreenPoint& o) const { return x == o.x && y == o.y; }
};

// Rounds to the nearest pixel, halves away from zero; far-off points are
// held at a distance that keeps every later integer sum exact.
inline int clampPixel(double v)
{
    // A point far off screen keeps its direction; beyond ±2^28 pixels nothing
    // is visible and sums of two coordinates still fit an int.
    constexpr double limit = 268435456.0;
    const double c = v == v ? std::min(std::max(v, -limit), limit) : 0.0;
    // Halves away from zero like lround, without its call or a branch (the
    // view rounds millions of points a redraw): the largest double below 0.5
    // keeps 0.49999999999999994 from rounding up.
    return int(c + std::copysign(0.49999999999999994, c));
}

// Projection of model coordinates (already turned by A/B/C) to pixels.
inline ScreenPoint projectModel(const Mat4& M, double p, double q, double r)
{
    const double sx = p * M.m[0][0] + q * M.m[1][0] + r * M.m[2][0] + M.m[3][0];
    const double sy = p * M.m[0][1] + q * M.m[1][1] + r * M.m[2][1] + M.m[3][1];
    return {clampPixel(sx), clampPixel(sy)};
}

ScreenPoint projectSegment(const Mat4& M, const BackplotSegment& s);

// The model point under a pixel: the inverse matrix applied to (x, y, 0, 1),
// divided by its fourth component.
void unprojectPixel(const Mat4& inverse, int x, int y, double& mx, double& my, double& mz);

// "X1.00, Y2.00, Z 3.00" for the status bar; X doubled in diameter mode.
QString statusCoordinates(double x, double y, double z, bool diameterMode);
// "X 1.00, Y 2.00, Z 3.00" beside the caret marker.
QString caretCoordinates(double x, double y, double z, bool diameterMode);

// Pixel extents of everything drawn that belongs to a block.
struct PixelExtents {
    bool valid = false; // minxs
    int minx = 0, miny = 0, maxx = 0, maxy = 0;
    void add(ScreenPoint p);
};

// The first half of "zoom to fit": scales the zoom so the extents fill the
// box. False (nothing changed) without extents or when they have no width or
// no height.
bool fitZoom(BackplotView& view, const PixelExtents& e, int width, int height);
// The second half, after a redraw with the new zoom: centres the drawing.
void centreOn(BackplotView& view, const PixelExtents& e, int width, int height);
