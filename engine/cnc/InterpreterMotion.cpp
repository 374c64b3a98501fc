// The effects of a block in their fixed order, the moves, arcs and the
// drawing steps MoveTo, LineTo and ArcTo.

#include "cnc/Interpreter.h"

#include "cnc/MacroNumber.h"
#include "common/LineSource.h"

#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586477;
constexpr char kAxisLetters[9] = {'X', 'Y', 'Z', 'A', 'B', 'C', 'U', 'V', 'W'};

// Plane pair (p, q) and the third axis of an arc.
void arcAxes(int plane, int& p, int& q, int& h)
{
    if (plane == 18) {
        p = 0;
        q = 2;
        h = 1;
    } else if (plane == 19) {
        p = 1;
        q = 2;
        h = 0;
    } else {
        p = 0;
        q = 1;
        h = 2;
    }
}

// Radius and angle axes of polar coordinates.
void polarAxes(int plane, int& r, int& angle)
{
    if (plane == 18) {
        r = 2;
        angle = 0;
    } else if (plane == 19) {
        r = 1;
        angle = 2;
    } else {
        r = 0;
        angle = 1;
    }
}

} // namespace

void GcodeInterpreter::toPolar(double v[9]) const
{
    int r, t;
    polarAxes(plane_, r, t);
    const double p = v[r];
    const double q = v[t];
    v[r] = std::hypot(p, q);
    v[t] = std::atan2(q, p) * 360.0 / kTwoPi;
}

void GcodeInterpreter::toCartesian(double v[9]) const
{
    int r, t;
    polarAxes(plane_, r, t);
    const double radius = v[r];
    const double angle = v[t] / 360.0 * kTwoPi;
    v[r] = radius * std::cos(angle);
    v[t] = radius * std::sin(angle);
}

BackplotPath::Attributes GcodeInterpreter::attributes(bool visible) const
{
    BackplotPath::Attributes a;
    a.textStart = textStart_;
    a.textEnd = textEnd_;
    a.penColor = penColor_;
    a.penStyle = penStyle_;
    a.visible = visible;
    if (feedMode_ == FeedMode::InverseTime) {
        a.feed = feedWord_;
        a.inverseTime = true;
    } else if (feedMode_ == FeedMode::PerMinute) {
        a.feed = feedWord_;
    } else if (!constantSurfaceSpeed_) {
        // With a constant cutting speed the turns per minute follow the
        // diameter; the estimate does not follow them.
        a.feed = feedWord_ * spindleWord_;
    }
    if (!(a.feed > 0) || !std::isfinite(a.feed))
        a.feed = 0;
    return a;
}

void GcodeInterpreter::takeFeedWords(bool callBlock)
{
    // In a macro call the words are arguments.
    if (callBlock)
        return;
    if (present('F'))
        feedWord_ = word('F');
    if (present('S') && !(opt_.dialect == Dialect::LatheA && flags_.g92))
        spindleWord_ = word('S'); // (with lathe code A, G50 S is the speed limit)
    if (flags_.g4) {
        // P in milliseconds, X (U on a lathe) in seconds; these words are
        // the time, not a move.
        double seconds = 0;
        if (present('P')) {
            seconds = word('P') / 1000;
        } else if (present('X')) {
            seconds = opt_.effectiveDiameterMode() ? 2 * word('X') : word('X');
        } else if (present('U') && opt_.lathe()) {
            seconds = word('U');
        }
        if (seconds > 0 && std::isfinite(seconds))
            dwellSeconds_ += seconds;
        clearWord('X');
        if (opt_.lathe())
            clearWord('U');
    }
}

bool GcodeInterpreter::reserveSegments(qint64 count)
{
    if (opt_.maxSegments > 0 && (count > opt_.maxSegments || lines_.size() > opt_.maxSegments - count)) {
        fail(RunError::SegmentLimit, opt_.maxSegments);
        return false;
    }
    return true;
}

