#include "dxf/DxfView.h"

#include "dxf/DxfWalk.h"

#include <algorithm>
#include <cmath>

double DxfView::clampZoom(double z)
{
    if (!(z >= kMinZoom)) // also NaN
        return kMinZoom;
    return std::min(z, kMaxZoom);
}

int DxfView::clampScroll(double s)
{
    if (std::isnan(s))
        return 0;
    return int(std::clamp(std::round(s), double(-kScrollRange), double(kScrollRange)));
}

void DxfView::zoomAbout(double newZoom, double sx, double sy)
{
    const double x = toDrawingX(sx), y = toDrawingY(sy);
    zoom = clampZoom(newZoom);
    h = clampScroll((x * zoom / 100 - sx) * 100);
    v = clampScroll((height - 1 - y * zoom / 100 - sy) * 100);
}

void DxfView::fit(DxfBox box)
{
    double minx = 0, miny = 0, maxx = 10, maxy = 10;
    if (box.valid && std::isfinite(box.minx) && std::isfinite(box.maxx) && std::isfinite(box.miny) &&
        std::isfinite(box.maxy)) {
        minx = std::round(box.minx);
        miny = std::round(box.miny);
        maxx = std::round(box.maxx);
        maxy = std::round(box.maxy);
    }
    const double w = std::round(zoom * (maxx - minx) / 100);
    const double hh = std::round(zoom * (maxy - miny) / 100);
    zoom = clampZoom(zoom * std::min(width / (w + 10), height / (hh + 10)) * 0.95);
    const double w2 = std::round(zoom * (maxx - minx) / 100);
    const double hh2 = std::round(zoom * (maxy - miny) / 100);
    h = clampScroll((minx * zoom / 100 - (width - w2 - 10) / 2) * 100);
    v = clampScroll(((height - hh2 - 10) / 2 - miny * zoom / 100) * 100);
}

double DxfPaper::widthMm() const { return dpi > 0 ? width / dpi * kMillimetresPerInch : 0; }
double DxfPaper::heightMm() const { return dpi > 0 ? height / dpi * kMillimetresPerInch : 0; }

DxfPageRects dxfPageRects(const DxfPageSetup& p, const DxfPaper& paper)
{
    const double s = p.scale();
    const double m = p.margin;
    DxfPageRects r;
    r.sheet.add(-(p.xoffset + m) / s, -(p.yoffset + m) / s);
    r.sheet.add((paper.widthMm() - p.xoffset - m) / s, (paper.heightMm() - p.yoffset - m) / s);
    r.printable.add(-p.xoffset / s, -p.yoffset / s);
    r.printable.add((paper.widthMm() - p.xoffset - 2 * m) / s, (paper.heightMm() - p.yoffset - 2 * m) / s);
    return r;
}

DxfBox dxfWidenToPage(DxfBox box, const DxfPageSetup& p, const DxfPaper& paper)
{
    box.add(dxfPageRects(p, paper).printable);
    return box;
}

DxfView dxfPrintView(const DxfPageSetup& p, const DxfPaper& paper)
{
    DxfView view;
    view.zoom = p.scale() * paper.dpi * 100 / kMillimetresPerInch;
    view.width = int(paper.width);
    view.height = int(paper.height);
    const double scrollY = paper.dpi * (p.yoffset + p.margin) / kMillimetresPerInch;
    const double scrollX = -paper.dpi * (p.xoffset + p.margin) / kMillimetresPerInch;
    view.h = DxfView::clampScroll(scrollX * 100);
    view.v = DxfView::clampScroll(scrollY * 100);
    return view;
}
