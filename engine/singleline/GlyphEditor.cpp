/*
 * Turns mouse presses, moves and releases in pixels, together with Ctrl and Shift, into edits of
 * the current code's glyph in the FontStore, and records each finished change as one undo step.
 * press dispatches on the tool: chain tools build segments click by click from s_ and t_, the
 * ellipse tool collects three clicks, and the node and band tools select points, back them up and
 * then move or scale them from that backup while the mouse moves. After each press and release,
 * commit compares the glyph with committed_ and stores a before/after Step unless a gesture is
 * still open, so a whole drag or a multi-click curve becomes one step. feedback reads the same
 * state without changing it and reports what the view should draw.
 */
#include "singleline/GlyphEditor.h"

#include <cmath>
#include <numbers>

namespace singleline {

namespace {

// Only kind and the six coordinates count, and doubles are compared exactly; selection flags and
// backed-up coordinates are ignored, so a press that only selects points is not recorded as a
// change.
bool sameGeometry(const FontStore::Glyph& a, const FontStore::Glyph& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const TSeg& p = a[i];
        const TSeg& q = b[i];
        if (p.kind != q.kind || p.x1 != q.x1 || p.y1 != q.y1 || p.x2 != q.x2 || p.y2 != q.y2 || p.cx != q.cx
            || p.cy != q.cy)
            return false;
    }
    return true;
}

// Ctrl alone gives Horizontal and Shift alone gives Vertical; neither key, or both, gives
// Perpendicular. The callers usually handle both keys first through bothKeys.
Construction constructionFor(EditKeys keys)
{
    if (keys.ctrl && !keys.shift)
        return Construction::Horizontal;
    if (keys.shift && !keys.ctrl)
        return Construction::Vertical;
    return Construction::Perpendicular;
}

// With both keys held, snappedStart, snappedEnd and feedback skip all snapping and use the raw
// mouse point.
bool bothKeys(EditKeys keys) { return keys.ctrl && keys.shift; }

// The reference of a drag: where every point was when it began.
void backUp(TSeg& s)
{
    // moveSelection and scaleSelection always compute from these copies, so offsets do not add up
    // across the moves of one drag.
    s.bx1 = s.x1;
    s.by1 = s.y1;
    s.bx2 = s.x2;
    s.by2 = s.y2;
    s.bcx = s.cx;
    s.bcy = s.cy;
}

} // namespace

// committed_ starts as the glyph of the initial code_, so the first commit records only what is
// changed after construction.
GlyphEditor::GlyphEditor(FontStore& store) : store_(store) { committed_ = glyph(); }

void GlyphEditor::setCode(int code)
{
    // An unknown code is ignored, and the current glyph and any open gesture are kept.
    if (!FontStore::hasEntry(code))
        return;
    // commit does nothing while a gesture is open, so gestures end first; committed_ is then
    // replaced, and anything not committed here would never reach the history.
    endGestures();
    commit();
    code_ = code;
    committed_ = glyph();
}

void GlyphEditor::setTool(EditorTool tool)
{
    // A band, a drag or a scaling belongs to the tool that began it.
    const bool chainOpen = inmakeseq_;
    const bool pending = txsetted_;
    const PointD s = s_;
    const PointD t = t_;
    endGestures();
    commit();
    // Restoring the chain state after the commit lets a chain begun with one tool continue with
    // another from the same s_ and t_, while drags, bands, scaling and ellipse clicks stay ended.
    inmakeseq_ = chainOpen;
    txsetted_ = pending;
    s_ = s;
    t_ = t;
    tool_ = tool;
}

bool GlyphEditor::isChainTool() const
{
    // These six tools are exactly the ones that press sends to chainPress through its default
    // branch.
    switch (tool_) {
    case EditorTool::Line:
    case EditorTool::Bezier:
    case EditorTool::SymmetricBezier:
    case EditorTool::SmoothBezier:
    case EditorTool::FlexibleBezier:
    case EditorTool::Arc:
        return true;
    default:
        return false;
    }
}

