// Figures of the "Formatieren" commands on a program of 1,000,000 lines
// opened from a file, as the CNC editor holds it: the time of the whole
// command, the growth of the peak resident memory, the memory of its undo
// record, and the time of the one undo that takes it back.
#include "editor/EditorDocument.h"
#include "textops/FormatRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <string>

namespace {

// One million lines in four kinds that repeat in a fixed order.
constexpr int kLines = 1000000;

QString programFile()
{
    static const QString path = QDir::temp().filePath(QStringLiteral("lettrax-textops-bench.nc"));
    return path;
}

bool makeProgram()
{
    QFile file(programFile());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray text;
    // About 40 bytes per line, so the appends rarely reallocate.
    text.reserve(40 * kLines);
    for (int i = 0; i < kLines; ++i) {
        // i % 4 picks the kind of line. For example, i = 4 gives "N40 G01 X4.125 Y-4.5 F1200",
        // since 4 % 997 = 4 and 4 % 313 = 4.
        switch (i % 4) {
        case 0:
            text += "N" + QByteArray::number(i * 10) + " G01 X" + QByteArray::number(i % 997) + ".125 Y-"
                    + QByteArray::number(i % 313) + ".5 F1200\r\n";
            break;
        case 1:
            text += "G02 X" + QByteArray::number(i % 89) + ".25 Y1.5 I0.5 J0\r\n";
            break;
        case 2:
            text += "(pass " + QByteArray::number(i) + ")\r\n";
            break;
        default:
            text += "g1 z-1.0\r\n";
            break;
        }
    }
    // The whole buffer goes out in one write; a short write returns false.
    return file.write(text) == text.size();
}

// Reads kB values from /proc/self/status and returns them in bytes, or -1 when no line starts with
// the key.
qint64 statusValue(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stoll(line.substr(std::strlen(key))) * 1024;
    return -1;
}

void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

void BM_FormatCommand(benchmark::State& state)
{
    // The integer argument is cast back to the enum value it was made from.
    const auto command = FormatCommand(state.range(0));
    double peak = 0;
    double undoBytes = 0;
    double undoMs = 0;
    double changed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new document on every iteration, opened outside the timed region, so each command
        // starts from the unchanged file.
        auto doc = std::make_unique<EditorDocument>();
        QString error;
        if (!doc->OpenFileWithName(programFile(), &error)) {
            state.SkipWithError("cannot open the program");
            return;
        }
        const qint64 before = statusValue("VmRSS:");
        resetPeak();
        state.ResumeTiming();

        RenumberSettings renumber;
        renumber.start = 10;
        renumber.increment = 10;
        FormatRun run(*doc, command, {}, renumber, doc->size());
        // Runs steps of 10,000 until step reports that it is done; finish() follows only after
        // that.
        while (!run.step(10000))
            ;
        run.finish();

        state.PauseTiming();
        // VmHWM was reset after `before` was read, so this is the growth caused by the command
        // itself.
        peak = std::max(peak, double(statusValue("VmHWM:") - before));
        undoBytes = double(doc->undoList().memoryBytes());
        changed = double(run.changedLines());
        QElapsedTimer clock;
        // The undo is timed with its own clock, in whole milliseconds, outside the benchmark time;
        // the value from the last iteration is reported.
        clock.start();
        doc->Undo();
        undoMs = double(clock.elapsed());
        // Freed while paused, so tearing down the document is not timed.
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["changed_lines"] = changed;
    state.counters["peak_rss_growth_MiB"] = peak / (1 << 20);
    state.counters["undo_record_MiB"] = undoBytes / (1 << 20);
    state.counters["undo_ms"] = undoMs;
}

} // namespace

BENCHMARK(BM_FormatCommand)
    ->ArgName("command")
    ->Arg(int(FormatCommand::Renumber))
    ->Arg(int(FormatCommand::RemoveSpaces))
    ->Arg(int(FormatCommand::UpperCase))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The program file is written again on every run, even when it already exists.
    if (!makeProgram()) {
        QFile::remove(programFile());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    QFile::remove(programFile());
    return 0;
}
