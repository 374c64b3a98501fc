/*
 * Paints through the painter function into a cached image the size of the widget, or fills it
 * white when there is no painter, then copies the image to the screen.
 */
#include "ui/widgets/TrueTypePreviewBox.h"

#include <QPainter>

TrueTypePreviewBox::TrueTypePreviewBox(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(100, 100);
}

void TrueTypePreviewBox::paintEvent(QPaintEvent*)
{
    if (image_.size() != size())
        image_ = QImage(size(), QImage::Format_RGB32);
    if (painter_)
        painter_(image_);
    else
        image_.fill(Qt::white);
    ++paints_;
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
}
