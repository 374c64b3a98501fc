#pragma once

#include "dxf/DxfView.h"
#include "dxf/DxfWalk.h"

#include <QFont>
#include <QPointF>

#include <vector>

class QPainter;

// Draws the walk with a QPainter: the screen, the print preview and the
// printer share it.
class DxfPainterSink : public DxfSink {
public:
    DxfPainterSink(QPainter& painter, const DxfView& view);

    bool visible(const DxfBox& box) const override;
    void drawPath(const DxfPolyPath& path, const DxfPen& pen, DxfFill fill, QRgb fillColor) override;
    void drawPoint(double x, double y, QRgb color) override;
    void drawText(const DxfTextRun& text) override;
    void pushClip(const DxfPolyPath& polygon) override;
    void popClip() override;

    // Texts are drawn at most this many pixels high.
    static constexpr int kMaxTextPixels = 20000;

private:
    QPointF map(const DxfXY& p) const { return {view_.toScreenX(p.x), view_.toScreenY(p.y)}; }
    void setPen(const DxfPen& pen);

    QPainter& painter_;
    const DxfView& view_;
    std::vector<DxfBox> clips_; // drawing-space boxes that limit what is seen
    std::vector<QPointF> points_;
    QFont font_;
    int fontPixels_ = 0;
};

// What the editor's paint box shows.
struct DxfScreenOptions {
    int tab = 0;
    bool preview = false;    // "Druckvorschau"
    bool showWeight = false; // "Linienbreite zeigen"
    double dpi = 96;
    DxfPageSetup page;
    DxfPaper paper;
};

// A full repaint of the paint box: background, sheet and printable area on
// layout tabs and in the preview, origin marker, the tab's entities.
DxfWalkReport dxfPaintScreen(QPainter& painter, const DxfScene& scene, const DxfView& view,
                             const DxfScreenOptions& options);

// Prints the tab on one page of painter's device (page size and dpi in
// paper, device pixels from the page's top left corner).
DxfWalkReport dxfPrintPage(QPainter& painter, const DxfScene& scene, int tab, const DxfPageSetup& setup,
                           const DxfPaper& paper, bool showWeight);
