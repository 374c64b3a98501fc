// Arbitrary outlines (as a font file could make FreeType deliver them)
// through the outline conversion and the whole walk: subdivision, arcs,
// fill lines, circle, screen and file output.

#include "outline/GlyphWalker.h"
#include "outline/OutlineOutput.h"
#include "platform/font/OutlineConversion.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Reads the fuzz input from front to back; past its end every byte is 0, so even an empty input
// builds a complete glyph and settings.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    // Two bytes form a signed 16-bit value, which a third byte's low bits scale by a factor of 1
    // to 8.
    std::int32_t coordinate()
    {
        const std::int16_t v = std::int16_t(byte() | (byte() << 8));
        return std::int32_t(v) * (1 + (byte() & 7)); // 26.6, up to ±2^18
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Serves the same stored glyph for every character and font; the glyph counts as valid only when
// an outline was asked for and the stored one is not empty.
class OneGlyph : public outline::FontEngineInterface {
public:
    outline::GlyphData glyph;
    void selectFont(const outline::FontDescription&) override {}
    bool loadGlyph(char32_t, bool wantOutline, outline::GlyphData& out) override
    {
        out.abc = glyph.abc;
        out.metrics = glyph.metrics;
        out.outline.clear();
        if (wantOutline)
            out.outline = glyph.outline;
        return out.valid = wantOutline && !out.outline.empty();
    }
};

// Counts every event the walk sends; an arc counts only when its sweep is positive.
class Counting : public outline::OutlineSink {
public:
    std::uint64_t events = 0;
    void segment(const outline::PointD&, const outline::PointD&) override { ++events; }
    void arc(const outline::ArcGeometry& a) override { events += a.sweep() > 0; }
    void drawSegment(const outline::ScreenPoint&, const outline::ScreenPoint&) override { ++events; }
    void drawArc(const outline::ArcGeometry&) override { ++events; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Reader in(data, size);
    // 1 to 8 contours over 1 to 64 points.
    const int contours = 1 + in.byte() % 8;
    const int points = 1 + in.byte() % 64;
    std::vector<FT_Vector> vectors(static_cast<std::size_t>(points));
    std::vector<char> tags(static_cast<std::size_t>(points));
    std::vector<short> ends(static_cast<std::size_t>(contours));
    for (int i = 0; i < points; ++i) {
        vectors[std::size_t(i)] = {in.coordinate(), in.coordinate()};
        // Tags 0, 1 and 2 are FreeType's conic, on-curve and cubic tags, so every mix of curve
        // kinds occurs.
        tags[std::size_t(i)] = char(in.byte() % 3);
    }
    for (int c = 0; c < contours; ++c)
        ends[std::size_t(c)] = short(in.byte() % (points + 2)) - 1;
    FT_Outline source{};
    source.n_contours = short(contours);
    source.n_points = short(points);
    source.points = vectors.data();
    source.tags = tags.data();
    source.contours = ends.data();

    OneGlyph fonts;
    platform::OutlineConverter converter;
    converter.convert(source, fonts.glyph.outline);
    // The a and c widths are signed bytes; b is 0 to 255.
    fonts.glyph.abc = {int(std::int8_t(in.byte())), in.byte(), int(std::int8_t(in.byte()))};
    fonts.glyph.metrics.originX = fonts.glyph.abc.a;

    const std::uint8_t flags = in.byte();
    Counting sink;
    outline::OutputSettings settings;
    settings.finalDepth = 1 + in.byte() % 6;
    settings.arcs = flags & 1;
    settings.screen = flags & 2;
    settings.fillStep = 1 + in.byte() % 4;
    settings.circle.enabled = flags & 4;
    settings.circle.radius = 0.1 + in.byte();
    settings.circle.outdivisor = 1 + in.byte();
    outline::OutlineOutput output(sink, settings);
    outline::GlyphWalker walker(fonts, output);
    outline::GlyphSettings glyph;
    glyph.resolution = 10 + in.byte() * 100;
    // Fill lines only run when arcs are off and flag 8 is set.
    glyph.fill = !(flags & 1) && (flags & 8);
    glyph.mode = settings.screen ? outline::EmitMode::Screen : outline::EmitMode::File;
    glyph.yRule = settings.screen ? outline::YRule::Preview : outline::YRule::Up;
    glyph.charSpacing = std::int8_t(in.byte());
    // Both characters get the same glyph from OneGlyph.
    walker.CreateGlyph(QStringLiteral("ab"), glyph);
    return 0;
}
