#include "writers/EssiWriter.h"

#include "writers/ArcDirection.h"
#include "writers/NumberFormat.h"

#include <charconv>


namespace writers {

namespace {

// One move line: the numbers side by side, then the direction of an arc.
QString moveLine(std::initializer_list<double> values, char direction = 0)
{
    char buf[120];
    char* out = buf;
    for (double v : values) {
        const std::int64_t t = essiInteger(v);
        if (t >= 0)
            *out++ = '+';
        out = std::to_chars(out, buf + sizeof buf, t).ptr;
    }
    if (direction)
        *out++ = direction;
    return QString::fromLatin1(buf, out - buf);
}

} // namespace

EssiWriter::EssiWriter(const EssiSettings& settings) : settings_(settings) {}

ScaleProblem EssiWriter::setScale(const TextBounds& bounds)
{
    bounds_ = bounds;
    newmove_ = true;
    essix_ = 0;
    essiy_ = 0;
    return essiScale(settings_, bounds, scale_);
}

void EssiWriter::finish()
{
    if (cutting_) {
        lines_.append(QStringLiteral("8"));
        cutting_ = false;
    }
}

void EssiWriter::approach(double x, double y)
{
    if (!newmove_ && x == lastoutx_ && y == lastouty_)
        return;
    if (cutting_) {
        lines_.append(QStringLiteral("8"));
        cutting_ = false;
    }
    lines_.append(QStringLiteral("5"));
    lines_.append(moveLine({x - essix_, y - essiy_}));
    essix_ = x;
    essiy_ = y;
    lines_.append(QStringLiteral("6"));
    newmove_ = false;
}

void EssiWriter::cuttingOn()
{
    if (!cutting_) {
        lines_.append(QStringLiteral("7"));
        cutting_ = true;
    }
}

void EssiWriter::segment(const outline::PointD& from, const outline::PointD& to)
{
    approach(toX(from.x), toY(from.y));
    cuttingOn();
    const double x2 = toX(to.x);
    const double y2 = toY(to.y);
    lines_.append(moveLine({x2 - essix_, y2 - essiy_}));
    essix_ = lastoutx_ = x2;
    essiy_ = lastouty_ = y2;
}

void EssiWriter::arc(const outline::ArcGeometry& arc)
{
    approach(toX(arc.s.x), toY(arc.s.y));
    cuttingOn();
    const double ex = toX(arc.e.x);
    const double ey = toY(arc.e.y);
    const bool fullTurn = arc.s.x == arc.e.x && arc.s.y == arc.e.y;
    if (!fullTurn && essiInteger(ex - essix_) == 0 && essiInteger(ey - essiy_) == 0) {
        // A short arc whose end truncates onto its start would be read as a
        // full circle. As the straight move it is, it has no length either,
        // so nothing is written; the position still moves on.
        essix_ = lastoutx_ = ex;
        essiy_ = lastouty_ = ey;
        return;
    }
    lines_.append(moveLine({ex - essix_, ey - essiy_, (arc.c.x - arc.s.x) * scale_.scalex,
                            (arc.c.y - arc.s.y) * scale_.scaley},
                           shortArcCounterClockwise(arc) ? '+' : '-'));
    essix_ = lastoutx_ = ex;
    essiy_ = lastouty_ = ey;
}

} // namespace writers
