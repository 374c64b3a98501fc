/*
 * Turns one indexed entity's line range into a filled tpoly. readEntity copies the index entry and
 * block data, sets the flags implied by the kind and runs an EntityReader. The reader walks the
 * group-code and value pairs, sends the common groups to commonGroup until a POLYLINE's first
 * sub-record, and sends every group to typeGroup for its kind. Point groups append to the record's
 * point list or fill in the last point, and kind-specific values gather in OutlineData. finish
 * then decodes text, builds the outline, places object coordinates and sets counts and the entry
 * and exit points.
 */
#include "dxf/DxfEntityReader.h"

#include "dxf/DxfEncoding.h"
#include "dxf/DxfGroups.h"
#include "dxf/DxfNumbers.h"
#include "dxf/DxfOutlines.h"
#include "dxf/DxfPlacement.h"
#include "dxf/DxfSpline.h"
#include "dxf/DxfText.h"

#include <cmath>
#include <numbers>

namespace {

// These kinds share the 10/11 point scheme with bulges, widths and the closed flag.
bool isLineFamily(DxfKind k)
{
    return k == DxfKind::Line || k == DxfKind::Ray || k == DxfKind::Xline || k == DxfKind::LwPolyline ||
           k == DxfKind::Leader;
}

// Group code, value member, line-number member and presence flag; dxfReadGroup fills these for
// groups the switch does not handle.
constexpr DxfPlacedIntGroup<tpoly> kEntityInts[] = {
    {370, &tpoly::lineweight, &tpoly::lineweightlinenr, &tpoly::linweightpresent},
    {62, &tpoly::colornr, &tpoly::colorlinenr, &tpoly::colorispresent},
};

// Dimension points by group code: 10/20/30 into cx/cy/cz, 11/21/31 into cx1/cy1/cz1, and so on up
// to 16/26/36.
constexpr DxfRealGroup<tpoly> kDimensionReals[] = {
    {10, &tpoly::cx},  {20, &tpoly::cy},  {30, &tpoly::cz},  {11, &tpoly::cx1}, {21, &tpoly::cy1}, {31, &tpoly::cz1},
    {13, &tpoly::cx3}, {23, &tpoly::cy3}, {33, &tpoly::cz3}, {14, &tpoly::cx4}, {24, &tpoly::cy4}, {34, &tpoly::cz4},
    {15, &tpoly::cx5}, {25, &tpoly::cy5}, {35, &tpoly::cz5}, {16, &tpoly::cx6}, {26, &tpoly::cy6}, {36, &tpoly::cz6},
};

class EntityReader {
public:
    // Names are decoded only for a full record; Outline mode also asks buildOutline for arcs as
    // computed runs.
    EntityReader(const DxfText& text, const DxfCodec& codec, DxfSplineCache* cache, tpoly& p, DxfRecord what)
        : text_(text), codec_(codec), cache_(cache), p_(p), names_(what == DxfRecord::Full)
    {
        data_.arcRuns = what == DxfRecord::Outline;
    }

