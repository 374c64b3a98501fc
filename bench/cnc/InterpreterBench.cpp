// Figures of the interpreter: blocks per second and memory for a long plain
// mill program and for a macro loop. Also writes the programs for the
// side-by-side run with LinuxCNC's rs274 (compare_rs274.sh).

#include "BenchPrograms.h"

#include "cnc/BackplotDxf.h"
#include "cnc/Interpreter.h"
#include "cnc/ProgramBuffer.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstring>

namespace {

// ru_maxrss is the process-wide peak, in kilobytes on Linux, hence the division by 1024. It
// includes the cached programs and any benchmarks that ran earlier.
double peakRssMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// withStats: the figures of the tool path too, as --toolpath-stats prints them.
void runProgram(benchmark::State& state, const QByteArray& program, bool withStats = false)
{
    // Blocks are summed over all iterations for the rate counter; records and pathBytes keep only
    // the last iteration's values.
    qint64 blocks = 0;
    qint64 records = 0;
    std::size_t pathBytes = 0;
    for (auto _ : state) {
        // A fresh buffer and interpreter on each pass, so no state carries over between
        // iterations.
        ProgramBuffer source(program);
        GcodeInterpreter interpreter;
        InterpreterOptions options;
        // The same cap as the --max-blocks default of the command line.
        options.maxBlocks = 50'000'000;
        interpreter.start(options, source);
        interpreter.runToEnd();
        if (withStats)
            benchmark::DoNotOptimize(computeToolpathStats(interpreter.lines()).drawnLength);
        blocks += interpreter.blocksExecuted();
        records = interpreter.lines().size();
        pathBytes = interpreter.lines().memoryBytes();
        benchmark::DoNotOptimize(records);
    }
    // kIsRate divides the total by the elapsed time, giving blocks per second.
    state.counters["blocks_per_s"] = benchmark::Counter(double(blocks), benchmark::Counter::kIsRate);
    state.counters["records"] = double(records);
    state.counters["path_MiB"] = double(pathBytes) / (1024.0 * 1024.0);
    state.counters["peak_rss_MiB"] = peakRssMiB();
}

void BM_PlainMill1M(benchmark::State& state)
{
    // Static, so the million-line text is generated once and outside the timing.
    static const QByteArray program = benchprograms::plainMill(1'000'000);
    runProgram(state, program);
}
BENCHMARK(BM_PlainMill1M)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PlainMill1MStats(benchmark::State& state)
{
    static const QByteArray program = benchprograms::plainMill(1'000'000);
    runProgram(state, program, true);
}
BENCHMARK(BM_PlainMill1MStats)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WhileLoop200k(benchmark::State& state)
{
    static const QByteArray program = benchprograms::whileLoop(200'000);
    runProgram(state, program);
}
BENCHMARK(BM_WhileLoop200k)->Unit(benchmark::kMillisecond)->Iterations(1);

bool writePrograms(const QString& folder)
{
    // The mkpath result is ignored; an unusable folder shows up as an open failure below.
    QDir().mkpath(folder);
    const std::pair<const char*, QByteArray> files[] = {
        {"plain_mill.nc", benchprograms::plainMill(1'000'000)},
        // rs274 wants the program to end with M2.
        {"plain_mill.ngc", benchprograms::plainMill(1'000'000) + "M2\n"},
        {"while_loop.nc", benchprograms::whileLoop(200'000)},
        {"while_loop_oword.ngc", benchprograms::whileLoopOword(200'000)},
    };
    for (const auto& [name, text] : files) {
        QFile f(folder + "/" + name);
        // A short write also counts as failure.
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Only the exact form "--write-programs DIR" skips the benchmarks; any other arguments go to
    // the benchmark library, and unknown ones end the program with 1.
    if (argc == 3 && std::strcmp(argv[1], "--write-programs") == 0) {
        if (!writePrograms(QString::fromLocal8Bit(argv[2]))) {
            std::fprintf(stderr, "cannot write the programs to %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
