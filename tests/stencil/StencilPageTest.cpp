// The stencil page and its dialogs as a user meets them: a printed capital
// measured on the PDF page, the one-second rebuild, and every text shown
// translated.

#include "../frame/FrameFixture.h"
#include "platform/font/FontEngine.h"
#include "texttable/MessageLists.h"
#include "TranslationCheck.h"
#include "ui/widgets/TranslateAll.h"
#include "ui/stencil/StencilDialogs.h"
#include "ui/stencil/StencilPage.h"
#include "ui/stencil/StencilPrintDialog.h"

#include <QDir>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QImageReader>
#include <QPlainTextEdit>
#include <QTimer>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace stencil;

namespace {

// Millimetres measured on a 600 dpi render. measurePdf returns an all-zero box when it fails.
struct InkBox {
    double top = 0; // millimetres from the paper's top and left edges
    double left = 0;
    double height = 0;
    double width = 0;
};

// The box of the dark pixels of page 1, rendered by poppler at 600 dpi.
InkBox measurePdf(const QString& pdf, const QString& dir)
{
    // Renders only page 1 (-f 1 -l 1) in gray. The output files get the prefix "page" in the
    // temporary folder.
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("600"), QStringLiteral("-gray"),
                                         QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                         QStringLiteral("1"), pdf, dir + QStringLiteral("/page")});
    EXPECT_TRUE(p.waitForFinished(60000));
    // pdftoppm adds a page suffix to the prefix, so the file is found by pattern rather than by an
    // exact name.
    const QStringList pages = QDir(dir).entryList({QStringLiteral("page*.pgm")});
    if (pages.isEmpty()) {
        ADD_FAILURE() << "pdftoppm wrote no page: " << p.readAllStandardError().toStdString();
        return {};
    }
    // Raises Qt's per-image allocation limit (in megabytes) so that a full A4 page at 600 dpi can
    // be loaded.
    QImageReader::setAllocationLimit(1024);
    const QImage image(dir + QLatin1Char('/') + pages.first());
    if (image.isNull()) {
        ADD_FAILURE() << "page image not readable";
        return {};
    }
    // The edges are seeded past the far sides so that the first dark pixel replaces all four. On a
    // blank page bottom stays -1, so height and width come out negative and the checks fail.
    int top = image.height(), bottom = -1, left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    // One pixel at 600 dpi is 25.4 / 600 ≈ 0.0423 mm, so a 30 mm stroke covers about 709 pixels.
    const double mm = 25.4 / 600;
    // The +1 counts both edge rows. For example, rows 236 to 944 give 709 rows, about 30.01 mm.
    return {top * mm, left * mm, (bottom - top + 1) * mm, (right - left + 1) * mm};
}

} // namespace

// Prints a single "H" to an A4 PDF and measures the ink, so glyph size, pen width and margins are
// checked on the page itself.
TEST(StencilPrint, CapitalLetterMeasuresTheChosenHeightOnThePage)
{
    platform::FontEngine fonts;
    StencilGlyphCache cache(fonts);
    const StencilSettings settings;
    struct Case {
        double letterHeight;
        double marginX;
        double marginTop;
    };
    // Two sets of height and margins, so the checks cover both the scaling and the offset.
    for (const Case& c : {Case{30, 10, 10}, Case{55, 25, 40}}) {
        SCOPED_TRACE(c.letterHeight);
        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setOutputFileName(dir.filePath(QStringLiteral("s.pdf")));
        StencilPrintSettings print;
        print.letterHeightMm = c.letterHeight;
        // A thin pen keeps the stroke's own width small next to the 0.1 mm tolerance.
        print.penWidthMm = 0.1;
        print.marginXMm = c.marginX;
        print.marginTopMm = c.marginTop;
        ASSERT_TRUE(printStencil(printer, cache, settings, {QStringLiteral("H")}, print, QStringLiteral("Schablone")));

        // The capital's extent in letter heights, from the glyph itself.
        const StencilGlyph& h = cache.glyph(settings, U'H');
        // These are seeded at 1 and -1, so glyph endpoints within that range replace them.
        double minX = 1, maxX = -1, minY = 1, maxY = -1;
        for (const StencilSegment& s : h.segments) {
            minX = std::min({minX, s.x1, s.x2});
            maxX = std::max({maxX, s.x1, s.x2});
            minY = std::min({minY, s.y1, s.y2});
            maxY = std::max({maxY, s.y1, s.y2});
        }
        const InkBox ink = measurePdf(dir.filePath(QStringLiteral("s.pdf")), dir.path());
        // The round pen adds half its width on each side.
        EXPECT_NEAR(ink.height, (maxY - minY) * c.letterHeight + print.penWidthMm, 0.1);
        EXPECT_NEAR(ink.width, (maxX - minX) * c.letterHeight + print.penWidthMm, 0.1);
        // The baseline lies one letter height below the top margin.
        EXPECT_NEAR(ink.top + ink.height - print.penWidthMm / 2, c.marginTop + c.letterHeight, 0.1);
        // The centre of the leftmost stroke is the side margin plus the glyph's own left offset
        // scaled by the letter height.
        EXPECT_NEAR(ink.left + print.penWidthMm / 2, c.marginX + minX * c.letterHeight, 0.1);
    }
}

