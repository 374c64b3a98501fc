/*
 * Implements the row-vector matrices of the backplot view and the helpers around them.
 * BackplotView composes its matrix from Z scale, rotations about Y, Z and X, zoom, and a move to
 * the box centre plus pan. Mat4::inverted() supplies the inverse that unprojectPixel() uses to
 * turn a pixel back into model coordinates. PixelExtents collects the pixels a drawing covered,
 * and fitZoom() then centreOn() use them to fit the drawing into the window.
 */
#include "backplot/ViewMatrix.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// With row vectors, x' = x·cos a + z·sin a and z' = −x·sin a + z·cos a.
Mat4 rotationY(double a)
{
    Mat4 t = Mat4::identity();
    t.m[0][0] = std::cos(a);
    t.m[0][2] = -std::sin(a);
    t.m[2][0] = std::sin(a);
    t.m[2][2] = std::cos(a);
    return t;
}

Mat4 rotationZ(double a)
{
    Mat4 t = Mat4::identity();
    t.m[0][0] = std::cos(a);
    t.m[0][1] = std::sin(a);
    t.m[1][0] = -std::sin(a);
    t.m[1][1] = std::cos(a);
    return t;
}

Mat4 rotationX(double a)
{
    Mat4 t = Mat4::identity();
    t.m[1][1] = std::cos(a);
    t.m[1][2] = std::sin(a);
    t.m[2][1] = -std::sin(a);
    t.m[2][2] = std::cos(a);
    return t;
}

QString fixed2(double v)
{
    // Avoids "-0.00" for values that round to zero.
    QString text = QString::number(v, 'f', 2);
    if (text == QLatin1String("-0.00"))
        text = QStringLiteral("0.00");
    return text;
}

} // namespace

Mat4 Mat4::identity()
{
    Mat4 r;
    for (int i = 0; i < 4; ++i)
        r.m[i][i] = 1.0;
    return r;
}

// In row-vector order a point times (A * B) goes through A first, so the later factor acts last.
Mat4 Mat4::operator*(const Mat4& o) const
{
    Mat4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += m[i][k] * o.m[k][j];
            r.m[i][j] = sum;
        }
    return r;
}

bool Mat4::inverted(Mat4& out) const
{
    // Gauss-Jordan with partial pivoting.
    double a[4][8];
    // The right half starts as the identity and ends as the inverse once the left half is reduced
    // to the identity.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            a[i][j] = m[i][j];
            a[i][j + 4] = i == j ? 1.0 : 0.0;
        }
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col]))
                pivot = r;
        // A pivot of 1e-300 or less, NaN or infinite counts as singular; the negated comparison
        // also catches NaN.
        if (!(std::fabs(a[pivot][col]) > 1e-300) || !std::isfinite(a[pivot][col]))
            return false;
        if (pivot != col)
            for (int j = 0; j < 8; ++j)
                std::swap(a[pivot][j], a[col][j]);
        const double d = a[col][col];
        for (int j = 0; j < 8; ++j)
            a[col][j] /= d;
        // Eliminating above the pivot as well as below leaves the left half diagonal, so no back
        // substitution is needed.
        for (int r = 0; r < 4; ++r) {
            if (r == col || a[r][col] == 0)
                continue;
            const double f = a[r][col];
            for (int j = 0; j < 8; ++j)
                a[r][j] -= f * a[col][j];
        }
    }
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out.m[i][j] = a[i][j + 4];
    return true;
}

Mat4 BackplotView::orientation() const
{
    Mat4 M = Mat4::identity();
    // Z is scaled before any rotation, so skalz stretches model Z only.
    Mat4 scaleZ = Mat4::identity();
    scaleZ.m[2][2] = skalz;
    M = M * scaleZ;
    M = M * rotationY(rotyv);
    M = M * rotationZ(rotzv);
    M = M * rotationX(rotxv);
    return M;
}

Mat4 BackplotView::matrix(int width, int height) const
{
    Mat4 M = orientation();
    Mat4 scale = Mat4::identity();
    scale.m[0][0] = scale.m[1][1] = scale.m[2][2] = zoom;
    M = M * scale;
    Mat4 move = Mat4::identity();
    // Integer halving puts the centre at 200 for a width of 401; pan is added in pixels after
    // zoom.
    move.m[3][0] = double(width / 2) + tx;
    move.m[3][1] = double(height / 2) + ty;
    return M * move;
}

