#include "DxfBenchFiles.h"
#include "dxf/DxfDrawing.h"
#include "dxf/DxfPainter.h"
#include "dxf/DxfPdf.h"
#include "dxf/DxfWriter.h"
#include "dxfgcode/DxfToGcode.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Reading a large drawing: this program's reader against dxflib on the same
// release-2000 file and its release-12 twin; peak memory of each read is
// measured in a child process of its own.

namespace {

QString folder()
{
    const QString dir = QDir::tempPath() + QStringLiteral("/lettrax-dxf-bench");
    QDir().mkpath(dir);
    return dir;
}

bool readOurs(const QString& file, DxfDrawing& d)
{
    return d.openfilewithname(file).ok && d.index().anzpoly() > 0;
}

// Counts what dxflib hands over, the least any user of it does.
class Counter : public DL_CreationAdapter {
public:
    long long n = 0;
    void addLine(const DL_LineData&) override { ++n; }
    void addArc(const DL_ArcData&) override { ++n; }
    void addCircle(const DL_CircleData&) override { ++n; }
    void addPolyline(const DL_PolylineData&) override { ++n; }
    void addVertex(const DL_VertexData&) override {}
    void addText(const DL_TextData&) override { ++n; }
};

long long readDxflib(const QString& file)
{
    Counter c;
    DL_Dxf dxf;
    if (!dxf.in(file.toStdString(), &c))
        return -1;
    return c.n;
}

// Peak resident memory in MiB of running work in a fresh child process.
template <class F>
double childPeakMiB(F work)
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(work() ? 0 : 1);
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return double(usage.ru_maxrss) / 1024.0;
}

void addFileCounters(benchmark::State& state, const QString& file, double peak)
{
    const double mib = double(QFile(file).size()) / (1 << 20);
    state.counters["file_MiB"] = mib;
    state.counters["peak_MiB"] = peak;
    state.counters["peak_per_file"] = peak / mib;
}

// The drawing of the run's release, read once; false (the run skipped) when
// it cannot be read.
bool readBenchDrawing(benchmark::State& state, DxfDrawing& d)
{
    if (readOurs(benchDrawing(folder(), state.range(0) == 12), d))
        return true;
    state.SkipWithError("read failed");
    return false;
}

void BM_ReadLettrax(benchmark::State& state)
{
    const QString file = benchDrawing(folder(), state.range(0) == 12);
    long long entities = 0;
    for (auto _ : state) {
        DxfDrawing d;
        if (!readOurs(file, d)) {
            state.SkipWithError("read failed");
            return;
        }
        entities = d.index().anzpoly();
    }
    state.counters["entities"] = double(entities);
    addFileCounters(state, file, childPeakMiB([&] {
        DxfDrawing d;
        return readOurs(file, d);
    }));
}

void BM_ReadDxflib(benchmark::State& state)
{
    const QString file = benchDrawing(folder(), state.range(0) == 12);
    long long entities = 0;
    for (auto _ : state)
        entities = readDxflib(file);
    state.counters["entities"] = double(entities);
    addFileCounters(state, file, childPeakMiB([&] { return readDxflib(file) > 0; }));
}

// One new entity: insert its lines and re-read the whole drawing.
void BM_EditAndReread(benchmark::State& state)
{
    DxfDrawing d;
    if (!readBenchDrawing(state, d))
        return;
    for (auto _ : state) {
        if (!DxfWriter(d).AddLine({1, 2, 0}, {3, 4, 0}).ok) {
            state.SkipWithError("edit failed");
            return;
        }
        state.PauseTiming();
        d.Undo();
        state.ResumeTiming();
    }
}

// Every entity's complete record with all its points, as a full redraw or
// a zoom to fit walks them.
void BM_WalkAllPoints(benchmark::State& state)
{
    DxfDrawing d;
    if (!readBenchDrawing(state, d))
        return;
    long long points = 0;
    for (auto _ : state) {
        points = 0;
        tpoly p;
        for (int i = 0; i < d.index().anzpoly(); ++i) {
            d.poly(i, p);
            p.ps.forEach([&](int, const Tmypoi& q) {
                benchmark::DoNotOptimize(q.x);
                ++points;
            });
        }
    }
    state.counters["points"] = double(points);
}

// The editor's paint box: 1600 × 1000 pixels at 96 dpi.
DxfView screenView()
{
    DxfView v;
    v.width = 1600;
    v.height = 1000;
    return v;
}

// Open to first paint: read the file, build the walk's scene, zoom to fit
// and paint once.
void BM_OpenToFirstPaint(benchmark::State& state)
{
    const QString file = benchDrawing(folder(), state.range(0) == 12);
    QImage image(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        DxfDrawing d;
        if (!readOurs(file, d)) {
            state.SkipWithError("read failed");
            return;
        }
        const DxfScene scene(d);
        DxfView v = screenView();
        v.fit(dxfTabExtents(scene, 0));
        QPainter p(&image);
        DxfScreenCache cache;
        dxfPaintScreen(p, scene, v, DxfScreenOptions{}, &cache);
    }
}