    void read();

private:
    // Null before the first point, so y, z or bulge groups that come too early are dropped.
    Tmypoi* last()
    {
        auto& pts = p_.ps.explicitPoints();
        return pts.empty() ? nullptr : &pts.back();
    }
    void appendPoint(double x, int line)
    {
        Tmypoi pt;
        pt.x = x;
        pt.linex = line;
        // Once a width has been read, every later point carries the last width read.
        if (setwid_) {
            pt.setwid = true;
            pt.wid = wid_;
        }
        p_.ps.append(pt);
    }
    void setY(int line)
    {
        if (Tmypoi* pt = last()) {
            real(pt->y);
            pt->liney = line;
        }
    }
    void setZ(int line)
    {
        if (Tmypoi* pt = last()) {
            real(pt->z);
            pt->linez = line;
        }
    }
    // Groups 10 to 9+count each start a point, 20.. and 30.. give the last
    // point's y and z; false for any other group.
    bool pointGroup(int count, int valueLine)
    {
        // Example with count 2: 21 has axis 2 and remainder 1, so it sets the last point's y; 12
        // has remainder 2, which is not below count, so it returns false.
        const int axis = code_ / 10;
        if (code_ < 10 || code_ >= 40 || code_ % 10 >= count)
            return false;
        if (axis == 1)
            appendPoint(realOr(0), valueLine);
        else if (axis == 2)
            setY(valueLine);
        else
            setZ(valueLine);
        return true;
    }
    void bulgeGroup()
    {
        if (Tmypoi* pt = last())
            real(pt->bulge);
    }
    void closedFlagGroup()
    {
        // Bit 1 or bit 32 closes the record: flags 33 closes, flags 8 does not. All flags are kept
        // in polyflags.
        int flags = 0;
        if (dxfParseInt(value_, flags)) {
            p_.isclosed = (flags & 1) || (flags & 32);
            p_.polyflags = flags;
        }
    }
    bool real(double& v) const { return dxfParseReal(value_, v); }
    double realOr(double fallback) const
    {
        double v = fallback;
        dxfParseReal(value_, v);
        return v;
    }
    // Text groups 1 and 3 in file order; one of them is only looked at.
    void appendText(QByteArrayView line)
    {
        // The first part is only viewed; it is copied once a second part arrives. Parts "ab",
        // "cd", "ef" give "abcdef".
        if (textParts_ == 1)
            textBytes_ = textFirst_.toByteArray();
        if (textParts_ == 0)
            textFirst_ = line;
        else
            textBytes_.append(line);
        ++textParts_;
    }
    QByteArrayView textValue() const { return textParts_ > 1 ? QByteArrayView(textBytes_) : textFirst_; }
    void commonGroup(int valueLine);
    void splinePointGroup(int valueLine);
    bool centreGroup(int valueLine);
    bool extrusionGroup();
    void vertexGroup(int valueLine);
    void lineFamilyGroup(int valueLine);
    void typeGroup(int valueLine);
    void endVertexRecord();
    void finish();

    const DxfText& text_;
    const DxfCodec& codec_;
    DxfSplineCache* cache_;
    tpoly& p_;
    const bool names_; // layer and line-type names decoded

    int code_ = 0;
    QByteArrayView value_;

