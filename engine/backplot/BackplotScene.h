#pragma once

#include "backplot/ViewMatrix.h"
#include "cnc/InterpreterOptions.h"

#include <QFont>
#include <QImage>

#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

enum class EndpointMarks { None, RapidOnly, All };

struct BackplotStyle {
    BackplotColors colors;
    EndpointMarks marks = EndpointMarks::RapidOnly;
    QFont labelFont;
    quint32 labelColor = 0xFFFFFF;
};

// The segment list projected through one view matrix. Projection is kept
// between redraws: a run that adds segments only projects the new ones, and
// a redraw with an unchanged view projects nothing. Only the pixel of each
// record is kept; colour, style and block come from the path, which must
// outlive the scene's use of it (the last one given to update()).
class BackplotScene {
public:
    // Brings the projection up to date with path under M. True when what was
    // projected before still holds and only new records were added; false
    // when it started over (a new view, a new list, or records that moved).
    bool update(const BackplotPath& path, const Mat4& M);
    // Forget the projection (a new run rebuilt the list).
    void invalidate();

    // Normal pass: every segment with its pen and the end-point marks.
    // Returns the pixel extents of what belongs to a block.
    // The image must have 32 bits per pixel.
    PixelExtents draw(QImage& image, const BackplotStyle& style);
    // Draws what update() added since the last draw() or drawMore() onto the
    // same picture, widening extents. Pen, dash phase and the skipping of
    // lines that add nothing go on as if drawn at once, so a picture drawn
    // in pieces equals one drawn in one go.
    void drawMore(QImage& image, const BackplotStyle& style, PixelExtents& extents);
    // The records drawn so far by draw() and drawMore().
    qint64 drawnCount() const { return cursor_.next; }

    // The topmost (last drawn) visible segment within 1.5 pixels of (x, y),
    // as a 3-pixel line would cover it; −1 for none.
    qint64 pick(int x, int y) const;
    // The last visible segment whose block contains the caret position; −1.
    // Asked on every repaint during a run: only records added since the
    // last answer for the same caret are searched.
    qint64 caretSegment(qint64 caret) const;

    qint64 size() const { return count_; }
    ScreenPoint point(qint64 index) const
    {
        const Pixel& p = pixel(index);
        return {p.x, p.y};
    }
    qint64 textStart(qint64 index) const;
    qint64 textEnd(qint64 index) const;
    // Bytes held for the projection.
    std::size_t memoryBytes() const { return chunks_.size() * sizeof(Pixel) * kChunk; }

private:
    struct Pixel {
        std::int32_t x, y;
    };
    // Fixed-size blocks: a list of millions of records grows without copying.
    static constexpr int kChunkBits = 16;
    static constexpr qint64 kChunk = qint64(1) << kChunkBits;

    struct Cursor {
        qint64 next = 0;
        bool penSet = false;
        quint32 color = 0;
        PenStyle style = PenStyle::Solid;
        int phase = 0;
        int penX = 0, penY = 0;
        // The last pixel a line ended on: a following line that starts and
        // ends there adds nothing and is skipped.
        int lastX = INT_MIN, lastY = INT_MIN;
    };

    const Pixel& pixel(qint64 index) const { return chunks_[std::size_t(index >> kChunkBits)][index & (kChunk - 1)]; }
    bool current() const;
    const BackplotPath::Attributes* attributes(qint64 index) const;

    std::vector<std::unique_ptr<Pixel[]>> chunks_;
    qint64 count_ = 0;
    const BackplotPath* path_ = nullptr;
    quint64 revision_ = 0;
    Mat4 matrix_{};
    bool valid_ = false;
    Cursor cursor_;
    struct CaretAnswer {
        qint64 caret = -1;
        qint64 searched = 0; // records looked at
        qint64 found = -1;
    };
    mutable CaretAnswer caretAnswer_;
};

// The axis symbol at (70, height − 70): X in the G3 colour, Y in the G2
// colour, Z in blue, each labelled.
void drawAxisSymbol(QImage& image, const Mat4& orientation, const BackplotStyle& style);
// The arrowhead at the caret's segment with its coordinates.
void drawCaretMarker(QImage& image, ScreenPoint at, const QString& text, const BackplotStyle& style);
