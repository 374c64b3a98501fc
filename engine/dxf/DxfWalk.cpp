/*
 * Walks one tab of a DXF scene and either draws it into a sink or records it as a list that
 * dxfDrawList can replay without walking again. Each walk makes a first pass over the tab's
 * entities that lie outside blocks, then goes through the members of the tab's layout block.
 * Inserts recurse into blocks once per array copy, and paper viewports open a clipped pass over
 * model space. One Walk object holds the copy budget, the marks of blocks being drawn (for finding
 * cycles), a reused path buffer, and a flag that stops viewports from nesting. style() always runs
 * before anything is emitted, so entities on a switched-off layer are neither drawn nor collected.
 */
#include "dxf/DxfWalk.h"

#include "dxf/DxfDrawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
// Degrees to radians, used for text rotations.
constexpr double kDeg = kPi / 180.0;

// Entity copies one walk draws at most: a drawing that arrays blocks into
// the billions is drawn in part rather than never.
constexpr long long kCopyBudget = 2'000'000;
// A dash pattern shorter than this (pixels) is drawn solid: its dashes
// could not be told apart, and stroking them costs without end.
constexpr double kMinPatternPixels = 2.0;
// Arrowhead length in the entity's own units rather than pixels, because the triangle is built
// before at.t maps it. The half-width is a fifth of this: a tip at (0,0) pointing from (1,0) gets
// its base at x = 1/6, with corners 1/30 to either side.
constexpr double kArrowLength = 1.0 / 6.0;

struct Placement {
    DxfTransform t;
    double zoom = 100; // pixels per 100 units of the entity's own space
    int id = 0;        // its index in the list being collected
};

class Walk {
public:
    // Each layer's line type name is matched by trimmed, case-insensitive comparison, and the
    // first match wins. A layer whose name matches nothing keeps -2, which style() treats as
    // having no pattern because it only uses indices of 0 or more.
    Walk(const DxfScene& scene, const DxfWalkOptions& o, DxfSink& sink, DxfWalkList* collect = nullptr)
        : scene_(scene), ix_(scene.drawing()->index()), o_(o), sink_(sink), collect_(collect)
    {
        active_.assign(ix_.blocks.size(), 0);
        // Each layer's line type, looked up once rather than per entity.
        layerLinetypes_.assign(ix_.layers.size(), -2);
        for (std::size_t l = 0; l < ix_.layers.size(); ++l) {
            const QString lt = ix_.layers[l].ltname.trimmed();
            for (int k = 0; k < int(ix_.linetype.size()); ++k) {
                if (ix_.linetype[std::size_t(k)].name.trimmed().compare(lt, Qt::CaseInsensitive) == 0) {
                    layerLinetypes_[l] = k;
                    break;
                }
            }
        }
    }

    // The whole tab: its first pass, then its layout block.
    void tab();
    // modelThroughViewport is stored in inViewport_ for the length of the pass and then restored.
    // viewport() checks this flag, so model space seen through a frame never opens further frames.
    void pass(const DxfTabContent& content, const Placement& at, bool modelThroughViewport);
    // Marks b as active while its members are walked, so an insert inside it that leads back to b
    // is counted as a cycle instead of recursing. The mark is cleared afterwards so that sibling
    // inserts of the same block still draw.
    void block(int b, const Placement& at, int depth);
    // Draws entity i placed by at, whose box (in the sink's space) the
    // caller found visible; false when its layer hides it.
    bool draw(int i, const Placement& at, const DxfBox& box);
    DxfWalkReport report;

private:
    // Every entity reached counts against the copy budget, inserts and viewport frames included,
    // and this happens before any test of visibility.
    void entity(int i, const Placement& at, int depth);
    // Records a copy's transform together with its zoom relative to o_.zoom, and returns the
    // copy's index. dxfCollectTab sets the zoom to 1, so each scale equals the copy's own zoom.
    int placement(const DxfTransform& t, double zoom);
    void insert(const DxfShape& s, const Placement& at, int depth);
    void viewport(const DxfShape& s, const Placement& at);
    void outline(const DxfShape& s, const Placement& at, const DxfPen& pen, QRgb color);
    void texts(const DxfShape& s, const Placement& at, QRgb color);
    void arrow(double tipx, double tipy, double towardx, double towardy, const Placement& at, const DxfPen& pen);
    // The arc of seg, which starts where from ends.
    void addArc(const DxfSeg& from, const DxfSeg& seg, const Placement& at, DxfPolyPath& path) const;
    // Fills in pen and color for entity i. Returns false when the entity's layer has a negative
    // colour number.
    bool style(const DxfShape& s, int i, const Placement& at, DxfPen& pen, QRgb& color) const;

