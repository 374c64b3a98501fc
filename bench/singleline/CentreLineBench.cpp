// The whole-font run of "Schriftart erzeugen..." from real fonts (a TrueType
// and a CFF font) and the centre-line editor's repaint with a complex glyph.
#include "platform/font/FontEngine.h"
#include "singleline/EditorPaint.h"
#include "singleline/FontGeneration.h"

#include <QImage>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

double peakRssMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is in KiB, so dividing by 1024 gives MiB. It is the process's lifetime
    // peak, so it includes earlier benchmarks run in the same process.
    return double(usage.ru_maxrss) / 1024.0;
}

void makeFont(benchmark::State& state, const char* family)
{
    std::size_t segments = 0;
    std::size_t characters = 0;
    for (auto _ : state) {
        // A new engine on every iteration, so loading the font is part of the measured time.
        platform::FontEngine fonts;
        singleline::GenerationSettings settings;
        settings.font.fontName = QString::fromLatin1(family);
        // Starts from an empty FontStore and builds every glyph (Kind::WholeFont).
        singleline::FontGeneration run(fonts, singleline::FontStore{}, singleline::FontGeneration::Kind::WholeFont,
                                       settings);
        run.run();
        const singleline::FontStore font = run.takeResult();
        // Overwritten on each iteration; with Iterations(1) they hold the counts of the single
        // run.
        segments = font.segmentCount();
        characters = font.filledCodes().size();
        benchmark::DoNotOptimize(segments);
    }
    state.counters["characters"] = double(characters);
    state.counters["segments"] = double(segments);
    state.counters["peak_rss_MiB"] = peakRssMiB();
}

void BM_MakeFontLiberationSans(benchmark::State& state) { makeFont(state, "Liberation Sans"); }
void BM_MakeFontNimbusSans(benchmark::State& state) { makeFont(state, "Nimbus Sans"); }
BENCHMARK(BM_MakeFontLiberationSans)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_MakeFontNimbusSans)->Unit(benchmark::kSecond)->Iterations(1);

// '@' of Liberation Sans as centre lines, eight times over with the
// ellipse tool's curves: some 500 segments, curves and lines mixed.
void editorRepaint(benchmark::State& state, int resolution)
{
    platform::FontEngine fonts;
    singleline::FontStore font;
    singleline::TemplateFont templ;
    templ.fontName = QStringLiteral("Liberation Sans");
    // A reference into font, so the centre lines and ellipses added below are what
    // paintGlyphEditor later draws.
    auto& glyph = font.buchstaben('@');
    for (int copy = 0; copy < 8; ++copy) {
        singleline::computeCentreLines(fonts, templ, '@', 14, glyph);
        // Each copy moves the ellipse 0.1 further along x.
        const auto ellipse = singleline::ellipseSegments({{0.1 * copy, -0.3}, {0.1 * copy + 0.4, -0.3}, {0.3, -0.1}});
        glyph.insert(glyph.end(), ellipse.begin(), ellipse.end());
    }
    singleline::EditorPicture picture;
    picture.code = '@';
    // The view's first value and the template resolution both take the argument, so the two
    // benchmarks differ only in resolution: 300 and 10000.
    picture.view = {double(resolution), -100, -250};
    picture.tool = singleline::EditorTool::EditNodes;
    picture.fonts = &fonts;
    picture.templateFont = templ;
    picture.templateFont.resolution = resolution;
    QImage image(1200, 800, QImage::Format_RGB32);
    for (auto _ : state) {
        singleline::paintGlyphEditor(image, font, picture, {});
        benchmark::DoNotOptimize(image.constBits());
    }
    // The size reached once all eight copies are added; the timed loop does not change it.
    state.counters["segments"] = double(glyph.size());
}

void BM_EditorRepaintAt300(benchmark::State& state) { editorRepaint(state, 300); }
void BM_EditorRepaintAt10000(benchmark::State& state) { editorRepaint(state, 10000); }
BENCHMARK(BM_EditorRepaintAt300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorRepaintAt10000)->Unit(benchmark::kMillisecond);

} // namespace