bool GlyphEditor::gestureOpen() const
{
    // A pending FlexibleBezier end counts as open because every move rewrites the control points
    // of earlier segments, and those rewrites must land in the same step as the segment that the
    // next click adds.
    return dragpoint_ || skalpoints_ || bandOpen_ || (tool_ == EditorTool::FlexibleBezier && txsetted_);
}

void GlyphEditor::endGestures()
{
    // Only the in-progress state is cleared; the glyph, including edits not yet committed, is left
    // as it is.
    inmakeseq_ = false;
    txsetted_ = false;
    ellipseClicks_ = 0;
    dragpoint_ = false;
    skalpoints_ = false;
    bandOpen_ = false;
    followAfterBand_ = false;
}

void GlyphEditor::commit()
{
    // A drag or scaling in progress is committed once, when it ends, instead of once per press.
    if (gestureOpen())
        return;
    const FontStore::Glyph& now = glyph();
    if (sameGeometry(now, committed_))
        return;
    // A new step clears redo. For example, a line click on 'A' stores {'A', glyph before the
    // click, glyph with the new segment}.
    undo_.push_back({code_, committed_, now});
    redo_.clear();
    committed_ = now;
    modified_ = true;
}

PointD GlyphEditor::snappedStart(const PointD& pixel, EditKeys keys) const
{
    const FontStore::Glyph& g = glyph();
    // Order of precedence: both keys give the raw point, then an end point (only without Ctrl),
    // then a construction point on the hovered line, then the axis snap.
    if (bothKeys(keys))
        return view.toFont(pixel);
    if (!keys.ctrl) {
        if (const auto end = endPointSnap(g, view, pixel))
            return *end;
    }
    const int hovered = hoveredLine(g, view, pixel);
    if (hovered >= 0) {
        if (const auto on = constructionPoint(g[std::size_t(hovered)], view.toFont(pixel), constructionFor(keys)))
            return *on;
    }
    return axisSnap(g, view, pixel).point;
}

PointD GlyphEditor::snappedEnd(const PointD& pixel, EditKeys keys, std::vector<PointD>* guides) const
{
    const FontStore::Glyph& g = glyph();
    const bool horizontal = keys.ctrl && !keys.shift;
    const bool vertical = keys.shift && !keys.ctrl;
    // Ctrl keeps the start's y and Shift its x, whatever the snapping finds
    // for the other coordinate.
    auto constrain = [&](PointD p) {
        if (horizontal)
            p.y = s_.y;
        if (vertical)
            p.x = s_.x;
        return p;
    };
    // The constrained mouse point is also what the construction point is computed from. For
    // example, with Ctrl held, s_ = (10, 5) and the mouse at (30, 8), the mouse point becomes (30,
    // 5), and an end point snap at (28, 12) gives (28, 5).
    const PointD mouse = constrain(view.toFont(pixel));
    if (bothKeys(keys))
        return mouse;
    if (const auto end = endPointSnap(g, view, pixel))
        return constrain(*end);
    const int hovered = hoveredLine(g, view, pixel);
    if (hovered >= 0) {
        if (const auto on = constructionPoint(g[std::size_t(hovered)], mouse, constructionFor(keys)))
            return constrain(*on);
    }
    // Only the axis that the key does not fix is taken from the axis snap, and its guide is
    // reported only when that axis is used, so guides are never shown for a coordinate the
    // constraint overrides.
    const AxisSnap axis = axisSnap(g, view, pixel);
    PointD p = mouse;
    if (!vertical && axis.xFrom) {
        p.x = axis.point.x;
        if (guides)
            guides->push_back(*axis.xFrom);
    }
    if (!horizontal && axis.yFrom) {
        p.y = axis.point.y;
        if (guides)
            guides->push_back(*axis.yFrom);
    }
    return p;
}

