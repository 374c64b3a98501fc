/*
 * Printing, page setup and the layer, line type and viewport editors of the DXF editor window. One
 * printer is created on first use and kept. Its paper size and resolution feed `paper()`, which
 * the sheet view, the default viewport and printing all use. The page setup dialog's values are
 * written to the settings after each run of it. The table dialogs hand their fields to the drawing
 * functions, and `afterEdit` then rebuilds the scene and refreshes the controls.
 */
#include "ui/dxfeditor/DxfEditorWindow.h"

#include "dxf/DxfPainter.h"
#include "dxf/DxfTables.h"
#include "dxf/DxfViewports.h"
#include "texttable/TextTable.h"
#include "ui/dxfeditor/DxfPageSetupDialog.h"
#include "ui/dxfeditor/DxfTableDialogs.h"
#include "ui/widgets/AppContext.h"

#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

QPrinter& DxfEditorWindow::printer()
{
    // The printer is made once and kept, so choices made in the printer setup dialog stay in force
    // for later prints and for `paper()`.
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // Full page mode puts the painter's origin at the paper corner rather than at the
        // printable area, which matches `paper()` reporting the whole `paperRect`.
        printer_->setFullPage(true);
        // When the system has no printer, output goes to a PDF file, and `printNow` asks for its
        // name.
        if (QPrinterInfo::availablePrinterNames().isEmpty())
            printer_->setOutputFormat(QPrinter::PdfFormat);
    }
    return *printer_;
}

DxfPaper DxfEditorWindow::paper()
{
    QPrinter& p = printer();
    // The size is in device pixels at the printer's resolution, so width divided by dpi gives
    // inches; for example, a sheet 9921 pixels wide at 1200 dpi is about 8.27 inches.
    const QRectF page = p.paperRect(QPrinter::DevicePixel);
    DxfPaper out;
    out.width = page.width();
    out.height = page.height();
    out.dpi = p.resolution();
    return out;
}

void DxfEditorWindow::Drucken1Click()
{
    // The page setup is saved and the window refreshed however the dialog closed, cancel included;
    // the Vorschau button switches on the preview instead of printing.
    const int answer = pageSetup_->exec();
    pageSetup_->save(context_.settings, kSectionName());
    afterEdit();
    if (answer == DxfPageSetupDialog::PreviewResult)
        setPreview(true);
    else if (answer == QDialog::Accepted)
        printNow();
}

void DxfEditorWindow::pageSetupClick()
{
    // Unlike `Drucken1Click`, accepting here never prints; only the Vorschau result does anything
    // beyond saving the values.
    if (pageSetup_->exec() == DxfPageSetupDialog::PreviewResult)
        setPreview(true);
    pageSetup_->save(context_.settings, kSectionName());
    afterEdit();
}

void DxfEditorWindow::printerSetupClick()
{
    // This edits the shared printer in place; `afterEdit` lets a changed paper size reach the
    // sheet and the preview.
    QPageSetupDialog dialog(&printer(), this);
    dialog.exec();
    afterEdit();
}

bool DxfEditorWindow::printNow()
{
    QPrinter& p = printer();
    // A PDF printer without a file name needs a target first; the `choosePrintTarget` hook takes
    // precedence over the print dialog, which offers neither a selection nor a page range.
    if (p.outputFormat() == QPrinter::PdfFormat && p.outputFileName().isEmpty()) {
        // No printer: the print dialog chooses the PDF file.
        const bool chosen = choosePrintTarget ? choosePrintTarget(p) : [&] {
            QPrintDialog dialog(&p, this);
            dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
            dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
            return dialog.exec() == QDialog::Accepted;
        }();
        if (!chosen)
            return false;
        // Full page mode is set again after the dialog has run, so the print uses the same page
        // geometry that `paper()` reports.
        p.setFullPage(true);
    }
    p.setDocName(translated(u"DXF Datei"));
    QPainter painter;
    // If the painter cannot start on the printer, an error is shown and nothing is printed.
    if (!painter.begin(&p)) {
        context_.ask().error(this, windowTitle(), translated(u"Das Drucken ist fehlgeschlagen."));
        return false;
    }
    // Only the current tab is printed, with line weights shown or hidden as the action is checked;
    // the result of `printNow` is whether the painter finished.
    dxfPrintPage(painter, scene_, drawing_.tab, pageSetup_->setup(), paper(), showWeight_->isChecked());
    return painter.end();
}

void DxfEditorWindow::ViewportAdden(bool showconfig, bool sheet)
{
    // The dialog is always refilled with a default viewport computed from the drawing, the page
    // setup and the paper, so earlier entries are not kept.
    viewportDialog_->setFields(dxfDefaultViewport(drawing_, pageSetup_->setup(), paper()));
    if (showconfig)
        viewportDialog_->exec();
    // The viewport is added however the dialog was closed.
    const DxfStatus status = dxfAddViewport(drawing_, sheet, viewportDialog_->fields());
    showStatus(status);
    afterEdit();
}

void DxfEditorWindow::layersClick()
{
    layerDialog_->setLayers(drawing_.index().layers, drawing_.index().linetype);
    layerDialog_->exec();
    // The layer rows are applied whether the dialog was accepted or cancelled.
    dxfApplyLayerRows(drawing_, layerDialog_->rows());
    if (layerDialog_->newLayerRequested()) {
        newLayerDialog_->prepare(drawing_.index().linetype);
        // Cancelling the new layer dialog adds nothing silently; accepting it with an empty name
        // is reported as a failure instead.
        if (newLayerDialog_->exec() == QDialog::Accepted && !newLayerDialog_->name().isEmpty()) {
            const DxfStatus status = dxfAddNewLayer(drawing_, newLayerDialog_->name(), newLayerDialog_->lineType(),
                                                    newLayerDialog_->lineWeight(), newLayerDialog_->colour());
            showStatus(status);
        } else if (newLayerDialog_->result() == QDialog::Accepted) {
            showStatus(DxfStatus::failure(dxftexts::kNoLayerName));
        }
    }
    afterEdit();
}

void DxfEditorWindow::lineTypesClick()
{
    lineTypeDialog_->prepare();
    // A cancelled dialog returns without a refresh, and the view is refreshed only when the line
    // type was added.
    if (lineTypeDialog_->exec() != QDialog::Accepted)
        return;
    const DxfStatus status =
        dxfAddLineType(drawing_, lineTypeDialog_->name(), lineTypeDialog_->description(), lineTypeDialog_->pattern());
    showStatus(status);
    if (status.ok)
        afterEdit();
}
