/*
 * Turns outline segments and arcs into numbered G-code lines, which are either kept in a list or
 * passed one by one to a ProgramSink. writeStart resets the numbering and the feed memory.
 * setScale fixes the map from outline units to program coordinates. segment and arc each write one
 * cut line, and first write an approach when they do not start at the last written end point.
 * begin() reuses the single line_ buffer for every numbered line, so each line must be added
 * before the next begin().
 */
#include "writers/GCodeWriter.h"

#include "outline/TrueTypeText.h"
#include "writers/ArcDirection.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace writers {

QStringList insertedTextLines(const QString& text)
{
    QStringList lines = outline::textLines(text);
    lines.append(QString());
    return lines;
}

GCodeWriter::GCodeWriter(const GCodeSettings& settings, ProgramSink* sink) : settings_(settings), sink_(sink)
{
    // Only with rounding on does number_ get a decimal count, clamped to 0…4, so a setting of 6
    // writes 4 decimals; otherwise number() uses the general DXF number form.
    if (settings_.round)
        number_.decimals = std::clamp(settings_.decimals, 0, 4);
    // Custom axis letters win over swapYZ.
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

QString& GCodeWriter::begin()
{
    QString& line = line_;
    line.truncate(0);
    line.reserve(64);
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, counter_++);
    line += QLatin1Char('N');
    // The number has at least two digits: counter 7 gives "N07 ", counter 123 gives "N123 ".
    if (result.ptr - digits < 2)
        line += QLatin1Char('0');
    line += QLatin1StringView(digits, result.ptr - digits);
    line += QLatin1Char(' ');
    return line;
}

void GCodeWriter::add(QLatin1StringView text)
{
    QString& line = begin();
    line += text;
    add(line);
}

void GCodeWriter::add(QString& line)
{
    // Without a sink the buffer is moved into the list, which leaves line_ empty until the next
    // begin() truncates and reuses it.
    if (sink_)
        sink_->line(line);
    else
        lines_.append(std::move(line));
}

void GCodeWriter::addText(const QString& text)
{
    // Inserted text lines get no line number and do not advance the counter.
    for (const QString& line : insertedTextLines(text)) {
        if (sink_)
            sink_->line(line);
        else
            lines_.append(line);
    }
}

void GCodeWriter::number(QString& line, double value) const
{
    char buf[kNumberBufferSize];
    const int length = number_.decimals ? formatFixed(value, *number_.decimals, buf) : formatDxfNumber(value, buf);
    line += QLatin1StringView(buf, length);
}

void GCodeWriter::writeStart()
{
    addText(settings_.startText);
    // The reset comes after the start text, so the first numbered line is N00, and the first feed
    // word is always written.
    counter_ = 0;
    mustWriteFeed_ = true;
    if (settings_.unitLine)
        add(settings_.inch ? QLatin1StringView("G20") : QLatin1StringView("G21"));
    if (settings_.coolant)
        add(QLatin1StringView("M08"));
}

ScaleProblem GCodeWriter::setScale(const TextBounds& bounds)
{
    bounds_ = bounds;
    newmove_ = true;
    return gcodeScale(settings_, bounds, scale_);
}

void GCodeWriter::writeEnd()
{
    // The tool goes up to safeZ before the spindle stops.
    if (settings_.zMoves) {
        QString& retract = begin();
        retract += QLatin1StringView("G00 ");
        retract += z_;
        number(retract, settings_.safeZ);
        add(retract);
        speedLines();
    }
    add(QLatin1StringView("M05"));
    if (settings_.coolant)
        add(QLatin1StringView("M09"));
    add(QLatin1StringView("M00"));
    addText(settings_.endText);
}

void GCodeWriter::feedSuffix(QString& line, bool plunge)
{
    // Only the per-minute style puts F on cut lines; the lathe style writes its feed in
    // speedLines.
    if (settings_.feed != FeedStyle::PerMinute)
        return;
    const int feed = plunge ? settings_.plungeFeed : settings_.feedPerMinute;
    // With feedPerMinute 500 and plungeFeed 100, a plunge writes F100, the next cut F500, and the
    // cuts after it no F.
    if (!mustWriteFeed_ && feed == lastFeed_)
        return;
    mustWriteFeed_ = false;
    lastFeed_ = feed;
    line += QLatin1StringView(" F");
    line += QString::number(feed);
}

