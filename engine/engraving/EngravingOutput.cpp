/*
 * Writes an engraving as a V-carve G-code program or as DXF lines. vcarveProgram maps each piece's
 * x, y and depth with the G-code scale and splits the depth into passes. It cuts every piece once
 * per pass through ProgramLines. ProgramLines numbers the lines, writes a feed only when it
 * changes, and joins cuts that continue where the tool stands; its start must come before the cuts
 * and its end after them. engravingDxf writes each piece as one 3D LINE between the DXF writer's
 * header and trailer.
 */
#include "engraving/EngravingOutput.h"

#include "writers/DxfTextWriter.h"
#include "writers/GCodeWriter.h"
#include "writers/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engraving {

namespace {

class ProgramLines {
public:
    explicit ProgramLines(const writers::GCodeSettings& settings) : settings_(settings)
    {
        // Rounding keeps between 0 and 4 decimals.
        if (settings.round)
            format_.decimals = std::clamp(settings.decimals, 0, 4);
        const writers::GCodeWriter letters(settings);
        x_ = letters.xLetter();
        y_ = letters.yLetter();
        z_ = letters.zLetter();
    }

    QStringList lines;

    // Inserted text lines take no line number.
    void text(const QString& inserted)
    {
        for (const QString& line : writers::insertedTextLines(inserted))
            lines.append(line);
    }
    void add(const QString& body) { lines.append(writers::lineNumberPrefix(counter_++) + body); }
    QString n(double v) const { return format_(v); }

    void start()
    {
        text(settings_.startText);
        // Numbering restarts at 0 after the start text, so only program lines are counted.
        counter_ = 0;
        if (settings_.unitLine)
            add(settings_.inch ? QStringLiteral("G20") : QStringLiteral("G21"));
        if (settings_.coolant)
            add(QStringLiteral("M08"));
        if (settings_.feed == writers::FeedStyle::LatheSpeeds) {
            add(QStringLiteral("G50 S") + n(settings_.maxSpindle));
            add(QStringLiteral("G96 S") + n(settings_.cuttingSpeed) + QStringLiteral(" F") + n(settings_.feedPerRev));
        }
        add(QStringLiteral("G00 ") + z_ + n(settings_.safeZ));
        add(settings_.spindleM04 ? QStringLiteral("M04") : QStringLiteral("M03"));
    }

    void end()
    {
        add(QStringLiteral("G00 ") + z_ + n(settings_.safeZ));
        add(QStringLiteral("M05"));
        if (settings_.coolant)
            add(QStringLiteral("M09"));
        add(QStringLiteral("M00"));
        text(settings_.endText);
    }

    // A cut from where the tool is (or, when it is elsewhere, from a rapid
    // approach and a plunge) to the point.
    void cut(double x1, double y1, double z1, double x2, double y2, double z2)
    {
        // A cut continues without a retract only when its start equals the last end exactly;
        // otherwise the tool rises to safe Z, moves above the start and plunges at the plunge
        // feed.
        if (!at_ || x1 != lastX_ || y1 != lastY_ || z1 != lastZ_) {
            add(QStringLiteral("G00 ") + z_ + n(settings_.safeZ));
            add(QStringLiteral("G00 ") + x_ + n(x1) + QLatin1Char(' ') + y_ + n(y1));
            add(QStringLiteral("G01 ") + z_ + n(z1) + feed(true));
        }
        add(QStringLiteral("G01 ") + x_ + n(x2) + QLatin1Char(' ') + y_ + n(y2) + QLatin1Char(' ') + z_ + n(z2)
            + feed(false));
        at_ = true;
        lastX_ = x2;
        lastY_ = y2;
        lastZ_ = z2;
    }

private:
    QString feed(bool plunge)
    {
        // Feed words are written only for the per-minute style and only when the rate changes;
        // lastFeed_ starts at the least int, so the first rate is written.
        if (settings_.feed != writers::FeedStyle::PerMinute)
            return {};
        const int f = plunge ? settings_.plungeFeed : settings_.feedPerMinute;
        if (f == lastFeed_)
            return {};
        lastFeed_ = f;
        return QStringLiteral(" F") + QString::number(f);
    }

    const writers::GCodeSettings& settings_;
    writers::GCodeNumberFormat format_;
    QString x_;
    QString y_;
    QString z_;
    std::int64_t counter_ = 0;
    int lastFeed_ = std::numeric_limits<int>::min();
    bool at_ = false;
    double lastX_ = 0;
    double lastY_ = 0;
    double lastZ_ = 0;
};

void appendGroup(QByteArray& out, const char* code, double value)
{
    // A DXF group: the code line, then the value line, each ending in CRLF.
    out += code;
    out += "\r\n";
    writers::appendDxfNumber(out, value);
    out += "\r\n";
}

} // namespace

