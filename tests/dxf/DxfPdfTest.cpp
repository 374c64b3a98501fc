#include "DxfTestUtil.h"
#include "TestSupport.h"
#include "dxf/DxfPdf.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dxftest;

namespace {

struct PdfRun {
    int code;
    QString err;
};

PdfRun pdf(const QStringList& args)
{
    QString out, err;
    QTextStream o(&out), e(&err);
    const int code = runDxfPdf(args, o, e);
    e.flush();
    return {code, err};
}

// The PDF's first page rendered by poppler at 254 dpi: 10 pixels a millimetre.
QImage render(const QString& file, const QString& dir)
{
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-gray"),
                                         QStringLiteral("-singlefile"), file, dir + QStringLiteral("/page")});
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QImage(dir + QStringLiteral("/page.pgm"));
}

// First and last dark pixel of row y, -1 when none.
std::pair<int, int> darkRun(const QImage& img, int y)
{
    int first = -1, last = -1;
    for (int x = 0; x < img.width(); ++x) {
        if (qGray(img.pixel(x, y)) < 128) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    return {first, last};
}

// The row (from the top) that a horizontal line at mm above the bottom lies on.
int rowAt(const QImage& img, double mm) { return img.height() - 1 - int(mm * 10); }

} // namespace

TEST(DxfPdf, PrintsAtThePaperScaleAndClipsAtTheMargin)
{
    QTemporaryDir tmp;
    const QString dxf = tmp.filePath(QStringLiteral("a.dxf"));
    testsupport::writeFile(dxf, drawing(text({"  0", "LINE", " 10", "10", " 20", "50", " 11", "110", " 21", "50", "  0",
                                              "LINE", " 10", "-50", " 20", "100", " 11", "500", " 21", "100"})));
    const QString out = tmp.filePath(QStringLiteral("a.pdf"));
    const struct {
        const char* margin;
        int lineStart, lineEnd; // pixels (0.1 mm) of the 100-unit line
        int edgeStart;          // where the long line starts
    } cases[] = {{"0", 100, 1100, 0}, {"10", 200, 1200, 100}};
    for (const auto& c : cases) {
        ASSERT_EQ(pdf({dxf, out, QStringLiteral("--scale"), QStringLiteral("1"), QStringLiteral("--margin"),
                       QString::fromLatin1(c.margin)})
                      .code,
                  0);
        const QImage page = render(out, tmp.path());
        ASSERT_EQ(page.width(), 2100 - 0) << "A4 at 10 pixels a millimetre";
        const int marginPx = QByteArray(c.margin).toInt() * 10;
        const auto [a, b] = darkRun(page, rowAt(page, 50 + marginPx / 10.0));
        EXPECT_NEAR(a, c.lineStart, 3) << c.margin;
        EXPECT_NEAR(b, c.lineEnd, 3) << c.margin;
        EXPECT_NEAR(b - a, 1000, 3) << "100 units print 100 mm";
        const auto [e1, e2] = darkRun(page, rowAt(page, 100 + marginPx / 10.0));
        EXPECT_NEAR(e1, c.edgeStart, 2) << c.margin;
        EXPECT_NEAR(e2, page.width() - 1 - marginPx, 2) << c.margin;
    }
}

TEST(DxfPdf, FitsTheWholeDrawingWithoutAScaleAndReportsBadInput)
{
    QTemporaryDir tmp;
    const QString dxf = tmp.filePath(QStringLiteral("a.dxf"));
    testsupport::writeFile(dxf, drawing(text({"  0", "LINE", " 10", "0", " 20", "0", " 11", "10000", " 21", "0"})));
    const QString out = tmp.filePath(QStringLiteral("fit.pdf"));
    ASSERT_EQ(pdf({dxf, out}).code, 0);
    const QImage page = render(out, tmp.path());
    const auto [a, b] = darkRun(page, page.height() / 2);
    EXPECT_NEAR(a, 0, 3);
    EXPECT_NEAR(b, page.width() - 1, 3);

    const struct {
        QStringList args;
        int code;
        const char* says;
    } bad[] = {
        {{dxf}, 2, "usage"},
        {{dxf, out, QStringLiteral("--scale"), QStringLiteral("0")}, 2, "--scale"},
        {{dxf, out, QStringLiteral("--paper"), QStringLiteral("B99")}, 2, "paper"},
        {{dxf, out, QStringLiteral("--layout"), QStringLiteral("Nowhere")}, 1, "Nowhere"},
        {{tmp.filePath(QStringLiteral("missing.dxf")), out}, 1, "cannot open"},
        {{dxf, tmp.filePath(QStringLiteral("no/such/dir/x.pdf"))}, 1, "cannot write"},
    };
    for (const auto& c : bad) {
        const PdfRun r = pdf(c.args);
        EXPECT_EQ(r.code, c.code) << c.says;
        EXPECT_TRUE(r.err.contains(QLatin1String(c.says))) << r.err.toStdString();
    }
}