PointD GlyphEditor::curveThirdPoint(const PointD& pixel, EditKeys keys) const
{
    const PointD mouse = view.toFont(pixel);
    switch (tool_) {
    case EditorTool::Bezier:
        // Without Ctrl a plain Bezier takes the mouse point as is; SymmetricBezier and
        // FlexibleBezier always place the third point with onBisector from s_, t_ and the mouse.
        return keys.ctrl ? onBisector(s_, t_, mouse) : mouse;
    case EditorTool::SymmetricBezier:
    case EditorTool::FlexibleBezier:
        return onBisector(s_, t_, mouse);
    case EditorTool::SmoothBezier: {
        const FontStore::Glyph& g = glyph();
        if (!g.empty()) {
            const TSeg& last = g.back();
            // The smooth case applies only when the newest segment is a Bezier ending exactly at
            // s_. It then passes perpendicularFoot the direction from that segment's control point
            // to s_; otherwise the mouse point is used.
            if (last.kind == kBezierSeg && last.x2 == s_.x && last.y2 == s_.y)
                return perpendicularFoot(mouse, s_, {s_.x - last.cx, s_.y - last.cy});
        }
        return mouse;
    }
    default:
        return mouse;
    }
}

// Working back from the newest segment, each Bezier that ends at the current joint gets a control
// point from bisectorMeetsLine, using its end points, the joint and the control point just placed
// on the other side of the joint. Its start then becomes the next joint. The walk stops at the
// first segment that is not a Bezier, does not end at the joint, or gets no point back, so only
// the unbroken Bezier tail of the glyph changes.
void GlyphEditor::resmoothFlexible(const PointD& direction)
{
    FontStore::Glyph& g = glyph();
    PointD joint = s_;
    PointD d = direction;
    for (std::size_t i = g.size(); i-- > 0;) {
        TSeg& seg = g[i];
        if (seg.kind != kBezierSeg || seg.x2 != joint.x || seg.y2 != joint.y)
            break;
        const auto control = bisectorMeetsLine({seg.x1, seg.y1}, {seg.x2, seg.y2}, d, joint);
        if (!control)
            break;
        seg.cx = control->x;
        seg.cy = control->y;
        joint = {seg.x1, seg.y1};
        d = *control;
    }
}

void GlyphEditor::press(MouseButton button, const PointD& pixel, EditKeys keys)
{
    // The pixel position and keys are kept for feedback, which has no arguments.
    mouse_ = pixel;
    keys_ = keys;
    // The click that ends moving or scaling only ends it (on its release).
    if (followAfterBand_ || skalpoints_)
        return;
    switch (tool_) {
    case EditorTool::Point:
        if (button == MouseButton::Left) {
            // The Point tool stores a zero-length line segment; Ctrl places it at the raw mouse
            // point and skips the axis snap.
            const PointD p = keys.ctrl ? view.toFont(pixel) : axisSnap(glyph(), view, pixel).point;
            glyph().push_back(lineSeg(p.x, p.y, p.x, p.y));
        }
        break;
    case EditorTool::Ellipse:
        ellipsePress(button, pixel);
        break;
    case EditorTool::EditNodes:
        if (button == MouseButton::Left)
            nodePress(pixel);
        break;
    case EditorTool::SplitLine:
        if (button == MouseButton::Left)
            splitPress(pixel);
        break;
    case EditorTool::JoinEndPoints:
    case EditorTool::DeleteInArea:
    case EditorTool::MoveInArea:
    case EditorTool::ScaleInArea:
        if (button == MouseButton::Left) {
            bandOpen_ = true;
            dragStart_ = pixel;
        }
        break;
    default:
        chainPress(button, pixel, keys);
        break;
    }
    // For chain, point, ellipse and split clicks this records the new geometry as a step; a node
    // press or band press changes no geometry or leaves a gesture open, so nothing is recorded
    // yet.
    commit();
}

