#pragma once

#include "outline/FontEngineInterface.h"
#include "singleline/CentreLines.h"
#include "singleline/GlyphEditor.h"

class QImage;

namespace singleline {

// What the drawing area of the centre-line editor shows.
struct EditorPicture {
    int code = 'A';
    EditorView view;
    EditorTool tool = EditorTool::Line;
    // The template character, unless "Keine Schrift unterlegen" (fonts null).
    outline::FontEngineInterface* fonts = nullptr;
    TemplateFont templateFont;
};

// Paints the editor: white, the template character in black, the glyph in
// red (Bezier segments in 128 pieces), the node marks of the editing tools
// and the feedback of the mouse.
void paintGlyphEditor(QImage& image, const FontStore& font, const EditorPicture& picture,
                      const EditorFeedback& feedback);

} // namespace singleline
