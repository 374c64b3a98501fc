#pragma once

#include "outline/OutlineSink.h"

#include <atomic>
#include <cstdint>

namespace writers {

// Progress of a writer run that another thread watches and may cancel:
// characters laid out so far (over all passes) and a cancel request,
// honoured at the start of the next character.
struct RunProgress {
    std::atomic<std::int64_t> characters{0};
    std::atomic<bool> cancel{false};
};

// Thrown out of a run whose cancel was requested; nothing of the run is kept.
struct RunCancelled {};

// Hands everything on to the consumer, counting characters and stopping the
// walk when the run is cancelled.
class ProgressSink : public outline::OutlineSink {
public:
    ProgressSink(outline::OutlineSink& inner, RunProgress& progress) : inner_(inner), progress_(progress) {}

    void beginLine() override { inner_.beginLine(); }
    void beginCharacter() override
    {
        if (progress_.cancel.load(std::memory_order_relaxed))
            throw RunCancelled{};
        progress_.characters.fetch_add(1, std::memory_order_relaxed);
        inner_.beginCharacter();
    }
    void beginContour() override { inner_.beginContour(); }
    void endContour() override { inner_.endContour(); }
    void endFillLines() override { inner_.endFillLines(); }
    bool quadraticPiece(const outline::PointD& a, const outline::PointD& b, const outline::PointD& c) override
    {
        return inner_.quadraticPiece(a, b, c);
    }
    void segment(const outline::PointD& from, const outline::PointD& to) override { inner_.segment(from, to); }
    void adjustArcPoints(outline::PointD& s, outline::PointD& p, outline::PointD& e) override
    {
        inner_.adjustArcPoints(s, p, e);
    }
    bool adjustsArcPoints() const override { return inner_.adjustsArcPoints(); }
    void arc(const outline::ArcGeometry& arc) override { inner_.arc(arc); }
    void drawSegment(const outline::ScreenPoint& from, const outline::ScreenPoint& to) override
    {
        inner_.drawSegment(from, to);
    }
    void drawArc(const outline::ArcGeometry& arc) override { inner_.drawArc(arc); }

private:
    outline::OutlineSink& inner_;
    RunProgress& progress_;
};

} // namespace writers
