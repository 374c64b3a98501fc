#include "dxfgcode/DxfGcodeEmitter.h"

#include "cnc/MacroNumber.h"

#include <algorithm>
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

DxfGcodeEmitter::DxfGcodeEmitter(const DxfConversionOptions& options, const DxfBox& extents, QStringList& lines)
    : o_(options), place_(options, extents), words_(options), lines_(lines),
      waitEvery_(std::clamp<qint64>(options.zeilenred, 2, kCountLimit)),
      zMoves_(options.zoutput && !options.islathe && !options.islaser)
{
}

void DxfGcodeEmitter::header()
{
    lines_.append(o_.relativekoordinaten ? QStringLiteral("G91") : QStringLiteral("G90"));
    lines_.append(QStringLiteral("F") + QString::fromStdString(formatMacroNumber(o_.vorschub)));
    if (zMoves_)
        lines_.append(QStringLiteral("G0") + safe());
}

void DxfGcodeEmitter::add(const QString& line)
{
    lines_.append(line);
    if (o_.includewait && lines_.size() % waitEvery_ == 0)
        lines_.append(QStringLiteral("G4 P") + QString::number(std::clamp<qint64>(o_.warteed, 1, kCountLimit)));
}

void DxfGcodeEmitter::approach(DxfXY s, DxfXY leadIn)
{
    if (!hasLast_ || !samePoint(s, last_)) {
        if (toolDown_ && !nothingCut_) {
            if (o_.islaser)
                add(o_.laseroff);
            else if (zMoves_)
                add(QStringLiteral("G0") + at(last_) + safe());
        }
        if (o_.doanschnitt) {
            add(QStringLiteral("G0") + at(leadIn) + safe());
            leadIn_ = true;
        } else {
            add(QStringLiteral("G0") + at(s) + safe());
        }
        toolDown_ = false;
    }
    if (!toolDown_) {
        if (o_.islaser)
            add(o_.laseron);
        else if (zMoves_)
            add(QStringLiteral("G1") + at(s) + depth());
    }
    if (leadIn_ && o_.doanschnitt) {
        add(QStringLiteral("G1") + at(s) + depth());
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
    const double k = o_.langschn / len;
    approach(from, {from.x - (to.x - from.x) * k, from.y - (to.y - from.y) * k});
    add(QStringLiteral("G1") + at(to));
    cutDone(to);
}

void DxfGcodeEmitter::arc(DxfXY from, DxfXY to, DxfXY c, double sweep)
{
    const double radius = std::hypot(from.x - c.x, from.y - c.y);
    if (o_.donotcreatearcs) {
        const double turn = std::abs(sweep) / (2 * std::numbers::pi);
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
    const double k = std::min(1.0, o_.langschnkreis / toCentre);
    approach(from, {from.x + (c.x - from.x) * k, from.y + (c.y - from.y) * k});
    const double sx = place_.x(from.x), sy = place_.y(from.y);
    const double ex = place_.x(to.x), ey = place_.y(to.y);
    const QString centre = words_.centre(place_.x(c.x), place_.y(c.y), sx, sy);
    // Once written, an arc that ends where it starts is a full circle.
    const bool closes = words_.number(sx) == words_.number(ex) && words_.number(sy) == words_.number(ey);
    // Controls refuse arcs whose radius their rounding cannot tell from zero
    // (LinuxCNC: below 0.002 mm); such an arc is shorter than the chord error
    // of a straight piece would matter.
    const double placedRadius = std::hypot(place_.x(c.x) - sx, place_.y(c.y) - sy);
    const double places = o_.setnachkomma ? std::clamp(o_.nachkomma, 0, 20) : 15;
    const bool tiny = !(placedRadius >= std::max(kMinArcRadius, 10 * std::pow(10.0, -places)));
    if (closes && !tiny && std::abs(sweep) > std::numbers::pi) {
        add(QStringLiteral("G2") + words_.point(ex, ey, true) + centre);
    } else if (closes || tiny) {
        // Too short or too small to be told from a full circle or a point: a
        // straight piece.
        add(QStringLiteral("G1") + at(to));
    } else {
        const bool clockwise = (sweep < 0) != place_.reversesArcs();
        add((clockwise ? QStringLiteral("G2") : QStringLiteral("G3")) + words_.point(ex, ey) + centre);
    }
    cutDone(to);
}
