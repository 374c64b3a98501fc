#pragma once

#include "ui/widgets/PreviewPanner.h"

#include <QWidget>

class QScrollBar;

// A page's preview: the paint box with its horizontal bar below and vertical
// bar to the right, panned by a PreviewPanner.
class PreviewFrame : public QWidget {
    Q_OBJECT
public:
    PreviewFrame(QWidget* paintBox, const PanSettings& settings, QWidget* parent = nullptr);

    QWidget* paintBox() const { return paintBox_; }
    QScrollBar* horizontalBar() const { return horizontal_; }
    QScrollBar* verticalBar() const { return vertical_; }
    PreviewPanner& panner() { return *panner_; }

private:
    QWidget* paintBox_;
    QScrollBar* horizontal_;
    QScrollBar* vertical_;
    PreviewPanner* panner_;
};
