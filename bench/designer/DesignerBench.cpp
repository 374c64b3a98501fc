// A designer sheet of 1,000 objects, half of them single-line in three
// fonts: repaint, DXF, project save and load; and "Seriendruck" of 10,000
// data rows into DXF files.
#include "designer/DataTable.h"
#include "designer/DesignerOutput.h"
#include "designer/SerialOutput.h"
#include "platform/font/FontEngine.h"
#include "project/ProjectFile.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using designer::DesignerObject;

// Lists the .mlf fonts in the source tree's data/fonts folder; LETTRAX_SOURCE_DIR must be defined
// by the build.
std::vector<singleline::OfferedFont> shippedFonts()
{
    return singleline::listMlfFonts({QStringLiteral(LETTRAX_SOURCE_DIR "/data/fonts")});
}

// 20 columns of 50 rows, every object one drawing unit high, 6 apart: the
// whole sheet fits a 1600 × 1000 view at 13 %.
std::vector<DesignerObject> sheet()
{
    // Even indices are TrueType (kind 0) and odd ones single-line (kind 1). The font name changes
    // every two objects through three names via (i / 2) % 3. Only TrueType objects with i % 3 == 0
    // (0, 6, 12, …) are bold. The text is zero-padded, e.g. "Nr. 0007". Object 21 sits at (600,
    // 150).
    static const char* const trueType[] = {"Liberation Sans", "DejaVu Serif", "Liberation Mono"};
    static const char* const singleLine[] = {"Arial", "Hershey Sans", "Hershey Script Complex"};
    std::vector<DesignerObject> objects;
    for (int i = 0; i < 1000; ++i) {
        DesignerObject o;
        o.kind = i % 2;
        o.fontname = QString::fromLatin1(o.kind ? singleLine[(i / 2) % 3] : trueType[(i / 2) % 3]);
        o.bold = o.kind == 0 && i % 3 == 0;
        o.text = QStringLiteral("Nr. %1").arg(i, 4, 10, QLatin1Char('0'));
        o.fontheight = 1;
        o.x = (i % 20) * 600.0;
        o.y = (i / 20) * 150.0;
        objects.push_back(o);
    }
    return objects;
}

// Members are built in declaration order, and `cache` is built from `storeFont`, so storeFont must
// stay declared before it.
struct Fixture {
    platform::FontEngine trueTypeFonts;
    singleline::FontStore storeFont;
    designer::SingleLineFontCache cache{shippedFonts(), storeFont, QStringLiteral("Unbekannt")};
    designer::DesignerSettings settings;
};

// A repaint as scrolling, moving and every change that leaves the outlines
// alone makes it: the first painting lays the outlines out, loads the
// single-line fonts and fills the glyph caches, as the first showing of the
// page does.
void BM_Repaint1000Objects(benchmark::State& state)
{
    Fixture f;
    std::vector<DesignerObject> objects = sheet();
    QImage image(1600, 1000, QImage::Format_RGB32);
    // The first value comes from the zoom argument; both offsets start at -20.
    designer::DesignerView view{int(state.range(0)), -20, -20};
    designer::ObjectOutlineCache outlines;
    // This untimed first paint fills the outline cache and the font caches, so the loop times only
    // repaints.
    designer::paintSheet(image, objects, view, f.trueTypeFonts, f.cache, f.settings, outlines);
    const bool scrolling = state.range(1) != 0;
    int step = 0;
    for (auto _ : state) {
        // ++step % 40 runs 1..39 and then 0, so scrollX cycles through -19..19 and -20.
        if (scrolling)
            view.scrollX = -20 + (++step % 40);
        designer::paintSheet(image, objects, view, f.trueTypeFonts, f.cache, f.settings, outlines);
        benchmark::ClobberMemory();
    }
    state.counters["objects"] = double(objects.size());
    // Read after the loop: the totals of font loads, layouts, lines and arcs show whether repaints
    // reused the caches.
    state.counters["font_loads"] = f.cache.loads();
    state.counters["layouts"] = double(outlines.layouts());
    state.counters["lines"] = double(outlines.lineCount());
    state.counters["arcs"] = double(outlines.arcCount());
    state.counters["lines"] = double(outlines.lineCount());
    state.counters["arcs"] = double(outlines.arcCount());
}
// At 13 % the whole sheet is in view; at 100 % most of it lies outside.
BENCHMARK(BM_Repaint1000Objects)
    ->ArgNames({"zoom", "scrolling"})
    ->Args({13, 0})
    ->Args({13, 1})
    ->Args({100, 1})
    ->Unit(benchmark::kMillisecond);