void GCodeWriter::speedLines()
{
    if (settings_.feed != FeedStyle::LatheSpeeds)
        return;
    QString& spindle = begin();
    spindle += QLatin1StringView("G50 S");
    number(spindle, settings_.maxSpindle);
    add(spindle);
    QString& speed = begin();
    speed += QLatin1StringView("G96 S");
    number(speed, settings_.cuttingSpeed);
    speed += QLatin1StringView(" F");
    number(speed, settings_.feedPerRev);
    add(speed);
}

void GCodeWriter::approach(double x, double y)
{
    // Without Z moves the spindle is stopped between moves; no M05 is written while newmove_ is
    // set, that is after setScale or setNewMove.
    if (settings_.zMoves) {
        QString& retract = begin();
        retract += QLatin1StringView("G00 ");
        retract += z_;
        number(retract, settings_.safeZ);
        add(retract);
        speedLines();
    } else if (!newmove_) {
        add(QLatin1StringView("M05"));
    }
    QString& rapid = begin();
    rapid += QLatin1StringView("G00 ");
    rapid += x_;
    number(rapid, x);
    rapid += QLatin1Char(' ');
    rapid += y_;
    number(rapid, y);
    add(rapid);
    speedLines();
    if (settings_.zMoves) {
        QString& plunge = begin();
        plunge += QLatin1StringView("G01 ");
        plunge += z_;
        number(plunge, settings_.depthZ);
        // The plunge feed is used only when depthZ goes below zero.
        feedSuffix(plunge, settings_.depthZ < 0);
        add(plunge);
    } else {
        add(settings_.spindleM04 ? QLatin1StringView("M04") : QLatin1StringView("M03"));
    }
    newmove_ = false;
}

// Positions are compared as written (stretched): an arc and a segment that
// meet start no new approach, whatever the independent width. The margin
// only absorbs the rounding of the two ways a point is computed.
bool GCodeWriter::startsElsewhere(double x, double y) const
{
    // The margin is relative: near 1000 it is 1e-9, and below 1 it stays at 1e-12.
    const auto differs = [](double a, double b) {
        return std::abs(a - b) > 1e-12 * std::max({1.0, std::abs(a), std::abs(b)});
    };
    return newmove_ || differs(x, lastoutx_) || differs(y, lastouty_);
}

void GCodeWriter::segment(const outline::PointD& from, const outline::PointD& to)
{
    // Only x is stretched, around startX, and the start point is compared in that stretched form.
    const double x1 = stretched(toX(from.x));
    const double y1 = toY(from.y);
    const double x2 = stretched(toX(to.x));
    const double y2 = toY(to.y);
    if (startsElsewhere(x1, y1))
        approach(x1, y1);
    QString& cut = begin();
    cut += QLatin1StringView("G01 ");
    cut += x_;
    number(cut, x2);
    cut += QLatin1Char(' ');
    cut += y_;
    number(cut, y2);
    feedSuffix(cut, false);
    add(cut);
    lastoutx_ = x2;
    lastouty_ = y2;
}

void GCodeWriter::adjustArcPoints(outline::PointD& s, outline::PointD& p, outline::PointD& e)
{
    // The points are stretched around minx in outline units, so toX(x) of a stretched point equals
    // stretched(toX(x)) of the original one; for this reason arc() does not call stretched.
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
    const bool counterClockwise =
        settings_.mirror ? longArcCounterClockwise(arc) : shortArcCounterClockwise(arc);
    double i = 0;
    double j = 0;
    // Absolute centres are program coordinates; relative ones are the scaled offset from the
    // start, with no startX: a centre 2 units right of the start at scalex 5 gives I10.
    if (settings_.absoluteArcCentres) {
        i = toX(arc.c.x);
        j = toY(arc.c.y);
    } else {
        i = (arc.c.x - arc.s.x) * scale_.scalex;
        j = (arc.c.y - arc.s.y) * scale_.scaley;
    }
    QString& cut = begin();
    cut += counterClockwise ? QLatin1StringView("G03 ") : QLatin1StringView("G02 ");
    cut += x_;
    number(cut, ex);
    cut += QLatin1Char(' ');
    cut += y_;
    number(cut, ey);
    cut += QLatin1StringView(" I");
    number(cut, i);
    cut += QLatin1StringView(" J");
    number(cut, j);
    feedSuffix(cut, false);
    add(cut);
    // The end point is kept so that startsElsewhere can tell whether the next piece needs an
    // approach.
    lastoutx_ = ex;
    lastouty_ = ey;
}

} // namespace writers