    const DxfScene& scene_;
    const DxfIndex& ix_;
    const DxfWalkOptions& o_;
    DxfSink& sink_;
    DxfWalkList* collect_; // collecting a list instead of drawing
    std::vector<int> layerLinetypes_;
    std::vector<char> active_; // blocks being drawn (a reference back is a cycle)
    // Counts entity visits across the whole walk, including every viewport pass and every array
    // copy.
    long long copies_ = 0;
    bool inViewport_ = false;
    // One path buffer is shared by outlines and dots. It is cleared before each use and passed to
    // the sink by reference.
    DxfPolyPath path_;
};

// Maps (x, y) through t and appends it to the path. Starting a sub-path is left to the caller.
void addPoint(DxfPolyPath& path, const DxfTransform& t, double x, double y)
{
    t.apply(x, y);
    path.points.push_back({x, y});
}

void Walk::tab()
{
    // The layout block is drawn with the same placement as the first pass, and it is skipped once
    // the budget has run out.
    const DxfTabContent content = dxfTabContent(ix_, o_.tab);
    Placement at;
    at.zoom = o_.zoom;
    pass(content, at, false);
    if (content.layoutBlock >= 0 && !report.truncated)
        block(content.layoutBlock, at, 0);
}

void Walk::pass(const DxfTabContent& content, const Placement& at, bool modelThroughViewport)
{
    const bool saved = inViewport_;
    inViewport_ = modelThroughViewport;
    for (int i = 0; i < scene_.size() && !report.truncated; ++i) {
        if (dxfInTab(scene_.shape(i), content))
            entity(i, at, 0);
    }
    inViewport_ = saved;
}

void Walk::block(int b, const Placement& at, int depth)
{
    active_[std::size_t(b)] = 1;
    for (int m : scene_.members(b)) {
        if (report.truncated)
            break;
        entity(m, at, depth);
    }
    active_[std::size_t(b)] = 0;
}

bool Walk::style(const DxfShape& s, int i, const Placement& at, DxfPen& pen, QRgb& color) const
{
    // Defaults used when the entity has no layer: colour 7, no layer line weight, and no line
    // type.
    int colornr = 7;
    int layerWeight = -3;
    bool layerWeightPresent = false;
    int linetype = -2;
    if (s.layer >= 0) {
        const TLayer& l = ix_.layers[std::size_t(s.layer)];
        if (l.colornr < 0)
            return false; // layer switched off
        colornr = l.colornr;
        layerWeight = l.lineweight;
        layerWeightPresent = l.linweightpresent;
        linetype = layerLinetypes_[std::size_t(s.layer)];
    }
    // A colour number of 256 or above on the entity keeps the layer's colour.
    if (s.colorPresent && s.colornr < 256)
        colornr = s.colornr;
    color = dxfColor(colornr, o_.modelColors);
    pen.color = color;
    pen.width = 1;
    // The entity's weight wins when it is present and not negative. Otherwise the layer's weight
    // is used, but only when it is positive. In any other case the pen stays 1 pixel wide.
    if (o_.showWeight) {
        if (s.lineweightPresent && s.lineweight >= 0)
            pen.width = dxfLineWeightPixels(s.lineweight, o_.dpi);
        else if (layerWeightPresent && layerWeight > 0)
            pen.width = dxfLineWeightPixels(layerWeight, o_.dpi);
    }
    pen.dashes.clear();
    const bool selected = !o_.forPrint && ix_.polys[std::size_t(i)].selected;
    // Selected entities are drawn with a fixed 5/5 pixel dash that ignores their line type. When
    // printing, selection is never shown.
    if (selected) {
        pen.dashes = {5, 5};
        return true;
    }
    // A line type of -1 on the entity keeps the layer's.
    if (s.linetype != -1)
        linetype = s.linetype;
    if (linetype >= 0) {
        double total = 0;
        for (float part : ix_.linetype[std::size_t(linetype)].parts) {
            // A zero part becomes a 1-pixel dot. Other parts are scaled from units to pixels by
            // their absolute value, so parts {0.5, -0.25} at zoom 200 give {1, 0.5}.
            const double len = part == 0 ? 1.0 : std::abs(double(part)) * at.zoom / 100;
            pen.dashes.push_back(len);
            total += len;
        }
        // Continuing that example, the total of 1.5 pixels is under 2, so the line is drawn solid.
        // A NaN total also fails the >= test, and a pattern with a single part has nothing to
        // alternate with, so both are drawn solid as well.
        if (!(total >= kMinPatternPixels) || !std::isfinite(total) || pen.dashes.size() < 2)
            pen.dashes.clear();
    }
    return true;
}

