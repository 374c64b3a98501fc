// Writes the single-line fonts shipped in data/fonts from the Hershey data
// of Debian's hershey-fonts-data (/usr/share/hershey-fonts) and, for
// Arial.mlf, the character widths of the Arial-metric face fontconfig
// offers for "Arial" (Liberation Sans on Debian, fonts-liberation2).
//
//   cmake --build <build> --target make_single_line_fonts
//   <build>/tools/hershey/make_single_line_fonts [hershey-folder] [out-folder]
//   <build>/tools/hershey/make_single_line_fonts --sample sheet.png [font-folder]
//     draws a sample of every .mlf of the folder, for review
//
// Hershey units (capitals 21 high, y up) become font units (1.0 = em, y
// down) at 30 units to the em, as the built-in font is converted. Arial.mlf
// takes the simplex strokes at the Arial cap height and places each glyph
// in the Arial glyph's box, so its advances are Arial's.

#include "HersheyGlyphs.h"
#include "platform/font/FontEngine.h"
#include "singleline/FontList.h"
#include "singleline/MlfFile.h"
#include "singleline/SingleLineOutput.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

using singleline::FontStore;
using singleline::lineSeg;

namespace {

// Hershey units per font unit, applied the same way to x and y: a capital 21 units high becomes
// 0.7 em, and a glyph whose box runs from −8 to 8 advances 16/30 ≈ 0.533 em.
constexpr double kHersheyUnit = 30.0;

struct Library {
    const char* file;     // .jhf source
    const char* name;     // shipped file name without ".mlf"
    bool cyrillic = false; // with the Cyrillic letters of cyrillic.jhf (the same design)
};

// Each entry gives one .mlf file; main also derives Arial.mlf from the "rowmans" entry.
constexpr Library kLibrary[] = {
    {"rowmans", "Hershey Sans"},
    {"rowmand", "Hershey Sans Duplex"},
    {"rowmant", "Hershey Roman Triplex"},
    {"timesr", "Hershey Serif", true},
    {"timesi", "Hershey Serif Italic"},
    {"scripts", "Hershey Script"},
    {"scriptc", "Hershey Script Complex"},
    {"gothiceng", "Hershey Gothic English"},
    {"gothicger", "Hershey Gothic German"},
    {"gothicita", "Hershey Gothic Italian"},
};

// Turns each stroke polyline into line segments between consecutive points, passing every
// coordinate through the given maps, so a stroke of n points adds n−1 segments.
void addStrokes(FontStore::Glyph& glyph, const HersheyGlyph& g, auto&& mapX, auto&& mapY)
{
    for (const auto& stroke : g.strokes) {
        // A lone point would give no segment in the loop below, so it is kept as a zero-length
        // segment; a stroke with no points adds nothing.
        if (stroke.size() == 1) {
            const double x = mapX(stroke[0].x());
            const double y = mapY(stroke[0].y());
            glyph.push_back(lineSeg(x, y, x, y));
        }
        for (std::size_t i = 1; i < stroke.size(); ++i) {
            glyph.push_back(lineSeg(mapX(stroke[i - 1].x()), mapY(stroke[i - 1].y()), mapX(stroke[i].x()),
                                    mapY(stroke[i].y())));
        }
    }
}

// Converts every glyph at 30 units to the em: x is shifted so the left edge of the advance box
// lands on 0, and y is negated so it grows downward.
FontStore hersheyFont(const HersheyFont& source)
{
    FontStore font;
    font.setBuchstabenbreite(QStringLiteral("Hershey"));
    for (const auto& [code, glyph] : source) {
        const HersheyGlyph& g = glyph;
        const double left = g.left;
        // Example: left −8 and x = 7 give (7 + 8) / 30 = 0.5; adding 0.0 turns a −0.0 result into
        // 0.0.
        auto mapX = [left](double x) { return (x - left) / kHersheyUnit + 0.0; };
        auto mapY = [&](double y) { return -y / kHersheyUnit + 0.0; };
        addStrokes(font.buchstaben(code), g, mapX, mapY);
        // No left bearing is stored; the whole box width right − left goes into the second width,
        // so a box from −8 to 8 advances 16/30 em.
        font.setBuchstabenbreitea(code, 0);
        font.setBuchstabenbreitebc(code, (g.right - g.left) / kHersheyUnit);
    }
    return font;
}

// Builds the Arial-metric font: strokes are scaled so 21 Hershey units match the cap height of the
// face the engine picks for "Arial", and each glyph is centred in that face's black box and takes
// its advance widths.
FontStore arialFont(const HersheyFont& source, platform::FontEngine& engine, QTextStream& log)
{
    // Glyphs are requested at size −kEm, and every metric read is divided by kEm to give a
    // fraction of the em.
    constexpr int kEm = 2048;
    engine.selectFont({-kEm, 400, false, QStringLiteral("Arial")});
    log << "Arial widths from " << engine.currentFamily() << " (" << engine.currentFile() << ")\n";
    outline::GlyphData data;
    engine.loadGlyph(U'H', true, data);
    // The black-box height of H serves as the cap height, and the black-box width of l as the
    // width of one stem.
    const double capHeight = double(data.metrics.blackBoxY) / kEm;
    engine.loadGlyph(U'l', true, data);
    const double stem = double(data.abc.b) / kEm;
    // Example: a cap height of 1466/2048 ≈ 0.716 em gives scale ≈ 0.0341 em per Hershey unit.
    const double scale = capHeight / 21.0;

    FontStore font;
    font.setBuchstabenbreite(QStringLiteral("Arial"));
    for (const auto& [code, glyph] : source) {
        const HersheyGlyph& g = glyph;
        // data is reused; each loadGlyph overwrites it with the metrics of the current code.
        engine.loadGlyph(char32_t(code), true, data);
        const double a = double(data.abc.a) / kEm;
        const double b = double(data.abc.b) / kEm;
        const double c = double(data.abc.c) / kEm;
        // The widths are set before the ink check, so glyphs without ink, such as the space, still
        // advance as in Arial.
        font.setBuchstabenbreitea(code, a);
        font.setBuchstabenbreitebc(code, b + c);
        if (!g.hasInk())
            continue;
        // The stroke runs along the middle of the Arial stem: the ink of the
        // centre line is one stem narrower than the Arial glyph.
        const double ink = g.inkRight() - g.inkLeft();
        // The horizontal scale equals the vertical one unless the glyph has ink width and the
        // Arial box is wider than one stem.
        double sx = scale;
        if (ink > 0 && b > stem)
            sx = scale * std::clamp((b - stem) / (ink * scale), 0.8, 1.25);
        const double centre = (g.inkLeft() + g.inkRight()) / 2;
        // The middle of the ink goes to the middle of the Arial black box, a + b/2, so any
        // difference in width is shared equally on both sides.
        const double target = a + b / 2;
        auto mapX = [target, centre, sx](double x) { return target + (x - centre) * sx + 0.0; };
        auto mapY = [&](double y) { return -y * scale + 0.0; };
        addStrokes(font.buchstaben(code), g, mapX, mapY);
    }
    return font;
}

// Writes folder/name.mlf and logs either its glyph and segment counts or the error; the result
// lets main set its exit code.
bool save(const QString& folder, const QString& name, const FontStore& font, QTextStream& log)
{
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".mlf");
    QString error;
    if (!singleline::SaveMLFontFile(path, font, &error)) {
        log << "cannot write " << path << ": " << error << "\n";
        return false;
    }
    log << path << ": " << font.filledCodes().size() << " glyphs, " << font.segmentCount() << " segments\n";
    return true;
}

