#include "DxfBenchFiles.h"
#include "dxf/DxfDrawing.h"
#include "dxf/DxfPainter.h"
#include "dxf/DxfScreenPicture.h"
#include "dxf/DxfWalk.h"
#include "dxfedit/DxfEditor.h"

#include <QDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>

// Clicks, window selection, a move and its undo on the 300,000-entity
// drawing, as the editor window does them: the engine's work and the
// repaint of the paint box's kept picture that follows.

namespace {

constexpr int kWidth = 1600, kHeight = 1000;

// The drawing with its scene, editor and a view of the whole model, kept
// for all benchmarks of one run (reading it takes seconds).
struct Bench {
    Bench()
    {
        const QString dir = QDir::tempPath() + QStringLiteral("/lettrax-dxf-bench");
        QDir().mkpath(dir);
        ok = d.openfilewithname(benchDrawing(dir, false)).ok;
        scene.rebuild(d);
        editor = std::make_unique<DxfEditor>(d, scene);
        editor->sceneChanged();
        view.width = kWidth;
        view.height = kHeight;
        view.fit(dxfTabExtents(scene, 0));
        editor->pickIndex();
        picture.paint(scene, view, options);
        (void)editor->takeLookChanges();
    }
    // A centred window holding about n entities.
    DxfBox windowOf(int n)
    {
        const DxfBox all = dxfTabExtents(scene, 0);
        double lo = 0, hi = 1;
        DxfBox box;
        for (int step = 0; step < 30; ++step) {
            const double f = (lo + hi) / 2;
            box = centred(all, f);
            editor->selectNone();
            editor->massSelect(box, false);
            const int got = int(editor->selection().size());
            if (got < n)
                lo = f;
            else
                hi = f;
            if (std::abs(got - n) < n / 50)
                break;
        }
        editor->selectNone();
        // The search is no edit a user waits for.
        (void)editor->takeLookChanges();
        picture.invalidate();
        picture.paint(scene, view, options);
        return box;
    }
    static DxfBox centred(const DxfBox& all, double f)
    {
        const double cx = (all.minx + all.maxx) / 2, cy = (all.miny + all.maxy) / 2;
        const double w = (all.maxx - all.minx) * f / 2, h = (all.maxy - all.miny) * f / 2;
        DxfBox b;
        b.add(cx - w, cy - h);
        b.add(cx + w, cy + h);
        return b;
    }
    // What the paint box does after an edit.
    void repaint()
    {
        picture.changed(scene, editor->takeLookChanges().value_or(std::vector<int>{}));
        picture.paint(scene, view, options);
    }

    DxfDrawing d;
    DxfScene scene;
    std::unique_ptr<DxfEditor> editor;
    DxfView view;
    DxfScreenOptions options;
    DxfScreenPicture picture;
    bool ok = false;
};

Bench& bench()
{
    static Bench b;
    return b;
}

void BM_ClickOnNothing(benchmark::State& state)
{
    Bench& b = bench();
    if (!b.ok)
        return state.SkipWithError("read failed");
    // A spot at the edge of the view where the generated drawing has nothing.
    double sx = 2, sy = 2;
    b.editor->selectNone();
    if (!b.editor->pick(b.view, sx, sy, false).window())
        return state.SkipWithError("the spot is not empty");
    for (auto _ : state)
        benchmark::DoNotOptimize(b.editor->pick(b.view, sx, sy, false));
}

void BM_ClickSelectsOne(benchmark::State& state)
{
    Bench& b = bench();
    if (!b.ok)
        return state.SkipWithError("read failed");
    // The middle of the first segment of an entity near the centre.
    const DxfBox middle = Bench::centred(dxfTabExtents(b.scene, 0), 0.01);
    std::vector<int> near;
    b.editor->pickIndex().candidates(middle, near);
    double sx = -1, sy = -1;
    for (int i : near) {
        const DxfShape& s = b.scene.shapes()[std::size_t(i)];
        if (s.segs.size() >= 2 && s.segs[1].radius == 0 && !s.segs[1].move) {
            sx = b.view.toScreenX((s.segs[0].x + s.segs[1].x) / 2);
            sy = b.view.toScreenY((s.segs[0].y + s.segs[1].y) / 2);
            break;
        }
    }
    const bool repaint = state.range(0) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        b.editor->selectNone();
        b.repaint();
        state.ResumeTiming();
        const DxfPickResult r = b.editor->pick(b.view, sx, sy, false);
        if (!r.hit)
            return state.SkipWithError("nothing hit");
        if (repaint)
            b.repaint();
    }
    state.counters["selected"] = double(b.editor->selection().size());
    b.editor->selectNone();
    b.repaint();
}

