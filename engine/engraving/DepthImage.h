#pragma once

// The engraving of one character for a V tool with 45° flanks: the depth
// below the surface equals the horizontal distance to the outline, built
// from one sloped plane per outline edge, rasterised at one pixel per output
// pixel and read back row by row into straight 3D pieces.

#include <cstdint>
#include <vector>

namespace engraving {

// An outline edge in output pixels, y up.
struct Edge {
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
};
using EdgeContour = std::vector<Edge>;

// A straight engraving piece along one pixel row, from (x1, y, z1) to
// (x2, y, z2): output pixels, z the depth below the surface (positive
// downwards, same unit).
struct Piece {
    double x1 = 0;
    double x2 = 0;
    double y = 0;
    std::uint32_t z1 = 0;
    std::uint32_t z2 = 0;

    friend bool operator==(const Piece&, const Piece&) = default;
};

// The per-edge facet data: the edge, its facet vector (normal into the
// letter scaled with its depth) and the corner vectors at its two ends.
struct Facet {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double nx = 0, ny = 0;   // facet vector, xy part
    double msx = 0, msy = 0; // corner vector at the start, xy part
    double mex = 0, mey = 0; // corner vector at the end, xy part
};

// The facet vector's z: the depth reached at the end of the xy part.
inline constexpr double kFacetDepth = 7071.067811865475; // 10000 / sqrt(2)

// Facets of the contours' edges that have length, with their corner vectors
// (each edge's neighbours are the previous and next edges with length of
// the same contour, the contour closed).
std::vector<std::vector<Facet>> facetsOf(const std::vector<EdgeContour>& contours);

// The largest depth image a character may need, in pixels (four bytes and
// one byte each): about 80 MB.
inline constexpr std::int64_t kMaxImagePixels = std::int64_t{16} * 1024 * 1024;

struct CharacterStats {
    int width = 0;  // depth image size, pixels
    int height = 0;
    std::int64_t pieces = 0;
};

// Why a character could not be engraved.
enum class EngraveProblem { None, ImageTooLarge };

// Appends the character's pieces to out. Characters without edges give no
// pieces and no image. The image holds the character's bounds widened by a
// tenth of their size on every side; it is refused (nothing appended) when
// larger than kMaxImagePixels.
EngraveProblem engraveCharacter(const std::vector<EdgeContour>& contours, std::vector<Piece>& out,
                                CharacterStats* stats = nullptr);

// The image size engraveCharacter would use for the contours.
void imageSize(const std::vector<EdgeContour>& contours, std::int64_t& width, std::int64_t& height);

} // namespace engraving
