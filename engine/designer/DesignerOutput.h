#pragma once

#include "designer/DesignerFonts.h"
#include "designer/DesignerView.h"
#include "designer/ObjectOutlines.h"
#include "outline/FontEngineInterface.h"
#include "outline/TrueTypeText.h"
#include "singleline/SingleLineLayout.h"
#include "writers/DxfTextWriter.h"

#include <QByteArray>
#include <vector>

class QImage;

namespace designer {

// Paints the sheet: white, the axes, every object in its own font with its
// baseline start at its screen origin; selected objects are shifted by the
// mouse travel (while moving) and framed. Stores each object's laid-out
// width and res for the hit test. Outlines are taken from the cache and
// laid out only where it has none.
void paintSheet(QImage& image, std::vector<DesignerObject>& objects, const DesignerView& view,
                outline::FontEngineInterface& trueTypeFonts, SingleLineFontSource& singleLineFonts,
                const DesignerSettings& settings, ObjectOutlineCache& outlines, int travelX = 0, int travelY = 0);
// The same, every outline laid out afresh.
void paintSheet(QImage& image, std::vector<DesignerObject>& objects, const DesignerView& view,
                outline::FontEngineInterface& trueTypeFonts, SingleLineFontSource& singleLineFonts,
                const DesignerSettings& settings, int travelX = 0, int travelY = 0);

// The glyph settings of a TrueType object at a character height.
outline::GlyphSettings objectGlyph(const DesignerObject& object, int resolution, outline::EmitMode mode,
                                   outline::YRule yRule);

// The whole arrangement as one DXF drawing: each object's baseline start at
// (x / 100, −y / 100) drawing units, its characters fontheight units high;
// TrueType objects as closed polylines, single-line ones as open polylines
// per character.
QByteArray designerDxf(const std::vector<DesignerObject>& objects, outline::FontEngineInterface& trueTypeFonts,
                       SingleLineFontSource& singleLineFonts, const DesignerSettings& settings);
// The same into a writer that may stream to a device (header to trailer).
void writeDesignerDxf(writers::DxfTextWriter& writer, const std::vector<DesignerObject>& objects,
                      outline::FontEngineInterface& trueTypeFonts, SingleLineFontSource& singleLineFonts,
                      const DesignerSettings& settings);
writers::DxfTextOptions dxfOptions(const DesignerSettings& settings);

// An object's output pixels per drawing unit: its page's "Ausgabe
// Schriftauflösung:" over its height.
double objectDivisor(const DesignerObject& object, const DesignerSettings& settings);

// What a file consumer receives of one object: DXF marks each character's
// strokes and writes points as the single-line page asks; programs get
// points as zero-length moves.
enum class ObjectTarget { Dxf, Program };

// One object streamed into a file consumer, in output pixels of its own
// resolution, its baseline start at (x / 100, −y / 100) · objectDivisor.
void streamObject(const DesignerObject& object, outline::FontEngineInterface& trueTypeFonts,
                  SingleLineFontSource& singleLineFonts, const DesignerSettings& settings,
                  outline::OutlineSink& sink, ObjectTarget target);

} // namespace designer
