#pragma once

#include <cstdint>

namespace singleline {

// The built-in stroke font: Hershey's simplex Roman in its published table
// form, one row per code 32…126: the pair count n, the advance width, then
// n pairs (x, y) where (−1, −1) lifts the pen; the rest of the row is −1.
// Cap height 21, baseline y = 0, y up.
inline constexpr int kHersheyGlyphCount = 95;
inline constexpr int kHersheyRowLength = 112;
inline constexpr int kHersheyFirstCode = 32;
inline constexpr int kHersheyLastCode = 126;

extern const std::int32_t kHersheySimplex[kHersheyGlyphCount][kHersheyRowLength];

// The row of a code; codes outside 32…126 get the row of index 32 ("@").
inline const std::int32_t* hersheyRow(int code)
{
    const int index = code >= kHersheyFirstCode && code <= kHersheyLastCode ? code - kHersheyFirstCode : 32;
    return kHersheySimplex[index];
}

} // namespace singleline
