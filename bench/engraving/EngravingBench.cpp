#include "bench/support/MixedLatinText.h"
#include "engraving/Engraving.h"
#include "platform/font/FontEngine.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

// 100 characters of Latin text at the default output resolution 1000: the
// depth image and the row scan of every character, the pieces of all.
void BM_Engraving100(benchmark::State& state)
{
    platform::FontEngine fonts;
    writers::TrueTypeText text;
    text.lines = {bench::mixedLatinText().left(100)};
    engraving::Engraving result;
    for (auto _ : state) {
        result = engraving::buildEngraving(fonts, text);
        benchmark::DoNotOptimize(result.pieces.data());
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["characters"] = double(result.characters);
    state.counters["pieces"] = double(result.pieces.size());
    state.counters["pieces_per_char"] = double(result.pieces.size()) / double(std::max<std::int64_t>(result.characters, 1));
    state.counters["largest_image_px"] = double(result.largestWidth) * result.largestHeight;
    state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024;
    state.counters["chars_per_s"] =
        benchmark::Counter(double(result.characters), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Engraving100)->Unit(benchmark::kMillisecond);

// One character alone, to see the cost of an image.
void BM_EngravingOneO(benchmark::State& state)
{
    platform::FontEngine fonts;
    writers::TrueTypeText text;
    text.lines = {QStringLiteral("O")};
    text.settings.outputResolution = int(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(engraving::buildEngraving(fonts, text).pieces.size());
}
BENCHMARK(BM_EngravingOneO)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
