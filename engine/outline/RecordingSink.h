/*
 * Stores each OutlineSink hook as an Event in events, in call order, so tests can check what the
 * walk handed over. ofKind and count filter that list by Kind. Only quadraticPiece answers: it
 * returns takeQuadratics, which makes OutlineOutput drop the straight pieces of a curve just as a
 * whole-piece consumer would.
 */
#pragma once

#include "outline/OutlineSink.h"

#include <vector>

namespace outline {

// Keeps everything the walk hands over, in order, for tests and tools.
class RecordingSink : public OutlineSink {
public:
    enum class Kind { Line, Character, ContourBegin, ContourEnd, FillEnd, Quadratic, Segment, Arc, DrawSegment, DrawArc };
    // Quadratic events keep a, b and c. Segment events keep their ends in a and b. Arc events keep
    // s, e and c there plus the whole arc. Structure events leave every field empty.
    struct Event {
        Kind kind;
        PointD a;
        PointD b;
        PointD c;
        ArcGeometry arc;
    };

    // Take quadratic pieces whole (as the spline writer does).
    bool takeQuadratics = false;

    std::vector<Event> events;

    void beginLine() override { events.push_back({Kind::Line, {}, {}, {}, {}}); }
    void beginCharacter() override { events.push_back({Kind::Character, {}, {}, {}, {}}); }
    void beginContour() override { events.push_back({Kind::ContourBegin, {}, {}, {}, {}}); }
    void endContour() override { events.push_back({Kind::ContourEnd, {}, {}, {}, {}}); }
    void endFillLines() override { events.push_back({Kind::FillEnd, {}, {}, {}, {}}); }
    bool quadraticPiece(const PointD& a, const PointD& b, const PointD& c) override
    {
        events.push_back({Kind::Quadratic, a, b, c, {}});
        return takeQuadratics;
    }
    void segment(const PointD& from, const PointD& to) override
    {
        events.push_back({Kind::Segment, from, to, {}, {}});
    }
    // P and r appear only in the arc member, not in a, b or c.
    void arc(const ArcGeometry& arc) override { events.push_back({Kind::Arc, arc.s, arc.e, arc.c, arc}); }
    void drawSegment(const ScreenPoint& from, const ScreenPoint& to) override
    {
        // Screen pixels are widened to double to fit the PointD fields.
        events.push_back(
            {Kind::DrawSegment, {double(from.x), double(from.y)}, {double(to.x), double(to.y)}, {}, {}});
    }
    void drawArc(const ArcGeometry& arc) override { events.push_back({Kind::DrawArc, arc.s, arc.e, arc.c, arc}); }

    std::vector<Event> ofKind(Kind kind) const
    {
        std::vector<Event> out;
        for (const Event& e : events) {
            if (e.kind == kind)
                out.push_back(e);
        }
        return out;
    }
    std::size_t count(Kind kind) const
    {
        std::size_t n = 0;
        // The comparison adds 1 for each matching event and 0 otherwise.
        for (const Event& e : events)
            n += e.kind == kind;
        return n;
    }
};

} // namespace outline