void GlyphEditor::chainPress(MouseButton button, const PointD& pixel, EditKeys keys)
{
    // The first press of any button only sets the start point, and the chain stays open for the
    // clicks that follow.
    if (!inmakeseq_) {
        inmakeseq_ = true;
        txsetted_ = false;
        s_ = snappedStart(pixel, keys);
        return;
    }
    // Any button but the left one ends the chain without adding a segment.
    if (button != MouseButton::Left) {
        inmakeseq_ = false;
        txsetted_ = false;
        return;
    }
    // Each line click adds a segment and continues from its end. For example, clicks at (0,0),
    // (10,0) and (10,10) give two joined lines.
    if (tool_ == EditorTool::Line) {
        const PointD e = snappedEnd(pixel, keys);
        glyph().push_back(lineSeg(s_.x, s_.y, e.x, e.y));
        s_ = e;
        txsetted_ = false;
        return;
    }
    if (!txsetted_) {
        t_ = snappedEnd(pixel, keys);
        txsetted_ = true;
        return;
    }
    // Curves take two clicks after the start. The first sets t_, and the second sets the third
    // point and adds the segment. For example, start (0,0), then (10,0), then (5,5) gives a curve
    // from (0,0) to (10,0) with third point (5,5), and the next curve starts at (10,0).
    const PointD c = curveThirdPoint(pixel, keys);
    if (tool_ == EditorTool::FlexibleBezier)
        resmoothFlexible(c);
    const std::int32_t kind = tool_ == EditorTool::Arc ? kArcSeg : kBezierSeg;
    glyph().push_back(curveSeg(kind, s_.x, s_.y, t_.x, t_.y, c.x, c.y));
    s_ = t_;
    txsetted_ = false;
}

void GlyphEditor::ellipsePress(MouseButton button, const PointD& pixel)
{
    // Any button but the right one counts as a click; the right button discards the clicks
    // collected so far.
    if (button == MouseButton::Right) {
        ellipseClicks_ = 0;
        return;
    }
    const PointD p = view.toFont(pixel);
    switch (ellipseClicks_) {
    case 0:
        ellipseS_ = p;
        ellipseClicks_ = 1;
        break;
    case 1:
        ellipseT_ = p;
        ellipseClicks_ = 2;
        break;
    default: {
        // The third click completes the ellipse, and its segments are appended to the glyph in the
        // order ellipseSegments returns them.
        const auto segments = ellipseSegments({ellipseS_, ellipseT_, p});
        glyph().insert(glyph().end(), segments.begin(), segments.end());
        ellipseClicks_ = 0;
        break;
    }
    }
}

void GlyphEditor::nodePress(const PointD& pixel)
{
    dragStart_ = pixel;
    bool any = false;
    auto near = [&](double x, double y) {
        const PointD p = view.toPixel({x, y});
        // The hit area is a square of kEndPointSnap pixels on each side of the press, so
        // coinciding end points of adjacent segments are all selected and move together.
        return std::abs(p.x - pixel.x) <= kEndPointSnap && std::abs(p.y - pixel.y) <= kEndPointSnap;
    };
    for (TSeg& s : glyph()) {
        s.sel1 = near(s.x1, s.y1);
        s.sel2 = near(s.x2, s.y2);
        s.selc = hasThirdPoint(s) && near(s.cx, s.cy);
        // Every segment is backed up, selected or not, because moveSelection and scaleSelection
        // read the backup of each selected point.
        backUp(s);
        any = any || s.sel1 || s.sel2 || s.selc;
    }
    dragpoint_ = any;
}