void GcodeInterpreter::addPoint(const double p[9], bool visible)
{
    if (ended_ || !reserveSegments(1))
        return;
    double q[9];
    std::copy(p, p + 9, q);
    transform_.apply(q[0], q[1], q[2]);
    for (double v : q) {
        if (!std::isfinite(v))
            return;
    }
    lines_.addPoint(q, attributes(visible));
}

void GcodeInterpreter::moveTo(const double p[9]) { addPoint(p, false); }

void GcodeInterpreter::lineTo(const double p[9]) { addPoint(p, !donotdraw_); }

bool GcodeInterpreter::hasAxisOrIjkWord() const
{
    for (char letter : kAxisLetters) {
        if (present(letter))
            return true;
    }
    return inBlock_['I' - 'A'] || inBlock_['J' - 'A'] || inBlock_['K' - 'A'];
}

bool GcodeInterpreter::blockMoves() const
{
    for (char letter : {'Y', 'Z', 'A', 'B', 'C', 'U', 'V', 'W'}) {
        if (present(letter))
            return true;
    }
    // Modal I, J and K are kept for the next arc, but only a word written in
    // this block makes it move.
    if (inBlock_['I' - 'A'] || inBlock_['J' - 'A'] || inBlock_['K' - 'A'])
        return true;
    return present('X') && motionSeen_;
}

void GcodeInterpreter::updatePosition()
{
    const bool machine = flags_.g53 || (flags_.g28 && absolute_);
    for (int a = 0; a < 9; ++a) {
        const char letter = kAxisLetters[a];
        if (!present(letter))
            continue;
        const double v = word(letter);
        if (machine)
            cur_[a] = v - localShift_[a] - activeOffset_[a];
        else if (absolute_ || (flags_.g68 && (a == X || a == Y)))
            cur_[a] = v;
        else
            cur_[a] += v;
    }
}

void GcodeInterpreter::blockEffects()
{
    std::copy(cur_, cur_ + 9, prev_);
    takeFeedWords(flags_.g65 || flags_.g66);

    if (flags_.g511) {
        for (int a = 0; a < 3; ++a) {
            if (present(kAxisLetters[a])) {
                transform_.mirror[a] = true;
                transform_.mirrorAt[a] = word(kAxisLetters[a]);
                clearWord(kAxisLetters[a]);
            }
        }
    }

    if (polar_ && (flags_.g52 || flags_.g92)) {
        int r, t;
        polarAxes(plane_, r, t);
        const char lr = kAxisLetters[r];
        const char lt = kAxisLetters[t];
        if (present(lr) || present(lt)) {
            const double radius = word(lr);
            const double angle = word(lt) / 360.0 * kTwoPi;
            value_[lr - 'A'] = radius * std::cos(angle);
            value_[lt - 'A'] = radius * std::sin(angle);
            present_[lr - 'A'] = present_[lt - 'A'] = true;
        }
    }

    if (flags_.cycle) {
        cycleActive_ = true;
        motion_ = 0;
        cycleAxis_ = plane_ == 18 ? Y : plane_ == 19 ? X : Z;
        const char letter = kAxisLetters[cycleAxis_];
        cycleDepth_ = word(letter);
        clearWord(letter);
    }

    // The axis words of these blocks are offsets and coordinates, not moves.
    double given[9] = {};
    bool has[9] = {};
    if (flags_.g10 || flags_.g52 || flags_.g92) {
        for (int a = 0; a < 9; ++a) {
            has[a] = present(kAxisLetters[a]);
            given[a] = word(kAxisLetters[a]);
            clearWord(kAxisLetters[a]);
        }
    }

    updatePosition();

    if (polar_) {
        toCartesian(cur_);
        toCartesian(prev_);
    }

    coordinateBlocks(given, has);

    if (flags_.g66) {
        modalCall_ = true;
        modalSuspended_ = false;
        modalProgram_ = programNumberOf(present('P') ? word('P') : word('O'));
        modalArgs_ = argumentsFromWords(vars_.locals());
    }
    // A macro call block does not move; its axis words are arguments.
    const bool callBlock = flags_.g65 || flags_.g66;

    if ((flags_.g12 || flags_.g13) && present('I'))
        drawCircles(flags_.g12);
    if (flags_.pattern != Pattern::None)
        drawPattern();

    if (flags_.g65) {
        const qint64 number = programNumberOf(present('P') ? word('P') : word('O'));
        const MacroVariables::Locals args = argumentsFromWords(vars_.locals());
        std::copy(prev_, prev_ + 9, cur_);
        callProgram(number, 1, false, &args);
    } else if (callBlock) {
        std::copy(prev_, prev_ + 9, cur_);
    } else if (blockMoves()) {
        motion();
    }

    handleMCodes();

    if (cycleActive_ && !ended_ && (flags_.cycle || hasAxisOrIjkWord()) && !(present('L') && std::nearbyint(word('L')) == 0))
        plunge();

    if (polar_) {
        toPolar(cur_);
        toPolar(prev_);
    }

    if (modalCall_ && !modalSuspended_ && !callBlock && !ended_ && hasAxisOrIjkWord()) {
        modalSuspended_ = true;
        callProgram(modalProgram_, 1, true, &modalArgs_);
    }
}