    bool setwid_ = false;
    double wid_ = 0;
    bool ownerRead_ = false;
    bool inGroup_ = false;
    bool vertices_ = false;   // past the POLYLINE header
    bool vertexMode_ = false; // inside a VERTEX record
    int vertexFirst_ = 0;     // first point of the current VERTEX record
    int vertexFlags_ = 0;
    bool collecting_ = true; // HATCH boundary data (until group 98)
    bool newLoop_ = false;   // the next HATCH point starts a boundary path
    QByteArrayView textFirst_;
    QByteArray textBytes_;
    int textParts_ = 0;
    bool rotationFromDirection_ = false;
    double dirx_ = 0;
    int mviewCount_ = -1; // 1040 groups seen in the MVIEW extended data, -1 outside
    OutlineData data_;
};

void EntityReader::read()
{
    const int from = p_.linefrom;
    const int to = p_.linebis;
    // Starts at linefrom + 2, past the entity's own 0/type pair, and reads only pairs whose value
    // line still lies within linebis.
    for (int k = from + 2; k + 1 <= to; k += 2) {
        code_ = dxfGroupCode(dxfTrim(text_.line(k)));
        value_ = dxfTrim(text_.line(k + 1));
        const int valueLine = k + 1;
        if (code_ == 0) {
            // A 0 group inside a POLYLINE starts a VERTEX or SEQEND record. Header groups stop
            // here, and only VERTEX records take points.
            if (p_.kind == DxfKind::Polyline) {
                endVertexRecord();
                vertices_ = true;
                vertexMode_ = value_ == QByteArrayView("VERTEX");
                vertexFirst_ = p_.ps.explicitCount();
                vertexFlags_ = 0;
            }
            continue;
        }
        // Groups after an embedded object belong to that object.
        if (code_ == 101)
            break;
        if (!vertices_)
            commonGroup(valueLine);
        typeGroup(valueLine);
    }
    // Closes the last VERTEX record, which has no following 0 group inside the range.
    endVertexRecord();
    finish();
}

void EntityReader::commonGroup(int valueLine)
{
    switch (code_) {
    case 5:
        dxfParseHandle(value_, p_.han);
        break;
    case 102:
        inGroup_ = value_.startsWith("{");
        break;
    case 330:
        // The owner is the first 330 outside application groups; later ones
        // (hatch boundaries) point elsewhere.
        if (!inGroup_ && !ownerRead_)
            ownerRead_ = dxfParseHandle(value_, p_.layhan);
        break;
    case 67:
        p_.ispaperspace = value_ == QByteArrayView("1");
        break;
    case 8:
        // The line number and presence are kept even in Outline mode, so the value line can still
        // be found.
        if (names_)
            p_.layer = codec_.decode(value_);
        p_.layerpresent = true;
        p_.layerlinenr = valueLine;
        break;
    case 210: real(p_.extx); break;
    case 220: real(p_.exty); break;
    case 230: real(p_.extz); break;
    case 6:
        if (names_)
            p_.ltname = codec_.decode(value_);
        p_.ltnamepresent = true;
        p_.ltnamelinenr = valueLine;
        break;
    default:
        // Group 370 (line weight) and 62 (colour) through kEntityInts.
        dxfReadGroup(kEntityInts, code_, value_, valueLine, p_);
        break;
    }
}

void EntityReader::endVertexRecord()
{
    if (!vertexMode_)
        return;
    vertexMode_ = false;
    // Face records of a polyface mesh carry vertex numbers, not a position.
    if ((vertexFlags_ & 128) && !(vertexFlags_ & 64)) {
        auto& pts = p_.ps.explicitPoints();
        pts.erase(pts.begin() + vertexFirst_, pts.end());
    }
}

void EntityReader::lineFamilyGroup(int valueLine)
{
    // Codes 10/20/30 and 11/21/31 only.
    if (pointGroup(2, valueLine))
        return;
    // Widths apply to LWPOLYLINE alone; other kinds of this family ignore 40 to 43.
    const bool widths = p_.kind == DxfKind::LwPolyline;
    switch (code_) {
    case 42:
        bulgeGroup();
        break;
    case 40:
    case 41:
        if (widths && real(wid_))
            setwid_ = true;
        break;
    case 43:
        if (widths && real(p_.thewid))
            p_.setwidonce = true;
        break;
    case 70:
        closedFlagGroup();
        break;
    case 71:
        if (p_.kind == DxfKind::Leader)
            p_.arrowhead = value_ == QByteArrayView("1");
        break;
    default:
        break;
    }
}

void EntityReader::vertexGroup(int valueLine)
{
    // Widths are taken in the header and in vertices alike.
    switch (code_) {
    case 40:
    case 41:
        if (real(wid_))
            setwid_ = true;
        return;
    case 43:
        if (real(p_.thewid))
            p_.setwidonce = true;
        return;
    default:
        break;
    }
    // Before the first VERTEX only the header's 70 counts, which sets the closed state.
    if (!vertices_) {
        if (code_ == 70)
            closedFlagGroup();
        return;
    }
    // Only 10/20/30 start or complete a point; groups outside a VERTEX record, such as those of
    // SEQEND, are ignored.
    if (!vertexMode_ || pointGroup(1, valueLine))
        return;
    if (code_ == 42)
        bulgeGroup();
    else if (code_ == 70)
        dxfParseInt(value_, vertexFlags_);
}

void EntityReader::splinePointGroup(int valueLine)
{
    // 10 starts a control point, 11 a fit point; 2x and 3x complete the last one.
    std::vector<Tmypoi>& points = code_ % 10 == 0 ? data_.control : data_.fit;
    if (code_ / 10 == 1) {
        Tmypoi pt;
        pt.x = realOr(0);
        pt.linex = valueLine;
        points.push_back(pt);
    } else if (!points.empty()) {
        Tmypoi& pt = points.back();
        if (code_ / 10 == 2) {
            real(pt.y);
            pt.liney = valueLine;
        } else {
            real(pt.z);
            pt.linez = valueLine;
        }
    }
}

// Centre and radius of arcs, circles and ellipses.
bool EntityReader::centreGroup(int valueLine)
{
    switch (code_) {
    case 10: real(p_.cx); data_.l10 = valueLine; break;
    case 20: real(p_.cy); data_.l20 = valueLine; break;
    case 30: real(p_.cz); data_.l30 = valueLine; break;
    case 40: real(p_.radius); p_.radiuslinenr = valueLine; break;
    default: return false;
    }
    return true;
}

bool EntityReader::extrusionGroup()
{
    switch (code_) {
    // The vector has already been read by commonGroup; these cases only clear the matching needext
    // flags, and 230 is also copied into ext230.
    case 210: p_.needext210 = false; break;
    case 220: p_.needext220 = false; break;
    case 230: real(p_.ext230); p_.needext230 = false; break;
    default: return false;
    }
    return true;
}

void EntityReader::typeGroup(int valueLine)
{
    const DxfKind kind = p_.kind;
    if (isLineFamily(kind)) {
        lineFamilyGroup(valueLine);
        return;
    }
    switch (kind) {
    case DxfKind::Polyline:
        vertexGroup(valueLine);
        break;
    case DxfKind::Hatch:
        // Group 98 and everything after it lie outside the boundary data, so collecting stops for
        // good.
        if (code_ == 98)
            collecting_ = false;
        if (!collecting_)
            break;
        if (code_ == 91) {
            // Points gathered before the boundary-path count are dropped.
            p_.ps.clear();
        } else if (code_ == 92) {
            newLoop_ = true; // each boundary path is an outline of its own
        } else if (code_ == 42) {
            bulgeGroup();
        } else if (pointGroup(2, valueLine) && (code_ == 10 || code_ == 11) && newLoop_) {
            last()->moveonly = true;
            newLoop_ = false;
        }
        break;
    case DxfKind::Wipeout:
        switch (code_) {
        case 10: real(data_.insert.x); break;
        case 20: real(data_.insert.y); break;
        case 30: real(data_.insert.z); break;
        case 11: real(data_.u.x); break;
        case 21: real(data_.u.y); break;
        case 31: real(data_.u.z); break;
        case 12: real(data_.v.x); break;
        case 22: real(data_.v.y); break;
        case 32: real(data_.v.z); break;
        case 14:
            // Group 14 starts a clip vertex and 24 gives its y; a 24 without a preceding 14 is
            // ignored.
            data_.clip.push_back({realOr(0), 0, 0});
            break;
        case 24:
            if (!data_.clip.empty())
                real(data_.clip.back().y);
            break;
        default:
            break;
        }
        break;
    case DxfKind::Solid:
    case DxfKind::Trace:
    case DxfKind::Point:
        // Corner groups 10 to 13, with their 2x and 3x partners.
        pointGroup(4, valueLine);
        break;
    case DxfKind::Spline:
        switch (code_) {
        case 71: dxfParseInt(value_, data_.degree); break;
        case 40: data_.knots.push_back(realOr(0)); break;
        case 70: {
            int flags = 0;
            // Only bit 1 closes a spline.
            if (dxfParseInt(value_, flags))
                p_.isclosed = flags & 1;
            break;
        }
        case 10:
        case 11:
        case 20:
        case 21:
        case 30:
        case 31:
            splinePointGroup(valueLine);
            break;
        default:
            break;
        }
        break;
    case DxfKind::Arc:
    case DxfKind::Circle:
        if (centreGroup(valueLine))
            break;
        switch (code_) {
        case 50: real(data_.start); p_.winkel1linenr = valueLine; break;
        case 51: real(data_.end); p_.winkel2linenr = valueLine; break;
        default: break;
        }
        break;
    case DxfKind::Ellipse:
        if (centreGroup(valueLine) || extrusionGroup())
            break;
        switch (code_) {
        // The major axis end point goes into data_.u, and 41/42 give the start and end parameters.
        case 11: real(data_.u.x); data_.l11 = valueLine; break;
        case 21: real(data_.u.y); data_.l21 = valueLine; break;
        case 31: real(data_.u.z); data_.l31 = valueLine; break;
        case 41: real(data_.start); p_.winkel1linenr = valueLine; break;
        case 42: real(data_.end); p_.winkel2linenr = valueLine; break;
        default: break;
        }
        break;
    case DxfKind::Text:
    case DxfKind::MText:
        if (extrusionGroup())
            break;
        switch (code_) {
        case 1:
        case 3:
            appendText(text_.line(valueLine));
            break;
        case 10:
            // The insertion point is stored both as cx/cy/cz and as the record's first point.
            real(p_.cx);
            appendPoint(p_.cx, valueLine);
            break;
        case 20:
            real(p_.cy);
            setY(valueLine);
            break;
        case 30:
            real(p_.cz);
            setZ(valueLine);
            break;
        case 40: real(p_.radius); p_.radiuslinenr = valueLine; break;
        case 50:
            // Whichever of 50 and the MTEXT direction 11/21 comes last decides the rotation.
            if (real(p_.rotation))
                rotationFromDirection_ = false;
            break;
        case 51: real(p_.oblique); break;
        case 11:
            if (kind == DxfKind::MText)
                real(dirx_);
            break;
        case 21: {
            double diry = 0;
            if (kind == DxfKind::MText && real(diry)) {
                data_.u = {dirx_, diry, 0};
                rotationFromDirection_ = true;
            }
            break;
        }
        default: break;
        }
        break;
    case DxfKind::Insert:
        switch (code_) {
        case 2: p_.insertstr = codec_.decode(value_); break;
        case 41: real(p_.insscalex); break;
        case 42: real(p_.insscaley); break;
        case 43: real(p_.insscalez); break;
        case 50: real(p_.insrotation); break;
        case 70: dxfParseInt(value_, p_.inscolumns); break;
        case 71: dxfParseInt(value_, p_.insrows); break;
        case 44: real(p_.inscolumnspacing); break;
        case 45: real(p_.insrowspacing); break;
        // The insertion point, stored with 0 as its line number.
        default: pointGroup(1, 0); break;
        }
        break;
    case DxfKind::Dimension:
        switch (code_) {
        case 70: dxfParseInt(value_, p_.dimtyp); break;
        case 1: p_.textstr = codec_.decode(value_); break;
        case 42: {
            double m = 0;
            // The measured value is formatted by dxfFixed with 4 as its second argument.
            if (real(m))
                p_.messuaretxt = QString::fromLatin1(dxfFixed(m, 4));
            break;
        }
        default:
            dxfReadGroup(kDimensionReals, code_, value_, p_);
            break;
        }
        break;
    case DxfKind::Viewport: {
        auto& vl = p_.viewportlines;
        switch (code_) {
        case 10: real(p_.cx); vl.centerx = valueLine; break;
        case 20: real(p_.cy); vl.centery = valueLine; break;
        case 30: real(p_.cz); break;
        case 40: real(p_.widx); vl.width = valueLine; break;
        case 41: real(p_.widy); vl.height = valueLine; break;
        case 69: dxfParseInt(value_, p_.viewid); break;
        case 12: real(p_.panx); vl.viewx = valueLine; break;
        case 22: real(p_.pany); vl.viewy = valueLine; break;
        case 45: real(p_.viewheight); vl.viewheight = valueLine; break;
        case 1001: mviewCount_ = -1; break;
        case 1000:
            if (value_ == QByteArrayView("MVIEW"))
                mviewCount_ = 0;
            break;
        case 1040:
            // After a 1000 "MVIEW" the second, third and fourth 1040 give view height, pan x and
            // pan y; they override 45, 12 and 22 when they come later. A 1001 ends the count.
            if (mviewCount_ >= 0) {
                ++mviewCount_;
                if (mviewCount_ == 2)
                    real(p_.viewheight);
                else if (mviewCount_ == 3)
                    real(p_.panx);
                else if (mviewCount_ == 4)
                    real(p_.pany);
            }
            break;
        default:
            break;
        }
        break;
    }
    default:
        break;
    }
}

void EntityReader::finish()
{
    if (p_.kind == DxfKind::Text || p_.kind == DxfKind::MText) {
        p_.textstr = codec_.decode(dxfTrim(textValue()));
        if (rotationFromDirection_)
            p_.rotation = std::atan2(data_.u.y, data_.u.x) * 180.0 / std::numbers::pi;
    }
    buildOutline(p_, data_, cache_);
    // An INSERT's first explicit point is its insertion point.
    if (p_.kind == DxfKind::Insert && p_.ps.explicitCount() > 0) {
        const Tmypoi& at = p_.ps.explicitPoint(0);
        p_.insx = at.x;
        p_.insy = at.y;
        p_.insz = at.z;
    }
    dxfPlaceObjectCoordinates(p_);
    p_.anzp = p_.ps.size();
    p_.anzs = int(p_.snap.size());
    if (p_.anzp > 0) {
        const Tmypoi first = p_.ps.front();
        // A closed record ends where it began, so its exit point is its first point.
        const Tmypoi lastPt = p_.isclosed ? first : p_.ps.back();
        p_.reinx = first.x;
        p_.reiny = first.y;
        p_.reinz = first.z;
        p_.rausx = lastPt.x;
        p_.rausy = lastPt.y;
        p_.rausz = lastPt.z;
    }
}

} // namespace