void GlyphEditor::splitPress(const PointD& pixel)
{
    FontStore::Glyph& g = glyph();
    const int hovered = hoveredLine(g, view, pixel);
    if (hovered < 0)
        return;
    // The split point is the perpendicular construction point on the hovered segment; no hovered
    // segment, or no such point, means no change.
    const auto at = constructionPoint(g[std::size_t(hovered)], view.toFont(pixel), Construction::Perpendicular);
    if (!at)
        return;
    TSeg& seg = g[std::size_t(hovered)];
    // The appended part is always a line segment from the split point to the old end. The hovered
    // segment keeps its kind and third point, and its end moves to the split point.
    const TSeg rest = lineSeg(at->x, at->y, seg.x2, seg.y2);
    seg.x2 = at->x;
    seg.y2 = at->y;
    g.push_back(rest);
}

void GlyphEditor::move(const PointD& pixel, EditKeys keys)
{
    mouse_ = pixel;
    keys_ = keys;
    // Scaling takes precedence over dragging. Only the pending FlexibleBezier end rewrites the
    // glyph live; for other chain tools, moving only changes what feedback shows.
    if (skalpoints_) {
        scaleSelection(pixel);
    } else if (dragpoint_) {
        moveSelection(pixel);
    } else if (tool_ == EditorTool::FlexibleBezier && inmakeseq_ && txsetted_) {
        resmoothFlexible(curveThirdPoint(pixel, keys));
    }
}

void GlyphEditor::release(MouseButton /*button*/, const PointD& pixel, EditKeys keys)
{
    mouse_ = pixel;
    keys_ = keys;
    // This is the release of the extra click after a band for moving or scaling. It ends that
    // gesture, and the commit below records the band selection and the whole move or scale as one
    // step.
    if (followAfterBand_ || skalpoints_) {
        followAfterBand_ = false;
        dragpoint_ = false;
        skalpoints_ = false;
    } else if (bandOpen_) {
        bandOpen_ = false;
        // For MoveInArea and ScaleInArea, bandRelease can open a new gesture; the commit below
        // then skips until that gesture ends.
        bandRelease(pixel);
    } else {
        // This ends a node drag, so the commit below records it.
        dragpoint_ = false;
    }
    commit();
}

void GlyphEditor::bandRelease(const PointD& pixel)
{
    const PixelRect rect = PixelRect::band(dragStart_, pixel);
    // The band is in pixels, so each font point is mapped with view.toPixel before the test.
    auto inside = [&](double x, double y) { return rect.contains(view.toPixel({x, y})); };
    FontStore::Glyph& g = glyph();
    switch (tool_) {
    case EditorTool::DeleteInArea:
        // A segment is removed whole when any one of its points lies in the band.
        std::erase_if(g, [&](const TSeg& s) {
            return inside(s.x1, s.y1) || inside(s.x2, s.y2) || (hasThirdPoint(s) && inside(s.cx, s.cy));
        });
        break;
    case EditorTool::JoinEndPoints: {
        std::vector<std::pair<std::size_t, bool>> points; // segment, end (else start)
        for (std::size_t i = 0; i < g.size(); ++i) {
            if (inside(g[i].x1, g[i].y1))
                points.emplace_back(i, false);
            if (inside(g[i].x2, g[i].y2))
                points.emplace_back(i, true);
        }
        if (points.empty())
            break;
        // All start and end points in the band move to the last one found, which is the end of the
        // highest segment when both of its ends are inside. For example, seg 0 ending at (10,10)
        // and seg 1 starting at (10.4,9.8) both move to (10.4,9.8). Third points are not moved.
        const auto [li, lend] = points.back();
        const PointD to = lend ? PointD{g[li].x2, g[li].y2} : PointD{g[li].x1, g[li].y1};
        for (const auto& [i, end] : points) {
            (end ? g[i].x2 : g[i].x1) = to.x;
            (end ? g[i].y2 : g[i].y1) = to.y;
        }
        break;
    }
    case EditorTool::MoveInArea:
    case EditorTool::ScaleInArea: {
        bool any = false;
        for (TSeg& s : g) {
            // A segment with any point in the band is selected whole, so it moves or scales
            // rigidly.
            const bool hit = inside(s.x1, s.y1) || inside(s.x2, s.y2) || (hasThirdPoint(s) && inside(s.cx, s.cy));
            s.sel1 = hit;
            s.sel2 = hit;
            s.selc = hit && hasThirdPoint(s);
            backUp(s);
            any = any || hit;
        }
        if (!any)
            break;
        // The reference becomes the release position, so the following mouse moves start from a
        // zero offset.
        dragStart_ = pixel;
        if (tool_ == EditorTool::MoveInArea) {
            dragpoint_ = true;
            followAfterBand_ = true;
        } else {
            skalpoints_ = true;
        }
        break;
    }
    default:
        break;
    }
}

