/*
 * Converts a FreeType outline, whose points are in 26.6 pixels, into a GlyphOutline of 16.16
 * points made only of lines and quadratic splines. convert hands each contour to convertContour,
 * which rotates it to start on an on-curve point and feeds a Builder one piece at a time. The
 * Builder keeps the pen in pixels so cubics can be measured: each cubic is cut at its x and y
 * turning points and every monotone part becomes one or more quadratics. The element and conic
 * vectors are cleared and refilled per contour.
 */
#include "platform/font/OutlineConversion.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

using outline::CurveType;
using outline::GlyphOutline;
using outline::PointD;
using outline::PointFx;

namespace {

PointD toPixels(const FT_Vector& v) { return {double(v.x) / 64.0, double(v.y) / 64.0}; }

// 26.6 to 16.16: multiplying by 1024 keeps the value, so 64 (one pixel) becomes 65536.
PointFx toFixed(const FT_Vector& v) { return {outline::Fixed(v.x) * 1024, outline::Fixed(v.y) * 1024}; }

PointFx toFixed(const PointD& p) { return {outline::doubleToFixed(p.x), outline::doubleToFixed(p.y)}; }

PointD lerp(const PointD& a, const PointD& b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

struct Cubic {
    PointD p0, p1, p2, p3;

    PointD at(double t) const
    {
        const double u = 1 - t;
        return {u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x,
                u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y};
    }

    // The piece between t0 and t1 (de Casteljau twice).
    Cubic part(double t0, double t1) const
    {
        // The first cut at t1 keeps the left part; t0 is then rescaled to that part: t0 0.25 and
        // t1 0.5 give s 0.5.
        Cubic c = *this;
        if (t1 < 1) {
            const PointD a = lerp(c.p0, c.p1, t1), b = lerp(c.p1, c.p2, t1), d = lerp(c.p2, c.p3, t1);
            const PointD ab = lerp(a, b, t1), bd = lerp(b, d, t1);
            c = {c.p0, a, ab, lerp(ab, bd, t1)};
        }
        if (t0 > 0) {
            const double s = t0 / t1;
            const PointD a = lerp(c.p0, c.p1, s), b = lerp(c.p1, c.p2, s), d = lerp(c.p2, c.p3, s);
            const PointD ab = lerp(a, b, s), bd = lerp(b, d, s);
            c = {lerp(ab, bd, s), bd, d, c.p3};
        }
        return c;
    }
};

// Parameters in (0, 1) where the cubic's coordinate turns.
void turningPoints(double a, double b, double c, double d, double* out, int& count)
{
    // Derivative / 3: (b−a)(1−t)² + 2(c−b)(1−t)t + (d−c)t².
    const double e = b - a, f = c - b, g = d - c;
    // Coefficients of that derivative as qa t² + qb t + qc; roots at the ends or outside are
    // dropped since no cut is needed there.
    const double qa = e - 2 * f + g;
    const double qb = 2 * (f - e);
    const double qc = e;
    auto add = [&](double t) {
        if (t > 1e-9 && t < 1 - 1e-9)
            out[count++] = t;
    };
    if (std::abs(qa) < 1e-12) {
        if (std::abs(qb) > 1e-12)
            add(-qc / qb);
        return;
    }
    const double disc = qb * qb - 4 * qa * qc;
    if (disc < 0)
        return;
    const double root = std::sqrt(disc);
    add((-qb + root) / (2 * qa));
    add((-qb - root) / (2 * qa));
}

class Builder {
public:
    explicit Builder(GlyphOutline& target) : target_(target) {}

    void beginContour(const PointFx& start, const PointD& startPixels)
    {
        target_.beginContour(start);
        pen_ = startPixels;
    }
    void line(const PointFx& to, const PointD& toPixels)
    {
        target_.addPoint(CurveType::Line, to, true);
        pen_ = toPixels;
    }
    // A run of conic control points ending at an on-curve point.
    void qspline(const PointFx* controls, int count, const PointFx& to, const PointD& toPixels)
    {
        target_.addPoint(CurveType::QSpline, controls[0], false);
        for (int i = 1; i < count; ++i)
            target_.addPoint(CurveType::QSpline, controls[i], true);
        target_.addPoint(CurveType::QSpline, to, true);
        pen_ = toPixels;
    }
    // Each coordinate adds at most two turning points, so at most four cuts and five monotone
    // parts; parts shorter than 1e-9 are skipped. Only the final part receives the exact end
    // point.
    void cubic(const PointD& c1, const PointD& c2, const PointFx& to, const PointD& toPixels)
    {
        const Cubic whole{pen_, c1, c2, toPixels};
        double cuts[6];
        int count = 0;
        turningPoints(whole.p0.x, whole.p1.x, whole.p2.x, whole.p3.x, cuts, count);
        turningPoints(whole.p0.y, whole.p1.y, whole.p2.y, whole.p3.y, cuts, count);
        std::sort(cuts, cuts + count);
        double t0 = 0;
        for (int i = 0; i <= count; ++i) {
            const double t1 = i < count ? cuts[i] : 1.0;
            if (t1 - t0 > 1e-9)
                monotonePiece(whole.part(t0, t1), i == count ? &to : nullptr);
            t0 = t1;
        }
        pen_ = toPixels;
    }

private:
    // A cubic monotone in x and y, as quadratics whose control points stay
    // inside the box of their end points.
    void monotonePiece(const Cubic& c, const PointFx* exactEnd)
    {
        // Third difference of the control points; sqrt(3)/36 times its length bounds how far one
        // quadratic strays from the cubic, and n pieces divide that by n³, hence the cube root. An
        // error 10 times the tolerance gives ceil(2.15) = 3 pieces; the count stays between 1 and
        // 32.
        const double dx = c.p3.x - 3 * c.p2.x + 3 * c.p1.x - c.p0.x;
        const double dy = c.p3.y - 3 * c.p2.y + 3 * c.p1.y - c.p0.y;
        const double error = std::sqrt(3.0) / 36.0 * std::sqrt(dx * dx + dy * dy);
        const int pieces = std::clamp(int(std::ceil(std::cbrt(error / kCubicTolerance))), 1, 32);
        PointD start = c.p0;
        for (int k = 0; k < pieces; ++k) {
            const Cubic part = pieces == 1 ? c : c.part(double(k) / pieces, double(k + 1) / pieces);
            const PointD end = k + 1 == pieces ? c.p3 : part.p3;
            // Quadratic control from the cubic's, (3(p1 + p2) - p0 - p3) / 4, then clamped into
            // the box of the piece's ends so the quadratic cannot leave that box.
            PointD control{(3 * (part.p1.x + part.p2.x) - part.p0.x - part.p3.x) / 4,
                           (3 * (part.p1.y + part.p2.y) - part.p0.y - part.p3.y) / 4};
            control.x = std::clamp(control.x, std::min(start.x, end.x), std::max(start.x, end.x));
            control.y = std::clamp(control.y, std::min(start.y, end.y), std::max(start.y, end.y));
            // The contour's last point keeps the source's fixed value, not one converted back from
            // doubles.
            const PointFx endFx = (k + 1 == pieces && exactEnd) ? *exactEnd : toFixed(end);
            const PointFx controlFx = toFixed(control);
            target_.addPoint(CurveType::QSpline, controlFx, false);
            target_.addPoint(CurveType::QSpline, endFx, true);
            start = end;
        }
    }

    GlyphOutline& target_;
    PointD pen_;
};

using Element = OutlineConverter::Element;

void convertContour(const FT_Outline& source, int first, int last, Builder& builder, std::vector<Element>& elements,
                    std::vector<PointFx>& conics)
{
    const int count = last - first + 1;
    auto tag = [&](int i) { return int(FT_CURVE_TAG(source.tags[first + i])); };
    auto element = [&](int i) {
        const FT_Vector& v = source.points[first + i];
        return Element{tag(i), toFixed(v), toPixels(v)};
    };

    // The contour starts at its first on-curve point and points before it are visited last: tags
    // conic, on, on give start on, then on, conic and the start again.
    int startIndex = -1;
    for (int i = 0; i < count && startIndex < 0; ++i) {
        if (tag(i) == FT_CURVE_TAG_ON)
            startIndex = i;
    }
    // The points after the start, in order, ending with the start again.
    elements.clear();
    Element start;
    if (startIndex >= 0) {
        start = element(startIndex);
        for (int step = 1; step < count; ++step)
            elements.push_back(element((startIndex + step) % count));
    } else {
        // Only conic points: the contour starts at the implied on-curve
        // point between the last and the first.
        for (int i = 0; i < count; ++i) {
            // A contour with cubic points but no on-curve point is dropped without starting a
            // contour.
            if (tag(i) != FT_CURVE_TAG_CONIC)
                return;
        }
        const FT_Vector& a = source.points[last];
        const FT_Vector& b = source.points[first];
        // The midpoint in both units: (a + b) * 512 is the 26.6 sum halved and scaled by 1024.
        start = {FT_CURVE_TAG_ON,
                 {(outline::Fixed(a.x) + b.x) * 512, (outline::Fixed(a.y) + b.y) * 512},
                 {(double(a.x) + double(b.x)) / 128.0, (double(a.y) + double(b.y)) / 128.0}};
        for (int i = 0; i < count; ++i)
            elements.push_back(element(i));
    }
    elements.push_back(start);
    builder.beginContour(start.fixed, start.pixels);

    conics.clear();
    PointD cubicControls[2];
    PointFx cubicFixed[2];
    int cubicCount = 0;
    for (std::size_t k = 0; k < elements.size(); ++k) {
        const Element& e = elements[k];
        if (e.tag == FT_CURVE_TAG_CONIC) {
            conics.push_back(e.fixed);
            continue;
        }
        if (e.tag == FT_CURVE_TAG_CUBIC) {
            // Cubic control points beyond the second before an on-curve point are ignored.
            if (cubicCount < 2) {
                cubicControls[cubicCount] = e.pixels;
                cubicFixed[cubicCount] = e.fixed;
                ++cubicCount;
            }
            continue;
        }
        // Pending controls decide the piece: a conic run becomes a spline, two cubic controls a
        // cubic, a single one a quadratic with that control. Without controls a line is written,
        // except to the closing start point, which is left implied.
        const bool closing = k + 1 == elements.size();
        if (!conics.empty())
            builder.qspline(conics.data(), int(conics.size()), e.fixed, e.pixels);
        else if (cubicCount == 2)
            builder.cubic(cubicControls[0], cubicControls[1], e.fixed, e.pixels);
        else if (cubicCount == 1)
            builder.qspline(cubicFixed, 1, e.fixed, e.pixels);
        else if (!closing)
            builder.line(e.fixed, e.pixels);
        conics.clear();
        cubicCount = 0;
    }
}

} // namespace

void OutlineConverter::convert(const FT_Outline& source, GlyphOutline& target)
{
    target.clear();
    Builder builder(target);
    int first = 0;
    for (int c = 0; c < source.n_contours; ++c) {
        const int last = source.contours[c];
        // Ends must rise and stay below n_points; the first that does not stops the conversion,
        // keeping the contours before it.
        if (last < first || last >= source.n_points)
            break;
        convertContour(source, first, last, builder, elements_, conics_);
        first = last + 1;
    }
}

} // namespace platform
