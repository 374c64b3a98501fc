#pragma once

#include "singleline/EditorGeometry.h"
#include "singleline/FontStore.h"

#include <functional>
#include <optional>
#include <vector>

namespace singleline {

// The tool group of the centre-line editor, in the order of its buttons.
enum class EditorTool {
    Line,            // "Linie"
    Bezier,          // "Bezier Kurve"
    SymmetricBezier, // "Symetrische Bezier Kurve"
    SmoothBezier,    // "Glatte Bezier Kurve"
    FlexibleBezier,  // "Flexible Bezier Kurve"
    Ellipse,         // "Ellipse"
    Arc,             // "Kreisbogen"
    Point,           // "Punkt"
    EditNodes,       // "Knoten bearbeiten"
    JoinEndPoints,   // "Endpunkte zusammenfügen"
    SplitLine,       // "Linie teilen"
    DeleteInArea,    // "Löschen im Bereich"
    MoveInArea,      // "Verschieben im Bereich"
    ScaleInArea,     // "Skalieren im Bereich"
};
inline constexpr int kEditorToolCount = 14;

enum class MouseButton { Left, Middle, Right };

struct EditKeys {
    bool ctrl = false;
    bool shift = false;
};

// What the drawing area shows besides the glyph, in font units unless said.
struct EditorFeedback {
    std::optional<PointD> endPoint;        // blue square: the end point a click would snap to
    std::optional<PointD> snapPoint;       // red dot: the snap point on the hovered line
    std::vector<PointD> guidesFrom;        // green lines from these end points to the mouse
    PointD mouse;                          // the mouse point
    std::vector<TSeg> preview;             // red: what the next click would add
    std::optional<PointD> ellipseCentre;   // red cross
    std::optional<PixelRect> band;         // green rectangle (pixels, not widened)
    int splitLine = -1;                    // green: the line a click would split
    std::optional<PointD> splitPoint;      // red dot and the perpendicular from the mouse
};

// The centre-line editor without widgets: it maps mouse presses, moves and
// releases (pixels of the drawing area) and the keys Ctrl and Shift onto
// edits of the current character's glyph in the font store, and keeps every
// edit as one step of undo.
class GlyphEditor {
public:
    explicit GlyphEditor(FontStore& store);

    EditorView view;

    int code() const { return code_; }
    // Selects the character; an open chain or gesture ends.
    void setCode(int code);
    EditorTool tool() const { return tool_; }
    // Only changes the tool: an open chain stays open.
    void setTool(EditorTool tool);

    void press(MouseButton button, const PointD& pixel, EditKeys keys);
    void move(const PointD& pixel, EditKeys keys);
    void release(MouseButton button, const PointD& pixel, EditKeys keys);

    EditorFeedback feedback() const;

    // A change of the current glyph by a command (outline take-over, centre
    // lines, a new character) as one step of undo.
    void changeGlyph(const std::function<void(FontStore::Glyph&)>& change);
    // The font was replaced or changed as a whole: history and open
    // gestures are dropped.
    void fontReplaced();

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    // Undo and redo select the character of the step.
    bool undo();
    bool redo();

    // The font differs from the one last loaded or saved.
    bool modified() const { return modified_; }
    void setModified(bool modified) { modified_ = modified; }

    // State of the tools, for tests and the drawing.
    bool inChain() const { return inmakeseq_; }
    bool endPending() const { return txsetted_; }
    bool draggingPoints() const { return dragpoint_; }
    bool scalingPoints() const { return skalpoints_; }
    PointD chainStart() const { return s_; }

private:
    struct Step {
        int code;
        FontStore::Glyph before;
        FontStore::Glyph after;
    };

    FontStore::Glyph& glyph() { return store_.buchstaben(code_); }
    const FontStore::Glyph& glyph() const { return store_.buchstaben(code_); }

    bool replay(std::vector<Step>& from, std::vector<Step>& to, bool backwards);
    bool isChainTool() const;
    bool gestureOpen() const;
    void endGestures();
    void commit();

    PointD snappedStart(const PointD& pixel, EditKeys keys) const;
    PointD snappedEnd(const PointD& pixel, EditKeys keys, std::vector<PointD>* guides = nullptr) const;
    PointD curveThirdPoint(const PointD& pixel, EditKeys keys) const;
    void resmoothFlexible(const PointD& direction);

    void chainPress(MouseButton button, const PointD& pixel, EditKeys keys);
    void ellipsePress(MouseButton button, const PointD& pixel);
    void nodePress(const PointD& pixel);
    void splitPress(const PointD& pixel);
    void bandRelease(const PointD& pixel);
    void selectForMoving(const PixelRect& rect);
    void moveSelection(const PointD& pixel);
    void scaleSelection(const PointD& pixel);

    FontStore& store_;
    int code_ = 'A';
    EditorTool tool_ = EditorTool::Line;

    bool inmakeseq_ = false;
    bool txsetted_ = false;
    PointD s_;
    PointD t_;
    int ellipseClicks_ = 0;
    PointD ellipseS_;
    PointD ellipseT_;
    bool dragpoint_ = false;
    bool skalpoints_ = false;
    bool bandOpen_ = false;
    bool followAfterBand_ = false;
    PointD dragStart_; // pixels: press position or release position of the band
    PointD mouse_;     // pixels
    EditKeys keys_;

    FontStore::Glyph committed_;
    std::vector<Step> undo_;
    std::vector<Step> redo_;
    bool modified_ = false;
};

} // namespace singleline