// Renders one row per .mlf found in the folder, each labelled with its font name and showing five
// lines of Latin, accented and Cyrillic sample text, and saves them as one image; returns the
// process exit code.
int drawSamples(const QString& png, const QString& folder, QTextStream& log)
{
    const QStringList text{QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789"),
                           QStringLiteral("abcdefghijklmnopqrstuvwxyz .,:;!?&@()"),
                           QStringLiteral("ÄÖÜäöüß ÀÉÎÕÇåøæœ ąęłńśźżčřšžůőű ¡¿«»°±×÷€"),
                           QStringLiteral("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"),
                           QStringLiteral("абвгдеёжзийклмнопрстуфхцчшщъыьэюя")};
    const auto fonts = singleline::listMlfFonts({folder});
    // Each row is 5·45 + 30 = 255 pixels high, and the sheet adds 10 pixels below the last row.
    constexpr int kRow = 5 * 45 + 30;
    QImage sheet(1700, int(fonts.size()) * kRow + 10, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    singleline::SingleLineSettings settings;
    settings.screenResolution = 40;
    settings.lineSpacing = 110;
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        FontStore font;
        singleline::OpenMLFontFile(fonts[i].path, font, QStringLiteral("?"));
        QImage row(1700, kRow, QImage::Format_RGB32);
        singleline::paintSingleLinePreview(font, settings, text, row, -10, -55);
        QPainter label(&row);
        label.drawText(10, 14, fonts[i].name);
        painter.drawImage(0, int(i) * kRow, row);
    }
    painter.end();
    if (!sheet.save(png)) {
        log << "cannot write " << png << "\n";
        return 1;
    }
    return 0;
}

} // namespace

