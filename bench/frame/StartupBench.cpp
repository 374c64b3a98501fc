// From nothing loaded to the first paint of the main window: the text table
// read, every window created and translated, the main window shown and
// painted (offscreen platform).

#include "common/Folders.h"
#include "frame/SettingsStore.h"
#include "texttable/TextTable.h"
#include "texttable/TextTableLoad.h"
#include "ui/app/MainWindow.h"
#include "ui/app/WindowSet.h"
#include "ui/widgets/AppContext.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

class FirstPaint : public QObject {
public:
    bool painted = false;

protected:
    // Returning false passes every event on; the filter only records that a paint happened.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

QString shareDir()
{
    // Uses LETTRAX_SHARE_DIR when it is set; otherwise uses a path relative to the executable.
    return qEnvironmentVariable("LETTRAX_SHARE_DIR", QCoreApplication::applicationDirPath() + "/../../share/lettrax");
}

void BM_StartupToFirstPaint(benchmark::State& state)
{
    // Every iteration shares this one data folder, so each SettingsStore uses the same
    // settings.ini path.
    QTemporaryDir data;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        AppFolders folders{shareDir(), data.path()};
        TextTable texts;
        LoadTable(texts, folders);
        SettingsStore settings(data.filePath("settings.ini"));
        AppContext context{folders, texts, settings};
        WindowSet windows(context);
        FirstPaint first;
        windows.mainWindow().installEventFilter(&first);
        windows.mainWindow().show();
        // Processes events in 5 ms slices until the main window paints. There is no timeout, so
        // the run waits as long as no paint arrives.
        while (!first.painted)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Manual time covers the span from loading the text table to the first paint; destroying
        // the windows at the end of the scope is not counted.
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        // `first` is destroyed before `windows`, so the filter is removed while both objects still
        // exist.
        windows.mainWindow().removeEventFilter(&first);
    }
}
BENCHMARK(BM_StartupToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