void readEntity(const DxfText& text, const DxfIndex& index, int i, const DxfCodec& codec, DxfSplineCache* cache,
                tpoly& out, DxfRecord what)
{
    const DxfEntity& e = index.polys[std::size_t(i)];
    // The record is cleared first, so nothing is carried over from the previous entity read into
    // out.
    out.reset();
    out.kind = e.kind;
    out.linefrom = e.linefrom;
    out.linebis = e.linebis;
    out.nr = -1;
    out.selected = e.selected;
    out.massselected = e.massselected;
    out.locked = e.locked;
    // Block data sets layhan to the block's handle; a later 330 read by commonGroup replaces it
    // with the entity's own owner.
    if (e.block >= 0) {
        const tblock& b = index.blocks[std::size_t(e.block)];
        out.isblock = true;
        out.theblockname = b.blockname;
        out.layhan = b.hand;
        out.blockbasex = b.basex;
        out.blockbasey = b.basey;
        out.blockbasez = b.basez;
    }
    switch (e.kind) {
    case DxfKind::Ray: out.ray = true; break;
    case DxfKind::Xline: out.xline = true; break;
    case DxfKind::Leader: out.arrowhead = true; break;
    case DxfKind::Hatch: out.isclosed = true; break;
    case DxfKind::Wipeout: out.iswipeout = true; break;
    case DxfKind::Solid:
    case DxfKind::Trace: out.issolid = out.isclosed = true; break;
    case DxfKind::Point: out.ispoint = true; break;
    case DxfKind::Ellipse: out.isellipse = true; break;
    case DxfKind::Text: out.istext = true; break;
    case DxfKind::MText: out.istext = out.ismtext = true; break;
    case DxfKind::Viewport: out.isviewport = true; break;
    default: break;
    }
    // These kinds need all three extrusion groups; extrusionGroup clears each flag as its group is
    // read.
    if (e.kind == DxfKind::Ellipse || e.kind == DxfKind::Text || e.kind == DxfKind::MText)
        out.needext210 = out.needext220 = out.needext230 = true;
    EntityReader(text, codec, cache, out, what).read();
}