// Without "--sample", converts every library entry from the Hershey folder (first argument) into
// the output folder (second); any read or write failure gives exit code 1, but the remaining fonts
// are still written.
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream log(stdout);
    // "--sample" needs the image path; the font folder defaults to data/fonts of the source tree.
    if (args.size() > 2 && args[1] == QStringLiteral("--sample"))
        return drawSamples(args[2], args.size() > 3 ? args[3] : QStringLiteral(LETTRAX_SOURCE_DIR "/data/fonts"), log);
    const QString source = args.size() > 1 ? args[1] : QStringLiteral("/usr/share/hershey-fonts");
    const QString out =
        args.size() > 2 ? args[2] : QStringLiteral(LETTRAX_SOURCE_DIR "/data/fonts");
    // mkpath also creates missing parent folders; its result is not checked, so a failure only
    // shows up when save cannot write.
    QDir().mkpath(out);

    bool ok = true;
    for (const Library& entry : kLibrary) {
        HersheyFont glyphs = readJhf(source + QLatin1Char('/') + QLatin1String(entry.file) + QStringLiteral(".jhf"));
        if (glyphs.empty()) {
            log << "cannot read " << entry.file << ".jhf\n";
            ok = false;
            continue;
        }
        addComposedGlyphs(glyphs);
        if (entry.cyrillic) {
            const HersheyFont cyrillic = readJhf(source + QStringLiteral("/cyrillic.jhf"));
            // A missing cyrillic.jhf marks the run as failed, but the font is still written, with
            // addCyrillic given an empty font.
            if (cyrillic.empty()) {
                log << "cannot read cyrillic.jhf\n";
                ok = false;
            }
            addCyrillic(glyphs, cyrillic);
        }
        // save is called before "&& ok" is evaluated, so every font is written even after an
        // earlier failure.
        ok = save(out, QString::fromLatin1(entry.name), hersheyFont(glyphs), log) && ok;
        // Arial.mlf is built from the same simplex glyphs, composed ones included, that were just
        // written as Hershey Sans.
        if (QLatin1String(entry.file) == QLatin1String("rowmans")) {
            platform::FontEngine engine;
            ok = save(out, QStringLiteral("Arial"), arialFont(glyphs, engine, log), log) && ok;
        }
    }
    log.flush();
    return ok ? 0 : 1;
}
