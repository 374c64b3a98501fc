#pragma once

#include "backplot/ViewMatrix.h"
#include "cnc/InterpreterOptions.h"

#include <QFont>
#include <QImage>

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
// a redraw with an unchanged view projects nothing.
class BackplotScene {
public:
    // Brings the projection up to date with path under M.
    void update(const BackplotPath& path, const Mat4& M);
    // Forget the projection (a new run rebuilt the list).
    void invalidate();

    // Normal pass: background, every segment with its pen, end-point marks.
    // Returns the pixel extents of what belongs to a block.
    // The image must have 32 bits per pixel.
    PixelExtents draw(QImage& image, const BackplotStyle& style) const;
    // Draws the segments from index from on (the pen starts at the point
    // before), widening extents: a run adds to the picture it has drawn.
    void drawRange(QImage& image, const BackplotStyle& style, qint64 from, PixelExtents& extents) const;
    // The topmost (last drawn) visible segment within 1.5 pixels of (x, y),
    // as a 3-pixel line would cover it; −1 for none.
    qint64 pick(int x, int y) const;
    // The last visible segment whose block contains the caret position; −1.
    qint64 caretSegment(qint64 caret) const;

    qint64 size() const { return qint64(points_.size()); }
    ScreenPoint point(qint64 index) const { return {points_[std::size_t(index)].x, points_[std::size_t(index)].y}; }
    qint64 textStart(qint64 index) const { return points_[std::size_t(index)].textStart; }
    qint64 textEnd(qint64 index) const { return points_[std::size_t(index)].textEnd; }

private:
    struct Projected {
        qint64 textStart;
        qint64 textEnd;
        int x, y;
        quint32 color;
        PenStyle style;
        bool visible;
    };
    std::vector<Projected> points_;
    Mat4 matrix_{};
    bool valid_ = false;
};

// The axis symbol at (70, height − 70): X in the G3 colour, Y in the G2
// colour, Z in blue, each labelled.
void drawAxisSymbol(QImage& image, const Mat4& orientation, const BackplotStyle& style);
// The arrowhead at the caret's segment with its coordinates.
void drawCaretMarker(QImage& image, ScreenPoint at, const QString& text, const BackplotStyle& style);
