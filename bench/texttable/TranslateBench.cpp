/*
 * Measures Translate on the shipped text table, loaded once as at start-up. The keys are the first
 * column of every record, visited in a cycle, so each look-up asks for a key the table contains.
 */
#include "common/Folders.h"
#include "texttable/TextTable.h"
#include "texttable/TextTableLoad.h"

#include <QCoreApplication>
#include <QDir>
#include <benchmark/benchmark.h>

// Look-ups of known keys in the shipped table, as at start-up when every
// window is translated.
static void BM_TranslateKnownKeys(benchmark::State& state)
{
    TextTable table;
    const QString share = qEnvironmentVariable("LETTRAX_SHARE_DIR",
                                               QCoreApplication::applicationDirPath() + "/../../share/lettrax");
    // The data folder lies under the temporary folder and is not created here.
    AppFolders folders{share, QDir::tempPath() + "/lettrax-bench-none"};
    LoadTable(table, folders);
    table.setSavePath({});
    std::vector<QString> keys;
    for (const TextRecord& record : table.records())
        keys.push_back(record.columns[0]);
    if (keys.empty()) {
        state.SkipWithError("no shipped translate.dat found");
        return;
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.Translate(keys[i]));
        // Wraps back to the first key after the last one.
        if (++i == keys.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
// A fixed count of one million look-ups.
BENCHMARK(BM_TranslateKnownKeys)->Iterations(1'000'000);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