void GlyphEditor::moveSelection(const PointD& pixel)
{
    // The pixel offset is divided by view.r; for example, 20 pixels with view.r = 2 add 10 to each
    // backed-up coordinate.
    const double dx = (pixel.x - dragStart_.x) / view.r;
    const double dy = (pixel.y - dragStart_.y) / view.r;
    for (TSeg& s : glyph()) {
        if (s.sel1) {
            s.x1 = s.bx1 + dx;
            s.y1 = s.by1 + dy;
        }
        if (s.sel2) {
            s.x2 = s.bx2 + dx;
            s.y2 = s.by2 + dy;
        }
        if (s.selc) {
            s.cx = s.bcx + dx;
            s.cy = s.bcy + dy;
        }
    }
}

void GlyphEditor::scaleSelection(const PointD& pixel)
{
    const double dx = pixel.x - dragStart_.x;
    const double dy = pixel.y - dragStart_.y;
    // Moving down and to the right enlarges the selection: dx + dy = 40 gives factor 2, and 20
    // gives 1.5. A sum of −40 gives 0, which collapses the selection onto the centre, and a
    // smaller sum mirrors it.
    const double factor = (dx + dy + 40) / 40;
    // The centre is the midpoint between the band's release point and the current mouse, so it
    // moves along as the mouse moves.
    const PointD c = view.toFont({(dragStart_.x + pixel.x) / 2, (dragStart_.y + pixel.y) / 2});
    auto scaled = [&](double bx, double by) { return PointD{c.x + (bx - c.x) * factor, c.y + (by - c.y) * factor}; };
    for (TSeg& s : glyph()) {
        if (s.sel1) {
            const PointD p = scaled(s.bx1, s.by1);
            s.x1 = p.x;
            s.y1 = p.y;
        }
        if (s.sel2) {
            const PointD p = scaled(s.bx2, s.by2);
            s.x2 = p.x;
            s.y2 = p.y;
        }
        if (s.selc) {
            const PointD p = scaled(s.bcx, s.bcy);
            s.cx = p.x;
            s.cy = p.y;
        }
    }
}

