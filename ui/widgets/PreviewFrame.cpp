/*
 * Lays out the paint box with the vertical bar to its right and the horizontal bar below, without
 * margins or spacing. It then gives all three to a PreviewPanner, a child of this frame.
 */
#include "ui/widgets/PreviewFrame.h"

#include <QGridLayout>
#include <QScrollBar>

PreviewFrame::PreviewFrame(QWidget* paintBox, const PanSettings& settings, QWidget* parent)
    : QWidget(parent), paintBox_(paintBox), horizontal_(new QScrollBar(Qt::Horizontal, this)),
      vertical_(new QScrollBar(Qt::Vertical, this))
{
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(paintBox, 0, 0);
    layout->addWidget(vertical_, 0, 1);
    layout->addWidget(horizontal_, 1, 0);
    panner_ = new PreviewPanner(paintBox, horizontal_, vertical_, settings, this);
}
