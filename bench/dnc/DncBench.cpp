// Serial sending through a socat pseudo-terminal pair set to 115200 baud,
// 8 data bits, no parity: a pseudo-terminal does not throttle, so the figure
// is how fast our side gets a program out (bytes per second).
#include "PtyPair.h"
#include "dnc/DncTransfer.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

void BM_SendThroughPty(benchmark::State& state)
{
    QByteArray program;
    for (int i = 0; program.size() < state.range(0); ++i)
        program += "N" + QByteArray::number(i) + " G01 X" + QByteArray::number(i % 997) + ".125 Y-2.5 F1200\n";
    for (auto _ : state) {
        state.PauseTiming();
        PtyPair pty;
        if (!pty.ok()) {
            state.SkipWithError("socat is missing");
            return;
        }
        PortSettings settings;
        settings.device = pty.nearPath();
        settings.setBaudRate(115200);
        settings.setDataBits(8);
        settings.setParity(QStringLiteral("none"));
        DncSender sender([&](qint64 pos, qint64 len) { return program.mid(pos, len); }, program.size(), settings);
        bool finished = false;
        QObject::connect(&sender, &DncSender::finished, [&](bool) { finished = true; });
        state.ResumeTiming();
        if (!sender.start()) {
            state.SkipWithError("cannot open the pseudo-terminal");
            return;
        }
        const qsizetype expected = program.size() + program.count('\n');
        pumpUntil(pty, [&] { return finished && pty.received().size() >= expected; }, 120000);
        if (pty.received().size() != expected)
            state.SkipWithError("bytes missing");
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_SendThroughPty)->Arg(4 << 20)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
