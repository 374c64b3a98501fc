#include "backplot/BackplotScene.h"

#include "backplot/PixelLines.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

QColor rgb(quint32 c) { return QColor(QRgb(0xFF000000u | c)); }

void setPixelPen(PixelLines& out, quint32 color, PenStyle style)
{
    switch (style) {
    case PenStyle::Dotted:
        out.setPen(color, 0b001u, 3);
        return;
    case PenStyle::DashDotDot:
        out.setPen(color, 0b10001000111111u, 17);
        return;
    case PenStyle::Solid:
        break;
    }
    out.setPen(color, 1u, 1);
}

bool sameMatrix(const Mat4& a, const Mat4& b)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (a.m[i][j] != b.m[i][j])
                return false;
    return true;
}

double distanceToSegment(double px, double py, double x0, double y0, double x1, double y1)
{
    const double dx = x1 - x0, dy = y1 - y0;
    const double len2 = dx * dx + dy * dy;
    double t = 0;
    if (len2 > 0)
        t = std::clamp(((px - x0) * dx + (py - y0) * dy) / len2, 0.0, 1.0);
    const double ex = x0 + t * dx - px, ey = y0 + t * dy - py;
    return std::sqrt(ex * ex + ey * ey);
}

} // namespace

void BackplotScene::invalidate()
{
    points_.clear();
    valid_ = false;
}

void BackplotScene::update(const BackplotPath& path, const Mat4& M)
{
    if (!valid_ || !sameMatrix(M, matrix_) || qint64(points_.size()) > path.size()) {
        points_.clear();
        matrix_ = M;
        valid_ = true;
    }
    const qint64 from = qint64(points_.size());
    if (from == path.size())
        return;
    // Grows geometrically: a run calls this after every slice of blocks.
    if (std::size_t(path.size()) > points_.capacity())
        points_.reserve(std::max(std::size_t(path.size()), points_.capacity() * 2));
    path.forEach(
        [this, &M](const BackplotSegment& s) {
            const ScreenPoint p = projectSegment(M, s);
            points_.push_back({s.textStart, s.textEnd, p.x, p.y, s.penColor, s.penStyle, s.visible});
        },
        from);
}

PixelExtents BackplotScene::draw(QImage& image, const BackplotStyle& style) const
{
    PixelExtents extents;
    drawRange(image, style, 0, extents);
    return extents;
}

void BackplotScene::drawRange(QImage& image, const BackplotStyle& style, qint64 from, PixelExtents& extents) const
{
    if (image.depth() != 32 || image.isNull() || from >= qint64(points_.size()))
        return;
    if (from < 0)
        from = 0;
    PixelLines out(image);
    bool penSet = false;
    quint32 penColor = 0;
    PenStyle penStyle = PenStyle::Solid;
    int penX = 0, penY = 0;
    if (from > 0) {
        penX = points_[std::size_t(from - 1)].x;
        penY = points_[std::size_t(from - 1)].y;
    }
    // The last pixel a line ended on: a following line that starts and ends
    // there adds nothing and is skipped.
    int lastX = INT_MIN, lastY = INT_MIN;
    for (std::size_t i = std::size_t(from); i < points_.size(); ++i) {
        const Projected& p = points_[i];
        if (p.visible) {
            const bool mark = style.marks == EndpointMarks::All
                              || (style.marks == EndpointMarks::RapidOnly && p.style == PenStyle::Dotted);
            const bool dot = penX == p.x && penY == p.y && lastX == p.x && lastY == p.y;
            if (!dot || mark) {
                if (!penSet || p.color != penColor || p.style != penStyle) {
                    setPixelPen(out, p.color, p.style);
                    penSet = true;
                    penColor = p.color;
                    penStyle = p.style;
                }
                out.line(penX, penY, p.x, p.y);
                if (mark)
                    out.mark(p.x, p.y);
                lastX = p.x;
                lastY = p.y;
            }
            if (p.textStart >= 0)
                extents.add({p.x, p.y});
        }
        penX = p.x;
        penY = p.y;
    }
}

qint64 BackplotScene::pick(int x, int y) const
{
    for (std::size_t i = points_.size(); i-- > 0;) {
        const Projected& p = points_[i];
        if (!p.visible)
            continue;
        const Projected& from = i > 0 ? points_[i - 1] : p;
        if (std::abs(p.x - x) > 2 && std::abs(from.x - x) > 2 && (p.x - x > 0) == (from.x - x > 0))
            continue;
        if (distanceToSegment(x, y, from.x, from.y, p.x, p.y) <= 1.5)
            return qint64(i);
    }
    return -1;
}

qint64 BackplotScene::caretSegment(qint64 caret) const
{
    for (std::size_t i = points_.size(); i-- > 0;) {
        const Projected& p = points_[i];
        if (p.visible && p.textStart >= 0 && p.textStart <= caret && caret <= p.textEnd)
            return qint64(i);
    }
    return -1;
}

void drawAxisSymbol(QImage& image, const Mat4& orientation, const BackplotStyle& style)
{
    QPainter painter(&image);
    painter.setFont(style.labelFont);
    painter.setBackgroundMode(Qt::TransparentMode);
    const QFontMetrics metrics(style.labelFont);
    const int ax = 70, ay = image.height() - 70;
    const ScreenPoint origin = projectModel(orientation, 0, 0, 0);
    struct Axis {
        double x, y, z;
        quint32 color;
        const char* label;
    };
    const Axis axes[] = {{50, 0, 0, style.colors.g3, "+X"},
                         {0, 50, 0, style.colors.g2, "+Y"},
                         {0, 0, 50, 0x0000FF, "+Z"}};
    for (const Axis& a : axes) {
        const ScreenPoint end = projectModel(orientation, a.x, a.y, a.z);
        const int dx = end.x - origin.x, dy = end.y - origin.y;
        painter.setPen(QPen(rgb(a.color), 2));
        painter.drawLine(ax, ay, ax + dx, ay + dy);
        const QString label = QString::fromLatin1(a.label);
        int lx = ax + dx, ly = ay + dy;
        if (dx < 0)
            lx -= metrics.horizontalAdvance(label);
        if (dy < 0)
            ly -= metrics.height();
        painter.setPen(rgb(style.labelColor));
        painter.drawText(QPoint(lx, ly + metrics.ascent()), label);
    }
}

void drawCaretMarker(QImage& image, ScreenPoint at, const QString& text, const BackplotStyle& style)
{
    QPainter painter(&image);
    painter.setPen(QPen(rgb(style.colors.g1), 2, Qt::SolidLine));
    const QPoint p(at.x, at.y);
    const QPoint head[] = {p, p + QPoint(10, -10), p + QPoint(15, -3), p};
    painter.drawPolyline(head, 4);
    painter.setFont(style.labelFont);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setPen(rgb(style.labelColor));
    painter.drawText(QPoint(at.x + 20, at.y - 10 + QFontMetrics(style.labelFont).ascent()), text);
}