// A repaint that lays every outline out again, as a new zoom does.
void BM_Repaint1000ObjectsLaidOutAnew(benchmark::State& state)
{
    Fixture f;
    std::vector<DesignerObject> objects = sheet();
    QImage image(1600, 1000, QImage::Format_RGB32);
    const designer::DesignerView view{int(state.range(0)), -20, -20};
    // No outline cache is passed, so every call lays the outlines out again. This first call only
    // warms the font cache.
    designer::paintSheet(image, objects, view, f.trueTypeFonts, f.cache, f.settings);
    for (auto _ : state) {
        designer::paintSheet(image, objects, view, f.trueTypeFonts, f.cache, f.settings);
        benchmark::ClobberMemory();
    }
    state.counters["objects"] = double(objects.size());
    state.counters["font_loads"] = f.cache.loads();
}
BENCHMARK(BM_Repaint1000ObjectsLaidOutAnew)->ArgName("zoom")->Arg(13)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_Dxf1000Objects(benchmark::State& state)
{
    Fixture f;
    const std::vector<DesignerObject> objects = sheet();
    std::int64_t bytes = 0;
    for (auto _ : state) {
        // Only the size of the last output is kept for the MiB counter.
        const QByteArray dxf = designer::designerDxf(objects, f.trueTypeFonts, f.cache, f.settings);
        bytes = dxf.size();
        benchmark::DoNotOptimize(dxf.constData());
    }
    state.counters["MiB"] = double(bytes) / (1 << 20);
}
BENCHMARK(BM_Dxf1000Objects)->Unit(benchmark::kMillisecond);

void BM_ProjectSaveAndLoad1000Objects(benchmark::State& state)
{
    // The temporary folder and its file are removed when the function returns.
    QTemporaryDir dir;
    project::ProjectState saved;
    saved.objects = sheet();
    const QString path = dir.filePath(QStringLiteral("sheet.spr"));
    for (auto _ : state) {
        QString error;
        project::ProjectState loaded;
        // A failed save, a failed load or a changed object count stops the benchmark with an
        // error.
        if (!project::saveProject(path, saved, &error) || !project::loadProject(path, loaded, &error)
            || loaded.objects.size() != saved.objects.size()) {
            state.SkipWithError("round trip failed");
            return;
        }
    }
    // Encoded after the loop, so the project size is not part of the timing.
    state.counters["bytes"] = double(project::encodeProject(saved).size());
}
BENCHMARK(BM_ProjectSaveAndLoad1000Objects)->Unit(benchmark::kMillisecond);

// Semicolon-separated rows with CRLF endings and a header row. The quoted name contains a comma,
// so the reader must honour quotes. The serial 100000 + i is unique per row, so "{serial}.dxf"
// never names two files the same.
QByteArray rows(int count)
{
    QByteArray csv = "name;serial;date\r\n";
    for (int i = 0; i < count; ++i)
        csv += "\"Müller, Jürgen " + QByteArray::number(i % 97) + "\";" + QByteArray::number(100000 + i) + ";2026-12-"
               + QByteArray::number(1 + i % 28) + "\r\n";
    return csv;
}

// A nameplate: name and title in TrueType, number and date single-line.
void BM_Serial10000RowsToDxf(benchmark::State& state)
{
    Fixture f;
    QTemporaryDir dir;
    const QString csvPath = dir.filePath(QStringLiteral("rows.csv"));
    {
        QFile csv(csvPath);
        if (!csv.open(QIODevice::WriteOnly) || csv.write(rows(10000)) < 0) {
            state.SkipWithError("cannot write the data file");
            return;
        }
    }
    designer::SerialJob job;
    const auto object = [](int kind, const char* font, const char* text, double height, double x, double y) {
        DesignerObject o;
        o.kind = kind;
        o.fontname = QString::fromLatin1(font);
        o.text = QString::fromUtf8(text);
        o.fontheight = height;
        o.x = x;
        o.y = y;
        return o;
    };
    // {name}, {serial} and {date} are filled from each row; the other text is fixed.
    job.objects = {object(0, "Liberation Sans", "{name}", 8, 0, 0), object(0, "DejaVu Serif", "Prüfplakette", 5, 0, -1200),
                   object(1, "Hershey Sans", "Nr. {serial}", 4, 0, 800), object(1, "Arial", "{date}", 3, 6000, 800)};
    job.namePattern = QStringLiteral("{serial}.dxf");
    job.folder = dir.filePath(QStringLiteral("out"));
    QDir().mkpath(job.folder);
    for (auto _ : state) {
        designer::DataMessage error;
        designer::SerialPlan plan;
        // Loading and planning happen inside the loop, so they are timed together with writing.
        if (!designer::loadDataTable(csvPath, job.data, &error) || !designer::planSerialOutput(job, plan, &error)) {
            state.SkipWithError("the job was refused");
            return;
        }
        const designer::SerialResult result = designer::writeSerialFiles(job, plan, f.trueTypeFonts, f.cache);
        // The run counts only when all 10000 rows produced a file.
        if (result.written != 10000) {
            state.SkipWithError("not every file was written");
            return;
        }
    }
    state.counters["files"] = 10000;
}
BENCHMARK(BM_Serial10000RowsToDxf)->Unit(benchmark::kSecond)->Iterations(1);

void BM_Read100000Rows(benchmark::State& state)
{
    const QByteArray csv = rows(100000);
    for (auto _ : state) {
        designer::DataTable table;
        // Reads straight from memory with no file; nullptr means no error message is wanted.
        if (!designer::readDataTable(csv, table, nullptr)) {
            state.SkipWithError("refused");
            return;
        }
        benchmark::DoNotOptimize(table.rows.data());
    }
    state.counters["MiB"] = double(csv.size()) / (1 << 20);
}
BENCHMARK(BM_Read100000Rows)->Unit(benchmark::kMillisecond);

} // namespace
