/*
 * Rasterises one character's engraving depth and reads it back as straight pieces.
 * engraveCharacter shifts the outline so the image starts at (0, 0) and marks the inside pixels
 * with Image::fillMask. It then uses depthBound's distance transform, which borrows depth_ as
 * scratch, as a clipping limit. After resetDepth, every facet draws its clipped triangles with
 * drawPolygon, and each pixel keeps the smallest depth it is given. scanRows then turns each row
 * of Image::value into pieces, shifted back by the same origin.
 */
#include "engraving/DepthImage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace engraving {

namespace {

// Depth of an inside pixel that no facet has reached yet; resetDepth starts every pixel here so
// that drawPolygon's minimum takes the first facet's value.
constexpr std::uint32_t kUnset = std::numeric_limits<std::uint32_t>::max();

struct Point {
    double x;
    double y;
};

// A convex polygon of at most five corners (a triangle cut by one line).
struct Polygon {
    std::array<Point, 5> p{};
    // Corners in use; clipping a triangle by one line yields at most four, so the fifth slot is
    // never reached.
    int n = 0;
};

// The triangle's part where the facet is at most `limit` deep: the plane's
// depth at q is (q − origin) · normal.
Polygon clipTriangle(const Point& a, const Point& b, const Point& c, const Point& origin, double nx, double ny,
                     double limit)
{
    const Point in[3] = {a, b, c};
    auto depth = [&](const Point& q) { return (q.x - origin.x) * nx + (q.y - origin.y) * ny; };
    Polygon out;
    // Each corner is kept when it is not deeper than limit, and a new corner is added where a side
    // strictly crosses the limit line; a corner exactly on the line is kept and adds no crossing.
    // Example: depths 0, 0, 10 with limit 5 give the two shallow corners plus the midpoints of the
    // two sides to the deep one, four corners in all.
    for (int i = 0; i < 3; ++i) {
        const Point& s = in[i];
        const Point& e = in[(i + 1) % 3];
        const double ds = depth(s) - limit;
        const double de = depth(e) - limit;
        if (ds <= 0)
            out.p[out.n++] = s;
        if ((ds < 0 && de > 0) || (ds > 0 && de < 0)) {
            const double t = ds / (ds - de);
            out.p[out.n++] = {s.x + (e.x - s.x) * t, s.y + (e.y - s.y) * t};
        }
    }
    return out;
}

// Per-pixel inside mask and depth for one character, stored row after row; pixel (x, y) samples
// the point (x, y) of the moved outline, so pixel centres lie on integer coordinates.
class Image {
public:
    Image(int width, int height)
        : width_(width), height_(height), depth_(std::size_t(width) * std::size_t(height), 0),
          inside_(std::size_t(width) * std::size_t(height), 0)
    {
    }

    int width() const { return width_; }
    int height() const { return height_; }
    std::uint32_t& depth(int x, int y) { return depth_[std::size_t(y) * std::size_t(width_) + std::size_t(x)]; }
    std::uint8_t& inside(int x, int y) { return inside_[std::size_t(y) * std::size_t(width_) + std::size_t(x)]; }

    // Even-odd fill at the pixel centres, then a two pixel wide stroke along
    // every edge cleared again: counters and the outline stay outside.
    void fillMask(const std::vector<EdgeContour>& contours)
    {
        std::vector<double> crossings;
        for (int y = 0; y < height_; ++y) {
            crossings.clear();
            const double cy = y;
            for (const EdgeContour& contour : contours) {
                for (const Edge& e : contour) {
                    // Half-open test: an edge counts when exactly one end lies at or below the
                    // row, so horizontal edges never count and the division below never has a zero
                    // denominator.
                    if ((e.y1 <= cy) != (e.y2 <= cy))
                        crossings.push_back(e.x1 + (e.x2 - e.x1) * (cy - e.y1) / (e.y2 - e.y1));
                }
            }
            std::sort(crossings.begin(), crossings.end());
            // Sorted crossings pair up as inside spans, from the first column at or after one
            // crossing to the last at or before the next: crossings 2.3 and 5.0 mark columns 3 to
            // 5.
            for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
                const int from = std::max(0, int(std::ceil(crossings[i])));
                const int to = std::min(width_ - 1, int(std::floor(crossings[i + 1])));
                for (int x = from; x <= to; ++x)
                    inside(x, y) = 1;
            }
        }
        // Clearing runs after every row is filled, so the outline pixels end up outside with value
        // 0, which is where scanRows' pieces start and end at the surface.
        for (const EdgeContour& contour : contours) {
            for (const Edge& e : contour)
                clearStroke(e);
        }
    }

