#pragma once

#include "common/LargeMemory.h"
#include "dxf/DxfPoints.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// The index the reader builds over the drawing text. Everything here is
// rebuilt from the text by each re-read; line indexes are valid until then.

// The entity types the reader knows, in the spelling of their "0" value.
enum class DxfKind : std::uint8_t {
    Line,
    Ray,
    Xline,
    LwPolyline,
    Leader,
    Polyline,
    Hatch,
    Wipeout,
    Solid,
    Point,
    Spline,
    Arc,
    Circle,
    Ellipse,
    Text,
    MText,
    Insert,
    Dimension,
    Viewport,
    Trace,
};
inline constexpr int kDxfKindCount = int(DxfKind::Trace) + 1;

const char* dxfKindName(DxfKind kind);
// The kind named by a trimmed "0" value; false for any other type.
bool dxfKindFromName(QByteArrayView name, DxfKind& kind);

// One entity of ENTITIES or of a BLOCK definition, in file order. The pass
// keeps only what finding, filtering and selecting need; the complete record
// with its points (tpoly) is read from the entity's lines on demand.
struct DxfEntity {
    int linefrom = 0;     // its "0" line
    int linebis = 0;      // its last value line
    int layerlinenr = -1; // value line of its group 8, -1 without
    int block = -1;       // owning BLOCK definition (index into blocks), -1 outside
    qint64 han = 0;       // group 5
    qint64 layhan = 0;    // group 330, or the block's owner handle
    DxfKind kind = DxfKind::Line;
    bool ispaperspace = false;
    bool selected = false;
    bool massselected = false;
    bool locked = false;
};

// The complete record of one entity, as the reader's entity readers build it.
struct tpoly {
    DxfPointList ps;          // outline points and grips (donotdraw)
    std::vector<Tmypoi> snap; // snap-only points
    int ltnamelinenr = 0;
    int layerlinenr = 0;
    qint64 han = 0;
    int viewid = 0;
    int addtextmode = 0;
    int dimtyp = 0;
    int lineweightlinenr = 0;
    int lineweight = 0;
    int colorlinenr = 0;
    int colornr = 0;
    int winkel1linenr = 0;
    int winkel2linenr = 0;
    int radiuslinenr = 0;
    int anzs = 0;
    int linefrom = 0;
    int linebis = 0;
    int anzp = 0;
    bool linweightpresent = false;
    bool layerpresent = false;
    bool ltnamepresent = false;
    bool istext = false;
    bool isviewport = false;
    bool ispaperspace = false;
    bool locked = false;
    bool setwidonce = false;
    bool linweighttpolypresent = false;
    bool patternfill = false;
    bool iswipeout = false;
    bool ispoint = false;
    bool issolid = false;
    bool arrowhead = false;
    bool colorispresent = false;
    bool needext210 = false;
    bool needext220 = false;
    bool needext230 = false;
    bool isellipse = false;
    bool ismtext = false;
    bool isblock = false;
    bool nonFinitePoints = false; // outline points left out: not finite numbers
    bool ray = false;
    bool xline = false;
    bool massselected = false;
    bool selected = false;
    bool isclosed = false;
    double viewheight = 0;
    double cx1 = 0, cy1 = 0, cz1 = 0;
    double cx3 = 0, cy3 = 0, cz3 = 0;
    double cx4 = 0, cy4 = 0, cz4 = 0;
    double cx5 = 0, cy5 = 0, cz5 = 0;
    double cx6 = 0, cy6 = 0, cz6 = 0;
    double oblique = 0;
    double panx = 0, pany = 0;
    double widx = 0, widy = 0;
    double thewid = 0;
    double dimtextrotate = 0;
    double ext230 = 0;
    double radius1 = 0, radius2 = 0, radius3 = 0;
    double cx = 0, cy = 0, cz = 0;
    double zoomedvalue = 0;
    double blockbasex = 0, blockbasey = 0, blockbasez = 0;
    double rotation = 0;
    double radius = 0;
    double rausx = 0, rausy = 0, rausz = 0;
    double reinx = 0, reiny = 0, reinz = 0;
    qint64 layhan = 0;
    int nr = -1;
    // Extrusion (210/220/230), (0, 0, 1) when absent; the points above are
    // already placed by it.
    double extx = 0, exty = 0, extz = 1;
    int polyflags = 0; // POLYLINE/LWPOLYLINE group 70
    // INSERT: insertion point in its object coordinates, scale (41/42/43),
    // rotation in degrees (50), columns and rows (70/71) with their
    // spacing (44/45).
    double insx = 0, insy = 0, insz = 0;
    double insscalex = 1, insscaley = 1, insscalez = 1;
    double insrotation = 0;
    int inscolumns = 1, insrows = 1;
    double inscolumnspacing = 0, insrowspacing = 0;
    // The entity's own text is lines linefrom … linebis of the drawing.
    QString layer;
    QString ltname;
    QString insertstr;
    QString theblockname;
    QString messuaretxt;
    QString textstr;

