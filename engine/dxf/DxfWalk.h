#pragma once

#include "common/LargeMemory.h"
#include "dxf/DxfScene.h"

#include <QRgb>
#include <QString>

#include <vector>

class DxfDrawing;

// Which entities a tab shows.
struct DxfTabContent {
    int tab = 0;
    bool layouts = false;  // the drawing has LAYOUT objects
    qint64 layhan = -999;  // the tab's layout block record
    int layoutBlock = -1;  // the block holding a non-active paper layout
    bool modelTab() const { return tab == 0; }
};
DxfTabContent dxfTabContent(const DxfIndex& index, int tab);
// The tab's first pass: entities outside blocks that belong to the tab.
bool dxfInTab(const DxfShape& shape, const DxfTabContent& content);

// Colour number to RGB; colour 7 and the unlisted ones are black on the
// model tab and white on layout tabs.
QRgb dxfColor(int colornr, bool modelColors);
// Pen width in pixels for a line weight in 1/100 mm at dpi.
double dxfLineWeightPixels(int lineweight, double dpi);
inline constexpr double kMillimetresPerInch = 25.39995;

struct DxfPen {
    QRgb color = 0xff000000;
    double width = 1;            // pixels
    std::vector<double> dashes;  // on, off, … in pixels; empty: solid
};

enum class DxfFill { None, Solid, Hatch, White };

// A path in the sink's drawing space: sub-paths of points.
struct DxfPolyPath {
    std::vector<DxfXY> points;
    std::vector<int> starts; // first point of each sub-path
    bool closed = false;
    void clear()
    {
        points.clear();
        starts.clear();
        closed = false;
    }
};

struct DxfTextRun {
    QString text;      // one line
    double x = 0, y = 0; // the line's baseline start (TEXT) or top (MTEXT) in drawing space
    double height = 0;   // pixels
    double rotation = 0; // degrees, counter-clockwise on the drawing
    bool mirror = false;
    bool top = false;    // (x, y) is the line's top, not its baseline
    bool centred = false; // centred on (x, y) (dimension texts)
    QRgb color = 0xff000000;
};

// Where the walk draws to. Coordinates are those of the space the walk was
// started in (model or paper); the sink maps them to its device.
class DxfSink {
public:
    virtual ~DxfSink() = default;
    // Whether anything inside box (drawing space) can be seen.
    virtual bool visible(const DxfBox&) const { return true; }
    virtual void drawPath(const DxfPolyPath& path, const DxfPen& pen, DxfFill fill, QRgb fillColor) = 0;
    virtual void drawPoint(double x, double y, QRgb color) = 0;
    virtual void drawText(const DxfTextRun& text) = 0;
    virtual void pushClip(const DxfPolyPath& polygon) = 0;
    virtual void popClip() = 0;
    // Called before each entity is drawn, with the map from the entity's
    // own space into the sink's space (for writers that follow the walk).
    virtual void beginEntity(int /*index*/, const DxfTransform& /*placement*/) {}
    // False for a writer that only follows the walk through beginEntity:
    // no paths, points or texts are then made for it.
    virtual bool draws() const { return true; }
};

struct DxfWalkOptions {
    int tab = 0;
    bool forPrint = false;     // selected entities are not marked
    bool modelColors = true;   // colour table of the model tab
    double zoom = 100;         // pixels per 100 drawing units
    double dpi = 96;           // for line weights
    bool showWeight = false;   // "Linienbreite zeigen"
    bool drawViewports = true; // model space through paper viewports
    // Entities no larger than this (pixels, both ways, thin pens) are drawn
    // as the one dot they look like at that size; 0 draws every outline.
    double dotPixels = 0;
    // Arc pieces lie at most this far (pixels) from the true arc.
    double arcTolerance = 0.2;
};

// What a walk left out that a user should know of.
struct DxfWalkReport {
    int missingBlocks = 0;
    int cycles = 0;       // references back into a block being drawn
    int tooDeep = 0;      // nesting beyond DxfScene::kMaxDepth
    bool truncated = false; // the budget of drawn copies ran out
};

// Draws the tab's entities (first pass, then the layout block's) into sink.
DxfWalkReport dxfDrawTab(const DxfScene& scene, const DxfWalkOptions& options, DxfSink& sink);

// What a walk of one tab reaches, in its order, with the placement of each
// entity and the box it covers in the tab's space: everything a repaint
// needs that neither the zoom nor the view nor the selection changes.
// Drawing the list gives the picture dxfDrawTab gives.
struct DxfWalkList {
    struct Item {
        DxfBox box;        // in the tab's space, texts with their reach
        int shape = 0;     // index into the scene's shapes; kPushClip, kPopClip
        int placement = 0; // index into transforms (clips for kPushClip)
    };
    static constexpr int kPushClip = -1;
    static constexpr int kPopClip = -2;
    LargeVector<Item> items; // about one for every entity of the tab
    std::vector<DxfTransform> transforms; // entity space into the tab's space
    std::vector<double> scales;           // how each transform scales lengths
    std::vector<DxfPolyPath> clips;       // viewport frames in the tab's space
    DxfWalkReport report;
};
// The box of shape's item in its own space: its drawn points, texts with
// their reach.
DxfBox dxfItemBox(const DxfShape& shape);
// Collects the list for options.tab (the view options do not matter);
// false when the drawing is too large for a list (the copy budget ran out):
// draw it with dxfDrawTab then.
bool dxfCollectTab(const DxfScene& scene, const DxfWalkOptions& options, DxfWalkList& out);
// Draws a list collected from scene: entities outside the sink's view are
// passed over without a look at their outlines.
DxfWalkReport dxfDrawList(const DxfScene& scene, const DxfWalkList& list, const DxfWalkOptions& options,
                          DxfSink& sink);

// The extents of what a tab shows (the one rule for zoom to fit and the
// dimensions given to the G-code import): drawn points of the visible
// entities with their references placed; RAY and XLINE left out.
DxfBox dxfTabExtents(const DxfScene& scene, int tab);