class StencilPageTest : public FrameFixture {};

// The trace runs as follows. 30 is set at 0 ms and 40 at 500 ms, which restarts the 1000 ms timer.
// At 1200 ms only 700 ms have passed since the last change, so the preview is old. At 1800 ms 1300
// ms have passed, so the preview is new.
TEST_F(StencilPageTest, BridgeValuesReachThePreviewOneSecondAfterTheLastChange)
{
    StencilPage page(*context);
    EXPECT_EQ(page.previewSettings().bridgeWidth, 15);
    page.bridgeWidthSpin->setValue(30);
    QTest::qWait(500);
    page.bridgeWidthSpin->setValue(40);
    page.noBridgesEdit->setText(QStringLiteral("O"));
    EXPECT_TRUE(page.rebuildTimer()->isActive());
    EXPECT_EQ(page.rebuildTimer()->interval(), 1000);
    QTest::qWait(700);
    // Still the old values: the timer restarted with the last change.
    EXPECT_EQ(page.previewSettings().bridgeWidth, 15);
    // settings() follows the spin box at once. Only previewSettings() waits for the timer.
    EXPECT_EQ(page.settings().bridgeWidth, 40);
    QTest::qWait(600);
    EXPECT_EQ(page.previewSettings().bridgeWidth, 40);
    EXPECT_EQ(page.previewSettings().noBridges, QStringLiteral("O"));
}

TEST_F(StencilPageTest, ShowingThePageBuildsTheGlyphsAfresh)
{
    StencilPage page(*context);
    // Building one glyph by hand gives the cache a known size of 1 before show() clears it.
    page.cache().glyph(page.settings(), U'O');
    ASSERT_EQ(page.cache().size(), 1u);
    page.show();
    // Only what the preview of the (empty) text needs is built again.
    EXPECT_EQ(page.cache().size(), 0u);
}

// The first pair of dialogs is accepted and then destroyed in the inner scope. The second pair,
// built over the same context, must read back the accepted values.
TEST_F(StencilPageTest, DialogValuesAreKeptAndReachTheSettings)
{
    {
        BridgeShiftDialog shifts(*context);
        BorderDialog border(*context);
        shifts.characters[0]->setText(QStringLiteral("AO"));
        shifts.shifts[0]->setValue(120);
        // Row 9 is given a large negative shift, so a row other than the first and a negative
        // value are both carried through.
        shifts.shifts[9]->setValue(-1000);
        border.borderCheck->setChecked(true);
        border.borderDistanceSpin->setValue(2.5);
        shifts.accept();
        border.accept();
    }
    BridgeShiftDialog shifts(*context);
    BorderDialog border(*context);
    StencilPage page(*context);
    // Only the shift and border dialogs are passed in. The other two slots are null.
    page.setDialogs(nullptr, &shifts, &border, nullptr);
    const StencilSettings s = page.settings();
    EXPECT_EQ(s.shiftRows[0], (BridgeShiftRow{QStringLiteral("AO"), 120}));
    EXPECT_EQ(s.shiftRows[9].shift, -1000);
    EXPECT_TRUE(s.border);
    EXPECT_DOUBLE_EQ(s.borderDistance, 2.5);
}

TEST_F(StencilPageTest, SavedDxfIsTheEnginesAndAnUnwritableNameIsReported)
{
    StencilPage page(*context);
    page.textBox->setPlainText(QStringLiteral("OB"));
    const QString path = dataFile(QStringLiteral("out.dxf"));
    page.chooseDxfFile = [&] { return path; };
    page.SaveStencilBtnClick();
    // The save may finish after SaveStencilBtnClick returns, so the file is polled for up to 30 s.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path), 30000);
    QTest::qWait(200);
    platform::FontEngine fonts;
    StencilGlyphCache cache(fonts);
    // The expected bytes come from the engine, using a fresh cache and the page's own settings and
    // lines. The saved file must match them byte for byte.
    StencilText text;
    text.settings = page.settings();
    text.lines = page.textLines();
    EXPECT_EQ(testsupport::readFile(path), stencilDxf(cache, text));

    // The folder "missing" does not exist, so the write fails. The recorded box has an empty
    // caption and message 8 as its text.
    page.chooseDxfFile = [&] { return dataFile(QStringLiteral("missing/out.dxf")); };
    page.SaveStencilBtnClick();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.front(), QStringLiteral("|") + MainMessage(texts, 8));
}

// TranslateAll walks the page and all three dialogs. The file filter and the printer error are
// looked up by hand, and the three labels must be among the keys that were looked up.
TEST(StencilTranslations, EveryShownTextIsTranslated)
{
    TranslationCheck check;
    StencilPage page(check.context);
    BridgeShiftDialog shifts(check.context);
    BorderDialog border(check.context);
    StencilPrintDialog print(check.context);
    for (QWidget* w : std::initializer_list<QWidget*>{&page, &shifts, &border, &print})
        TranslateAll(check.texts, w);
    for (const char16_t* text : {u"PDF-Dateien (*.pdf)", u"Der Drucker konnte nicht gestartet werden."})
        check.texts.Translate(text);
    check.expectComplete({QStringLiteral("Breite des Stegs:"), QStringLiteral("Abstand zur Umrandung:"),
                          QStringLiteral("Buchstabenhöhe in mm")});
}
