#pragma once

#include "outline/ArcFit.h"
#include "outline/CircleArrangement.h"
#include "outline/FillLines.h"
#include "outline/Fixed.h"
#include "outline/OutlineSink.h"

#include <vector>

namespace outline {

// How one output run treats its geometry.
struct OutputSettings {
    // curvedepth at which a quadratic piece is final: the subdivision
    // combo's item index + 1 (2^index pieces), 8 on the centre-line editor.
    int finalDepth = 4;
    // Final pieces are offered to FitArc.
    bool arcs = false;
    // Screen output: arcs use the screen threshold and are drawn.
    bool screen = false;
    // Stencil capture: the chords of DrawQSpline go to segment() unrounded.
    bool stencil = false;
    // "Fülle nur jede x. Zeile:"
    int fillStep = 1;
    // Applied to file output unless nocirclemapping is set.
    CircleArrangement circle;
};

// The output state carried between the calls of one run.
struct OutputState {
    double offsetx = 0;
    double offsety = 0;
    std::int64_t lastx = 0;
    std::int64_t lasty = 0;
    double lastfx = 0;
    double lastfy = 0;
    int curvedepth = 0;
    bool splinewritten = false;
    bool tracelines = false;
    bool measureonly = false;
    bool nocirclemapping = false;
};

// The segment sink and the curve subdivision: where the outline walk, the
// single-line layout and the stencil and designer pages hand their geometry,
// and from where it reaches one consumer.
class OutlineOutput {
public:
    OutlineOutput(OutlineSink& sink, const OutputSettings& settings);

    OutputState state;

    OutlineSink& sink() { return sink_; }
    const OutputSettings& settings() const { return settings_; }
    void setSettings(const OutputSettings& settings);
    FillLineStore& fillLines() { return fill_; }

    // File output: arranges the segment on the circle, collects fill-line
    // crossings and hands it on (dropped while the consumer holds the
    // current quadratic piece whole). Fill lines themselves are written
    // unarranged: their crossings were taken from arranged segments.
    void OutSegment(double x1, double y1, double x2, double y2, bool arrange = true);
    // Screen output, integer pixels.
    void DrawSegment(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);

    // A quadratic piece in file coordinates without the line offsets, cut
    // into 2^(finalDepth−1) final pieces, each an arc or a straight segment.
    void OutQSpline(const PointD& a, const PointD& b, const PointD& c);
    // The same on fixed values (screen, stencil capture, page editors).
    void DrawQSpline(const PointFx& a, const PointFx& b, const PointFx& c);

    // Fits an arc through S and E as near to Q as the candidates allow and
    // passes it to OutArc. Returns whether an arc was written or drawn.
    bool FitArc(PointD s, PointD q, PointD e);
    bool OutArc(PointD s, PointD p, PointD e);

    bool circleActive() const;
    PointD arrange(const PointD& p) const;

    void ResetPieceMarks() { fill_.ResetPieceMarks(); }
    // Sorts the collected crossings and emits the fill lines of the glyph.
    void emitFillLines();

private:
    bool isFinalDepth() const { return state.curvedepth >= settings_.finalDepth; }
    // Fits the final pieces gathered in the batch and writes each as an arc
    // or a straight segment.
    void writeArcPieces(ArcBatch& pieces);
    void finishQSpline(const PointD& c, bool top);
    void subdivide(const PointFx& a, const PointFx& b, const PointFx& c);
    void finalFixedPiece(const PointFx& a, const PointFx& c, const PointFx& q);

    OutlineSink& sink_;
    OutputSettings settings_;
    FillLineStore fill_;
    bool circleUsable_ = false;

    // The final pieces of the quadratic piece being written, a batch at a
    // time, and the ends of those pieces before arranging and adjusting.
    ArcBatch batch_;
    struct Straight {
        PointD from;
        PointD to;
    };
    Straight straight_[ArcBatch::kCapacity];
};

} // namespace outline