void Walk::entity(int i, const Placement& at, int depth)
{
    const DxfShape& s = scene_.shape(i);
    if (++copies_ > kCopyBudget) {
        report.truncated = true;
        return;
    }
    if (s.insert >= 0) {
        insert(s, at, depth);
        return;
    }
    // Viewports whose id is 1 are neither drawn nor collected.
    if (s.viewport >= 0 && scene_.viewports()[std::size_t(s.viewport)].id == 1)
        return;
    // The box is mapped into the sink's space, which is the tab's space when collecting.
    const DxfBox box = dxfItemBox(s).mapped(at.t);
    // When collecting, style() is called only to drop entities on layers that are switched off. A
    // viewport's model items are recorded directly after its frame item, inside the clip items
    // that viewport() pushes.
    if (collect_) {
        DxfPen pen;
        QRgb color = 0;
        if (!style(s, i, at, pen, color))
            return;
        collect_->items.push_back({box, i, at.id});
        if (s.viewport >= 0)
            viewport(s, at);
        return;
    }
    if (!sink_.visible(box))
        return;
    // Model space is shown through a frame only when the frame itself is drawn, so switching off
    // the frame's layer also hides what it shows.
    if (draw(i, at, box) && s.viewport >= 0)
        viewport(s, at);
}

bool Walk::draw(int i, const Placement& at, const DxfBox& box)
{
    const DxfShape& s = scene_.shape(i);
    DxfPen pen;
    QRgb color = 0;
    if (!style(s, i, at, pen, color))
        return false;
    // beginEntity is called even for sinks that do not draw. Returning true for them still lets
    // entity() follow viewports.
    sink_.beginEntity(i, at.t);
    if (!sink_.draws())
        return true;
    const bool text = s.kind == DxfKind::Text || s.kind == DxfKind::MText;
    // The box is already in sink space, so o_.zoom rather than at.zoom turns it into pixels. For
    // example, a box of 0.04 by 0.03 units at zoom 5000 covers 2 by 1.5 pixels, which becomes a
    // single dot at its centre when dotPixels is 2.
    if (o_.dotPixels > 0 && !text && pen.width <= 1 && box.valid &&
        (box.maxx - box.minx) * o_.zoom / 100 <= o_.dotPixels && (box.maxy - box.miny) * o_.zoom / 100 <= o_.dotPixels) {
        path_.clear();
        path_.starts.push_back(0);
        path_.points.push_back({(box.minx + box.maxx) / 2, (box.miny + box.maxy) / 2});
        DxfPen dot;
        dot.color = color;
        sink_.drawPath(path_, dot, DxfFill::None, color);
        return true;
    }
    if (text) {
        texts(s, at, color);
        return true;
    }
    // A point entity is drawn at its first segment's position only.
    if (s.point) {
        if (!s.segs.empty()) {
            double x = s.segs.front().x, y = s.segs.front().y;
            at.t.apply(x, y);
            sink_.drawPoint(x, y, color);
        }
        return true;
    }
    outline(s, at, pen, color);
    return true;
}

int Walk::placement(const DxfTransform& t, double zoom)
{
    collect_->transforms.push_back(t);
    collect_->scales.push_back(zoom / o_.zoom);
    return int(collect_->transforms.size()) - 1;
}

// A missing block, a cycle, and too deep a nesting are checked in that order, and each is counted
// in the report.
void Walk::insert(const DxfShape& s, const Placement& at, int depth)
{
    const DxfInsertRef& ref = scene_.inserts()[std::size_t(s.insert)];
    if (ref.block < 0) {
        ++report.missingBlocks;
        return;
    }
    if (active_[std::size_t(ref.block)]) {
        ++report.cycles;
        return;
    }
    if (depth >= DxfScene::kMaxDepth) {
        ++report.tooDeep;
        return;
    }
    // The block's hull gives one box in block space, and each copy is tested by mapping that box
    // through the copy's transform. When drawing, copies outside the view are skipped before they
    // use up any budget. When collecting, every copy is recorded.
    const std::vector<DxfXY>& hull = scene_.blockHull(ref.block);
    DxfBox hullBox;
    for (const DxfXY& q : hull)
        hullBox.add(q.x, q.y);
    const int cols = dxfInsertColumns(ref.params), rows = dxfInsertRows(ref.params);
    for (int r = 0; r < rows && !report.truncated; ++r) {
        for (int c = 0; c < cols && !report.truncated; ++c) {
            Placement inner;
            inner.t = at.t.after(dxfInsertTransform(ref.params, c, r));
            // All copies share the zoom of the first copy's transform, since array copies differ
            // only by offset.
            inner.zoom = at.zoom * dxfInsertTransform(ref.params, 0, 0).planeScale();
            if (collect_)
                inner.id = placement(inner.t, inner.zoom);
            else if (!sink_.visible(hullBox.mapped(inner.t)))
                continue;
            block(ref.block, inner, depth + 1);
        }
    }
}

