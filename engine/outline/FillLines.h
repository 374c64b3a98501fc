#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace outline {

// The crossings of a glyph's outline with the horizontal scanlines, from
// which the fill lines ("Buchstaben mit Linien füllen") are made.
class FillLineStore {
public:
    struct Crossing {
        double x = 0;
        // Added by the outline piece currently being walked.
        bool mark = false;
    };
    struct Scanline {
        double y = 0;
        std::vector<Crossing> crossings;
    };

    // Crossings a single glyph may collect. A glyph that needs more (only
    // absurd circle settings do) gets no fill lines at all, never a wrong
    // half of them.
    static constexpr std::size_t kMaxCrossings = 8'000'000;

    // The crossings of one segment with the scanlines that are multiples of
    // step. A scanline y counts when y_low <= y < y_high, so a vertex where
    // the outline goes on up or down is counted once, a top not at all and
    // a bottom twice; horizontal segments add nothing.
    void CollectCrossings(double x1, double y1, double x2, double y2, int step);

    // Ends the current outline piece: its crossings lose their mark.
    void ResetPieceMarks();

    // Crossings by ascending x, scanlines by ascending y.
    void SortCrossings();

    // Pairs the crossings of each scanline, first with second, third with
    // fourth, and hands each pair's x values rounded half to even, with the
    // scanline's y, to line(x1, x2, y). Empties the store.
    template <typename Emit>
    void EmitFillLines(Emit&& line);

    void clear();

    const std::vector<Scanline>& coords() const { return coords_; }
    bool overflowed() const { return overflowed_; }

private:
    void addCrossing(std::int64_t y, double x);

    std::vector<Scanline> coords_;
    std::unordered_map<std::int64_t, std::size_t> index_;
    std::vector<std::size_t> marked_;
    std::size_t total_ = 0;
    bool overflowed_ = false;
};

double roundFillX(double x);

template <typename Emit>
void FillLineStore::EmitFillLines(Emit&& line)
{
    if (!overflowed_) {
        for (const Scanline& scan : coords_) {
            for (std::size_t i = 0; i + 1 < scan.crossings.size(); i += 2)
                line(roundFillX(scan.crossings[i].x), roundFillX(scan.crossings[i + 1].x), scan.y);
        }
    }
    clear();
}

} // namespace outline
