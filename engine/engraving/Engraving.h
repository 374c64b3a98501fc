#pragma once

#include "engraving/DepthImage.h"
#include "outline/FontEngineInterface.h"
#include "writers/RunProgress.h"
#include "writers/TextBounds.h"
#include "writers/TrueTypeOutput.h"

#include <vector>

namespace engraving {

// The most pieces one text may give (32 bytes each): about 256 MB.
inline constexpr std::int64_t kMaxPieces = std::int64_t{8} * 1024 * 1024;

enum class EngravingProblem {
    None,
    ImageTooLarge, // a character's depth image would exceed kMaxImagePixels
    TooManyPieces, // the text's pieces would exceed kMaxPieces
};

// The engraving of a text: every piece in output pixels of the page's
// output resolution (y up, z the depth), the outline's bounds, and figures.
struct Engraving {
    std::vector<Piece> pieces;
    writers::TextBounds bounds;
    EngravingProblem problem = EngravingProblem::None;
    // The image that was refused.
    std::int64_t refusedWidth = 0;
    std::int64_t refusedHeight = 0;
    std::int64_t characters = 0; // characters with an outline
    int largestWidth = 0;        // largest depth image
    int largestHeight = 0;

    bool ok() const { return problem == EngravingProblem::None; }
};

// Lays the TrueType page's text out as the file writers do (circular
// arrangement off, straight pieces only) and engraves it character by
// character: only one character's outline and depth image exist at a time.
// A refused character ends the run with the problem and no pieces; a
// cancelled run throws writers::RunCancelled. The progress counts
// characters.
Engraving buildEngraving(outline::FontEngineInterface& fonts, const writers::TrueTypeText& text,
                         writers::RunProgress* progress = nullptr);

// A plain English account of a problem (for the command line).
QString problemText(const Engraving& engraving);

} // namespace engraving