// cos and sin of a turn: up to a quarter the series to the 14th and 15th
// power, exact to 1e-10 there and several times cheaper than the library's
// two calls.
void turnOf(double a, double& c, double& s)
{
    // Beyond a half turn the library is used instead of the series.
    if (std::abs(a) > kPi) {
        c = std::cos(a);
        s = std::sin(a);
        return;
    }
    // Between a quarter and a half turn, the half angle is computed and then doubled with cos 2h =
    // c² − s² and sin 2h = 2sc.
    if (std::abs(a) > kPi / 2) {
        // Twice the half turn.
        double hc = 0, hs = 0;
        turnOf(a / 2, hc, hs);
        c = hc * hc - hs * hs;
        s = 2 * hs * hc;
        return;
    }
    const double a2 = a * a;
    c = 1 + a2 * (-1.0 / 2 + a2 * (1.0 / 24 + a2 * (-1.0 / 720 + a2 * (1.0 / 40320 + a2 * (-1.0 / 3628800 +
        a2 * (1.0 / 479001600 + a2 * (-1.0 / 87178291200.0)))))));
    s = a * (1 + a2 * (-1.0 / 6 + a2 * (1.0 / 120 + a2 * (-1.0 / 5040 + a2 * (1.0 / 362880 + a2 * (-1.0 / 39916800 +
        a2 * (1.0 / 6227020800.0 + a2 * (-1.0 / 1307674368000.0))))))));
}

void Walk::addArc(const DxfSeg& from, const DxfSeg& seg, const Placement& at, DxfPolyPath& path) const
{
    // The number of pieces follows from the radius in pixels. For example, radius 10 at zoom 100
    // with tolerance 0.2 gives x = 0.02 and half ≈ 0.2003, so a quarter circle (sweep 1.5708)
    // needs ceil(3.92) = 4 pieces.
    const double rpx = seg.radius * at.zoom / 100;
    const double tolerance = o_.arcTolerance > 0 ? o_.arcTolerance : 0.2;
    int n = 1;
    if (rpx > tolerance) {
        // Half the turn of a piece whose middle lies tolerance inside the
        // arc, acos(1 − x); its series where x is small.
        const double x = tolerance / rpx;
        const double half = x < 0.5 ? std::sqrt(2 * x) * (1 + x * (1.0 / 12 + x * (3.0 / 160 + x * (5.0 / 896 +
                                                                    x * 35.0 / 18432))))
                                    : std::acos(std::max(-1.0, 1 - x));
        // The 1e-3 floor keeps a near-zero half from giving a huge count, and the clamp below
        // keeps the count between 2 and 512.
        n = int(std::ceil(std::abs(seg.sweep) / std::max(2 * half, 1e-3)));
    }
    n = std::clamp(n, 2, 512);
    // Each point is the one before turned by the step.
    double c = 0, s = 0;
    turnOf(seg.sweep / n, c, s);
    double dx = from.x - seg.cx, dy = from.y - seg.cy;
    const double r2 = seg.radius * seg.radius;
    // When the previous end lies off the circle (relative tolerance 1e-9 of r², or a NaN), the arc
    // starts at seg.start instead. This keeps the rotation from spiralling away from the circle.
    if (!(std::abs(dx * dx + dy * dy - r2) <= 1e-9 * std::max(1.0, r2))) {
        dx = seg.radius * std::cos(seg.start);
        dy = seg.radius * std::sin(seg.start);
    }
    // The loop emits only the n − 1 inner points, because the caller has already added the start
    // point. The exact endpoint is appended last, so any drift from repeated turning never shows
    // at the joint.
    for (int k = 1; k < n; ++k) {
        const double nx = dx * c - dy * s;
        dy = dx * s + dy * c;
        dx = nx;
        addPoint(path, at.t, seg.cx + dx, seg.cy + dy);
    }
    addPoint(path, at.t, seg.x, seg.y);
}

