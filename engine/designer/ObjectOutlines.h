#pragma once

#include "designer/DesignerFonts.h"
#include "designer/DesignerObject.h"
#include "outline/FontEngineInterface.h"
#include "outline/OutlineSink.h"
#include "outline/TrueTypeText.h"
#include "singleline/SingleLineLayout.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace designer {

// The settings of the text pages the designer shares: the TrueType page's
// output resolution, subdivision and arcs for TrueType objects, the
// single-line page's for single-line objects (and its "Zeichenabstand:").
struct DesignerSettings {
    outline::TrueTypeSettings trueType;
    singleline::SingleLineSettings singleLine;
    bool noClosedPolylines = false;

    bool operator==(const DesignerSettings&) const = default;
};

// What the screen shows of one object at one character height: the pieces
// the outline walk drew, laid out with the baseline start at pixel (0, 0).
// The sheet places it at whole pixels, so scrolling and moving only shift
// it; a new zoom lays it out anew, since the font engine fits the outline to
// the pixel size.
struct ObjectOutline {
    struct Line {
        outline::PointD from;
        outline::PointD to;
    };
    std::vector<Line> lines;
    // Arcs, drawn as 99 chords each; kept whole, since at large zoom a
    // sheet holds many of them.
    std::vector<outline::ArcGeometry> arcs;
    // The laid-out width in pixels (the hit test's box).
    double width = 0;
    // Holds every line and chord.
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// Lays one object out at a character height of res pixels.
ObjectOutline layOutObject(const DesignerObject& object, double res, outline::FontEngineInterface& trueTypeFonts,
                           SingleLineFontSource& singleLineFonts, const DesignerSettings& settings);

// The outlines of the objects of the sheet, each laid out once and kept
// while its text, font, style and character height, the settings and the
// fonts stay as they are. Outlines no object of the last painting asked for
// are dropped.
class ObjectOutlineCache {
public:
    // Starts a painting with the settings and fonts in force: anything laid
    // out with others is forgotten.
    void beginPainting(const DesignerSettings& settings, const SingleLineFontSource& singleLineFonts);
    // The object's outline at res pixels; valid until the next call.
    const ObjectOutline& outlineOf(const DesignerObject& object, double res,
                                   outline::FontEngineInterface& trueTypeFonts,
                                   SingleLineFontSource& singleLineFonts);
    // Drops what this painting did not ask for.
    void endPainting();
    void clear();

    std::size_t size() const { return entries_.size(); }
    // How many lines and arcs the kept outlines hold.
    std::size_t lineCount() const;
    std::size_t arcCount() const;
    // How many outlines were laid out so far.
    std::int64_t layouts() const { return layouts_; }

private:
    struct Key {
        QString text;
        QString fontname;
        double res = 0;
        std::int32_t kind = 0;
        bool bold = false;
        bool italic = false;
        const singleline::FontStore* singleLineFont = nullptr;

        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct Entry {
        ObjectOutline outline;
        std::uint64_t painting = 0;
    };

    std::unordered_map<Key, Entry, KeyHash> entries_;
    // An outline in a font that may change without notice, laid out afresh
    // each time.
    ObjectOutline unkept_;
    DesignerSettings settings_;
    bool settingsKnown_ = false;
    std::uint64_t fontGeneration_ = 0;
    std::uint64_t painting_ = 0;
    std::int64_t layouts_ = 0;
};

} // namespace designer
