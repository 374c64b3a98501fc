/*
 * Engraves a laid-out text one character at a time. The outline walk drives EngravingSink, whose
 * segments collect into contours and into the text's bounds. Each beginCharacter first engraves
 * and drops the previous character's contours, so buildEngraving calls finishCharacter once more
 * after the walk for the last one. A refused character throws Refused out of the walk, and
 * buildEngraving then discards every piece.
 */
#include "engraving/Engraving.h"

#include "outline/GlyphWalker.h"
#include "outline/OutlineOutput.h"
#include "outline/TrueTypeText.h"

namespace engraving {

namespace {

// Raised out of the outline walk when a character is refused.
struct Refused {};

class EngravingSink : public outline::OutlineSink {
public:
    EngravingSink(Engraving& result, writers::RunProgress* progress) : result_(result), progress_(progress) {}

    // Checked at each character start: a set cancel flag throws RunCancelled, which buildEngraving
    // does not catch.
    void beginCharacter() override
    {
        finishCharacter();
        if (progress_) {
            if (progress_->cancel.load(std::memory_order_relaxed))
                throw writers::RunCancelled{};
            progress_->characters.fetch_add(1, std::memory_order_relaxed);
        }
    }
    void beginContour() override { contours_.emplace_back(); }
    void segment(const outline::PointD& from, const outline::PointD& to) override
    {
        // A segment arriving before any beginContour opens a contour of its own.
        if (contours_.empty())
            contours_.emplace_back();
        contours_.back().push_back({from.x, from.y, to.x, to.y});
        result_.bounds.extend(from);
        result_.bounds.extend(to);
    }

    void finishCharacter()
    {
        if (contours_.empty())
            return;
        CharacterStats stats;
        const EngraveProblem problem = engraveCharacter(contours_, result_.pieces, &stats);
        if (problem == EngraveProblem::ImageTooLarge) {
            imageSize(contours_, result_.refusedWidth, result_.refusedHeight);
            result_.problem = EngravingProblem::ImageTooLarge;
            throw Refused{};
        }
        // The limit applies to all characters' pieces together and is checked after this
        // character's pieces were appended.
        if (std::int64_t(result_.pieces.size()) > kMaxPieces) {
            result_.problem = EngravingProblem::TooManyPieces;
            throw Refused{};
        }
        ++result_.characters;
        result_.largestWidth = std::max(result_.largestWidth, stats.width);
        result_.largestHeight = std::max(result_.largestHeight, stats.height);
        contours_.clear();
    }

private:
    Engraving& result_;
    writers::RunProgress* progress_;
    std::vector<EdgeContour> contours_;
};

} // namespace

Engraving buildEngraving(outline::FontEngineInterface& fonts, const writers::TrueTypeText& text,
                         writers::RunProgress* progress)
{
    Engraving result;
    outline::TrueTypeSettings settings = text.settings;
    // The copy turns fill and arcs off without touching the page's own settings.
    settings.fill = false;
    settings.arcs = false;
    EngravingSink sink(result, progress);
    outline::OutlineOutput output(sink, outline::fileOutputSettings(settings, false, outline::CircleArrangement{}));
    outline::GlyphWalker walker(fonts, output);
    try {
        outline::runFileLines(walker, output, settings, text.lines);
        sink.finishCharacter();
    } catch (const Refused&) {
        // shrink_to_fit also releases the memory, which may have grown to about kMaxPieces pieces.
        result.pieces.clear();
        result.pieces.shrink_to_fit();
    }
    return result;
}

QString problemText(const Engraving& engraving)
{
    switch (engraving.problem) {
    case EngravingProblem::ImageTooLarge:
        // Integer division: kMaxImagePixels, 16 777 216, reads as 16 million, and kMaxPieces as 8
        // million.
        return QStringLiteral("a character's depth image would be %1 x %2 pixels, more than %3 million; "
                              "choose a lower output resolution")
            .arg(engraving.refusedWidth)
            .arg(engraving.refusedHeight)
            .arg(kMaxImagePixels / 1000000);
    case EngravingProblem::TooManyPieces:
        return QStringLiteral("the text gives more than %1 million engraving pieces; "
                              "choose a lower output resolution or a shorter text")
            .arg(kMaxPieces / 1000000);
    case EngravingProblem::None:
        break;
    }
    return {};
}

} // namespace engraving