void Walk::outline(const DxfShape& s, const Placement& at, const DxfPen& pen, QRgb color)
{
    if (s.segs.empty())
        return;
    // When more than one fill flag is set, wipeout takes precedence over pattern, and pattern over
    // solid.
    DxfFill fill = DxfFill::None;
    if (s.wipeout)
        fill = DxfFill::White;
    else if (s.pattern)
        fill = DxfFill::Hatch;
    else if (s.solid)
        fill = DxfFill::Solid;
    // Polyline widths override the pen piece by piece; where every piece
    // comes to the same pen (a constant width, often 0, that is one pixel
    // at this zoom), the outline is drawn as one path with it.
    const auto pieceWidth = [&](const DxfSeg& from) {
        // A piece takes the width of the segment it starts from. That width is converted to pixels
        // and is never less than 1, so a width of 0 at any zoom is 1 pixel.
        return from.width >= 0 ? std::max(1.0, from.width * at.zoom / 100) : pen.width;
    };
    DxfPen drawn = pen;
    bool widths = std::any_of(s.segs.begin(), s.segs.end(), [](const DxfSeg& g) { return g.width >= 0; });
    if (widths && fill == DxfFill::None) {
        double common = -1;
        bool same = true;
        for (std::size_t k = 1; k < s.segs.size() && same; ++k) {
            if (s.segs[k].move)
                continue;
            const double w = pieceWidth(s.segs[k - 1]);
            // The first piece compared sets common, and each later piece must equal it.
            same = common < 0 || w == common;
            common = w;
        }
        if (same && s.closed && s.segs.size() > 1) {
            const double w = pieceWidth(s.segs.back());
            same = common < 0 || w == common;
            common = w;
        }
        if (same && common >= 0) {
            drawn.width = common;
            widths = false;
        }
    }
    // Filled shapes always go out as one path with the entity's pen, even when their segments
    // carry widths.
    if (!widths || fill != DxfFill::None) {
        path_.clear();
        for (std::size_t k = 0; k < s.segs.size(); ++k) {
            const DxfSeg& seg = s.segs[k];
            // A move segment or the first segment starts a sub-path. Because the path is not empty
            // otherwise, k − 1 always exists on the arc branch.
            if (seg.move || path_.points.empty()) {
                path_.starts.push_back(int(path_.points.size()));
                addPoint(path_, at.t, seg.x, seg.y);
            } else if (seg.radius > 0) {
                addArc(s.segs[k - 1], seg, at, path_);
            } else {
                addPoint(path_, at.t, seg.x, seg.y);
            }
        }
        path_.closed = s.closed;
        sink_.drawPath(path_, drawn, fill, color);
    } else {
        // Polyline widths change from vertex to vertex: each piece its own pen.
        DxfPen wide = pen;
        // Each piece is sent as its own path with its own width, so the sink gets no joins between
        // pieces.
        for (std::size_t k = 1; k < s.segs.size(); ++k) {
            const DxfSeg& seg = s.segs[k];
            if (seg.move)
                continue;
            const DxfSeg& from = s.segs[k - 1];
            path_.clear();
            path_.starts.push_back(0);
            addPoint(path_, at.t, from.x, from.y);
            if (seg.radius > 0)
                addArc(from, seg, at, path_);
            else
                addPoint(path_, at.t, seg.x, seg.y);
            wide.width = pieceWidth(from);
            sink_.drawPath(path_, wide, DxfFill::None, color);
        }
        // The closing piece is a straight line from the last point back to the first, using the
        // last segment's width.
        if (s.closed && s.segs.size() > 1) {
            path_.clear();
            path_.starts.push_back(0);
            addPoint(path_, at.t, s.segs.back().x, s.segs.back().y);
            addPoint(path_, at.t, s.segs.front().x, s.segs.front().y);
            wide.width = pieceWidth(s.segs.back());
            sink_.drawPath(path_, wide, DxfFill::None, color);
        }
    }

    // Arrowheads and the dimension text.
    DxfPen arrowPen = pen;
    arrowPen.dashes.clear();
    arrowPen.width = 1;
    // Arrowheads ignore the entity's colour, dashes and width: they are black with the model
    // colours and white otherwise.
    arrowPen.color = o_.modelColors ? 0xff000000 : 0xffffffff;
    for (std::size_t k = 0; k < s.segs.size(); ++k) {
        const DxfSeg& seg = s.segs[k];
        // arrowStart puts a head at the piece's start and arrowEnd one at its end. A shape's
        // arrowhead flag adds one at the start of its first piece.
        if (k > 0 && !seg.move && (seg.arrowStart || seg.arrowEnd || (k == 1 && s.arrowhead))) {
            const DxfSeg& from = s.segs[k - 1];
            // Toward the other end along the segment (the tangent of an arc).
            double sx = seg.x, sy = seg.y, ex = from.x, ey = from.y;
            // For an arc, each direction point lies one unit along the tangent at that end. Going
            // one way from the start and backward from the end, this points into the arc as a
            // straight piece would point toward its other end.
            if (seg.radius > 0) {
                const double dir = seg.sweep >= 0 ? 1 : -1;
                const double a0 = seg.start, a1 = seg.start + seg.sweep;
                sx = from.x - dir * std::sin(a0);
                sy = from.y + dir * std::cos(a0);
                ex = seg.x + dir * std::sin(a1);
                ey = seg.y - dir * std::cos(a1);
            }
            if (seg.arrowStart || (k == 1 && s.arrowhead))
                arrow(from.x, from.y, sx, sy, at, arrowPen);
            if (seg.arrowEnd)
                arrow(seg.x, seg.y, ex, ey, at, arrowPen);
        }
        if (seg.dimText && !s.text.isEmpty()) {
            DxfTextRun run;
            run.text = s.text;
            double x = seg.x, y = seg.y;
            at.t.apply(x, y);
            run.x = x;
            run.y = y;
            // Dimension text is 0.3 units high in pixels, rounded, and never less than 1. It is
            // centred on the segment's point and turned 90 degrees further when vertical.
            run.height = std::max(1.0, std::round(0.3 * at.zoom / 100));
            run.rotation = (s.dimTextVertical ? 90.0 : 0.0) + at.t.planeAngle();
            run.centred = true;
            run.color = color;
            sink_.drawText(run);
        }
    }
}

