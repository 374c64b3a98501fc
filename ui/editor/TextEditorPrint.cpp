// Printing of the editor control.
#include "ui/editor/TextEditor.h"

#include "common/Cp1252.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

namespace {

QString expandTabs(const QString& line)
{
    QString out;
    for (const QChar c : line) {
        // Tabs pad to the next multiple of 8 in the output: "ab\tc" becomes "ab", six spaces, then
        // "c".
        if (c == QLatin1Char('\t'))
            out += QString(8 - out.size() % 8, QLatin1Char(' '));
        else
            out += c;
    }
    return out;
}

} // namespace

bool TextEditor::Drucken(const QString& title, QPrinter* printer)
{
    // A printer passed in is used as it is; otherwise a high-resolution printer with the system
    // defaults is used.
    if (printer)
        return printDocument(*printer, title);
    QPrinter own(QPrinter::HighResolution);
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        // No printer on this system: the pages go to a PDF file.
        const QString path = QFileDialog::getSaveFileName(this, title, title + QStringLiteral(".pdf"),
                                                          QStringLiteral("PDF (*.pdf)"));
        // Cancelling the file dialog returns false without printing anything.
        if (path.isEmpty())
            return false;
        own.setOutputFormat(QPrinter::PdfFormat);
        own.setOutputFileName(path);
    }
    return printDocument(own, title);
}

bool TextEditor::printDocument(QPrinter& printer, const QString& title)
{
    printer.setDocName(title);
    QPainter p;
    if (!p.begin(&printer))
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    p.setFont(font0_);
    p.setPen(Qt::black);
    const QFontMetrics fm(p.font(), &printer);
    const int lineHeight = fm.height();
    // 25.39995 as the printing has always used, not 25.4.
    const int margin = int(std::trunc(printbordermm / 25.39995 * printer.logicalDpiX()));
    const int pageHeight = printer.height();
    int y = margin;

    // Its own walk through the lines, so the line iterator the interpreter
    // may be using stays where it is.
    BlockStore& mem = doc_.mem();
    const qint64 size = mem.size();
    constexpr qint64 kChunk = 1 << 16;
    QByteArray chunk;
    qint64 chunkPos = 0;
    qint64 pos = 0;
    // Bytes are fetched in 64 KiB chunks, refetched whenever at leaves the chunk in hand; at or
    // past the end it gives -1, so the CR LF lookahead at the last byte finds no LF.
    auto byteAt = [&](qint64 at) -> int {
        if (at < chunkPos || at >= chunkPos + chunk.size()) {
            chunkPos = at;
            chunk = mem.getdata(at, kChunk);
        }
        return at < size ? static_cast<unsigned char>(chunk[at - chunkPos]) : -1;
    };
    bool ok = true;
    while (pos < size) {
        QByteArray line;
        int b = -1;
        while (pos < size) {
            b = byteAt(pos);
            if (b == '\r' || b == '\n')
                break;
            // Zero bytes are left out of the printed line.
            if (b != 0)
                line.append(char(b));
            ++pos;
        }
        if (pos < size)
            pos += (b == '\r' && byteAt(pos + 1) == '\n') ? 2 : 1;
        // A new page starts once a line would reach one line height above the bottom margin, but
        // never while y is still at the top, so the first line of a page is always drawn.
        if (y + lineHeight > pageHeight - margin - lineHeight && y > margin) {
            if (!printer.newPage()) {
                ok = false;
                break;
            }
            y = margin;
        }
        // An empty line is drawn as a space.
        const QString text = line.isEmpty() ? QStringLiteral(" ") : expandTabs(fromCp1252(line));
        p.drawText(margin, y + fm.ascent(), text);
        y += lineHeight;
    }
    // p.end() runs even after a failed newPage, and its result is combined with the earlier one.
    ok = p.end() && ok;
    QApplication::restoreOverrideCursor();
    return ok;
}