    // Pixels nearer than one pixel to the edge (measured along x or y).
    void clearStroke(const Edge& e)
    {
        // Rows strictly within one pixel of the edge's y range: an edge from (2.5, 3) to (2.5, 7)
        // clears rows 3 to 7 and, with lo = hi = 2.5, columns 2 and 3.
        const int y0 = std::max(0, int(std::floor(std::min(e.y1, e.y2) - 1)) + 1);
        const int y1 = std::min(height_ - 1, int(std::ceil(std::max(e.y1, e.y2) + 1)) - 1);
        for (int y = y0; y <= y1; ++y) {
            // The edge's x range within the rows y − 1 … y + 1.
            double lo = 0;
            double hi = 0;
            if (e.y1 == e.y2) {
                lo = std::min(e.x1, e.x2);
                hi = std::max(e.x1, e.x2);
            } else {
                // The edge's parameters at rows y − 1 and y + 1, clamped to its ends, bound the
                // part of the edge lying within one row of y.
                const double ta = std::clamp((y - 1 - e.y1) / (e.y2 - e.y1), 0.0, 1.0);
                const double tb = std::clamp((y + 1 - e.y1) / (e.y2 - e.y1), 0.0, 1.0);
                const double xa = e.x1 + (e.x2 - e.x1) * ta;
                const double xb = e.x1 + (e.x2 - e.x1) * tb;
                lo = std::min(xa, xb);
                hi = std::max(xa, xb);
            }
            const int from = std::max(0, int(std::floor(lo - 1)) + 1);
            const int to = std::min(width_ - 1, int(std::ceil(hi + 1)) - 1);
            for (int x = from; x <= to; ++x)
                inside(x, y) = 0;
        }
    }

