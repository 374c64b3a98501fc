// Canned-cycle plunges, hole patterns and the G12/G13 circles.

#include "cnc/Interpreter.h"

#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586477;

// Turns degrees into radians, for example 90 into a quarter of kTwoPi.
double degToRad(double d) { return d / 360.0 * kTwoPi; }

// A count from the program; a huge or broken one counts as none here, the
// segment budget catches what is left.
qint64 countOf(double v)
{
    // NaN, zero and negative values all fail the test below and count as 0. 2.6 rounds to 3. The
    // cap keeps the conversion to qint64 in range.
    const double r = std::nearbyint(v);
    if (!(r > 0))
        return 0;
    return r > 1e12 ? qint64(1e12) : qint64(r);
}

} // namespace

// Moves the cycle axis to the depth and back again. In absolute mode the depth is the target;
// otherwise it is added to the current position. cur_ is left untouched.
void GcodeInterpreter::plunge()
{
    double p[9];
    std::copy(cur_, cur_ + 9, p);
    p[cycleAxis_] = absolute_ ? cycleDepth_ : cur_[cycleAxis_] + cycleDepth_;
    lineTo(p);
    lineTo(cur_);
}

// cur_ keeps the hole position. Each hole costs up to three segments (move, down, up), which is
// the reason for the count*3 reserves.
void GcodeInterpreter::holeAt(double x, double y)
{
    cur_[X] = x;
    cur_[Y] = y;
    lineTo(cur_);
    if (cycleActive_)
        plunge();
}

void GcodeInterpreter::drawPattern()
{
    // Patterns are drawn dotted in the G0 colour; the style goes back to solid at the end.
    setPen(opt_.colors.g0, PenStyle::Dotted);
    const double cx = cur_[X];
    const double cy = cur_[Y];
    const bool haas = flags_.haasPattern;
    const double radius = word('I');
    const double first = word('J');
    switch (flags_.pattern) {
    case Pattern::Bolt: {
        // Holes are spaced 360/count degrees apart, starting at J. K=4 and J=45 give 45, 135, 225,
        // 315. The HAAS form adds one segment first, which is the +1.
        const qint64 count = countOf(haas ? word('L') : word('K'));
        if (!reserveSegments(count * 3 + 1))
            break;
        if (haas)
            lineTo(cur_);
        for (qint64 k = 0; k < count && !ended_; ++k) {
            const double angle = degToRad(double(k) * 360.0 / double(count) + first);
            holeAt(cx + radius * std::cos(angle), cy + radius * std::sin(angle));
        }
        break;
    }
    case Pattern::Arc: {
        const double step = haas ? word('K') : word('P');
        const qint64 count = countOf(haas ? word('L') : word('K'));
        if (!reserveSegments(count * 3))
            break;
        for (qint64 k = 0; k < count && !ended_; ++k) {
            const double angle = degToRad(first + double(k) * step);
            holeAt(cx + radius * std::cos(angle), cy + radius * std::sin(angle));
        }
        break;
    }
    case Pattern::Line: {
        const qint64 count = countOf(haas ? word('L') : word('K'));
        if (!reserveSegments(count * 3 + 1))
            break;
        const double dx = radius * std::cos(degToRad(first));
        const double dy = radius * std::sin(degToRad(first));
        lineTo(cur_);
        for (qint64 k = 0; k < count && !ended_; ++k)
            holeAt(cx + double(k) * dx, cy + double(k) * dy);
        cur_[X] = cx + double(count) * dx;
        cur_[Y] = cy + double(count) * dy;
        break;
    }
    case Pattern::Grid: {
        const qint64 rows = countOf(word('K'));
        const qint64 columns = countOf(word('P'));
        // Compares against 2^40/columns before multiplying, so rows*columns cannot overflow. When
        // either count is 0, the loops do nothing.
        if (rows > 0 && columns > 0 && (rows > (qint64(1) << 40) / columns || !reserveSegments(rows * columns * 3)))
            break;
        const double dx = word('I');
        const double dy = word('J');
        for (qint64 r = 0; r < rows && !ended_; ++r) {
            for (qint64 c = 0; c < columns && !ended_; ++c) {
                // Odd rows run backwards, for example columns 2, 1, 0 when there are 3 columns.
                const qint64 column = r % 2 == 0 ? c : columns - 1 - c;
                holeAt(cx + double(column) * dx, cy + double(r) * dy);
            }
        }
        break;
    }
    case Pattern::None:
        break;
    }
    penStyle_ = PenStyle::Solid;
    // The pattern words are cleared so they do not carry over into the next block.
    for (char letter : {'X', 'Y', 'I', 'J', 'K'})
        clearWord(letter);
}

void GcodeInterpreter::drawCircles(bool clockwise)
{
    setPen(opt_.colors.g0, PenStyle::Dotted);
    // Plane 17 (the default) uses X,Y; 18 uses X,Z; 19 uses Y,Z.
    int p = X, q = Y;
    if (plane_ == 18) {
        q = Z;
    } else if (plane_ == 19) {
        p = Y;
        q = Z;
    }
    const double total = word('I');
    double centre[9];
    std::copy(cur_, cur_ + 9, centre);
    // Draws ten circles with radii of I/10 up to I, so I=5 gives 0.5 to 5. Each is a full arc that
    // starts and ends on the p axis. In plane 18 the direction is reversed.
    for (int i = 1; i <= 10 && !ended_; ++i) {
        const double r = total * i / 10.0;
        double start[9];
        std::copy(centre, centre + 9, start);
        start[p] = centre[p] - r;
        lineTo(start);
        arcTo(plane_, centre[p], centre[q], std::fabs(r), plane_ == 18 ? !clockwise : clockwise, start, start, false);
    }
    // The tool ends where it started.
    lineTo(centre);
    penStyle_ = PenStyle::Solid;
    for (char letter : {'X', 'Y', 'I', 'J', 'K'})
        clearWord(letter);
}
