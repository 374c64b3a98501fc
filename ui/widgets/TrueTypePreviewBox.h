#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

// The preview box of the text pages (previewPaintBox of the TrueType page): paints
// an off-screen image of its own size through the given painter function and
// copies it to the screen.
class TrueTypePreviewBox : public QWidget {
    Q_OBJECT
public:
    using Painter = std::function<void(QImage&)>;

    explicit TrueTypePreviewBox(QWidget* parent = nullptr);

    void setPainter(Painter painter) { painter_ = std::move(painter); }
    // The picture of the last paint (for tests and printing).
    const QImage& image() const { return image_; }
    int paintCount() const { return paints_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Painter painter_;
    QImage image_;
    int paints_ = 0;
};