    // A bound of the depth inside: the longest 8-connected path (steps of 1
    // and √2) from an inside pixel to an outside one, which is never shorter
    // than the straight distance to the outline.
    double depthBound()
    {
        constexpr std::uint32_t kStraight = 1000;
        constexpr std::uint32_t kDiagonal = 1415;
        for (std::size_t i = 0; i < depth_.size(); ++i)
            depth_[i] = inside_[i] ? kUnset / 2 : 0;
        auto relax = [&](int x, int y, int dx, int dy, std::uint32_t step) {
            const int nx = x + dx;
            const int ny = y + dy;
            std::uint32_t& d = depth(x, y);
            // Neighbours beyond the image count as outside, at depth 0.
            const std::uint32_t n = (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) ? 0 : depth(nx, ny);
            d = std::min(d, n + step);
        };
        // Two-pass chamfer distance transform in thousandths of a pixel. The forward pass takes
        // the left and previous-row neighbours, and the backward pass the right and next-row ones.
        // Outside pixels are skipped because they stay 0.
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                if (!depth(x, y))
                    continue;
                relax(x, y, -1, 0, kStraight);
                relax(x, y, 0, -1, kStraight);
                relax(x, y, -1, -1, kDiagonal);
                relax(x, y, 1, -1, kDiagonal);
            }
        }
        std::uint32_t most = 0;
        for (int y = height_ - 1; y >= 0; --y) {
            for (int x = width_ - 1; x >= 0; --x) {
                if (!depth(x, y))
                    continue;
                relax(x, y, 1, 0, kStraight);
                relax(x, y, 0, 1, kStraight);
                relax(x, y, 1, 1, kDiagonal);
                relax(x, y, -1, 1, kDiagonal);
                most = std::max(most, depth(x, y));
            }
        }
        // Thousandths back to pixels plus one pixel of margin: a deepest value of 3000 gives a
        // limit of 4.
        return most / double(kStraight) + 1;
    }

    // Needed after depthBound, whose distances left in depth_ would otherwise act as minima for
    // drawPolygon.
    void resetDepth() { std::fill(depth_.begin(), depth_.end(), kUnset); }

    // Writes the facet's depth into the inside pixels of the polygon where
    // it is less than what they hold.
    void drawPolygon(const Polygon& poly, const Point& origin, double nx, double ny)
    {
        // Fewer than three corners means clipTriangle left no area to fill.
        if (poly.n < 3)
            return;
        double minY = poly.p[0].y;
        double maxY = minY;
        for (int i = 1; i < poly.n; ++i) {
            minY = std::min(minY, poly.p[i].y);
            maxY = std::max(maxY, poly.p[i].y);
        }
        // kSlack lets rows and columns lying on a corner or side, up to rounding error, still be
        // drawn.
        constexpr double kSlack = 1e-9;
        const int y0 = std::max(0, int(std::ceil(minY - kSlack)));
        const int y1 = std::min(height_ - 1, int(std::floor(maxY + kSlack)));
        for (int y = y0; y <= y1; ++y) {
            double lo = std::numeric_limits<double>::infinity();
            double hi = -lo;
            // The polygon is convex, so its span in row y runs from the least to the greatest x at
            // which its sides meet the row; a horizontal side contributes both of its ends.
            for (int i = 0; i < poly.n; ++i) {
                const Point& a = poly.p[i];
                const Point& b = poly.p[(i + 1) % poly.n];
                const double ya = std::min(a.y, b.y);
                const double yb = std::max(a.y, b.y);
                if (y < ya - kSlack || y > yb + kSlack)
                    continue;
                if (a.y == b.y) {
                    lo = std::min({lo, a.x, b.x});
                    hi = std::max({hi, a.x, b.x});
                } else {
                    const double t = std::clamp((y - a.y) / (b.y - a.y), 0.0, 1.0);
                    const double x = a.x + (b.x - a.x) * t;
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
            }
            const int x0 = std::max(0, int(std::ceil(lo - kSlack)));
            const int x1 = std::min(width_ - 1, int(std::floor(hi + kSlack)));
            // The facet depth (x − ox)·nx + (y − oy)·ny, split into a per-row constant plus x·nx.
            const double rowDepth = (y - origin.y) * ny - origin.x * nx;
            for (int x = x0; x <= x1; ++x) {
                if (!inside(x, y))
                    continue;
                // Depth is rounded to whole units and held at or below the surface; keeping the
                // least value over all facets leaves each pixel at the shallowest facet plane
                // covering it.
                const double z = std::max(0.0, std::round(rowDepth + x * nx));
                std::uint32_t& d = depth(x, y);
                if (z < double(d))
                    d = std::uint32_t(z);
            }
        }
    }

    // The combined value of a pixel: its depth inside the letter, 0 outside
    // and on the outline. A pixel inside that no facet reached stays at the
    // surface rather than be cut to an unknown depth.
    std::uint32_t value(int x, int y)
    {
        if (!inside(x, y))
            return 0;
        const std::uint32_t d = depth(x, y);
        return d == kUnset ? 0 : d;
    }

private:
    int width_;
    int height_;
    std::vector<std::uint32_t> depth_;
    std::vector<std::uint8_t> inside_;
};