void BM_WindowSelect10000(benchmark::State& state)
{
    Bench& b = bench();
    if (!b.ok)
        return state.SkipWithError("read failed");
    const DxfBox window = b.windowOf(10000);
    const bool repaint = state.range(0) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        b.editor->selectNone();
        b.repaint();
        state.ResumeTiming();
        b.editor->massSelect(window, false);
        if (repaint)
            b.repaint();
    }
    state.counters["selected"] = double(b.editor->selection().size());
    b.editor->selectNone();
    b.repaint();
}

// The whole picture, as after a change of the view, for comparison.
void BM_WholeRepaint(benchmark::State& state)
{
    Bench& b = bench();
    if (!b.ok)
        return state.SkipWithError("read failed");
    for (auto _ : state) {
        b.picture.invalidate();
        b.picture.paint(b.scene, b.view, b.options);
    }
}

// The move with its text edit, the refresh of what it touched and the
// repaint; then (untimed, or timed by the undo benchmark) its undo.
void BM_Move10000(benchmark::State& state)
{
    Bench& b = bench();
    if (!b.ok)
        return state.SkipWithError("read failed");
    const DxfBox window = b.windowOf(10000);
    const bool timeUndo = state.range(0) == 1;
    std::size_t moved = 0;
    int partial = 0; // repaints that drew only the changed tiles
    double editCpu = 0, repaintCpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.editor->massSelect(window, false);
        b.repaint();
        moved = b.editor->selection().size();
        if (timeUndo) {
            if (!b.editor->MoveObjects(3, 4).ok)
                return state.SkipWithError("move failed");
            b.repaint();
        }
        state.ResumeTiming();
        const std::clock_t start = std::clock();
        if (timeUndo) {
            b.editor->undo();
        } else if (!b.editor->MoveObjects(3, 4).ok) {
            return state.SkipWithError("move failed");
        }
        const std::clock_t edited = std::clock();
        b.repaint();
        const std::clock_t painted = std::clock();
        state.PauseTiming();
        editCpu += double(edited - start);
        repaintCpu += double(painted - edited);
        partial += b.picture.lastWasPartial();
        if (!timeUndo) {
            b.editor->undo();
            b.repaint();
        }
        state.ResumeTiming();
    }
    state.counters["entities"] = double(moved);
    state.counters["partial"] = double(partial);
    // CPU milliseconds per iteration of the two halves.
    const double perIteration = 1000.0 / CLOCKS_PER_SEC / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["edit_ms"] = editCpu * perIteration;
    state.counters["repaint_ms"] = repaintCpu * perIteration;
}

} // namespace

BENCHMARK(BM_ClickOnNothing)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ClickSelectsOne)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ClickSelectsOne)->Arg(1)->Name("BM_ClickSelectsOneWithRepaint")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_WindowSelect10000)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WindowSelect10000)->Arg(1)->Name("BM_WindowSelect10000WithRepaint")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WholeRepaint)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Move10000)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Move10000)->Arg(1)->Name("BM_UndoMove10000")->Unit(benchmark::kMillisecond)->Iterations(5);
