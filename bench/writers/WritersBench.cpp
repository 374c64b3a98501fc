// The command-line jobs "normalfs" and "normalgc" on 10,000 characters of
// mixed Latin text at R = 1000, subdivision "8", arcs on: the whole job, and
// the outline work alone (the same walk into a consumer that only counts),
// so the share the writers add is the difference.

#include "bench/support/MixedLatinText.h"
#include "common/Folders.h"
#include "frame/CommandLineJob.h"
#include "frame/SettingsStore.h"
#include "outline/GlyphWalker.h"
#include "outline/OutlineOutput.h"
#include "platform/font/FontEngine.h"
#include "writers/CommandLineJobs.h"
#include "writers/TrueTypeOutput.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <benchmark/benchmark.h>

namespace {

// 125 lines of 80 characters.
QStringList mixedLatinLines() { return bench::mixedLatinLines(80); }

CommandLineJob job(JobMode mode, const QString& output)
{
    CommandLineJob j;
    j.mode = mode;
    j.fontName = QStringLiteral("Arial");
    j.outputFile = output;
    j.outputResolution = 1000;
    j.height = 20;
    j.textLines = mixedLatinLines();
    return j;
}

class CountingSink : public outline::OutlineSink {
public:
    std::int64_t pieces = 0;
    void segment(const outline::PointD&, const outline::PointD&) override { ++pieces; }
    void arc(const outline::ArcGeometry&) override { ++pieces; }
};

// One pass of the outline work of a job: the file line loop into a consumer
// that writes nothing.
void BM_OutlineWork(benchmark::State& state)
{
    platform::FontEngine fonts;
    writers::TrueTypeText text;
    text.settings.fontName = QStringLiteral("Arial");
    text.lines = mixedLatinLines();
    std::int64_t pieces = 0;
    for (auto _ : state) {
        CountingSink sink;
        outline::OutlineOutput output(sink, outline::fileOutputSettings(text.settings, true, text.circle));
        outline::GlyphWalker walker(fonts, output);
        outline::runFileLines(walker, output, text.settings, text.lines);
        pieces = sink.pieces;
    }
    state.counters["pieces"] = double(pieces);
}

void runJob(benchmark::State& state, JobMode mode, const char* name)
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("settings.ini")));
    const AppFolders folders{dir.path(), dir.path()};
    const QString output = dir.filePath(QString::fromLatin1(name));
    const CommandLineJob j = job(mode, output);
    QString errors;
    QTextStream err(&errors);
    platform::FontEngine fonts;
    for (auto _ : state) {
        if (writers::runTrueTypeJob(j, fonts, store, folders, err) != 0)
            state.SkipWithError("the job failed");
    }
    state.counters["bytes"] = double(QFileInfo(output).size());
}

void BM_NormalfsJob(benchmark::State& state) { runJob(state, JobMode::NormalDxf, "out.dxf"); }
void BM_NormalgcJob(benchmark::State& state) { runJob(state, JobMode::NormalGCode, "out.nc"); }

} // namespace

BENCHMARK(BM_OutlineWork)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NormalfsJob)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NormalgcJob)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
