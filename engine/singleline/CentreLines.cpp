#include "singleline/CentreLines.h"

#include "outline/GlyphWalker.h"
#include "outline/OutlineOutput.h"

#include <cmath>
#include <unordered_map>
#include <vector>

namespace singleline {

namespace {

using outline::PointD;

// Receives the walk of the template character in editor pixels and keeps
// it as segments in font units: straight pieces as lines, quadratic pieces
// whole (their chords are then dropped by the walk).
class OutlineCapture : public outline::OutlineSink {
public:
    OutlineCapture(FontStore::Glyph& glyph, double resolution) : glyph_(glyph), r_(resolution) {}

    bool quadraticPiece(const PointD& a, const PointD& b, const PointD& c) override
    {
        glyph_.push_back(curveSeg(kBezierSeg, a.x / r_, a.y / r_, c.x / r_, c.y / r_, b.x / r_, b.y / r_));
        return true;
    }
    void drawSegment(const outline::ScreenPoint& from, const outline::ScreenPoint& to) override
    {
        // The walk closes every contour with a line back to its start, also
        // when the last piece already ends there. Kept, that empty line
        // would be a point: a dot engraved on the outline that the centre
        // lines leave behind.
        if (from.x == to.x && from.y == to.y)
            return;
        glyph_.push_back(lineSeg(double(from.x) / r_, double(from.y) / r_, double(to.x) / r_, double(to.y) / r_));
    }

private:
    FontStore::Glyph& glyph_;
    double r_;
};

outline::GlyphSettings walkSettings(const TemplateFont& font)
{
    outline::GlyphSettings settings;
    settings.fontName = font.fontName;
    settings.resolution = font.resolution;
    settings.bold = font.bold;
    settings.italic = font.italic;
    settings.charSpacing = font.charSpacing;
    settings.mode = outline::EmitMode::Screen;
    settings.yRule = outline::YRule::Down;
    return settings;
}

// Loads the character once for its widths and, with glyph given, appends
// its outline.
CharacterWidths takeOverCharacter(outline::FontEngineInterface& fonts, const TemplateFont& font, int code,
                                  FontStore::Glyph* glyph)
{
    FontStore::Glyph spare;
    OutlineCapture capture(glyph ? *glyph : spare, font.resolution);
    // A quadratic piece is taken whole: one level of halving is all the
    // walk needs to offer it.
    outline::OutputSettings output;
    output.finalDepth = 1;
    outline::OutlineOutput out(capture, output);
    outline::GlyphWalker walker(fonts, out);
    const outline::GlyphSettings settings = walkSettings(font);
    walker.setSettings(settings);
    fonts.selectFont(outline::fontDescription(settings));
    walker.LoadGlyph(char32_t(code), glyph != nullptr);
    const outline::AbcWidths abc = walker.glyph().abc;
    if (glyph) {
        const std::int64_t pen = font.charSpacing * font.resolution / 100 + abc.a;
        walker.WalkOutline(pen, 0);
    }
    const double r = font.resolution;
    return {double(abc.a) / r, (double(abc.b) + double(abc.c)) / r};
}

// Exact coordinates as a map key; −0 and +0 are the same point.
struct PointKey {
    double x;
    double y;
    bool operator==(const PointKey&) const = default;
};
struct PointKeyHash {
    std::size_t operator()(const PointKey& k) const
    {
        const std::size_t hx = std::hash<double>()(k.x + 0.0);
        const std::size_t hy = std::hash<double>()(k.y + 0.0);
        return hx ^ (hy + 0x9e3779b97f4a7c15ULL + (hx << 6) + (hx >> 2));
    }
};

void correctBezier(TSeg& s)
{
    const double l0 = std::hypot(s.bx2 - s.bx1, s.by2 - s.by1);
    if (s.kind != kBezierSeg || l0 == 0 || !std::isfinite(l0))
        return;
    const double l1 = std::hypot(s.x2 - s.x1, s.y2 - s.y1);
    const double scale = l1 / l0;
    const double ox = s.cx - (s.bx1 + s.bx2) / 2;
    const double oy = s.cy - (s.by1 + s.by2) / 2;
    s.cx = (s.x1 + s.x2) / 2 + ox * scale;
    s.cy = (s.y1 + s.y2) / 2 + oy * scale;
}

} // namespace

std::size_t takeOverOutline(outline::FontEngineInterface& fonts, const TemplateFont& font, int code,
                            FontStore::Glyph& glyph)
{
    const std::size_t before = glyph.size();
    if (font.resolution <= 0)
        return 0;
    takeOverCharacter(fonts, font, code, &glyph);
    return glyph.size() - before;
}

void offsetJoints(FontStore::Glyph& glyph, double distance)
{
    for (TSeg& s : glyph) {
        s.sel1 = false;
        s.sel2 = false;
        s.bx1 = s.x1;
        s.by1 = s.y1;
        s.bx2 = s.x2;
        s.by2 = s.y2;
    }
    // The ends of segments not yet joined never move, so the candidates for
    // a joint can be found by their end once, in list order: the search
    // stays linear however many segments a glyph has.
    std::unordered_map<PointKey, std::vector<std::size_t>, PointKeyHash> byEnd;
    for (std::size_t i = 0; i < glyph.size(); ++i) {
        const TSeg& s = glyph[i];
        if (std::isfinite(s.x2) && std::isfinite(s.y2))
            byEnd[{s.x2 + 0.0, s.y2 + 0.0}].push_back(i);
    }
    std::unordered_map<PointKey, std::size_t, PointKeyHash> firstFree;
    for (std::size_t t = 0; t < glyph.size(); ++t) {
        TSeg& seg = glyph[t];
        seg.sel1 = true;
        const PointKey start{seg.x1 + 0.0, seg.y1 + 0.0};
        const auto found = byEnd.find(start);
        if (found == byEnd.end())
            continue;
        const std::vector<std::size_t>& candidates = found->second;
        std::size_t& cursor = firstFree[start];
        while (cursor < candidates.size() && glyph[candidates[cursor]].sel2)
            ++cursor;
        std::size_t pick = cursor;
        while (pick < candidates.size() && (candidates[pick] == t || glyph[candidates[pick]].sel2))
            ++pick;
        if (pick >= candidates.size())
            continue;
        TSeg& pred = glyph[candidates[pick]];
        pred.sel2 = true;
        const double u = (pred.x2 - pred.x1) + (seg.x2 - seg.x1);
        const double v = (pred.y2 - pred.y1) + (seg.y2 - seg.y1);
        const double length = std::hypot(u, v);
        if (length == 0 || !std::isfinite(length))
            continue;
        const double dx = -v / length * distance;
        const double dy = u / length * distance;
        pred.x2 += dx;
        pred.y2 += dy;
        seg.x1 += dx;
        seg.y1 += dy;
    }
    for (TSeg& s : glyph)
        correctBezier(s);
}

std::size_t computeCentreLines(outline::FontEngineInterface& fonts, const TemplateFont& font, int code,
                               double thickness, FontStore::Glyph& glyph)
{
    const std::size_t added = takeOverOutline(fonts, font, code, glyph);
    if (font.resolution > 0 && std::isfinite(thickness))
        offsetJoints(glyph, thickness / font.resolution);
    return added;
}

CharacterWidths templateWidths(outline::FontEngineInterface& fonts, const TemplateFont& font, int code)
{
    if (font.resolution <= 0)
        return {};
    return takeOverCharacter(fonts, font, code, nullptr);
}

CharacterWidths widthsAndCentreLines(outline::FontEngineInterface& fonts, const TemplateFont& font, int code,
                                     double thickness, FontStore::Glyph& glyph)
{
    if (font.resolution <= 0)
        return {};
    const CharacterWidths widths = takeOverCharacter(fonts, font, code, &glyph);
    if (std::isfinite(thickness))
        offsetJoints(glyph, thickness / font.resolution);
    return widths;
}

} // namespace singleline
