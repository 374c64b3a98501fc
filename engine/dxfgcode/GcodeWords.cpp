#include "dxfgcode/GcodeWords.h"

#include "writers/NumberFormat.h"

#include <algorithm>
#include <cmath>

GcodePlacement::GcodePlacement(const DxfConversionOptions& o, const DxfBox& e)
{
    double minx = e.minx, maxx = e.maxx, miny = e.miny;
    double k = 1;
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
    ax_ *= o.skalieren;
    bx_ *= o.skalieren;
    ay_ *= o.skalieren;
    by_ *= o.skalieren;
}

GcodeWords::GcodeWords(const DxfConversionOptions& o)
    : decimals_(o.setnachkomma), places_(std::clamp(o.nachkomma, 0, 20)), relative_(o.relativekoordinaten),
      dropUnchanged_(o.DoNotCreateDoubleCoordCheck), zOutput_(o.zoutput && !o.islathe && !o.islaser),
      lathe_(o.islathe), absoluteCentres_(o.mainformabsolutecheckchecked)
{
}

QString GcodeWords::format(double value, bool general) const
{
    if (value == 0)
        value = 0; // no "-0"
    char buf[writers::kNumberBufferSize];
    if (!general && decimals_)
        return QString::fromLatin1(buf, writers::formatFixed(value, places_, buf));
    const int n = writers::formatGeneral15(value, buf);
    const QLatin1StringView text(buf, n);
    if (text.contains(QLatin1Char('E')))
        return QString::fromLatin1(buf, writers::formatFixed(value, 20, buf));
    return text.toString();
}

QString GcodeWords::number(double value) const { return format(value, false); }

double GcodeWords::written(double value, bool general) const { return format(value, general).toDouble(); }

QString GcodeWords::word(char letter, double value, Axis& axis, bool general, bool keep)
{
    if (!std::isfinite(value)) {
        outOfRange_ = true;
        return {};
    }
    QString text;
    if (relative_) {
        // The difference between the positions as written, so rounding never
        // adds up along the program; a move of zero is the unchanged word.
        const double to = written(value, general);
        const double by = to - axis.at;
        axis.at = to;
        if (dropUnchanged_ && !keep && by == 0)
            return {};
        text = QLatin1Char(letter) + format(by, general);
    } else {
        text = QLatin1Char(letter) + format(value, general);
        if (dropUnchanged_ && !keep && text == axis.last)
            return {};
    }
    axis.last = text;
    return text;
}

QString GcodeWords::point(double x, double y, bool keep)
{
    const QString xw = word('X', x, x_, false, keep);
    return xw + word(lathe_ ? 'Z' : 'Y', y, second_, false, keep);
}

QString GcodeWords::height(double z)
{
    if (!zOutput_)
        return {};
    return word('Z', z, z_, true);
}

QString GcodeWords::centre(double cx, double cy, double startX, double startY)
{
    if (!std::isfinite(cx) || !std::isfinite(cy)) {
        outOfRange_ = true;
        return {};
    }
    const double i = absoluteCentres_ ? cx : cx - startX;
    const double j = absoluteCentres_ ? cy : cy - startY;
    return QStringLiteral("I") + number(i) + QStringLiteral("J") + number(j);
}
