#pragma once

#include "backplot/BackplotScene.h"
#include "backplot/ViewMatrix.h"

#include <QImage>
#include <QWidget>

// The paint box of the backplot: draws the interpreter's segment list through
// the view, marks the segment of the caret's block, picks a segment with the
// mouse and turns, moves and zooms the view.
class BackplotWidget : public QWidget {
    Q_OBJECT
public:
    enum class Tool { Pointer, Rotate, Hand };

    explicit BackplotWidget(QWidget* parent = nullptr);

    // The list to draw; it must outlive the widget or be replaced.
    void setPath(const BackplotPath* path);
    // The list was cleared and refilled by a new run.
    void pathRestarted();
    // Segments were added: they go onto the picture without a full redraw.
    void pathGrew();

    BackplotView& view() { return view_; }
    // Call after changing view(): redraws everything.
    void viewChanged();
    void setStyle(const BackplotStyle& style);
    const BackplotStyle& style() const { return style_; }
    void setCaret(qint64 position);
    void setDiameterMode(bool on);
    bool diameterMode() const { return diameterMode_; }
    void setTool(Tool tool) { tool_ = tool; }
    Tool tool() const { return tool_; }

    // "Zoom so dass alles ins Fenster passt"; false when nothing of a block
    // is drawn or the drawing has no width or height.
    bool zoomToFit();
    // Zooms to fit when the view is next painted: at the size it is shown
    // at, even when it is hidden now (a page not in front, a window not yet
    // shown or laid out).
    void zoomToFitWhenShown();

    // The program position whose block the marker shows (-1: none).
    qint64 caret() const { return caret_; }
    // The view as last drawn, without the caret marker (for printing).
    const QImage& picture();
    const PixelExtents& extents();
    // The segment under a pixel as the last drawing shows it; −1 for none.
    qint64 segmentAt(int x, int y);

signals:
    void segmentPicked(qint64 textStart, qint64 textEnd);
    void coordinatesChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    void ensureRendered();
    void compose();
    void fitFreshDrawing();
    void dragTo(QPoint at);
    void showCoordinates(QPoint at);

    const BackplotPath* path_ = nullptr;
    BackplotView view_;
    BackplotScene scene_;
    BackplotStyle style_;
    // The lines alone, which a run keeps adding to; bit_ is canvas_ with the
    // axis symbol on top, made again when the canvas changed.
    QImage canvas_;
    QImage bit_;
    QImage frame_;
    bool composed_ = false;
    PixelExtents extents_;
    Mat4 lastmat_ = Mat4::identity();
    Mat4 lastinvert_ = Mat4::identity();
    bool hasinverted_ = false;
    bool dirty_ = true;
    bool fitPending_ = false;
    qint64 caret_ = -1;
    bool diameterMode_ = false;
    Tool tool_ = Tool::Rotate;

    bool moveit_ = false;
    int mmode_ = 0; // 1 pan, 0 rotate
    QPoint start_;
    double orotzv_ = 0, orotxv_ = 0, otx_ = 0, oty_ = 0;
};