void Walk::arrow(double tipx, double tipy, double towardx, double towardy, const Placement& at, const DxfPen& pen)
{
    const double dx = towardx - tipx, dy = towardy - tipy;
    const double len = std::hypot(dx, dy);
    // A tip that coincides with the direction point, or a NaN length, draws nothing.
    if (!(len > 0))
        return;
    const double ux = dx / len, uy = dy / len;
    const double bx = tipx + ux * kArrowLength, by = tipy + uy * kArrowLength;
    const double hw = kArrowLength / 5;
    DxfPolyPath tri;
    tri.starts.push_back(0);
    addPoint(tri, at.t, tipx, tipy);
    addPoint(tri, at.t, bx - uy * hw, by + ux * hw);
    addPoint(tri, at.t, bx + uy * hw, by - ux * hw);
    tri.closed = true;
    sink_.drawPath(tri, pen, DxfFill::Solid, pen.color);
}

// Whether text holds the MTEXT line break "\\P". Looks for the backslash
// alone: the library's one-character search is the fast one.
bool hasLineBreak(const QString& text)
{
    // A backslash in the last position ends the loop, because at + 1 < size fails.
    for (qsizetype at = text.indexOf(u'\\'); at >= 0 && at + 1 < text.size(); at = text.indexOf(u'\\', at + 1)) {
        if (text[at + 1] == u'P')
            return true;
    }
    return false;
}

void Walk::texts(const DxfShape& s, const Placement& at, QRgb color)
{
    // The placement's plane angle is skipped when m[4] is zero and m[0] is positive, and added to
    // the text's own rotation otherwise.
    const double rotation = s.rotation + (at.t.m[4] == 0 && at.t.m[0] > 0 ? 0.0 : at.t.planeAngle());
    const double heightPx = std::max(1.0, std::round(std::abs(s.height) * at.zoom / 100));
    auto line = [&](const QString& text, double x, double y) {
        if (text.isEmpty())
            return;
        DxfTextRun run;
        run.text = text;
        at.t.apply(x, y);
        run.x = x;
        run.y = y;
        run.height = heightPx;
        run.rotation = rotation;
        // The text is mirrored when exactly one of the entity's flag and the placement's mirroring
        // is set.
        run.mirror = s.mirrorText != at.t.mirrors();
        run.top = s.mtext;
        run.color = color;
        sink_.drawText(run);
    };
    if (!hasLineBreak(s.text)) {
        line(s.text, s.textx, s.texty); // shares the text, no copy
        return;
    }
    const QStringList lines = s.text.split(QStringLiteral("\\P"));
    // One line height down along the rotation, in the entity's own space.
    const double downx = std::sin(s.rotation * kDeg) * s.height;
    const double downy = -std::cos(s.rotation * kDeg) * s.height;
    for (int k = 0; k < lines.size(); ++k)
        line(lines[k], s.textx + k * downx, s.texty + k * downy);
}

