/*
 * Builds the placement map and the words of each program line. GcodePlacement folds the width
 * factor, the X mirror, the start offset and the scale into x' = a·x + b for each axis. GcodeWords
 * formats values and keeps, per axis, the last absolute word and the position as written. That
 * state lets unchanged words be dropped and keeps relative moves from adding up rounding. A
 * non-finite value raises outOfRange_ instead of writing a word.
 */
#include "dxfgcode/GcodeWords.h"

#include <algorithm>
#include <charconv>
#include <cmath>

GcodePlacement::GcodePlacement(const DxfConversionOptions& o, const DxfBox& e)
{
    double minx = e.minx, maxx = e.maxx, miny = e.miny;
    double k = 1;
    // A zero-width drawing keeps k = 1. Y gets the same k, so shapes are not stretched. Example:
    // an X extent of 10..60 with breite 100 gives k = 2.
    if (o.setwidth && e.maxx != e.minx)
        k = o.breite / (e.maxx - e.minx);
    ax_ = k;
    ay_ = k;
    minx *= k;
    maxx *= k;
    miny *= k;
    if (o.DoInvertXCoordinates) {
        // About the middle of the X extent: x' = (minx + maxx) − x.
        ax_ = -ax_;
        bx_ = minx + maxx;
    }
    if (o.setstart) {
        // The mirrored extent covers the same range, so one rule serves both.
        bx_ += o.xstarted - minx;
        by_ += o.ystarted - miny;
    }
    // Scaling comes last and applies to factor and offset alike, so the start position is scaled
    // too. With skalieren 0.5 and xstarted 10, the drawing's minx lands at 5.
    ax_ *= o.skalieren;
    bx_ *= o.skalieren;
    ay_ *= o.skalieren;
    by_ *= o.skalieren;
}

bool GcodePlacement::needsExtents(const DxfConversionOptions& o)
{
    return o.setwidth || o.DoInvertXCoordinates || o.setstart;
}

// places_ is kept within 0..20. Z is written only when the machine is neither a lathe nor a laser.
// apart_ is two units of the last place, for example 0.002 with 3 places.
GcodeWords::GcodeWords(const DxfConversionOptions& o)
    : decimals_(o.setnachkomma), places_(std::clamp(o.nachkomma, 0, 20)), relative_(o.relativekoordinaten),
      dropUnchanged_(o.DoNotCreateDoubleCoordCheck), zOutput_(o.zoutput && !o.islathe && !o.islaser),
      lathe_(o.islathe), absoluteCentres_(o.mainformabsolutecheckchecked), apart_(2 * std::pow(10.0, -places_))
{
}

std::string_view GcodeWords::format(double value, bool general, char* buf) const
{
    if (value == 0)
        value = 0; // no "-0"
    // general forces the 15-digit form even when fixed decimals are set; heights use it.
    if (!general && decimals_)
        return {buf, std::size_t(writers::formatFixed(value, places_, buf))};
    const int n = writers::formatGeneral15(value, buf);
    // An exponent in the 15-digit form is replaced by fixed notation with 20 decimals, so tiny
    // values come out as plain digits.
    if (std::string_view(buf, std::size_t(n)).find('E') != std::string_view::npos)
        return {buf, std::size_t(writers::formatFixed(value, 20, buf))};
    return {buf, std::size_t(n)};
}

bool GcodeWords::sameText(double a, double b) const
{
    // Values further apart than two of the last written place never round
    // to one text.
    if (decimals_ && std::abs(a - b) > apart_)
        return false;
    // Close values, and any values when decimals are off, are decided by comparing the formatted
    // texts.
    char ta[kNumberSize], tb[kNumberSize];
    return number(a, ta) == number(b, tb);
}

double GcodeWords::written(double value, bool general) const
{
    char buf[kNumberSize];
    const std::string_view text = format(value, general, buf);
    double v = 0;
    // Parsing the text back makes relative differences use exactly what was printed. A failed
    // parse leaves 0.
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

void GcodeWords::word(std::string& line, char letter, double value, Axis& axis, bool general, bool keep)
{
    // Nothing is appended for a non-finite value; words already on the line stay.
    if (!std::isfinite(value)) {
        outOfRange_ = true;
        return;
    }
    char buf[kNumberSize];
    const std::size_t start = line.size();
    line += letter;
    if (relative_) {
        // The difference between the positions as written, so rounding never
        // adds up along the program; a move of zero is the unchanged word.
        const double to = written(value, general);
        const double by = to - axis.at;
        axis.at = to;
        // Only an exact zero move is dropped. axis.at has already advanced, so the next difference
        // starts from here either way.
        if (dropUnchanged_ && !keep && by == 0) {
            line.resize(start);
            return;
        }
        line += format(by, general, buf);
    } else {
        line += format(value, general, buf);
        // The comparison includes the axis letter, which never changes for an axis, so a text
        // match means the coordinate is unchanged.
        if (dropUnchanged_ && !keep && std::string_view(line).substr(start) == axis.last) {
            line.resize(start);
            return;
        }
    }
    // Only words that were kept are recorded. In relative mode this is the difference text, which
    // later calls do not compare.
    axis.last.assign(line, start);
}

void GcodeWords::point(std::string& line, double x, double y, bool keep)
{
    word(line, 'X', x, x_, false, keep);
    // On a lathe, the drawing's Y is written as Z.
    word(line, lathe_ ? 'Z' : 'Y', y, second_, false, keep);
}

void GcodeWords::height(std::string& line, double z)
{
    if (zOutput_)
        word(line, 'Z', z, z_, true);
}

void GcodeWords::centre(std::string& line, double cx, double cy, double startX, double startY)
{
    // The finiteness check is done here because centre does not go through word().
    if (!std::isfinite(cx) || !std::isfinite(cy)) {
        outOfRange_ = true;
        return;
    }
    // A relative centre is an offset from the arc's start. Example: centre (5,5) with start (10,5)
    // gives I-5 J0.
    const double i = absoluteCentres_ ? cx : cx - startX;
    const double j = absoluteCentres_ ? cy : cy - startY;
    char buf[kNumberSize];
    line += 'I';
    line += number(i, buf);
    line += 'J';
    line += number(j, buf);
}
