// Figures of the backplot view: a full redraw of a large tool path after a
// view change (projection plus drawing) and with an unchanged view, and a run
// that feeds the view as it goes against the same run without a view; the
// view's share of that run split into projecting and drawing, with the bytes
// the projection keeps per record.

#include "backplot/BackplotScene.h"
#include "backplot/ViewMatrix.h"

#include "cnc/Interpreter.h"
#include "cnc/ProgramBuffer.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Used for both the image and the projection matrix, so projected pixels land on the image.
constexpr int kWidth = 1200, kHeight = 800;

// Uses a fixed-seed linear congruential generator scaled to 0..0.999. Every 50th record jumps to a
// new point within 300 × 200 with a dotted pen; the others take a random step of at most ±0.5 with
// z in (-1, 0]. Only the first three of the nine point values are set.
BackplotPath randomPath(qint64 count)
{
    BackplotPath path;
    unsigned state = 987654321u;
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return double((state >> 8) % 1000) / 1000.0;
    };
    double x = 0, y = 0, z = 0;
    for (qint64 i = 0; i < count; ++i) {
        BackplotPath::Attributes a;
        // Each record claims a 20-character text span; for example, record 3 spans 60..79.
        a.textStart = i * 20;
        a.textEnd = i * 20 + 19;
        if (i % 50 == 0) {
            x = next() * 300;
            y = next() * 200;
            a.penStyle = PenStyle::Dotted;
            a.penColor = 0x00ACFF;
        } else {
            x += next() - 0.5;
            y += next() - 0.5;
            z = -next();
            // Records whose index is divisible by 3 get the second colour.
            a.penColor = i % 3 ? 0xFFFFFF : 0x00FF00;
        }
        const double p[9] = {x, y, z, 0, 0, 0, 0, 0, 0};
        path.addPoint(p, a);
    }
    return path;
}

// A function-local static: built on first use and shared by the benchmarks. The first call comes
// before their timed loops, so the build is never timed.
const BackplotPath& millionSegments()
{
    static const BackplotPath path = randomPath(1'000'000);
    return path;
}

// Fixed zoom and translation, shared by every benchmark so all draw the same region.
BackplotView fittedView()
{
    BackplotView v;
    v.zoom = 3;
    v.tx = -450;
    v.ty = -100;
    return v;
}

void BM_RedrawAfterRotate(benchmark::State& state)
{
    const BackplotPath& path = millionSegments();
    BackplotView view = fittedView();
    BackplotScene scene;
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        view.rotzv += 0.01; // every redraw sees a new view
        image.fill(Qt::black);
        // The matrix differs on every pass, so update has to project all records again.
        scene.update(path, view.matrix(kWidth, kHeight));
        const PixelExtents e = scene.draw(image, BackplotStyle{});
        drawAxisSymbol(image, view.orientation(), BackplotStyle{});
        benchmark::DoNotOptimize(e);
    }
    state.counters["segments"] = double(path.size());
}
BENCHMARK(BM_RedrawAfterRotate)->Unit(benchmark::kMillisecond);

// The first update before the loop projects once, so the loop times an update with an unchanged
// matrix plus a full draw.
void BM_RedrawSameView(benchmark::State& state)
{
    const BackplotPath& path = millionSegments();
    const BackplotView view = fittedView();
    BackplotScene scene;
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    scene.update(path, view.matrix(kWidth, kHeight));
    for (auto _ : state) {
        image.fill(Qt::black);
        scene.update(path, view.matrix(kWidth, kHeight));
        benchmark::DoNotOptimize(scene.draw(image, BackplotStyle{}));
    }
}
BENCHMARK(BM_RedrawSameView)->Unit(benchmark::kMillisecond);

// Picks at pixel (5, 5), near the top-left corner.
void BM_PickMiss(benchmark::State& state)
{
    const BackplotPath& path = millionSegments();
    BackplotScene scene;
    scene.update(path, fittedView().matrix(kWidth, kHeight));
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.pick(5, 5));
}
BENCHMARK(BM_PickMiss)->Unit(benchmark::kMillisecond);

