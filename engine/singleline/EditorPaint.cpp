/*
 * Renders the centre-line editor into an image in layers: white background, the template
 * character's outline in black, the stored segments of the current code in red, node marks for the
 * editing tools, then the mouse feedback. Template and segments both go through the outline walk
 * into a preview sink, placed by the view's resolution and pan, so they line up with the pixels
 * EditorView computes for nodes and snaps. Later layers paint over earlier ones, so the order of
 * calls in paintGlyphEditor decides what stays visible.
 */
#include "singleline/EditorPaint.h"

#include "outline/GlyphWalker.h"
#include "outline/PreviewSink.h"
#include "singleline/SingleLineOutput.h"

#include <QImage>
#include <QPainter>

namespace singleline {

namespace {

// 2^7 pieces per curve on this page.
constexpr int kEditorSubdivision = 7;

// Draws the template outline at the editor's own scale; the walk's offset is the negated pan,
// matching the −hx, −hy of EditorView::toPixel.
void paintTemplate(QPainter& painter, const QRect& area, const EditorPicture& picture)
{
    painter.setPen(QPen(Qt::black, 0));
    outline::PreviewSink sink(painter, area);
    outline::OutputSettings settings;
    settings.finalDepth = kEditorSubdivision + 1;
    settings.screen = true;
    outline::OutlineOutput output(sink, settings);
    output.state.offsetx = -picture.view.hx;
    output.state.offsety = -picture.view.hy;
    outline::GlyphWalker walker(*picture.fonts, output);
    outline::GlyphSettings glyph;
    glyph.fontName = picture.templateFont.fontName;
    // The view's resolution is truncated to whole pixels per font unit, here and in paintSegments.
    glyph.resolution = int(picture.view.r);
    glyph.bold = picture.templateFont.bold;
    glyph.italic = picture.templateFont.italic;
    glyph.charSpacing = picture.templateFont.charSpacing;
    glyph.mode = outline::EmitMode::Screen;
    glyph.yRule = outline::YRule::Down;
    // The code is taken as a single UTF-16 unit.
    walker.CreateGlyph(QString(QChar(char16_t(picture.code))), glyph);
}

// Segments in red through the single-line preview walk of one character at
// the pen position 0.
void paintSegments(QPainter& painter, const QRect& area, const FontStore& font, int code, const EditorView& view,
                   const QColor& colour)
{
    painter.setPen(QPen(colour, 0));
    outline::PreviewSink sink(painter, area);
    SingleLineSettings settings;
    settings.screenResolution = int(view.r);
    settings.subdivision = kEditorSubdivision;
    // Previews at the editor's resolution with 2^7 pieces per curve and arcs switched off.
    settings.arcs = false;
    outline::OutlineOutput output(sink, previewOutputSettings(settings));
    // One line of text holding the single character, as wide as the image, placed by the view's
    // pan.
    runPreviewLines(output, font, settings, {QString(QChar(char16_t(code)))}, area.width(), int(view.hx),
                    int(view.hy));
}

// Node marks are drawn only for these tools; every other tool shows the glyph alone.
bool showsNodes(EditorTool tool)
{
    switch (tool) {
    case EditorTool::EditNodes:
    case EditorTool::JoinEndPoints:
    case EditorTool::DeleteInArea:
    case EditorTool::MoveInArea:
    case EditorTool::ScaleInArea:
    case EditorTool::SplitLine:
        return true;
    default:
        return false;
    }
}

QPointF pixelOf(const EditorView& view, const PointD& p)
{
    const PointD px = view.toPixel(p);
    return {px.x, px.y};
}

void square(QPainter& painter, const QPointF& centre, const QColor& colour)
{
    painter.setPen(QPen(colour, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(centre.x() - 5, centre.y() - 5, 10, 10));
}

void dot(QPainter& painter, const QPointF& centre)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::red);
    painter.drawEllipse(centre, 5, 5);
    painter.setBrush(Qt::NoBrush);
}

void paintNodes(QPainter& painter, const QRect& area, const FontStore::Glyph& glyph, const EditorView& view,
                EditorTool tool)
{
    // Grown by 6 pixels so a 10-pixel mark centred up to 5 pixels outside the image still shows
    // its visible part.
    const QRectF visible = QRectF(area).adjusted(-6, -6, 6, 6);
    for (const TSeg& s : glyph) {
        if (!s.drawable())
            continue;
        const QPointF a = pixelOf(view, {s.x1, s.y1});
        const QPointF b = pixelOf(view, {s.x2, s.y2});
        // The split tool marks only straight segments, and only their ends.
        if (tool == EditorTool::SplitLine && s.kind != kLineSeg)
            continue;
        // Curves and arcs get their control polygon in light grey, with the third point marked in
        // green.
        if (hasThirdPoint(s) && tool != EditorTool::SplitLine) {
            const QPointF c = pixelOf(view, {s.cx, s.cy});
            painter.setPen(QPen(QColor(192, 192, 192), 0));
            painter.drawLine(a, c);
            painter.drawLine(c, b);
            if (visible.contains(c))
                square(painter, c, Qt::darkGreen);
        }
        if (visible.contains(a))
            square(painter, a, Qt::blue);
        if (visible.contains(b))
            square(painter, b, Qt::blue);
    }
}

void paintFeedback(QPainter& painter, const QRect& area, const FontStore& font, const EditorPicture& picture,
                   const EditorFeedback& fb)
{
    const EditorView& view = picture.view;
    const QPointF mouse = pixelOf(view, fb.mouse);
    painter.setPen(QPen(Qt::green, 0));
    // Guide lines run from each axis-snap point to the mouse.
    for (const PointD& from : fb.guidesFrom)
        painter.drawLine(pixelOf(view, from), mouse);
    if (fb.splitLine >= 0) {
        // splitLine is an index into the stored glyph of the current code.
        const TSeg& s = font.buchstaben(picture.code)[std::size_t(fb.splitLine)];
        painter.setPen(QPen(Qt::green, 2));
        painter.drawLine(pixelOf(view, {s.x1, s.y1}), pixelOf(view, {s.x2, s.y2}));
    }
    if (fb.splitPoint) {
        painter.setPen(QPen(Qt::red, 0));
        painter.drawLine(mouse, pixelOf(view, *fb.splitPoint));
        dot(painter, pixelOf(view, *fb.splitPoint));
    }
    // The preview goes into a throw-away store under the same code, so the same walk draws it as
    // draws the stored glyph.
    if (!fb.preview.empty()) {
        FontStore scratch;
        scratch.buchstaben(picture.code) = fb.preview;
        paintSegments(painter, area, scratch, picture.code, view, Qt::red);
    }
    if (fb.ellipseCentre) {
        const QPointF c = pixelOf(view, *fb.ellipseCentre);
        painter.setPen(QPen(Qt::red, 0));
        painter.drawLine(c + QPointF(-5, 0), c + QPointF(5, 0));
        painter.drawLine(c + QPointF(0, -5), c + QPointF(0, 5));
    }
    // An end-point hit is shown instead of the plain snap dot, never both.
    if (fb.endPoint)
        square(painter, pixelOf(view, *fb.endPoint), Qt::blue);
    else if (fb.snapPoint)
        dot(painter, pixelOf(view, *fb.snapPoint));
    if (fb.band) {
        painter.setPen(QPen(Qt::green, 0));
        painter.setBrush(Qt::NoBrush);
        // The band is already in pixels and is drawn without conversion.
        painter.drawRect(QRectF(QPointF(fb.band->left, fb.band->top), QPointF(fb.band->right, fb.band->bottom)));
    }
}

} // namespace

void paintGlyphEditor(QImage& image, const FontStore& font, const EditorPicture& picture,
                      const EditorFeedback& feedback)
{
    image.fill(Qt::white);
    // A code the store keeps no entry for gets the white image only.
    if (!FontStore::hasEntry(picture.code))
        return;
    QPainter painter(&image);
    // Antialiasing off, so lines and marks fall on whole pixels.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRect area = image.rect();
    // Without a font engine the template layer is skipped.
    if (picture.fonts)
        paintTemplate(painter, area, picture);
    paintSegments(painter, area, font, picture.code, picture.view, Qt::red);
    if (showsNodes(picture.tool))
        paintNodes(painter, area, font.buchstaben(picture.code), picture.view, picture.tool);
    paintFeedback(painter, area, font, picture, feedback);
}

} // namespace singleline