VCarveProgram vcarveProgram(const Engraving& engraving, const writers::GCodeSettings& gcode,
                            const VCarveSettings& settings)
{
    VCarveProgram program;
    writers::ProgramScale scale;
    program.scaleProblem = writers::gcodeScale(gcode, engraving.bounds, scale);
    if (program.scaleProblem != writers::ScaleProblem::None) {
        program.problem = VCarveProblem::Scale;
        return program;
    }
    // Depths are in output pixels like y, so they take y's scale.
    const double zScale = std::abs(scale.scaley);
    std::uint32_t deepestPixels = 0;
    for (const Piece& p : engraving.pieces)
        deepestPixels = std::max({deepestPixels, p.z1, p.z2});
    double deepest = deepestPixels * zScale;
    if (settings.maxDepth > 0)
        deepest = std::min(deepest, settings.maxDepth);
    int passes = 1;
    if (settings.stepDown > 0 && deepest > 0) {
        // The small subtraction keeps a quotient lying just above a whole number through rounding
        // error from adding a pass; the negated test also refuses a NaN count.
        const double count = std::ceil(deepest / settings.stepDown - 1e-9);
        if (!(count <= kMaxPasses)) {
            program.problem = VCarveProblem::TooManyPasses;
            return program;
        }
        // Without a step down, or with nothing to cut, one pass goes to the full depth.
        passes = std::max(1, int(count));
    }
    program.passes = passes;

    ProgramLines out(gcode);
    out.start();
    // Program coordinates start from the text's lower-left bound; x is then stretched about
    // startX.
    const auto px = [&](double x) {
        const double programX = gcode.startX + (x - engraving.bounds.minx) * scale.scalex;
        return gcode.startX + (programX - gcode.startX) * scale.stretchx;
    };
    const auto py = [&](double y) { return gcode.startY + (y - engraving.bounds.miny) * scale.scaley; };
    for (int pass = 1; pass <= passes; ++pass) {
        // Each pass cuts to at most pass × stepDown, the last one to deepest: with deepest 2.5 and
        // steps of 1, the levels are 1, 2 and 2.5.
        const double level = passes == 1 ? deepest : std::min(deepest, pass * settings.stepDown);
        for (const Piece& piece : engraving.pieces) {
            const double d1 = piece.z1 * zScale;
            const double d2 = piece.z2 * zScale;
            // Pieces at the surface at both ends cut nothing.
            if (d1 == 0 && d2 == 0)
                continue;
            const double y = py(piece.y);
            const double c1 = std::min(d1, level);
            const double c2 = std::min(d2, level);
            // Ends strictly on opposite sides of the level, and t is where the piece meets it:
            // depths 0 and 4 at level 1 give t = 0.25.
            if ((d1 - level) * (d2 - level) < 0) {
                // The piece crosses the pass's level: cut down to it, then along it.
                const double t = (level - d1) / (d2 - d1);
                const double xm = piece.x1 + (piece.x2 - piece.x1) * t;
                out.cut(px(piece.x1), y, -c1, px(xm), y, -level);
                out.cut(px(xm), y, -level, px(piece.x2), y, -c2);
            } else {
                // Both ends lie on one side and are each clamped to the level; pieces of a row
                // that share an end chain in cut() without a retract.
                out.cut(px(piece.x1), y, -c1, px(piece.x2), y, -c2);
            }
        }
    }
    out.end();
    program.lines = std::move(out.lines);
    return program;
}

QByteArray engravingDxf(const Engraving& engraving, double outdivisor)
{
    writers::DxfTextOptions options;
    options.outdivisor = outdivisor;
    writers::DxfTextWriter writer(options);
    writer.WriteDxfHeader();
    QByteArray out = writer.takeData();
    // About 96 bytes per LINE entity, reserved ahead.
    out.reserve(out.size() + qsizetype(engraving.pieces.size()) * 96);
    for (const Piece& p : engraving.pieces) {
        // A LINE on layer 0: groups 10/20/30 give the start and 11/21/31 the end, with depth as
        // negative z, all divided by outdivisor.
        out += "0\r\nLINE\r\n8\r\n0\r\n";
        appendGroup(out, "10", p.x1 / outdivisor);
        appendGroup(out, "20", p.y / outdivisor);
        appendGroup(out, "30", -double(p.z1) / outdivisor);
        appendGroup(out, "11", p.x2 / outdivisor);
        appendGroup(out, "21", p.y / outdivisor);
        appendGroup(out, "31", -double(p.z2) / outdivisor);
    }
    writer.WriteDxfTrailer();
    out += writer.takeData();
    return out;
}

} // namespace engraving