// Builds a deterministic grid: x cycles 0..199.5 over 400 lines and y rises 0.5 every 400 lines.
// Every tenth line is G0, remainders 1..6 are G1, and 7..9 are G2 with R2.
QByteArray millProgram(int lines)
{
    QByteArray out = "G90 G21 G17\n";
    char buf[96];
    for (int i = 1; i < lines; ++i) {
        const double x = (i % 400) * 0.5, y = (i / 400) * 0.5;
        if (i % 10 == 0)
            std::snprintf(buf, sizeof buf, "G0 X%.3f Y%.3f\n", x, y);
        else if (i % 10 < 7)
            std::snprintf(buf, sizeof buf, "G1 X%.3f Y%.3f F500\n", x, y);
        else
            std::snprintf(buf, sizeof buf, "G2 X%.3f Y%.3f R2\n", x, y);
        out += buf;
    }
    return out;
}

// Paired with BM_RunSteppedNoView: the same program run by runToEnd, so the difference between the
// two is the cost of driving step() from outside.
void BM_RunHeadless(benchmark::State& state)
{
    const QByteArray text = millProgram(200'000);
    for (auto _ : state) {
        ProgramBuffer program(text);
        GcodeInterpreter run;
        run.start(InterpreterOptions{}, program);
        run.runToEnd();
        benchmark::DoNotOptimize(run.lines().size());
    }
}
BENCHMARK(BM_RunHeadless)->Unit(benchmark::kMillisecond);

void BM_RunSteppedNoView(benchmark::State& state)
{
    const QByteArray text = millProgram(200'000);
    for (auto _ : state) {
        ProgramBuffer program(text);
        GcodeInterpreter run;
        run.start(InterpreterOptions{}, program);
        while (run.step().status == StepStatus::Continue) {
        }
        benchmark::DoNotOptimize(run.lines().size());
        // Set on every pass, so the last pass's value is reported.
        state.counters["segments"] = double(run.lines().size());
    }
}
BENCHMARK(BM_RunSteppedNoView)->Unit(benchmark::kMillisecond);

const BackplotPath& millRun()
{
    // The immediately invoked lambda runs once. It returns a copy of lines(), because `run` is
    // destroyed when the lambda ends.
    static const BackplotPath path = [] {
        ProgramBuffer program(millProgram(200'000));
        GcodeInterpreter run;
        run.start(InterpreterOptions{}, program);
        run.runToEnd();
        return run.lines();
    }();
    return path;
}

// The view's share of a run on its own: projecting the records of the mill
// program (mostly arc points) and drawing them.
void BM_ProjectRun(benchmark::State& state)
{
    const BackplotPath& path = millRun();
    const Mat4 M = fittedView().matrix(kWidth, kHeight);
    for (auto _ : state) {
        // A new scene on each pass, so update projects every record from scratch.
        BackplotScene scene;
        scene.update(path, M);
        benchmark::DoNotOptimize(scene.size());
        // The projection's memory per record.
        state.counters["bytes_per_point"] = double(scene.memoryBytes()) / double(scene.size());
    }
}
BENCHMARK(BM_ProjectRun)->Unit(benchmark::kMillisecond);

void BM_DrawRun(benchmark::State& state)
{
    const BackplotPath& path = millRun();
    BackplotScene scene;
    scene.update(path, fittedView().matrix(kWidth, kHeight));
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::black);
        benchmark::DoNotOptimize(scene.draw(image, BackplotStyle{}));
    }
}
BENCHMARK(BM_DrawRun)->Unit(benchmark::kMillisecond);

// The window's way: steps in time slices, the new segments projected after
// each slice and added to the picture.
void BM_RunWithLiveView(benchmark::State& state)
{
    // Mirrors the window: the interpreter steps in slices of about 20 ms, and after each slice the
    // scene projects the records that are new, drawMore draws them onto the same image, and
    // extents accumulates. The outer loop ends only when a step reports Finished.
    const QByteArray text = millProgram(200'000);
    for (auto _ : state) {
        ProgramBuffer program(text);
        GcodeInterpreter run;
        BackplotScene scene;
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        const BackplotView view = fittedView();
        const Mat4 M = view.matrix(kWidth, kHeight);
        run.start(InterpreterOptions{}, program);
        image.fill(Qt::black);
        PixelExtents extents;
        for (;;) {
            QElapsedTimer slice;
            slice.start();
            StepResult r;
            do
                r = run.step();
            while (r.status == StepStatus::Continue && slice.elapsed() < 20);
            scene.update(run.lines(), M);
            scene.drawMore(image, BackplotStyle{}, extents);
            if (r.status == StepStatus::Finished)
                break;
        }
        benchmark::DoNotOptimize(run.lines().size());
    }
}
BENCHMARK(BM_RunWithLiveView)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Labels need the font machinery of a GUI application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Created after QT_QPA_PLATFORM is set, so it uses the offscreen platform and no display is
    // needed.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
