#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

class QScrollBar;
class QWidget;

// How a preview's two scroll bars step and where they start.
struct PanSettings {
    int smallChange = 10;
    int largeChange = 40;
    int initialX = 0;
    int initialY = 0;
    // Pages with their own mouse tools scroll with the bars only.
    bool dragPans = true;
};

// The panning of a main-window preview: two scroll bars of range
// −10000…10000 (page size 0) that repaint the paint box when moved, and a
// drag with any mouse button that moves both bars by the mouse travel with
// one repaint per mouse move.
class PreviewPanner : public QObject {
    Q_OBJECT
public:
    static constexpr int kRange = 10000;

    PreviewPanner(QWidget* paintBox, QScrollBar* horizontal, QScrollBar* vertical, const PanSettings& settings,
                  QObject* parent = nullptr);

    int scrollX() const;
    int scrollY() const;

    // Sets both positions with one repaint.
    void setScroll(int x, int y);

    bool dragging() const { return dragging_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void barMoved();

    QPointer<QWidget> paintBox_;
    QPointer<QScrollBar> horizontal_;
    QPointer<QScrollBar> vertical_;
    bool dragPans_;
    bool dragging_ = false;
    bool donotpaint_ = false;
    QPoint dragStart_;
    int oldX_ = 0;
    int oldY_ = 0;
};
