#pragma once

#include "dxf/DxfPainter.h"
#include "dxf/DxfScene.h"
#include "dxf/DxfScreenPicture.h"
#include "dxf/DxfView.h"

#include <QWidget>

#include <optional>
#include <vector>

class DxfPaintBox;

// A mouse tool of the paint box (zoom drag, pan; the drawing and editing
// tools plug in the same way). A tool that returns false from a press of
// the right button has ended; the paint box then drops it.
class DxfTool {
public:
    virtual ~DxfTool() = default;
    virtual void press(DxfPaintBox& box, QMouseEvent* event) = 0;
    virtual void move(DxfPaintBox& box, QMouseEvent* event) = 0;
    virtual void release(DxfPaintBox& box, QMouseEvent* event) = 0;
    virtual Qt::CursorShape cursor() const { return Qt::CrossCursor; }
    virtual void doubleClick(DxfPaintBox&, QMouseEvent*) {}
    // Rubber bands and markers over the picture.
    virtual void paintOverlay(QPainter&) {}
};

// "Vergrößern/Verkleinern": drag vertically to zoom about the press point.
class DxfZoomDragTool : public DxfTool {
public:
    void press(DxfPaintBox& box, QMouseEvent* event) override;
    void move(DxfPaintBox& box, QMouseEvent* event) override;
    void release(DxfPaintBox& box, QMouseEvent* event) override;
    Qt::CursorShape cursor() const override { return Qt::SizeVerCursor; }

private:
    bool dragging_ = false;
    double zoom0_ = 0, y0_ = 0, x0_ = 0;
    double px_ = 0, py_ = 0; // drawing point under the press
};

// "Verschieben": the hand that drags the drawing.
class DxfPanTool : public DxfTool {
public:
    void press(DxfPaintBox& box, QMouseEvent* event) override;
    void move(DxfPaintBox& box, QMouseEvent* event) override;
    void release(DxfPaintBox& box, QMouseEvent* event) override;
    Qt::CursorShape cursor() const override { return Qt::OpenHandCursor; }

private:
    bool dragging_ = false;
    QPoint start_;
    int h0_ = 0, v0_ = 0;
};

// The editor's paint box: draws the scene through the shared walk and
// turns the mouse wheel and the current tool into view changes.
class DxfPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit DxfPaintBox(QWidget* parent = nullptr);

    void setScene(const DxfScene* scene);
    DxfView& view() { return view_; }
    const DxfView& view() const { return view_; }
    DxfScreenOptions& options() { return options_; }
    // Sets zoom and scroll positions and repaints.
    void setView(double zoom, int h, int v);
    // Every change of what is shown (scene, options) goes through here.
    void invalidate();
    // After an edit: the entities whose look changed (only they are drawn
    // again), or nothing for a whole repaint.
    void changed(const std::optional<std::vector<int>>& entities);

    void setTool(DxfTool* tool); // not owned; nullptr for none
    DxfTool* tool() const { return tool_; }
    // The tool while no other is chosen (selecting, editing, drawing); it
    // also gets the right button.
    void setEditTool(DxfTool* tool);

    // What the last repaint left out.
    const DxfWalkReport& lastReport() const { return picture_.report(); }
    // Whether the last repaint drew only what an edit changed.
    bool lastRepaintWasPartial() const { return picture_.lastWasPartial(); }

signals:
    // Zoom or scroll positions changed by the wheel or a tool.
    void viewChanged();
    // The right button ended the current tool.
    void toolEnded();
    void mouseAt(double x, double y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    DxfTool* active() const { return tool_ ? tool_ : editTool_; }

    const DxfScene* scene_ = nullptr;
    DxfView view_;
    DxfScreenOptions options_;
    DxfTool* tool_ = nullptr;
    DxfTool* editTool_ = nullptr;
    // The last picture, reused while neither the view nor the scene changed.
    DxfScreenPicture picture_;
};
