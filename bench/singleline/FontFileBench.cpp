// Loading and saving a whole .mlf font: the shipped fonts (every glyph of a
// Hershey font, 65,504 counts and both width arrays) and a font with a glyph
// for every code.
#include "singleline/MlfFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// LETTRAX_SOURCE_DIR is joined to the literal at compile time, so the fonts are read from the
// source tree.
QString shippedFont(const char* name) { return QStringLiteral(LETTRAX_SOURCE_DIR "/data/fonts/") + QLatin1String(name); }

// Every code 32…65535 with eight segments.
const QString& everyCodeFont()
{
    // The folder is static, so the generated file stays until the program exits.
    static QTemporaryDir dir;
    // The lambda runs on the first call only; later calls return the saved path.
    static const QString path = [] {
        singleline::FontStore font;
        // 65,504 codes (65535 − 32 + 1) with 8 segments each, 524,032 segments in all.
        for (int code = 32; code <= 65535; ++code) {
            auto& glyph = font.buchstaben(code);
            for (int i = 0; i < 8; ++i)
                glyph.push_back(singleline::lineSeg(i * 0.1, 0, i * 0.1 + 0.05, -0.7));
            font.setBuchstabenbreitebc(code, 0.6);
        }
        const QString p = dir.filePath("every.mlf");
        singleline::SaveMLFontFile(p, font);
        return p;
    }();
    return path;
}

void load(benchmark::State& state, const QString& path)
{
    // The size is read once before the loop and used only for the bytes-processed figure.
    const qint64 bytes = QFile(path).size();
    for (auto _ : state) {
        // A new store on every iteration, so each load starts from empty.
        singleline::FontStore font;
        const auto result = singleline::OpenMLFontFile(path, font, QStringLiteral("Unbekannt"));
        // Any status other than Loaded marks the run as skipped.
        if (result.status != singleline::MlfStatus::Loaded)
            state.SkipWithError("font did not load");
        benchmark::DoNotOptimize(font.segmentCount());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

void save(benchmark::State& state, const QString& path)
{
    singleline::FontStore font;
    // The load result is not checked; the store is saved with whatever it holds.
    singleline::OpenMLFontFile(path, font, QStringLiteral("Unbekannt"));
    QTemporaryDir dir;
    const QString out = dir.filePath("out.mlf");
    for (auto _ : state) {
        // Every iteration overwrites the same output file.
        if (!singleline::SaveMLFontFile(out, font))
            state.SkipWithError("font not saved");
    }
    // Uses the size of the last file written.
    state.SetBytesProcessed(state.iterations() * QFile(out).size());
}

void BM_LoadArial(benchmark::State& state) { load(state, shippedFont("Arial.mlf")); }
void BM_SaveArial(benchmark::State& state) { save(state, shippedFont("Arial.mlf")); }
void BM_LoadGothicGerman(benchmark::State& state) { load(state, shippedFont("Hershey Gothic German.mlf")); }
void BM_SaveGothicGerman(benchmark::State& state) { save(state, shippedFont("Hershey Gothic German.mlf")); }
void BM_LoadEveryCode(benchmark::State& state) { load(state, everyCodeFont()); }
void BM_SaveEveryCode(benchmark::State& state) { save(state, everyCodeFont()); }

BENCHMARK(BM_LoadArial)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveArial)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadGothicGerman)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveGothicGerman)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadEveryCode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveEveryCode)->Unit(benchmark::kMillisecond);

} // namespace
