// "singlefs" of 10,000 characters: the whole command-line job (font list,
// Arial.mlf, the chosen font, layout, DXF text, atomic write) and the DXF
// pass alone, in the shipped Arial and the densest shipped font.
#include "bench/support/MixedLatinText.h"
#include "common/Folders.h"
#include "frame/SettingsStore.h"
#include "singleline/FontList.h"
#include "singleline/SingleLineFiles.h"
#include "singleline/SingleLineJobs.h"

#include <QTemporaryDir>
#include <QTextStream>
#include <benchmark/benchmark.h>

namespace {

// 100 lines of 100 characters.
QStringList textLines() { return bench::mixedLatinLines(100); }

AppFolders shippedFolders(const QString& data)
{
    // The shipped fonts folder serves as the program folder, and the temporary folder holds the
    // data.
    return AppFolders{QStringLiteral(LETTRAX_SOURCE_DIR "/data/fonts"), data};
}

void job(benchmark::State& state, const char* font)
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath("settings.ini"));
    const QString out = dir.filePath("out.dxf");
    // The fixed arguments come first, then the 100 text lines of 100 characters each.
    const QStringList parameters = QStringList{"singlefs", QString::fromLatin1(font), "90", "0", out, "1000"}
                                   + textLines();
    // Parsed once, outside the timed loop; the result is dereferenced below without a check.
    const auto parsed = parseCommandLineJob(parameters);
    QString errors;
    // Errors are collected in a string that nothing prints.
    QTextStream err(&errors);
    for (auto _ : state) {
        if (singleline::runSingleLineJob(*parsed, store, shippedFolders(dir.path()), err) != 0)
            state.SkipWithError("job failed");
    }
    // Each job writes 10,000 characters; kIsRate divides the total by the elapsed time, which
    // gives characters per second.
    state.counters["chars/s"] = benchmark::Counter(10000.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}

void dxfPass(benchmark::State& state, const char* font)
{
    QTemporaryDir dir;
    const AppFolders folders = shippedFolders(dir.path());
    singleline::FontStore store;
    // Lists the .mlf fonts in the shipped fonts folder only.
    const auto offered = singleline::listMlfFonts({folders.programDir});
    // findOffered's result is used as an index, so the named font has to be in the list.
    singleline::loadOfferedFont(store, offered[std::size_t(singleline::findOffered(offered, font))], "?");
    singleline::SingleLineText text;
    text.lines = textLines();
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = std::size_t(singleline::savefileas4(store, text, false).size());
    state.counters["bytes"] = double(bytes);
}

void BM_SinglefsJobArial(benchmark::State& state) { job(state, "Arial"); }
void BM_SinglefsJobGothicGerman(benchmark::State& state) { job(state, "Hershey Gothic German"); }
void BM_DxfPassArial(benchmark::State& state) { dxfPass(state, "Arial"); }
void BM_DxfPassGothicGerman(benchmark::State& state) { dxfPass(state, "Hershey Gothic German"); }

BENCHMARK(BM_SinglefsJobArial)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SinglefsJobGothicGerman)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfPassArial)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfPassGothicGerman)->Unit(benchmark::kMillisecond);

} // namespace
