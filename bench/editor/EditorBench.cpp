// Figures of the editor on a 1 GiB program: opening and painting the first
// screen, jumping to the end, inserting in the middle, and a search that
// finds nothing. The file is generated in the temporary folder and removed
// at the end.
#include "editor/BlockStore.h"
#include "editor/TextSearch.h"
#include "ui/editor/TextEditor.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QWindow>
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <string>

namespace {

// Exactly 2^30 bytes; makeBigFile compares an existing file against this size to decide whether to
// reuse it.
constexpr qint64 kFileSize = qint64(1) << 30;

QString bigFile()
{
    // A function-local static, so the path is built once and every caller, including main's
    // cleanup, gets the same file.
    static const QString path = QDir::temp().filePath(QStringLiteral("lettrax-editor-bench-1g.nc"));
    return path;
}

bool makeBigFile()
{
    QFile file(bigFile());
    // A file left by an earlier run with exactly kFileSize bytes is reused as it is; any other
    // size is truncated by the WriteOnly open and written again.
    if (file.exists() && file.size() == kFileSize)
        return true;
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray block;
    // Builds a block of CRLF-terminated G-code-like lines until it reaches 1 MiB; the last line
    // appended pushes it slightly past 1 MiB, so the repeated copies do not align with 1 MiB
    // boundaries.
    for (int i = 0; block.size() < (1 << 20); ++i)
        block += "N" + QByteArray::number(i % 100000) + " G01 X" + QByteArray::number(i % 997) + ".125 Y-"
                 + QByteArray::number(i % 313) + ".5 F1200\r\n";
    qint64 written = 0;
    while (written < kFileSize) {
        // The last write is cut so the total lands exactly on kFileSize; for example, with 3 bytes
        // left, n is 3.
        const qint64 n = std::min<qint64>(block.size(), kFileSize - written);
        // A short write returns false; main then removes the partial file and exits with 1.
        if (file.write(block.constData(), n) != n)
            return false;
        written += n;
    }
    return true;
}

// Resident set size and its peak since the last reset, in bytes.
qint64 statusValue(const char* key)
{
    // Works only on Linux. Lines read like "VmRSS:   123456 kB": the key prefix is stripped, stoll
    // skips the spaces and stops at " kB", and ×1024 turns kB into bytes. Returns -1 when no line
    // starts with the key.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0)
            return std::stoll(line.substr(std::strlen(key))) * 1024;
    }
    return -1;
}

void resetPeak()
{
    // Writing "5" to clear_refs resets VmHWM to the current RSS, so a later VmHWM read gives the
    // peak reached after this call.
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Counts the paint events the viewport really receives.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false lets the paint reach the viewport; the counter only watches.
        return false;
    }
};

void paintNow(TextEditor& editor)
{
    // repaint() paints synchronously instead of queueing an update, so the paint falls inside
    // whatever time is being measured.
    editor.viewport()->repaint();
}

struct Window {
    Window() : editor(nullptr, BlockStore::kBlockSize)
    {
        editor.resize(1000, 700);
        editor.viewport()->installEventFilter(&counter);
        editor.show();
        QElapsedTimer wait;
        wait.start();
        // Waits at most 2 s for the offscreen window to be exposed, so that paints are not
        // dropped; after the timeout it goes on anyway.
        while (!(editor.windowHandle() && editor.windowHandle()->isExposed()) && wait.elapsed() < 2000)
            QApplication::processEvents();
    }
    // Declared before editor, so it is built first and destroyed last, and it outlives the
    // viewport that holds it as a filter.
    PaintCounter counter;
    TextEditor editor;
};

void BM_OpenAndPaintFirstScreen(benchmark::State& state)
{
    double peakDelta = 0;
    for (auto _ : state) {
        // Building the window and its first empty paint stay untimed; only opening the file and
        // painting its first screen are measured.
        state.PauseTiming();
        auto window = std::make_unique<Window>();
        paintNow(window->editor);
        // The baseline is read before the peak reset, so VmHWM minus this value gives the growth
        // caused by opening and painting.
        const qint64 before = statusValue("VmRSS:");
        resetPeak();
        state.ResumeTiming();
        if (!window->editor.OpenFileWithName(bigFile()))
            state.SkipWithError("cannot open the 1 GiB file");
        paintNow(window->editor);
        state.PauseTiming();
        peakDelta = std::max(peakDelta, double(statusValue("VmHWM:") - before));
        // These counters are overwritten on every iteration, so the report shows the last one.
        state.counters["bytes_read"] = double(window->editor.document().mem().bytesReadFromFile());
        state.counters["paints"] = window->counter.paints;
        // Tearing the window down while paused keeps its destruction out of the time.
        window.reset();
        state.ResumeTiming();
    }
    state.counters["peak_rss_growth_MiB"] = peakDelta / (1 << 20);
    state.counters["rss_MiB"] = double(statusValue("VmRSS:")) / (1 << 20);
}

void BM_JumpToEndAndPaint(benchmark::State& state)
{
    Window window;
    // Opened once, outside the loop; the result is not checked here.
    window.editor.OpenFileWithName(bigFile());
    paintNow(window.editor);
    for (auto _ : state) {
        // Only Ctrl+End and its paint are timed; the untimed Ctrl+Home puts each iteration back at
        // the top.
        QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
        QApplication::sendEvent(&window.editor, &end);
        paintNow(window.editor);
        state.PauseTiming();
        QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::ControlModifier);
        QApplication::sendEvent(&window.editor, &home);
        paintNow(window.editor);
        state.ResumeTiming();
    }
    state.counters["bytes_read_total"] = double(window.editor.document().mem().bytesReadFromFile());
    state.counters["paints"] = window.counter.paints;
}

void BM_InsertCharacterInTheMiddle(benchmark::State& state)
{
    Window window;
    window.editor.OpenFileWithName(bigFile());
    window.editor.gotoPosition(QString::number(kFileSize / 2), false);
    paintNow(window.editor);
    for (auto _ : state) {
        // Each iteration inserts one more 'X' at the cursor, so after 200 iterations the text
        // holds 200 extra characters.
        window.editor.insertchar('X');
        paintNow(window.editor);
    }
    state.counters["block_memory_KiB"] = double(window.editor.document().mem().allocatedBlockBytes()) / 1024;
}

void BM_SearchNotFound(benchmark::State& state)
{
    QString error;
    // Uses a BlockStore directly, without an editor or window.
    auto mem = BlockStore::openFile(bigFile(), &error);
    if (!mem) {
        state.SkipWithError("cannot open the 1 GiB file");
        return;
    }
    // Arg(1) runs the case-sensitive search and Arg(0) the case-insensitive one.
    const bool caseSensitive = state.range(0) != 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(searchForward(*mem, "G02 Z-9.87", 0, caseSensitive));
    state.SetBytesProcessed(state.iterations() * mem->size());
}

} // namespace

BENCHMARK(BM_OpenAndPaintFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_JumpToEndAndPaint)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_InsertCharacterInTheMiddle)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_SearchNotFound)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    // Set before QApplication exists, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Runs after QApplication, which removes the Qt options from argc and argv; the benchmark
    // library then parses what remains.
    benchmark::Initialize(&argc, argv);
    if (!makeBigFile()) {
        QFile::remove(bigFile());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    QFile::remove(bigFile());
    return 0;
}
