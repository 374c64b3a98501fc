/*
 * Collects, per scanline, where the outline's segments cross it, with one crossing per scanline
 * for each outline piece until ResetPieceMarks ends that piece. index_ maps a scanline's integer y
 * to its entry in coords_, and marked_ lists the entries the current piece touched, so only those
 * are unmarked. SortCrossings orders everything for pairing and rebuilds both lookups.
 */
#include "outline/FillLines.h"

#include "outline/Fixed.h"

#include <algorithm>
#include <cmath>

namespace outline {

double roundFillX(double x) { return roundHalfEven(x); }

void FillLineStore::CollectCrossings(double x1, double y1, double x2, double y2, int step)
{
    if (overflowed_ || step < 1)
        return;
    if (y1 > y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    // Equal y after the swap means a horizontal segment; segments with non-finite ends are skipped
    // as well.
    if (!(y1 < y2) || !std::isfinite(y1) || !std::isfinite(y2) || !std::isfinite(x1) || !std::isfinite(x2))
        return;
    // First and last scanline (multiples of step) with y1 <= y < y2.
    const double first = std::ceil(y1 / step) * step;
    // ceil(y2/step) − 1 keeps y2 itself out: for y1 = 3, y2 = 10, step 5, first and last are both
    // 5.
    const double last = (std::ceil(y2 / step) - 1) * step;
    if (first > last)
        return;
    // The whole segment is refused before any crossing is added, and the overflow flag makes
    // EmitFillLines emit nothing for the glyph.
    if ((last - first) / step + 1 > double(kMaxCrossings - total_)) {
        overflowed_ = true;
        return;
    }
    const std::int64_t from = saturatedInt(first);
    const std::int64_t to = saturatedInt(last);
    const double lowX = std::min(x1, x2);
    const double highX = std::max(x1, x2);
    for (std::int64_t y = from; y <= to; y += step) {
        const double x = x1 + (double(y) - y1) * (x2 - x1) / (y2 - y1);
        // Clamping keeps rounding in the interpolation from pushing x outside the segment's own x
        // span.
        addCrossing(y, std::clamp(x, lowX, highX));
    }
}

void FillLineStore::addCrossing(std::int64_t y, double x)
{
    auto [it, inserted] = index_.try_emplace(y, coords_.size());
    if (inserted)
        coords_.push_back({double(y), {}});
    Scanline& line = coords_[it->second];
    // One crossing per scanline and piece: a piece's later chords that reach
    // the same scanline again are ignored.
    for (const Crossing& c : line.crossings) {
        if (c.mark)
            return;
    }
    line.crossings.push_back({x, true});
    marked_.push_back(it->second);
    ++total_;
}

void FillLineStore::ResetPieceMarks()
{
    for (std::size_t index : marked_) {
        for (Crossing& c : coords_[index].crossings)
            c.mark = false;
    }
    marked_.clear();
}

void FillLineStore::SortCrossings()
{
    for (Scanline& line : coords_) {
        std::sort(line.crossings.begin(), line.crossings.end(),
                  [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
    }
    // Sorting moves the entries, so index_ and marked_ are rebuilt from the new positions.
    std::sort(coords_.begin(), coords_.end(), [](const Scanline& a, const Scanline& b) { return a.y < b.y; });
    index_.clear();
    for (std::size_t i = 0; i < coords_.size(); ++i)
        index_.emplace(saturatedInt(coords_[i].y), i);
    marked_.clear();
    for (std::size_t i = 0; i < coords_.size(); ++i) {
        for (const Crossing& c : coords_[i].crossings) {
            if (c.mark) {
                marked_.push_back(i);
                break;
            }
        }
    }
}

void FillLineStore::clear()
{
    coords_.clear();
    index_.clear();
    marked_.clear();
    total_ = 0;
    overflowed_ = false;
}

} // namespace outline
