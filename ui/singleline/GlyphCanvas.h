#pragma once

#include "singleline/EditorPaint.h"
#include "singleline/GlyphEditor.h"

#include <QImage>
#include <QWidget>

// PaintBox4: the drawing area of the centre-line editor. It hands mouse and
// keys to the editor engine and shows the editor's picture.
class GlyphCanvas : public QWidget {
    Q_OBJECT
public:
    GlyphCanvas(singleline::GlyphEditor& editor, const singleline::FontStore& font, QWidget* parent = nullptr);

    // What to draw besides the glyph (template font, view, tool).
    void setPicture(const singleline::EditorPicture& picture);
    const singleline::EditorPicture& picture() const { return picture_; }

signals:
    // The glyph was edited by the mouse.
    void edited();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void afterMouse();

    singleline::GlyphEditor& editor_;
    const singleline::FontStore& font_;
    singleline::EditorPicture picture_;
    QImage image_;
};