// Reads the image row by row, from the top row down and each row from left
// to right, into pieces along the monotonic stretches of the profile.
void scanRows(Image& image, double ox, double oy, std::vector<Piece>& out)
{
    // Rows run from the top of the image down, since y is up. p is the previous column's value and
    // starts at 0, as if surface lay left of column 0. A run starts at the column before the
    // change, at depth p. Its direction p − c is negative for a run getting deeper, positive for
    // one getting shallower and 0 for a flat one.
    for (int row = image.height() - 1; row >= 0; --row) {
        const double y = oy + row;
        std::int64_t p = 0;
        bool open = false;
        std::int64_t direction = 0;
        int irregular = 0;
        int startColumn = 0;
        std::int64_t startValue = 0;
        auto emit = [&](int column) {
            out.push_back({ox + startColumn, ox + column, y, std::uint32_t(startValue), std::uint32_t(p)});
        };
        auto startRun = [&](int column, std::int64_t c) {
            open = true;
            startColumn = column;
            startValue = p;
            direction = p - c;
            irregular = 0;
        };
        for (int column = 0; column < image.width(); ++column) {
            const std::int64_t c = image.value(column, row);
            if (open) {
                // irregular counts steps that disagree with the run's kind: a flat step in a
                // sloped run, or a change in a flat one. A run absorbs at most three of them
                // before it is cut.
                if ((p == c && direction != 0) || (p != c && direction == 0))
                    ++irregular;
                // A deepening run ends when the depth falls; any other run ends when it rises or
                // when the previous pixel is at the surface. The piece ends at column − 1, where
                // the next run starts, so pieces of a row join end to end. Example: values 0, 3,
                // 2, 1, 0, 0 give one piece from column 0 (depth 0) to column 1 (depth 3) and
                // another from column 1 (depth 3) to column 4 (depth 0).
                if (direction < 0) {
                    if (p - c > 0 || irregular > 3) {
                        emit(column - 1);
                        startRun(column - 1, c);
                    }
                } else if (p - c < 0 || p == 0 || irregular > 3) {
                    emit(column - 1);
                    if (p == 0)
                        open = false;
                    else
                        startRun(column - 1, c);
                }
            }
            // Outside a run, only a change of value opens one, so stretches of equal surface
            // pixels give no pieces.
            if (!open && p != c)
                startRun(column - 1, c);
            p = c;
        }
    }
}

} // namespace

// The facet vector is the edge direction turned clockwise and made kFacetDepth long: an edge from
// (0, 0) to (10, 0) gets (0, −k). Zero-length and non-finite edges are dropped, so a facet's
// neighbours are the nearest edges that have length.
std::vector<std::vector<Facet>> facetsOf(const std::vector<EdgeContour>& contours)
{
    const double k = kFacetDepth;
    std::vector<std::vector<Facet>> result;
    for (const EdgeContour& contour : contours) {
        std::vector<Facet> facets;
        for (const Edge& e : contour) {
            const double length = std::hypot(e.x2 - e.x1, e.y2 - e.y1);
            if (!(length > 0) || !std::isfinite(length))
                continue;
            Facet f{e.x1, e.y1, e.x2, e.y2};
            f.nx = k * (e.y2 - e.y1) / length;
            f.ny = k * (e.x1 - e.x2) / length;
            facets.push_back(f);
        }
        const std::size_t n = facets.size();
        // The corner vector between facet e and its neighbour g: the sum of
        // their facet vectors stretched until its part along e's normal is as
        // long as e's facet vector; left as the sum where that is impossible.
        auto corner = [&](const Facet& e, const Facet& g, double& cx, double& cy) {
            cx = e.nx + g.nx;
            cy = e.ny + g.ny;
            const double along = cx * e.nx + cy * e.ny;
            // Scaling by |e.n|² / (c · e.n) makes c's part along e's normal exactly |e.n|.
            // Perpendicular facets (k, 0) and (0, k) keep c = (k, k). Opposite ones sum to zero
            // and stay zero. A single facet is its own neighbour, so c = 2n is halved back to n.
            const double scale = (e.nx * e.nx + e.ny * e.ny) / along;
            if (along != 0 && std::isfinite(scale)) {
                cx *= scale;
                cy *= scale;
            }
        };
        for (std::size_t i = 0; i < n; ++i) {
            Facet& f = facets[i];
            corner(f, facets[(i + 1) % n], f.mex, f.mey);
            corner(f, facets[(i + n - 1) % n], f.msx, f.msy);
        }
        // A contour with no edge of length adds no facet list.
        if (n)
            result.push_back(std::move(facets));
    }
    return result;
}

