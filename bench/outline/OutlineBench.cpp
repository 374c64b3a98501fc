/*
 * Measures the outline engine on the shared 10,000-character text, then a bare FreeType
 * load-and-decompose of the same characters as a floor, then the arc-candidate fit on random point
 * triples and one preview repaint. CountingSink sits at the end of the chain: GlyphWalker feeds
 * OutlineOutput, and OutlineOutput emits segments and arcs into the sink, whose running totals
 * become per-character counters. Every benchmark builds its fonts, settings and images before its
 * timed loop. The FreeType benchmark skips with an error when no face resolves or FreeType fails
 * to open it.
 */
#include "bench/support/MixedLatinText.h"
#include "outline/ArcFit.h"
#include "outline/GlyphWalker.h"
#include "outline/OutlineOutput.h"
#include "outline/TrueTypeText.h"
#include "platform/font/FontEngine.h"
#include "platform/font/FontResolver.h"

#include <QImage>
#include <QString>
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <random>

namespace {

using bench::mixedLatinText;

class CountingSink : public outline::OutlineSink {
public:
    // These totals grow across all iterations; the counters below divide them by iterations times
    // characters.
    std::int64_t segments = 0;
    std::int64_t arcs = 0;
    void segment(const outline::PointD&, const outline::PointD&) override { ++segments; }
    void arc(const outline::ArcGeometry&) override { ++arcs; }
};

// Used as the engine's resolution and as FreeType's pixel size, so both benchmarks work at the
// same scale.
constexpr int kResolution = 1000;

// The outline engine: "Arial" at R = 1000, subdivision "8", arcs off/on.
void BM_OutlineText(benchmark::State& state)
{
    const QString text = mixedLatinText();
    platform::FontEngine fonts;
    CountingSink sink;
    outline::OutputSettings settings;
    settings.finalDepth = 4;
    // Arg(0) runs with arcs off and Arg(1) with arcs on.
    settings.arcs = state.range(0) != 0;
    outline::OutlineOutput output(sink, settings);
    outline::GlyphWalker walker(fonts, output);
    outline::GlyphSettings glyph;
    glyph.fontName = QStringLiteral("Arial");
    glyph.resolution = kResolution;
    glyph.mode = outline::EmitMode::File;
    glyph.yRule = outline::YRule::Up;
    for (auto _ : state)
        benchmark::DoNotOptimize(walker.CreateGlyph(text, glyph));
    state.SetItemsProcessed(state.iterations() * text.size());
    // For example, 3 iterations of 10,000 characters that emit 900,000 segments give 30 segments
    // per character.
    state.counters["segments/char"] = double(sink.segments) / double(state.iterations() * text.size());
    state.counters["arcs/char"] = double(sink.arcs) / double(state.iterations() * text.size());
}
BENCHMARK(BM_OutlineText)->Arg(0)->Arg(1)->ArgName("arcs")->Unit(benchmark::kMillisecond);

// The floor: FreeType loads and decomposes the same characters of the same
// face at the same size, with the engine's load flags (unhinted) and with
// FreeType's default (hinted).
void BM_FreeTypeDecompose(benchmark::State& state)
{
    const QString text = mixedLatinText();
    // Takes the first candidate's file and face index; an empty list skips the run.
    const auto candidates = platform::resolveFont(QStringLiteral("Arial"), 400, false);
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (candidates.empty() || FT_Init_FreeType(&library) != 0
        || FT_New_Face(library, candidates[0].file.toLocal8Bit().constData(), candidates[0].index, &face) != 0) {
        state.SkipWithError("no face");
        return;
    }
    // A width of 0 makes FreeType use the height as the width, so the em is kResolution pixels
    // both ways.
    FT_Set_Pixel_Sizes(face, 0, kResolution);
    // Arg(1) loads with FreeType's defaults (hinted); Arg(0) loads with no hinting and no bitmaps,
    // the engine's flags.
    const FT_Int32 flags = state.range(0) ? FT_LOAD_DEFAULT : (FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
    std::int64_t calls = 0;
    FT_Outline_Funcs funcs{};
    // Each callback adds one to the counter passed as user and returns 0, so the decomposition
    // continues. Lambdas without captures convert to the plain function pointers FreeType expects.
    funcs.move_to = [](const FT_Vector*, void* user) { return ++*static_cast<std::int64_t*>(user), 0; };
    funcs.line_to = funcs.move_to;
    funcs.conic_to = [](const FT_Vector*, const FT_Vector*, void* user) {
        return ++*static_cast<std::int64_t*>(user), 0;
    };
    funcs.cubic_to = [](const FT_Vector*, const FT_Vector*, const FT_Vector*, void* user) {
        return ++*static_cast<std::int64_t*>(user), 0;
    };
    for (auto _ : state) {
        for (QChar c : text) {
            // Load errors are ignored; a failed load decomposes whatever outline the glyph slot
            // still holds.
            FT_Load_Glyph(face, FT_Get_Char_Index(face, c.unicode()), flags);
            FT_Outline_Decompose(&face->glyph->outline, &funcs, &calls);
        }
    }
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations() * text.size());
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
BENCHMARK(BM_FreeTypeDecompose)->Arg(0)->Arg(1)->ArgName("hinted")->Unit(benchmark::kMillisecond);

// FitArc's candidate search: directly and candidate by candidate.
void BM_ArcCandidate(benchmark::State& state)
{
    // The fixed seed gives the same points on every run.
    std::mt19937_64 random(3);
    std::uniform_real_distribution<double> unit(-100, 100);
    std::vector<outline::PointD> points(3 * 1024);
    for (auto& p : points)
        p = {unit(random), unit(random)};
    const bool search = state.range(0) != 0;
    std::size_t i = 0;
    for (auto _ : state) {
        const outline::PointD& s = points[i];
        const outline::PointD& q = points[i + 1];
        const outline::PointD& e = points[i + 2];
        benchmark::DoNotOptimize(search ? outline::bestArcCandidateBySearch(s, q, e)
                                        : outline::bestArcCandidate(s, q, e));
        // Steps over 1,024 triples; 3,072 is a multiple of 3, so i+2 never goes past index 3,071.
        i = (i + 3) % points.size();
    }
}
BENCHMARK(BM_ArcCandidate)->Arg(0)->Arg(1)->ArgName("search");

// One repaint of the preview: 10 lines of 60 characters at R = 100.
void BM_PreviewPaint(benchmark::State& state)
{
    const QString text = mixedLatinText();
    QStringList lines;
    for (int i = 0; i < 10; ++i)
        lines << text.mid(i * 60, 60);
    platform::FontEngine fonts;
    outline::TrueTypeSettings settings;
    QImage image(1200, 800, QImage::Format_RGB32);
    // Paints into the same image on every iteration.
    for (auto _ : state)
        outline::paintTrueTypePreview(fonts, settings, lines, image, 0, 0);
}
BENCHMARK(BM_PreviewPaint)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