// Each step is π/16, so 32 presses make a full turn.
void BackplotView::rotateLeft() { rotzv -= kPi / 16; }
void BackplotView::rotateRight() { rotzv += kPi / 16; }
void BackplotView::rotateUp() { rotxv -= kPi / 16; }
void BackplotView::rotateDown() { rotxv += kPi / 16; }

// Z turns twice as fast as X: a full Z turn takes 100 ticks, a full X turn 200.
void BackplotView::autoRotateTick()
{
    rotxv += kPi / 100;
    rotzv += kPi / 50;
}

void applyFixedView(BackplotView& view, FixedView fixed)
{
    struct Angles {
        double y, z, x;
    };
    static constexpr Angles table[] = {
        {0, 0, kPi},                     // Top
        {0, kPi, 0},                     // Bottom
        {0, 0, kPi / 2},                 // Front
        {0, kPi, kPi / 2},               // Back
        {0, 3 * kPi / 2, kPi / 2},       // Right
        {0, kPi / 2, kPi / 2},           // Left
        {0, 7 * kPi / 4, 2.625 * kPi},   // Iso
        {kPi / 2, 0, 3 * kPi / 2},       // LatheRadius
        {kPi / 2, 0, 3 * kPi / 2},       // LatheDiameter
    };
    // Indexed by the enum's order, so the rows must follow FixedView exactly.
    const Angles& a = table[int(fixed)];
    view.rotyv = a.y;
    view.rotzv = a.z;
    view.rotxv = a.x;
    view.skalz = 1.0;
}

ScreenPoint projectSegment(const Mat4& M, const BackplotSegment& s)
{
    double p, q, r;
    modelPoint(s, p, q, r);
    return projectModel(M, p, q, r);
}

// The pixel is taken at screen depth 0; a fourth component of 0 is replaced by 1 so there is no
// division by zero.
void unprojectPixel(const Mat4& inverse, int x, int y, double& mx, double& my, double& mz)
{
    const double in[4] = {double(x), double(y), 0.0, 1.0};
    double out[4] = {};
    for (int j = 0; j < 4; ++j)
        for (int k = 0; k < 4; ++k)
            out[j] += in[k] * inverse.m[k][j];
    const double w = out[3] != 0 ? out[3] : 1.0;
    mx = out[0] / w;
    my = out[1] / w;
    mz = out[2] / w;
}

QString statusCoordinates(double x, double y, double z, bool diameterMode)
{
    return QStringLiteral("X") + fixed2(diameterMode ? 2 * x : x) + QStringLiteral(", Y") + fixed2(y)
           + QStringLiteral(", Z ") + fixed2(z);
}

QString caretCoordinates(double x, double y, double z, bool diameterMode)
{
    return QStringLiteral("X ") + fixed2(diameterMode ? 2 * x : x) + QStringLiteral(", Y ") + fixed2(y)
           + QStringLiteral(", Z ") + fixed2(z);
}

void PixelExtents::add(ScreenPoint p)
{
    // The first point sets all four bounds, so a single point gives a box of zero size.
    if (!valid) {
        minx = maxx = p.x;
        miny = maxy = p.y;
        valid = true;
        return;
    }
    minx = std::min(minx, p.x);
    maxx = std::max(maxx, p.x);
    miny = std::min(miny, p.y);
    maxy = std::max(maxy, p.y);
}

bool fitZoom(BackplotView& view, const PixelExtents& e, int width, int height)
{
    if (!e.valid || e.maxx == e.minx || e.maxy == e.miny || width <= 0 || height <= 0)
        return false;
    // A 50-pixel margin is added to each side.
    const qint64 dx = qint64(e.maxx) - e.minx + 50;
    const qint64 dy = qint64(e.maxy) - e.miny + 50;
    // Compares aspects in integers. Example: extents 150×50 give 200×100; in a 400×300 box, 300 <
    // 400·100/200 = 200 is false, so width decides and zoom doubles.
    if (qint64(height) < qint64(width) * dy / dx)
        view.zoom *= double(height) / double(dy);
    else
        view.zoom *= double(width) / double(dx);
    return true;
}

void centreOn(BackplotView& view, const PixelExtents& e, int width, int height)
{
    if (!e.valid)
        return;
    // Puts the left edge at half the spare width. Example: extents 100…300 in a width of 600 move
    // tx by (600 − 200)/2 − 100 = 100, giving 200…400.
    view.tx += double((qint64(width) - (qint64(e.maxx) - e.minx)) / 2 - e.minx);
    view.ty += double((qint64(height) - (qint64(e.maxy) - e.miny)) / 2 - e.miny);
}