    DxfKind kind = DxfKind::Line;
    // VIEWPORT: value lines of 10, 20, 40, 41, 12, 22 and 45 (0 = absent),
    // for the viewport grip edits.
    struct ViewportLines {
        int centerx = 0, centery = 0, width = 0, height = 0;
        int viewx = 0, viewy = 0, viewheight = 0;
    } viewportlines;

    // Empties the record and keeps the capacity of its lists.
    void reset();
};

struct TLayer {
    QString newltname;
    QString name;
    QByteArray rawname; // the name's bytes as stored
    QString ltname;
    int ltnamelinenr = 0;
    int newlineweight = 0;
    int newflag = 0;
    int flaglinenr = 0;
    int lineweightlinenr = 0;
    int lineweight = 0;
    int newcolornr = 0;
    int colorlinenr = 0;
    int colornr = 0;
    int plotflag = 0;
    int flag = 0;
    bool ltnamepresent = false;
    bool flagpresent = false;
    bool linweightpresent = false;
    bool colorpresent = false;
};

struct TLineType {
    QString name;
    QString desc;
    std::vector<float> parts;
};

struct Tlayout {
    QString name;
    int scrollxvalue = 0;
    int scrollyvalue = 0;
    int order = 0;
    qint64 layhan = 0;
    double zoomvalue = 0;
    double eminx = 0, eminy = 0, eminz = 0, emaxx = 0, emaxy = 0, emaxz = 0;
    double lminx = 0, lminy = 0, lminz = 0, lmaxx = 0, lmaxy = 0, lmaxz = 0;
    bool zoomsetted = false;
};

struct tblock {
    QString blockname;
    int linetoinsert = -1; // the "0" line of its ENDBLK
    qint64 hand = 0;
    double basex = 0, basey = 0, basez = 0;
    int linefrom = 0; // its "0" / "BLOCK" line
};

// Undo journal: one tundo per user operation.
struct taction {
    int typ = 0; // 0 lines inserted, 1 lines deleted, 2 one line replaced
    int start = 0;
    int len = 0;
    int dest = 0;
    QList<QByteArray> ustrs;
};

struct tundo {
    std::vector<taction> actions;
};

// What one pass over the text yields.
struct DxfIndex {
    LargeVector<DxfEntity> polys;
    std::vector<TLayer> layers;
    std::vector<TLineType> linetype;
    std::vector<Tlayout> layouts; // in tab order
    std::vector<tblock> blocks;
    QStringList tabs; // layout names in order, or "Model" and "Layout1"
    int ltypeinsetlinenr = -1;
    int layerinsertlinenr = -1;
    int insertlinepos = -1;
    int handleseedpos = -1;
    int maxviewportid = 2;
    qint64 maxhandle = 0;
    QString plotstylereaded;
    QByteArray codepage; // $DWGCODEPAGE as stored, empty without
    int sections = 0;    // "0" / "SECTION" pairs seen
    bool eof = false;    // a "0" / "EOF" pair was seen

    int anzpoly() const { return int(polys.size()); }
    int anzlayer() const { return int(layers.size()); }
    int anzlt() const { return int(linetype.size()); }
};