void GcodeInterpreter::coordinateBlocks(const double given[9], const bool has[9])
{
    if (flags_.g10 && present('L') && std::nearbyint(word('L')) == 2 && present('P')) {
        const double p = std::trunc(word('P'));
        if (p >= 1 && p <= 6) {
            double* offset = workOffsets_[int(p) - 1];
            for (int a = 0; a < 9; ++a)
                offset[a] = has[a] ? (absolute_ ? given[a] : prev_[a] + given[a]) : 0.0;
        }
    }

    if (flags_.g51) {
        transform_.scale = true;
        static constexpr char kCenter[3] = {'I', 'J', 'K'};
        for (int a = 0; a < 3; ++a) {
            const char axis = kAxisLetters[a];
            transform_.scaleCenter[a] = present(axis) ? word(axis) : present(kCenter[a]) ? word(kCenter[a]) : 0.0;
        }
        transform_.factor = present('P') ? word('P') : 1.0;
    }

    if (flags_.g68) {
        transform_.rotate = true;
        transform_.rotateX = cur_[X];
        transform_.rotateY = cur_[Y];
        const double angle = present('R') ? word('R') / 360.0 * kTwoPi : 0.0;
        transform_.cosA = std::cos(angle);
        transform_.sinA = std::sin(angle);
        cur_[X] = prev_[X];
        cur_[Y] = prev_[Y];
        clearWord('X');
        clearWord('Y');
    }

    if (flags_.g52) {
        double delta[9] = {};
        bool moved = false;
        for (int a = 0; a < 9; ++a) {
            if (!has[a])
                continue;
            delta[a] = localShift_[a] - given[a];
            localShift_[a] = given[a];
            cur_[a] += delta[a];
            moved = moved || delta[a] != 0;
        }
        if (moved)
            lines_.shift(delta);
    }

    if (flags_.g92) {
        double delta[9] = {};
        bool moved = false;
        const bool latheA = opt_.dialect == Dialect::LatheA;
        for (int a = 0; a < 9; ++a) {
            if (!has[a])
                continue;
            if (latheA && (a == U || a == W)) {
                // Lathe code A: U and W shift the drawing and start again at 0.
                delta[a] = given[a];
                cur_[a] = 0;
            } else {
                delta[a] = given[a] - cur_[a];
                cur_[a] = given[a];
            }
            moved = moved || delta[a] != 0;
        }
        if (moved)
            lines_.shift(delta);
    }
}

void GcodeInterpreter::motion()
{
    const bool g28 = flags_.g28;
    auto home = [this]() {
        for (int a = 0; a < 9; ++a) {
            if (present(kAxisLetters[a]))
                cur_[a] = 0 - localShift_[a] - activeOffset_[a];
        }
        lineTo(cur_);
    };
    if (motion_ == 0 || (g28 && motion_ != 1)) {
        setPen(opt_.colors.g0, PenStyle::Dotted);
        lineTo(cur_);
        if (g28)
            home();
        penStyle_ = PenStyle::Solid;
    } else if (motion_ == 1) {
        penColor_ = opt_.colors.g1;
        lineTo(cur_);
        if (g28)
            home();
    } else if (motion_ == 2 || motion_ == 3) {
        arcMotion((motion_ == 2) != opt_.swapG2G3);
    } else {
        // G33 and G38.2: the tool gets there, nothing is drawn on the way.
        moveTo(cur_);
    }
}

