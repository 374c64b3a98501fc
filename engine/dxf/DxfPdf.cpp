#include "dxf/DxfPdf.h"

#include "dxf/DxfDrawing.h"
#include "dxf/DxfInfo.h"
#include "dxf/DxfPainter.h"
#include "dxf/DxfScene.h"
#include "dxf/DxfWalk.h"

#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

namespace {

constexpr int kPdfDpi = 1200;

QPageSize pageSizeNamed(const QString& name, bool& ok)
{
    for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
        const QPageSize size(static_cast<QPageSize::PageSizeId>(id));
        if (size.isValid() && size.key().compare(name, Qt::CaseInsensitive) == 0) {
            ok = true;
            return size;
        }
    }
    ok = false;
    return QPageSize(QPageSize::A4);
}

} // namespace

bool parseDxfPdfArguments(const QStringList& args, DxfPdfJob& job, QString& error)
{
    QStringList positional;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        auto value = [&](QString& into) {
            if (i + 1 >= args.size()) {
                error = a + QStringLiteral(" needs a value");
                return false;
            }
            into = args[++i];
            return true;
        };
        QString v;
        if (a == QLatin1String("--layout")) {
            if (!value(job.layout))
                return false;
        } else if (a == QLatin1String("--scale") || a == QLatin1String("--margin")) {
            if (!value(v))
                return false;
            const bool scale = a == QLatin1String("--scale");
            bool ok = false;
            const double number = v.toDouble(&ok);
            if (!ok || !std::isfinite(number) || number < 0 || (scale && number == 0)) {
                error = a + QStringLiteral(" wants a ") +
                        (scale ? QStringLiteral("positive") : QStringLiteral("non-negative")) +
                        QStringLiteral(" number, not ") + v;
                return false;
            }
            (scale ? job.scale : job.margin) = number;
        } else if (a == QLatin1String("--paper")) {
            if (!value(job.paper))
                return false;
            bool ok = false;
            pageSizeNamed(job.paper, ok);
            if (!ok) {
                error = QStringLiteral("unknown paper size ") + job.paper;
                return false;
            }
        } else if (a == QLatin1String("--landscape")) {
            job.landscape = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            error = QStringLiteral("unknown option ") + a;
            return false;
        } else {
            positional.append(a);
        }
    }
    if (positional.size() != 2) {
        error = QStringLiteral("usage: lettrax --dxf-pdf DRAWING.dxf OUT.pdf [--layout NAME] [--scale MM_PER_UNIT] "
                               "[--margin MM] [--paper A4] [--landscape]");
        return false;
    }
    job.drawing = positional[0];
    job.output = positional[1];
    return true;
}

DxfPageSetup dxfFitPageSetup(const DxfBox& box, const DxfPaper& paper, double margin)
{
    DxfPageSetup setup;
    setup.margin = margin;
    if (!box.valid)
        return setup;
    const double w = paper.widthMm() - 2 * margin, h = paper.heightMm() - 2 * margin;
    const double bw = box.maxx - box.minx, bh = box.maxy - box.miny;
    double s = 1;
    if (bw > 0 && bh > 0)
        s = std::min(w / bw, h / bh);
    else if (bw > 0)
        s = w / bw;
    else if (bh > 0)
        s = h / bh;
    if (!(s > 0) || !std::isfinite(s))
        s = 1;
    setup.mm = s;
    setup.units = 1;
    setup.xoffset = -box.minx * s + (w - bw * s) / 2;
    setup.yoffset = -box.miny * s + (h - bh * s) / 2;
    return setup;
}

bool dxfWritePdf(const DxfScene& scene, int tab, const DxfPdfJob& job, QString& error)
{
    QPdfWriter pdf(job.output);
    bool ok = false;
    pdf.setPageSize(pageSizeNamed(job.paper, ok));
    pdf.setPageOrientation(job.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setResolution(kPdfDpi);
    pdf.setTitle(QFileInfo(job.drawing).fileName());
    pdf.setCreator(QStringLiteral("Lettrax"));
    const QRect page = pdf.pageLayout().fullRectPixels(kPdfDpi);
    DxfPaper paper;
    paper.width = page.width();
    paper.height = page.height();
    paper.dpi = kPdfDpi;
    DxfPageSetup setup;
    if (job.scale > 0) {
        setup.mm = job.scale;
        setup.margin = job.margin;
    } else {
        setup = dxfFitPageSetup(dxfTabExtents(scene, tab), paper, job.margin);
    }
    QPainter painter;
    if (!painter.begin(&pdf)) {
        error = QStringLiteral("cannot write ") + job.output;
        return false;
    }
    dxfPrintPage(painter, scene, tab, setup, paper, true);
    if (!painter.end()) {
        error = QStringLiteral("cannot write ") + job.output;
        return false;
    }
    return true;
}

int runDxfPdf(const QStringList& arguments, QTextStream&, QTextStream& err)
{
    QStringList args = arguments;
    if (!args.isEmpty() && args.front() == QLatin1String("--dxf-pdf"))
        args.removeFirst();
    DxfPdfJob job;
    QString error;
    if (!parseDxfPdfArguments(args, job, error)) {
        err << "lettrax --dxf-pdf: " << error << "\n";
        return 2;
    }
    DxfDrawing drawing;
    if (!loadDxfForCommand(job.drawing, QStringLiteral("--dxf-pdf"), drawing, err))
        return 1;
    int tab = 0;
    if (!job.layout.isEmpty()) {
        const QStringList& tabs = drawing.index().tabs;
        tab = -1;
        for (int t = 0; t < tabs.size(); ++t) {
            if (tabs[t].trimmed().compare(job.layout.trimmed(), Qt::CaseInsensitive) == 0)
                tab = t;
        }
        if (tab < 0) {
            err << "lettrax --dxf-pdf: " << job.drawing << " has no layout " << job.layout << " (it has: "
                << tabs.join(QStringLiteral(", ")) << ")\n";
            return 1;
        }
    }
    const DxfScene scene(drawing);
    if (!dxfWritePdf(scene, tab, job, error)) {
        err << "lettrax --dxf-pdf: " << error << "\n";
        return 1;
    }
    return 0;
}