// Bounds of every endpoint, widened 1.2 times in total and rounded: a 50 × 100 outline gives 60 ×
// 120. Without edges, or when a size is not finite or beyond 1e12, both stay 0.
void imageSize(const std::vector<EdgeContour>& contours, std::int64_t& width, std::int64_t& height)
{
    width = 0;
    height = 0;
    bool any = false;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const EdgeContour& contour : contours) {
        for (const Edge& e : contour) {
            for (const auto& [x, y] : {std::pair{e.x1, e.y1}, std::pair{e.x2, e.y2}}) {
                if (!any) {
                    minX = maxX = x;
                    minY = maxY = y;
                    any = true;
                }
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    const double w = (maxX - minX) * 1.2;
    const double h = (maxY - minY) * 1.2;
    if (!any || !std::isfinite(w) || !std::isfinite(h) || w > 1e12 || h > 1e12)
        return;
    width = std::llround(w);
    height = std::llround(h);
}

EngraveProblem engraveCharacter(const std::vector<EdgeContour>& contours, std::vector<Piece>& out,
                                CharacterStats* stats)
{
    if (stats)
        *stats = {};
    std::int64_t width = 0;
    std::int64_t height = 0;
    imageSize(contours, width, height);
    if (width <= 0 || height <= 0)
        return EngraveProblem::None;
    if (width * height > kMaxImagePixels)
        return EngraveProblem::ImageTooLarge;

    double minX = std::numeric_limits<double>::infinity();
    double minY = minX;
    double maxX = -minX;
    double maxY = -minX;
    for (const EdgeContour& contour : contours) {
        for (const Edge& e : contour) {
            minX = std::min({minX, e.x1, e.x2});
            maxX = std::max({maxX, e.x1, e.x2});
            minY = std::min({minY, e.y1, e.y2});
            maxY = std::max({maxY, e.y1, e.y2});
        }
    }
    // The origin lies a tenth of the size below and left of the bounds, so the moved outline keeps
    // that margin inside the image.
    const double ox = minX - (maxX - minX) / 10;
    const double oy = minY - (maxY - minY) / 10;
    std::vector<EdgeContour> moved = contours;
    for (EdgeContour& contour : moved) {
        for (Edge& e : contour)
            e = {e.x1 - ox, e.y1 - oy, e.x2 - ox, e.y2 - oy};
    }

    Image image{int(width), int(height)};
    image.fillMask(moved);
    // Facet vectors are kFacetDepth long, so each facet is clipped at this deepest possible depth
    // rather than covering a band that wide.
    const double limit = image.depthBound();
    image.resetDepth();
    for (const std::vector<Facet>& facets : facetsOf(moved)) {
        for (const Facet& f : facets) {
            const double k = kFacetDepth;
            const Point p1{f.x1, f.y1};
            const Point p2{f.x2, f.y2};
            const Point p1n{f.x1 + f.nx, f.y1 + f.ny};
            const Point p2n{f.x2 + f.nx, f.y2 + f.ny};
            // The wedges between the facet vector and the corner vector at each end, then the band
            // along the edge split into two triangles.
            const Point triangles[4][3] = {
                {p1, p1n, {f.x1 + f.msx, f.y1 + f.msy}},
                {p2, p2n, {f.x2 + f.mex, f.y2 + f.mey}},
                {p1, p1n, p2n},
                {p1, p2n, p2},
            };
            // The facet's depth at q: the distance from the edge's line,
            // (q − P1) · n with n the unit normal.
            const double ux = f.nx / k;
            const double uy = f.ny / k;
            for (const auto& t : triangles)
                image.drawPolygon(clipTriangle(t[0], t[1], t[2], p1, ux, uy, limit), p1, ux, uy);
        }
    }
    // out may already hold earlier characters' pieces, so the count is the difference.
    const std::size_t before = out.size();
    scanRows(image, ox, oy, out);
    if (stats) {
        stats->width = int(width);
        stats->height = int(height);
        stats->pieces = std::int64_t(out.size() - before);
    }
    return EngraveProblem::None;
}

} // namespace engraving