void GcodeInterpreter::arcMotion(bool clockwise)
{
    penColor_ = clockwise ? opt_.colors.g2 : opt_.colors.g3;
    if (!absolute_ && present('L')) {
        const double k = std::nearbyint(word('L'));
        for (int a = 0; a < 3; ++a)
            cur_[a] = prev_[a] + (cur_[a] - prev_[a]) * k;
    }
    int p, q, h;
    arcAxes(plane_, p, q, h);
    // Clockwise is decreasing angle in (X, Y) and (Y, Z), increasing in (X, Z).
    const bool decreasing = plane_ == 18 ? !clockwise : clockwise;
    const double sp = prev_[p], sq = prev_[q], ep = cur_[p], eq = cur_[q];
    double cp, cq, radius;
    if (present('R')) {
        const double dp = ep - sp;
        const double dq = eq - sq;
        const double d = std::hypot(dp, dq);
        if (!(d > 0) || !std::isfinite(d))
            return;
        double r = std::fabs(word('R'));
        if (r < d / 2)
            r = d / 2;
        const double h2 = r * r - (d / 2) * (d / 2);
        const double t = std::sqrt(h2 > 0 ? h2 : 0.0) / d;
        const double s = plane_ == 18 ? (clockwise ? -1.0 : 1.0) : (clockwise ? 1.0 : -1.0);
        cp = (sp + ep) / 2 + s * t * dq;
        cq = (sq + eq) / 2 - s * t * dp;
        radius = r;
    } else {
        const char lp = plane_ == 19 ? 'J' : 'I';
        const char lq = plane_ == 17 ? 'J' : 'K';
        if (!present('I') && !present('J') && !present('K'))
            return;
        double op = word(lp);
        double oq = word(lq);
        if (opt_.absoluteArcCenters) {
            op -= sp;
            oq -= sq;
        }
        cp = sp + op;
        cq = sq + oq;
        radius = std::hypot(op, oq);
    }
    arcTo(plane_, cp, cq, radius, decreasing, prev_, cur_, true);
}

void GcodeInterpreter::arcTo(int plane, double cp, double cq, double radius, bool decreasing, const double from[9],
                             const double to[9], bool useL)
{
    int p, q, h;
    arcAxes(plane, p, q, h);
    double a0 = std::atan2(from[q] - cq, from[p] - cp);
    double a1 = std::atan2(to[q] - cq, to[p] - cp);
    if (decreasing) {
        if (a0 <= a1)
            a0 += kTwoPi;
    } else if (a0 >= a1) {
        a1 += kTwoPi;
    }
    qint64 intervals = 99;
    if (useL && present('L')) {
        const double l = word('L');
        const double turns = std::fabs(std::nearbyint(l));
        if (turns == 0 || !std::isfinite(turns))
            return;
        if (!reserveSegments(qint64(std::min(turns, 1e15)) * 99 + 1))
            return;
        const double extra = std::nearbyint(std::fabs(l - 1)) * kTwoPi;
        if (decreasing)
            a0 += extra;
        else
            a1 += extra;
        intervals = 99 * qint64(turns);
    }
    if (!reserveSegments(intervals + 1))
        return;
    ArcShape shape;
    shape.plane = plane;
    shape.cp = cp;
    shape.cq = cq;
    shape.radius = radius;
    shape.a0 = a0;
    shape.a1 = a1;
    shape.h0 = from[h];
    shape.hd = to[h] - from[h];
    shape.intervals = intervals;
    std::copy(to, to + 9, shape.end);
    for (double v : {cp, cq, radius, a0, a1, shape.h0, shape.hd}) {
        if (!std::isfinite(v))
            return;
    }
    lines_.addArc(shape, transform_, attributes(!donotdraw_));
}
