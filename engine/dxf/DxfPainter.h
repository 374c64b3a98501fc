#pragma once

#include "dxf/DxfView.h"
#include "dxf/DxfWalk.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QLineF>
#include <QPen>
#include <QPointF>
#include <QStaticText>

#include <memory>
#include <vector>

class QPainter;

// Laid-out texts kept between repaints: a drawing repeats its texts, and
// laying one out costs more than drawing it.
class DxfTextCache {
public:
    const QStaticText& get(const QString& text, const QFont& font);
    void clear() { texts_.clear(); }

private:
    static constexpr int kMaxEntries = 4096;
    QHash<QString, QStaticText> texts_; // key: pixel size, then the text
};

// Draws the walk with a QPainter: the screen, the print preview and the
// printer share it.
class DxfPainterSink : public DxfSink {
public:
    DxfPainterSink(QPainter& painter, const DxfView& view, DxfTextCache* texts = nullptr);
    ~DxfPainterSink() override;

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
    QPen qpen(const DxfPen& pen) const;
    // Thin solid lines are collected and drawn together until the pen
    // changes or anything else is drawn.
    void flush();

    QPainter& painter_;
    DxfTextCache* texts_;
    DxfTextCache ownTexts_;
    std::vector<QLineF> lines_;
    QPen linesPen_;
    const DxfView& view_;
    std::vector<DxfBox> clips_; // drawing-space boxes that limit what is seen
    std::vector<QPointF> points_;
    QFont font_;
    int fontPixels_ = 0;
    std::unique_ptr<QFontMetricsF> metrics_;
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
                             const DxfScreenOptions& options, DxfTextCache* texts = nullptr);

// Prints the tab on one page of painter's device (page size and dpi in
// paper, device pixels from the page's top left corner).
DxfWalkReport dxfPrintPage(QPainter& painter, const DxfScene& scene, int tab, const DxfPageSetup& setup,
                           const DxfPaper& paper, bool showWeight);
