#include "bench/support/MixedLatinText.h"
#include "platform/font/FontEngine.h"
#include "stencil/StencilText.h"

#include <benchmark/benchmark.h>

namespace {

// Building the stencil glyphs of 1,000 characters of Latin text from an
// empty cache: every distinct character costs an outline capture and the
// bridge cut, repeats are lookups.
void BM_StencilCache1000(benchmark::State& state)
{
    const QString text = bench::mixedLatinText().left(1000);
    platform::FontEngine fonts;
    const stencil::StencilSettings settings;
    std::size_t glyphs = 0;
    for (auto _ : state) {
        stencil::StencilGlyphCache cache(fonts);
        for (char32_t code : stencil::lineCodes(text))
            benchmark::DoNotOptimize(cache.glyph(settings, code).segments.size());
        glyphs = cache.size();
    }
    state.counters["distinct"] = double(glyphs);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_StencilCache1000)->Unit(benchmark::kMillisecond);

// The DXF of the same 1,000 characters in lines of 50, cache built.
void BM_StencilDxf1000(benchmark::State& state)
{
    platform::FontEngine fonts;
    stencil::StencilGlyphCache cache(fonts);
    stencil::StencilText text;
    const QString all = bench::mixedLatinText().left(1000);
    for (qsizetype i = 0; i < all.size(); i += 50)
        text.lines << all.mid(i, 50);
    text.settings.border = true;
    benchmark::DoNotOptimize(stencil::stencilDxf(cache, text).size());
    qsizetype bytes = 0;
    for (auto _ : state)
        bytes = stencil::stencilDxf(cache, text).size();
    state.counters["bytes"] = double(bytes);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_StencilDxf1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