EditorFeedback GlyphEditor::feedback() const
{
    EditorFeedback fb;
    const FontStore::Glyph& g = glyph();
    fb.mouse = view.toFont(mouse_);
    const bool drawing = isChainTool() || tool_ == EditorTool::Point || tool_ == EditorTool::Ellipse;
    if (drawing && !bothKeys(keys_)) {
        // The end point square follows snappedStart, which skips end points under Ctrl, and
        // snappedEnd, which snaps to them even under Ctrl once a chain is open.
        if (!keys_.ctrl || inmakeseq_)
            fb.endPoint = endPointSnap(g, view, mouse_);
        if (!fb.endPoint) {
            const int hovered = hoveredLine(g, view, mouse_);
            if (hovered >= 0)
                fb.snapPoint = constructionPoint(g[std::size_t(hovered)], fb.mouse, constructionFor(keys_));
        }
        // Axis guides appear only when neither an end point nor a construction point applies,
        // which matches the snapping order.
        if (!fb.endPoint && !fb.snapPoint) {
            const AxisSnap axis = axisSnap(g, view, mouse_);
            if (axis.xFrom)
                fb.guidesFrom.push_back(*axis.xFrom);
            if (axis.yFrom)
                fb.guidesFrom.push_back(*axis.yFrom);
        }
    }
    if (isChainTool() && inmakeseq_) {
        // While the second point is being chosen, the preview is a straight line to the snapped
        // end; after that it is the curve with the third point under the mouse.
        if (tool_ == EditorTool::Line || !txsetted_) {
            const PointD e = snappedEnd(mouse_, keys_);
            fb.preview.push_back(lineSeg(s_.x, s_.y, e.x, e.y));
        } else {
            const PointD c = curveThirdPoint(mouse_, keys_);
            fb.preview.push_back(
                curveSeg(tool_ == EditorTool::Arc ? kArcSeg : kBezierSeg, s_.x, s_.y, t_.x, t_.y, c.x, c.y));
        }
    }
    if (tool_ == EditorTool::Ellipse && ellipseClicks_ == 1) {
        fb.preview.push_back(lineSeg(ellipseS_.x, ellipseS_.y, fb.mouse.x, fb.mouse.y));
    } else if (tool_ == EditorTool::Ellipse && ellipseClicks_ == 2) {
        const EllipseClicks clicks{ellipseS_, ellipseT_, fb.mouse};
        PointD last = ellipsePoint(clicks, 0);
        // The ellipse preview is a polyline of 360 one-degree pieces from ellipsePoint, not the
        // segments ellipseSegments will add.
        for (int degree = 1; degree <= 360; ++degree) {
            const PointD p = ellipsePoint(clicks, degree * std::numbers::pi / 180);
            fb.preview.push_back(lineSeg(last.x, last.y, p.x, p.y));
            last = p;
        }
        fb.ellipseCentre = ellipseCentre(clicks);
    }
    if (bandOpen_) {
        // The band is normalised so its first corner is the minimum, whichever way the mouse was
        // dragged.
        fb.band = PixelRect{std::min(dragStart_.x, mouse_.x), std::min(dragStart_.y, mouse_.y),
                            std::max(dragStart_.x, mouse_.x), std::max(dragStart_.y, mouse_.y)};
    }
    if (tool_ == EditorTool::SplitLine) {
        fb.splitLine = hoveredLine(g, view, mouse_);
        if (fb.splitLine >= 0)
            fb.splitPoint = constructionPoint(g[std::size_t(fb.splitLine)], fb.mouse, Construction::Perpendicular);
    }
    return fb;
}

void GlyphEditor::changeGlyph(const std::function<void(FontStore::Glyph&)>& change)
{
    // Edits made before the command are committed as a separate step, so the second commit records
    // only what change did.
    endGestures();
    commit();
    change(glyph());
    commit();
}

void GlyphEditor::fontReplaced()
{
    endGestures();
    // The history refers to glyphs of the replaced font; committed_ is reset so the new content is
    // not taken for an edit. modified_ is left unchanged.
    undo_.clear();
    redo_.clear();
    committed_ = glyph();
}

bool GlyphEditor::undo() { return replay(undo_, redo_, true); }

bool GlyphEditor::redo() { return replay(redo_, undo_, false); }

bool GlyphEditor::replay(std::vector<Step>& from, std::vector<Step>& to, bool backwards)
{
    endGestures();
    // A pending edit is committed first. Because that clears redo_, a redo right after such an
    // edit finds nothing and returns false.
    commit();
    if (from.empty())
        return false;
    Step step = std::move(from.back());
    from.pop_back();
    // The step's own code becomes current, so undo and redo switch to the character they change;
    // committed_ follows so the restored glyph is not recorded again.
    code_ = step.code;
    glyph() = backwards ? step.before : step.after;
    committed_ = glyph();
    to.push_back(std::move(step));
    modified_ = true;
    return true;
}

} // namespace singleline