// Repaint after one zoom step about the centre, the whole model in view.
void BM_RepaintAfterZoomStep(benchmark::State& state)
{
    DxfDrawing d;
    if (!readBenchDrawing(state, d))
        return;
    const DxfScene scene(d);
    DxfView v = screenView();
    v.fit(dxfTabExtents(scene, 0));
    QImage image(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    DxfScreenOptions o;
    o.preview = state.range(1) == 1;
    if (o.preview) {
        o.paper.dpi = 600;
        o.paper.width = 210 / kMillimetresPerInch * 600;
        o.paper.height = 297 / kMillimetresPerInch * 600;
        o.page.mm = 0.02; // the 10 m model on one sheet
    }
    DxfScreenCache cache;
    {
        // The view as the editor shows it before the user zooms: the walk's
        // list is collected by this first paint, not by the repaints.
        QPainter p(&image);
        dxfPaintScreen(p, scene, v, o, &cache);
    }
    bool in = true;
    for (auto _ : state) {
        in ? v.zoomInAtCentre() : v.zoomOutAtCentre();
        in = !in;
        QPainter p(&image);
        dxfPaintScreen(p, scene, v, o, &cache);
    }
}

void BM_ZoomToFit(benchmark::State& state)
{
    DxfDrawing d;
    if (!readBenchDrawing(state, d))
        return;
    const DxfScene scene(d);
    for (auto _ : state) {
        DxfView v = screenView();
        v.fit(dxfTabExtents(scene, 0));
        benchmark::DoNotOptimize(v.zoom);
    }
}

// Collecting the walk's list of the model tab, which the first paint after
// a re-read does.
void BM_CollectWalkList(benchmark::State& state)
{
    DxfDrawing d;
    if (!readBenchDrawing(state, d))
        return;
    const DxfScene scene(d);
    for (auto _ : state) {
        DxfWalkList list;
        dxfCollectTab(scene, DxfWalkOptions{}, list);
        benchmark::DoNotOptimize(list.items.data());
    }
}

// Building the walk's scene after a re-read.
void BM_SceneBuild(benchmark::State& state)
{
    DxfDrawing d;
    if (!readBenchDrawing(state, d))
        return;
    for (auto _ : state) {
        const DxfScene scene(d);
        benchmark::DoNotOptimize(scene.shapes().data());
    }
}

// What lettrax --dxf-pdf does with the whole model: read, build the scene,
// fit the page and print it to a PDF file.
void BM_PdfWholeModel(benchmark::State& state)
{
    const QString file = benchDrawing(folder(), state.range(0) == 12);
    DxfPdfJob job;
    job.drawing = file;
    job.output = folder() + QStringLiteral("/bench.pdf");
    for (auto _ : state) {
        DxfDrawing d;
        if (!readOurs(file, d)) {
            state.SkipWithError("read failed");
            return;
        }
        QString error;
        if (!dxfWritePdf(DxfScene(d), 0, job, error)) {
            state.SkipWithError("pdf failed");
            return;
        }
    }
}

// Takes the program's lines and keeps only their count.
class LineCount : public GcodeLineSink {
public:
    void ascii(std::string_view) override { ++lines; }
    void text(const QString&) override { ++lines; }
    long long lines = 0;
};

// Reads the drawing and converts it as lettrax --dxf-gcode does (the scene
// keeps only blocks), with the start values of the options; the program's
// lines are counted, not written.
long long convertToGcode(const QString& file)
{
    DxfDrawing d;
    if (!readOurs(file, d))
        return -1;
    const DxfScene scene(d, DxfScene::Keep::Blocks);
    LineCount out;
    if (!dxfToGcode(scene, 0, DxfConversionOptions(), out).isEmpty())
        return -1;
    return out.lines;
}

void BM_DxfToGcode(benchmark::State& state)
{
    const QString file = benchDrawing(folder(), state.range(0) == 12);
    long long lines = 0;
    for (auto _ : state) {
        lines = convertToGcode(file);
        if (lines < 0) {
            state.SkipWithError("conversion failed");
            return;
        }
    }
    state.counters["program_lines"] = double(lines);
    addFileCounters(state, file, childPeakMiB([&] { return convertToGcode(file) > 0; }));
}

} // namespace

BENCHMARK(BM_DxfToGcode)->Arg(2000)->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PdfWholeModel)->Arg(2000)->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_OpenToFirstPaint)->Arg(2000)->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SceneBuild)->Arg(2000)->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RepaintAfterZoomStep)->Args({2000, 0})->Args({12, 0})->Args({2000, 1})->Args({12, 1})
    ->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_CollectWalkList)->Arg(2000)->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ZoomToFit)->Arg(2000)->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReadLettrax)->Arg(2000)->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadDxflib)->Arg(2000)->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EditAndReread)->Arg(2000)->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WalkAllPoints)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv)
{
    // Painting needs fonts: a GUI application, drawing off screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