void Walk::viewport(const DxfShape& s, const Placement& at)
{
    // No frames are opened on the model tab, inside a viewport pass, or when the option is off.
    if (!o_.drawViewports || inViewport_ || o_.tab == 0)
        return;
    const DxfViewportRef& v = scene_.viewports()[std::size_t(s.viewport)];
    DxfPolyPath frame;
    frame.starts.push_back(0);
    addPoint(frame, at.t, v.cx - v.widx / 2, v.cy - v.widy / 2);
    addPoint(frame, at.t, v.cx + v.widx / 2, v.cy - v.widy / 2);
    addPoint(frame, at.t, v.cx + v.widx / 2, v.cy + v.widy / 2);
    addPoint(frame, at.t, v.cx - v.widx / 2, v.cy + v.widy / 2);
    frame.closed = true;
    // Model space seen through the frame: the view centre on the frame's
    // centre, the view height filling the frame's height.
    double k = 1;
    // A zero view height, a zero frame height, or a non-finite ratio keeps a scale of 1. For
    // example, a frame 100 high showing a view 50 high gives k = 2.
    if (v.viewheight != 0 && v.widy != 0 && std::isfinite(v.widy / v.viewheight))
        k = v.widy / v.viewheight;
    Placement model;
    // Model points are shifted by minus the pan, scaled by k, and moved to the frame's centre.
    // With pan (10, 20), k = 2 and centre (100, 50), the model point (10, 20) lands at (100, 50).
    model.t = at.t.after(DxfTransform::translation(v.cx, v.cy, 0)
                             .after(DxfTransform::scaling(k, k, 1))
                             .after(DxfTransform::translation(-v.panx, -v.pany, 0)));
    model.zoom = at.zoom * std::abs(k);
    if (collect_) {
        model.id = placement(model.t, model.zoom);
        collect_->clips.push_back(frame);
        // The clip item stores the frame's index in its placement field, and dxfDrawList reads it
        // back from there.
        collect_->items.push_back({DxfBox{}, DxfWalkList::kPushClip, int(collect_->clips.size()) - 1});
        pass(dxfTabContent(ix_, 0), model, true);
        collect_->items.push_back({DxfBox{}, DxfWalkList::kPopClip, 0});
        return;
    }
    sink_.pushClip(frame);
    pass(dxfTabContent(ix_, 0), model, true);
    sink_.popClip();
}

} // namespace

DxfBox dxfItemBox(const DxfShape& s)
{
    DxfBox box = s.box;
    if (!s.text.isEmpty() && s.kind != DxfKind::Dimension) {
        // Text runs right of and around its insertion point.
        const double reach = std::abs(s.height) * (s.text.size() + 2);
        box.add(s.textx - reach, s.texty - reach);
        box.add(s.textx + reach, s.texty + reach);
    }
    return box;
}

DxfTabContent dxfTabContent(const DxfIndex& ix, int tab)
{
    DxfTabContent c;
    c.tab = tab;
    c.layouts = !ix.layouts.empty();
    // A tab outside the range of layouts keeps layhan at -999. On tab 0 no layout block is
    // searched for, and on other tabs the first block with the tab's handle that is not named
    // "*Paper_Space" is used.
    if (c.layouts && tab >= 0 && tab < int(ix.layouts.size())) {
        c.layhan = ix.layouts[std::size_t(tab)].layhan;
        if (tab > 0) {
            for (int b = 0; b < int(ix.blocks.size()); ++b) {
                const tblock& blk = ix.blocks[std::size_t(b)];
                if (blk.hand == c.layhan && blk.blockname.trimmed() != QLatin1String("*Paper_Space")) {
                    c.layoutBlock = b;
                    break;
                }
            }
        }
    }
    return c;
}

bool dxfInTab(const DxfShape& s, const DxfTabContent& c)
{
    if (s.block >= 0)
        return false;
    // Without layouts, tab 1 shows paper-space entities and every other tab shows model-space
    // entities.
    if (!c.layouts)
        return s.paperspace == (c.tab == 1);
    // With layouts, the model tab also takes entities whose layhan is 0.
    return s.layhan == c.layhan || (c.tab == 0 && s.layhan == 0);
}

QRgb dxfColor(int n, bool modelColors)
{
    switch (n) {
    case 1: return qRgb(255, 0, 0);
    case 2: return qRgb(255, 255, 0);
    case 3: return qRgb(0, 255, 0);
    case 4: return qRgb(0, 255, 255);
    case 5: return qRgb(0, 0, 255);
    case 6: return qRgb(255, 0, 255);
    case 8: return qRgb(128, 128, 128);
    case 9: return qRgb(192, 192, 192);
    case 250: return qRgb(45, 45, 45);
    case 251: return qRgb(91, 91, 91);
    case 252: return qRgb(137, 137, 137);
    case 254: return qRgb(183, 183, 183);
    case 255: return qRgb(179, 179, 179);
    default:
        // Negative colour numbers are white on every tab.
        if (n < 0)
            return qRgb(255, 255, 255);
        return modelColors ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    }
}

