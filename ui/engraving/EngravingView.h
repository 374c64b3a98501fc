#pragma once

#include "backplot/ViewMatrix.h"
#include "engraving/DepthImage.h"

#include <QWidget>
#include <vector>

// The 3D view of engraving pieces: each piece a black line from its start
// to its end, x and y in output pixels and the depth below the surface as
// negative z, projected with the backplot's view maths (rotations, zoom,
// pan, no perspective).
class EngravingView : public QWidget {
    Q_OBJECT
public:
    enum class Tool { Pointer, Rotate, Hand };

    explicit EngravingView(QWidget* parent = nullptr);

    // The view state as it stands when the window opens first.
    static BackplotView initialView();

    void setPieces(const std::vector<engraving::Piece>* pieces);
    BackplotView& view() { return view_; }
    void setTool(Tool tool) { tool_ = tool; }
    Tool tool() const { return tool_; }
    // Zoom and pan so every piece is in the window.
    void fitToWindow();
    void viewChanged() { update(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void dragTo(QPoint at);
    PixelExtents extents() const;

    const std::vector<engraving::Piece>* pieces_ = nullptr;
    BackplotView view_;
    Tool tool_ = Tool::Hand;
    bool dragging_ = false;
    bool panning_ = false;
    QPoint start_;
    BackplotView before_;
};
