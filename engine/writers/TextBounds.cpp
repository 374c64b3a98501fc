/*
 * Measures the box of laid-out outlines and turns it into the scale factors of the G-code and ESSI
 * programs. BoundsSink extends a TextBounds with each segment end and the three points of each
 * arc. gcodeScale and essiScale then divide the size asked for by the box's height or width. They
 * report a zero size or a non-finite factor as a ScaleProblem.
 */
#include "writers/TextBounds.h"

#include <algorithm>
#include <cmath>

namespace writers {

void TextBounds::extend(const outline::PointD& p)
{
    // The first point sets the box itself, so the zero initial corners never widen it.
    if (empty) {
        minx = maxx = p.x;
        miny = maxy = p.y;
        empty = false;
        return;
    }
    minx = std::min(minx, p.x);
    miny = std::min(miny, p.y);
    maxx = std::max(maxx, p.x);
    maxy = std::max(maxy, p.y);
}

void BoundsSink::segment(const outline::PointD& from, const outline::PointD& to)
{
    bounds.extend(from);
    bounds.extend(to);
}

void BoundsSink::arc(const outline::ArcGeometry& arc)
{
    // The box covers the arc's start, fitted point and end; no other point along the arc is taken.
    bounds.extend(arc.s);
    bounds.extend(arc.p);
    bounds.extend(arc.e);
}

namespace {

ScaleProblem finite(const ProgramScale& scale)
{
    // All three factors are checked, since a huge size over a tiny box can overflow to infinity.
    return std::isfinite(scale.scalex) && std::isfinite(scale.scaley) && std::isfinite(scale.stretchx)
               ? ScaleProblem::None
               : ScaleProblem::NotFinite;
}

} // namespace

const char* scaleProblemText(ScaleProblem problem)
{
    switch (problem) {
    case ScaleProblem::ZeroHeight:
        return "the text has no height, so it cannot be scaled to the height asked for";
    case ScaleProblem::ZeroWidth:
        return "the text has no width, so it cannot be scaled to the width asked for";
    case ScaleProblem::NotFinite:
        return "the height and width asked for give no usable scale";
    case ScaleProblem::None:
        break;
    }
    return "";
}

const char16_t* scaleProblemMessage(ScaleProblem problem)
{
    // Every problem other than NotFinite, None included, gets the zero-size message.
    return problem == ScaleProblem::NotFinite
               ? u"Mit dieser Höhe und Breite lässt sich der Text nicht skalieren. Es wurde nichts ausgegeben."
               : u"Der Text hat die Höhe oder Breite 0 und kann nicht auf die angegebene Größe gebracht werden. Es wurde nichts ausgegeben.";
}

ScaleProblem gcodeScale(const GCodeSettings& settings, const TextBounds& bounds, ProgramScale& scale)
{
    scale = {};
    if (bounds.empty)
        return ScaleProblem::None;
    const double w = bounds.width();
    const double h = bounds.height();
    switch (settings.size) {
    case SizeRule::Independent:
        if (h == 0)
            return ScaleProblem::ZeroHeight;
        if (w == 0)
            return ScaleProblem::ZeroWidth;
        scale.scaley = settings.height / h;
        // stretchx is the width asked for over the width that the height alone would give. For
        // example, a box 50 × 10 with height 20 and width 200 gives scaley 2, a natural width of
        // 100, and stretchx 2.
        scale.stretchx = settings.width / (settings.height * w / h);
        break;
    case SizeRule::Height:
        if (h == 0)
            return ScaleProblem::ZeroHeight;
        scale.scaley = settings.height / h;
        break;
    case SizeRule::Width:
        if (w == 0)
            return ScaleProblem::ZeroWidth;
        // A single factor comes from the width, so the height follows in proportion. For example,
        // width 100 over a box 50 wide gives 2.
        scale.scaley = settings.width / w;
        break;
    }
    // Mirroring flips only X, by negating its factor.
    scale.scalex = settings.mirror ? -scale.scaley : scale.scaley;
    return finite(scale);
}

ScaleProblem essiScale(const EssiSettings& settings, const TextBounds& bounds, ProgramScale& scale)
{
    scale = {};
    if (bounds.empty)
        return ScaleProblem::None;
    // Any rule other than Width, Independent included, scales by height.
    if (settings.size == SizeRule::Width) {
        if (bounds.width() == 0)
            return ScaleProblem::ZeroWidth;
        scale.scaley = settings.width / bounds.width();
    } else {
        if (bounds.height() == 0)
            return ScaleProblem::ZeroHeight;
        scale.scaley = settings.height / bounds.height();
    }
    scale.scalex = scale.scaley;
    return finite(scale);
}

} // namespace writers
