/*
 * Writes G-code lines for cut pieces given one at a time in drawing order. Each piece goes through
 * approach, which lifts, moves and plunges only when the piece does not start where the last one
 * ended. The piece's cut is then written and its end recorded in cutDone. Every counted line
 * passes through counted, which inserts the wait line at its interval.
 */
#include "dxfgcode/DxfGcodeEmitter.h"

#include "cnc/MacroNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace {

constexpr qint64 kCountLimit = 10'000'000'000LL;
// Straight pieces of a full circle when no arcs are written.
constexpr int kPiecesPerCircle = 100;
// Arcs of a smaller radius (program units) are written as straight pieces.
constexpr double kMinArcRadius = 0.01;

bool samePoint(DxfXY a, DxfXY b) { return a.x == b.x && a.y == b.y; }

} // namespace

// Z moves are written only with Z output on a machine that is neither a lathe nor a laser; a wait
// interval below 2 is raised to 2.
DxfGcodeEmitter::DxfGcodeEmitter(const DxfConversionOptions& options, const DxfBox& extents, GcodeLineSink& out)
    : o_(options), place_(options, extents), words_(options), out_(out),
      waitEvery_(std::clamp<qint64>(options.zeilenred, 2, kCountLimit)),
      zMoves_(options.zoutput && !options.islathe && !options.islaser)
{
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, std::clamp<qint64>(o_.warteed, 1, kCountLimit));
    wait_ = "G4 P";
    wait_.append(digits, r.ptr);
}

std::string& DxfGcodeEmitter::begin(const char* command)
{
    line_.assign(command);
    // The command's length lets addMove tell whether any coordinate word was appended after it.
    command_ = line_.size();
    return line_;
}

void DxfGcodeEmitter::header()
{
    out_.ascii(o_.relativekoordinaten ? "G91" : "G90");
    begin("F") += formatMacroNumber(o_.vorschub);
    out_.ascii(line_);
    // The two header lines count toward the wait interval but never bring a wait line.
    written_ += 2;
    if (zMoves_) {
        begin("G0");
        safe();
        out_.ascii(line_);
        ++written_;
    }
}

void DxfGcodeEmitter::counted()
{
    ++written_;
    // The wait line counts too: with an interval of 10 it follows the 10th line as the 11th.
    if (o_.includewait && written_ % waitEvery_ == 0) {
        out_.ascii(wait_);
        ++written_;
    }
}

void DxfGcodeEmitter::add()
{
    out_.ascii(line_);
    counted();
}

void DxfGcodeEmitter::addMove()
{
    if (line_.size() > command_)
        add();
}

void DxfGcodeEmitter::addText(const QString& line)
{
    out_.text(line);
    counted();
}

void DxfGcodeEmitter::approach(DxfXY s, DxfXY leadIn)
{
    // A piece that starts exactly where the last cut ended continues the chain, and no lift, move
    // or plunge is written.
    if (!hasLast_ || !samePoint(s, last_)) {
        if (toolDown_ && !nothingCut_) {
            if (o_.islaser) {
                addText(o_.laseroff);
            } else if (zMoves_) {
                begin("G0");
                at(last_);
                safe();
                add();
            }
        }
        begin("G0");
        if (o_.doanschnitt) {
            at(leadIn);
            leadIn_ = true;
        } else {
            at(s);
        }
        safe();
        addMove();
        toolDown_ = false;
    }
    if (!toolDown_) {
        if (o_.islaser) {
            addText(o_.laseron);
        } else if (zMoves_) {
            begin("G1");
            at(s);
            depth();
            add();
        }
    }
    if (leadIn_ && o_.doanschnitt) {
        begin("G1");
        at(s);
        depth();
        add();
        leadIn_ = false;
    }
}

void DxfGcodeEmitter::cutDone(DxfXY end)
{
    toolDown_ = true;
    nothingCut_ = false;
    last_ = end;
    hasLast_ = true;
    ++cuts_;
}

void DxfGcodeEmitter::line(DxfXY from, DxfXY to)
{
    double len = std::hypot(to.x - from.x, to.y - from.y);
    if (!(len > 0))
        len = 1;
    // The lead-in starts on the line's extension behind from, langschn away. From (0,0) to (10,0)
    // with langschn 2 gives k 0.2 and a lead-in at (-2,0). A zero length is taken as 1, so the
    // lead-in is from itself.
    const double k = o_.langschn / len;
    approach(from, {from.x - (to.x - from.x) * k, from.y - (to.y - from.y) * k});
    begin("G1");
    at(to);
    addMove();
    cutDone(to);
}

void DxfGcodeEmitter::arc(DxfXY from, DxfXY to, DxfXY c, double sweep)
{
    const double radius = std::hypot(from.x - c.x, from.y - c.y);
    if (o_.donotcreatearcs) {
        const double turn = std::abs(sweep) / (2 * std::numbers::pi);
        // A quarter turn gives 25 pieces and a full circle 100; the last piece ends exactly at to.
        const int pieces = std::clamp(int(std::ceil(turn * kPiecesPerCircle)), 2, kPiecesPerCircle);
        const double a0 = std::atan2(from.y - c.y, from.x - c.x);
        DxfXY p = from;
        for (int k = 1; k < pieces; ++k) {
            const double a = a0 + sweep * k / pieces;
            const DxfXY q{c.x + radius * std::cos(a), c.y + radius * std::sin(a)};
            line(p, q);
            p = q;
        }
        line(p, to);
        return;
    }
    const double toCentre = radius > 0 ? radius : 1;
    // The arc's lead-in runs toward the centre and never past it, since k is capped at 1.
    const double k = std::min(1.0, o_.langschnkreis / toCentre);
    approach(from, {from.x + (c.x - from.x) * k, from.y + (c.y - from.y) * k});
    const double sx = place_.x(from.x), sy = place_.y(from.y);
    const double ex = place_.x(to.x), ey = place_.y(to.y);
    const double pcx = place_.x(c.x), pcy = place_.y(c.y);
    // Once written, an arc that ends where it starts is a full circle.
    const bool closes = words_.sameText(sx, ex) && words_.sameText(sy, ey);
    // Controls refuse arcs whose radius their rounding cannot tell from zero
    // (LinuxCNC: below 0.002 mm); such an arc is shorter than the chord error
    // of a straight piece would matter.
    const double placedRadius = std::hypot(pcx - sx, pcy - sy);
    const double places = o_.setnachkomma ? std::clamp(o_.nachkomma, 0, 20) : 15;
    // The limit is 0.01 or ten units of the last written decimal place, whichever is larger: 3
    // places give 0.01, 2 places give 0.1. A NaN radius fails the test and counts as tiny.
    const bool tiny = !(placedRadius >= std::max(kMinArcRadius, 10 * std::pow(10.0, -places)));
    if (closes && !tiny && std::abs(sweep) > std::numbers::pi) {
        begin("G2");
        words_.point(line_, ex, ey, true);
        words_.centre(line_, pcx, pcy, sx, sy);
    } else if (closes || tiny) {
        // Too short or too small to be told from a full circle or a point: a
        // straight piece.
        begin("G1");
        at(to);
    } else {
        const bool clockwise = (sweep < 0) != place_.reversesArcs();
        begin(clockwise ? "G2" : "G3");
        words_.point(line_, ex, ey);
        words_.centre(line_, pcx, pcy, sx, sy);
    }
    addMove();
    cutDone(to);
}
