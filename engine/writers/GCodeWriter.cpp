#include "writers/GCodeWriter.h"

#include "outline/TrueTypeText.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace writers {

QStringList insertedTextLines(const QString& text)
{
    QStringList lines = outline::textLines(text);
    lines.append(QString());
    return lines;
}

GCodeWriter::GCodeWriter(const GCodeSettings& settings) : settings_(settings)
{
    if (settings_.round)
        number_.decimals = std::clamp(settings_.decimals, 0, 4);
    if (settings_.customAxes) {
        x_ = settings_.xAxis;
        y_ = settings_.yAxis;
        z_ = settings_.zAxis;
    } else if (settings_.swapYZ) {
        x_ = QStringLiteral("X");
        y_ = QStringLiteral("Z");
        z_ = QStringLiteral("Y");
    } else {
        x_ = QStringLiteral("X");
        y_ = QStringLiteral("Y");
        z_ = QStringLiteral("Z");
    }
}

void GCodeWriter::add(const QString& text)
{
    lines_.append(lineNumberPrefix(counter_++) + text);
}

void GCodeWriter::writeStart()
{
    lines_.append(insertedTextLines(settings_.startText));
    counter_ = 0;
    mustWriteFeed_ = true;
    if (settings_.unitLine)
        add(settings_.inch ? QStringLiteral("G20") : QStringLiteral("G21"));
    if (settings_.coolant)
        add(QStringLiteral("M08"));
}

ScaleProblem GCodeWriter::setScale(const TextBounds& bounds)
{
    bounds_ = bounds;
    newmove_ = true;
    return gcodeScale(settings_, bounds, scale_);
}

void GCodeWriter::writeEnd()
{
    if (settings_.zMoves) {
        add(QStringLiteral("G00 ") + z_ + num(settings_.safeZ));
        speedLines();
    }
    add(QStringLiteral("M05"));
    if (settings_.coolant)
        add(QStringLiteral("M09"));
    add(QStringLiteral("M00"));
    lines_.append(insertedTextLines(settings_.endText));
}

QString GCodeWriter::feedSuffix(bool plunge)
{
    if (settings_.feed != FeedStyle::PerMinute)
        return {};
    const int feed = plunge ? settings_.plungeFeed : settings_.feedPerMinute;
    if (!mustWriteFeed_ && feed == lastFeed_)
        return {};
    mustWriteFeed_ = false;
    lastFeed_ = feed;
    return QStringLiteral(" F") + QString::number(feed);
}

void GCodeWriter::speedLines()
{
    if (settings_.feed != FeedStyle::LatheSpeeds)
        return;
    add(QStringLiteral("G50 S") + num(settings_.maxSpindle));
    add(QStringLiteral("G96 S") + num(settings_.cuttingSpeed) + QStringLiteral(" F") + num(settings_.feedPerRev));
}

void GCodeWriter::approach(double x, double y)
{
    if (settings_.zMoves) {
        add(QStringLiteral("G00 ") + z_ + num(settings_.safeZ));
        speedLines();
    } else if (!newmove_) {
        add(QStringLiteral("M05"));
    }
    add(QStringLiteral("G00 ") + x_ + num(x) + QLatin1Char(' ') + y_ + num(y));
    speedLines();
    if (settings_.zMoves)
        add(QStringLiteral("G01 ") + z_ + num(settings_.depthZ) + feedSuffix(settings_.depthZ < 0));
    else
        add(settings_.spindleM04 ? QStringLiteral("M04") : QStringLiteral("M03"));
    newmove_ = false;
}

// Positions are compared as written (stretched): an arc and a segment that
// meet start no new approach, whatever the independent width. The margin
// only absorbs the rounding of the two ways a point is computed.
bool GCodeWriter::startsElsewhere(double x, double y) const
{
    const auto differs = [](double a, double b) {
        return std::abs(a - b) > 1e-12 * std::max({1.0, std::abs(a), std::abs(b)});
    };
    return newmove_ || differs(x, lastoutx_) || differs(y, lastouty_);
}

void GCodeWriter::segment(const outline::PointD& from, const outline::PointD& to)
{
    const double x1 = stretched(toX(from.x));
    const double y1 = toY(from.y);
    const double x2 = stretched(toX(to.x));
    const double y2 = toY(to.y);
    if (startsElsewhere(x1, y1))
        approach(x1, y1);
    add(QStringLiteral("G01 ") + x_ + num(x2) + QLatin1Char(' ') + y_ + num(y2) + feedSuffix(false));
    lastoutx_ = x2;
    lastouty_ = y2;
}

void GCodeWriter::adjustArcPoints(outline::PointD& s, outline::PointD& p, outline::PointD& e)
{
    if (scale_.stretchx == 1)
        return;
    const double gminx = bounds_.minx;
    const double stretch = scale_.stretchx;
    s.x = gminx + (s.x - gminx) * stretch;
    p.x = gminx + (p.x - gminx) * stretch;
    e.x = gminx + (e.x - gminx) * stretch;
}

void GCodeWriter::arc(const outline::ArcGeometry& arc)
{
    const double sx = toX(arc.s.x);
    const double sy = toY(arc.s.y);
    const double ex = toX(arc.e.x);
    const double ey = toY(arc.e.y);
    if (startsElsewhere(sx, sy))
        approach(sx, sy);
    const double sweep = arc.sweep();
    const bool counterClockwise = settings_.mirror ? sweep > std::numbers::pi : sweep < std::numbers::pi;
    double i = 0;
    double j = 0;
    if (settings_.absoluteArcCentres) {
        i = toX(arc.c.x);
        j = toY(arc.c.y);
    } else {
        i = (arc.c.x - arc.s.x) * scale_.scalex;
        j = (arc.c.y - arc.s.y) * scale_.scaley;
    }
    add((counterClockwise ? QStringLiteral("G03 ") : QStringLiteral("G02 ")) + x_ + num(ex) + QLatin1Char(' ') + y_
        + num(ey) + QStringLiteral(" I") + num(i) + QStringLiteral(" J") + num(j) + feedSuffix(false));
    lastoutx_ = ex;
    lastouty_ = ey;
}

} // namespace writers