// Converts hundredths of a millimetre to inches, then to pixels at dpi, and doubles the result.
// For example, 25 at 96 dpi gives about 0.945, doubled to about 1.89 pixels.
double dxfLineWeightPixels(int lineweight, double dpi) { return lineweight / 100.0 * dpi / kMillimetresPerInch * 2; }

DxfWalkReport dxfDrawTab(const DxfScene& scene, const DxfWalkOptions& options, DxfSink& sink)
{
    // A scene without a drawing draws nothing and reports nothing.
    if (!scene.drawing())
        return {};
    Walk walk(scene, options, sink);
    walk.tab();
    return walk.report;
}

namespace {

// Takes what a collecting walk asks of a sink: nothing is drawn.
class NoSink : public DxfSink {
public:
    void drawPath(const DxfPolyPath&, const DxfPen&, DxfFill, QRgb) override {}
    void drawPoint(double, double, QRgb) override {}
    void drawText(const DxfTextRun&) override {}
    void pushClip(const DxfPolyPath&) override {}
    void popClip() override {}
};

} // namespace

bool dxfCollectTab(const DxfScene& scene, const DxfWalkOptions& options, DxfWalkList& out)
{
    out = DxfWalkList();
    if (!scene.drawing())
        return true;
    DxfWalkOptions o = options;
    // This setting makes the entity boxes and transforms come out in the tab's own units.
    o.zoom = 1; // the scales are then the placements' own
    NoSink none;
    Walk walk(scene, o, none, &out);
    // Most drawings have an item for nearly every entity.
    out.items.reserve(std::size_t(scene.size()));
    // Entry 0 is the identity with scale 1. It serves every top-level entity, because its
    // Placement id stays 0.
    out.transforms.emplace_back();
    out.scales.push_back(1);
    walk.tab();
    out.report = walk.report;
    // On truncation the list is emptied again, so out holds nothing.
    if (walk.report.truncated) {
        out = DxfWalkList();
        return false;
    }
    return true;
}

DxfWalkReport dxfDrawList(const DxfScene& scene, const DxfWalkList& list, const DxfWalkOptions& options,
                          DxfSink& sink)
{
    if (!scene.drawing())
        return {};
    // Insert shapes never appear in a list, because entity() expands them before recording
    // anything. draw() does not open viewports, so the list's own clip items and model items stand
    // in for them.
    Walk walk(scene, options, sink);
    const std::size_t shapes = std::size_t(scene.size());
    for (const DxfWalkList::Item& item : list.items) {
        if (item.shape == DxfWalkList::kPushClip) {
            sink.pushClip(list.clips[std::size_t(item.placement)]);
            continue;
        }
        if (item.shape == DxfWalkList::kPopClip) {
            sink.popClip();
            continue;
        }
        // Indices beyond the scene's current shapes are skipped, as are boxes the sink cannot see.
        if (std::size_t(item.shape) >= shapes || !sink.visible(item.box))
            continue;
        Placement at;
        at.t = list.transforms[std::size_t(item.placement)];
        // Selection and layer visibility are read again at this point through draw() and style(),
        // so changes to them show without collecting again.
        at.zoom = options.zoom * list.scales[std::size_t(item.placement)];
        walk.draw(item.shape, at, item.box);
    }
    // The report returned is the one stored when the list was collected.
    return list.report;
}

DxfBox dxfTabExtents(const DxfScene& scene, int tab)
{
    DxfBox box;
    if (!scene.drawing())
        return box;
    const DxfTabContent content = dxfTabContent(scene.drawing()->index(), tab);
    auto add = [&](int i) {
        // Shapes flagged infinite add nothing to the extents, whether they come from the first
        // pass or from the layout block.
        if (!scene.shape(i).infinite)
            box.add(scene.shapeBox(i));
    };
    for (int i = 0; i < scene.size(); ++i) {
        if (dxfInTab(scene.shape(i), content))
            add(i);
    }
    // Members of the layout block are added after the first pass. Model space shown through
    // viewports does not add to the extents.
    if (content.layoutBlock >= 0) {
        for (int i : scene.members(content.layoutBlock))
            add(i);
    }
    return box;
}
