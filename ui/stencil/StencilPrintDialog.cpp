/*
 * Shows one stencil page in a zoomable preview and prints it, either to a printer or to a PDF
 * file. printStencil and paintPreview both place the text with stencil::pageFrame, so the preview
 * and the print share the same layout at different resolutions. setStencil must come before
 * printing, because it supplies the glyph cache, settings and lines that both paths draw. The spin
 * boxes repaint the preview on every change, and FormSettings stores their values under the
 * dialog's object name.
 */
#include "ui/stencil/StencilPrintDialog.h"

#include "texttable/MessageLists.h"
#include "texttable/TextTable.h"
#include "ui/widgets/AppContext.h"
#include "ui/widgets/DialogControls.h"
#include "ui/widgets/FormSettings.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace dialogcontrols;

namespace {

// The paper in device pixels of a resolution.
QSizeF paperPixels(const QPrinter& printer, double dpi)
{
    // fullRect covers the whole sheet, not just the printable area, and matches setFullPage(true)
    // in printStencil. For example, A4 (8.27 × 11.69 in) at 600 dpi gives about 4962 × 7014
    // pixels.
    const QSizeF inches = printer.pageLayout().fullRect(QPageLayout::Inch).size();
    return {inches.width() * dpi, inches.height() * dpi};
}

// A plain widget that hands its painting to the dialog's callback and reports wheel turns as
// scroll steps.
class PagePreview : public QWidget {
public:
    PagePreview(QWidget* parent, std::function<void(QWidget*)> paint) : QWidget(parent), paint_(std::move(paint))
    {
        setObjectName(QStringLiteral("PaintBox1"));
        setMinimumSize(360, 420);
    }
    std::function<void(int)> wheel;

protected:
    void paintEvent(QPaintEvent*) override { paint_(this); }
    void wheelEvent(QWheelEvent* event) override
    {
        // Turning the wheel up (positive delta) scrolls the page up by 20 pixels, and turning it
        // down scrolls 20 pixels further down.
        if (wheel)
            wheel(event->angleDelta().y() > 0 ? -20 : 20);
        // Accepting the event keeps the wheel from also scrolling a parent widget.
        event->accept();
    }

private:
    std::function<void(QWidget*)> paint_;
};

} // namespace

bool printStencil(QPrinter& printer, stencil::StencilGlyphCache& cache, const stencil::StencilSettings& settings,
                  const QStringList& lines, const stencil::StencilPrintSettings& print, const QString& title)
{
    printer.setDocName(title);
    // With full-page mode, the painter's origin is the paper's corner, so margins are measured
    // from the sheet's edge rather than from the printable area.
    printer.setFullPage(true);
    QPainter painter;
    // If begin fails, nothing is drawn and the caller shows its error.
    if (!painter.begin(&printer))
        return false;
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The frame is computed in printer device pixels, so the same millimetre settings give the
    // same physical size at any printer resolution.
    const double dpi = printer.logicalDpiX();
    const stencil::StencilFrame frame = stencil::pageFrame(print, dpi, paperPixels(printer, dpi).width());
    stencil::paintStencil(painter, cache, settings, lines, frame);
    // end() can still report a failed job, and its result becomes the return value.
    return painter.end();
}

StencilPrintDialog::StencilPrintDialog(AppContext& context, QWidget* parent)
    : QDialog(parent), context_(context), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("TSchabloneDruckenForm"));
    setWindowTitle(QStringLiteral("Schablone Drucken"));
    // The object name must be set first, because FormSettings uses it as the stored section name.
    stored_ = std::make_unique<FormSettings>(context.settings, objectName(), this);
    const stencil::StencilPrintSettings defaults;
    zoomSpin = new QSpinBox(this);
    zoomSpin->setObjectName(QStringLiteral("ZoomEd"));
    // The zoom is a percentage of the screen's resolution (see paintPreview).
    zoomSpin->setRange(10, 1000);
    zoomSpin->setSingleStep(10);
    zoomSpin->setValue(defaults.zoom);
    penWidthSpin = realEdit(this, "StarkEd", defaults.penWidthMm, 0.01, 100, 2);
    penWidthSpin->setSingleStep(0.1);
    offsetx = realEdit(this, "offsetx", defaults.marginXMm, 0, 10000, 2);
    offsetx->setSingleStep(5);
    OffsetY = realEdit(this, "OffsetY", defaults.marginTopMm, 0, 10000, 2);
    OffsetY->setSingleStep(5);
    letterHeightSpin = realEdit(this, "HochEd", defaults.letterHeightMm, 0.1, 10000, 2);
    letterHeightSpin->setSingleStep(5);
    backButton = new QPushButton(QStringLiteral("Zurück..."), this);
    backButton->setObjectName(QStringLiteral("BackBtn"));
    setupButton = new QPushButton(QStringLiteral("Drucker einrichten...."), this);
    setupButton->setObjectName(QStringLiteral("SetupBtn"));
    printButton = new QPushButton(QStringLiteral("Drucken..."), this);
    printButton->setObjectName(QStringLiteral("PrintBtn"));
    auto* box = new PagePreview(this, [this](QWidget* w) { paintPreview(w); });
    // Scrolling is clamped at zero and has no lower limit on the page.
    box->wheel = [this, box](int step) {
        scroll_ = std::max(0, scroll_ + step);
        box->update();
    };
    preview = box;

    auto* controls = new QGridLayout;
    addRow(controls, this, u"Zoom:", zoomSpin);
    addRow(controls, this, u"Strichstärke in mm:", penWidthSpin);
    addRow(controls, this, u"Rand Links/Rechts in mm:", offsetx);
    addRow(controls, this, u"Rand Oben in mm:", OffsetY);
    addRow(controls, this, u"Buchstabenhöhe in mm", letterHeightSpin);
    controls->setRowStretch(controls->rowCount(), 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(backButton);
    buttons->addStretch();
    buttons->addWidget(setupButton);
    buttons->addWidget(printButton);
    auto* top = new QHBoxLayout;
    top->addLayout(controls);
    top->addWidget(preview, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    resize(900, 640);

    connect(backButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(setupButton, &QPushButton::clicked, this, &StencilPrintDialog::setupPrinter);
    connect(printButton, &QPushButton::clicked, this, &StencilPrintDialog::printPage);
    // Every value that changes the layout repaints the preview straight away.
    connect(zoomSpin, &QSpinBox::valueChanged, preview, qOverload<>(&QWidget::update));
    for (QDoubleSpinBox* edit : {penWidthSpin, offsetx, OffsetY, letterHeightSpin})
        connect(edit, &QDoubleSpinBox::valueChanged, preview, qOverload<>(&QWidget::update));
    // Each stored value is found again by its object name, so every control must carry exactly
    // that name, or findChild finds nothing for it.
    for (const char* name : {"ZoomEd", "StarkEd", "offsetx", "OffsetY", "HochEd"})
        stored_->add(QString::fromLatin1(name) + QStringLiteral(".Value"), findChild<QWidget*>(QString::fromLatin1(name)));
}

StencilPrintDialog::~StencilPrintDialog() = default;

void StencilPrintDialog::setStencil(stencil::StencilGlyphCache* cache, const stencil::StencilSettings& settings,
                                    const QStringList& lines)
{
    // Only the pointer is kept, and the cache stays owned by the caller.
    cache_ = cache;
    settings_ = settings;
    lines_ = lines;
    preview->update();
}

stencil::StencilPrintSettings StencilPrintDialog::printSettings() const
{
    // The values are listed in the member order of StencilPrintSettings (zoom, pen width, side
    // margin, top margin, letter height), as brace initialisation requires.
    return {zoomSpin->value(), penWidthSpin->value(), offsetx->value(), OffsetY->value(), letterHeightSpin->value()};
}

void StencilPrintDialog::paintPreview(QWidget* box)
{
    QPainter painter(box);
    painter.fillRect(box->rect(), palette().window());
    // The screen's dpi is scaled by the zoom. For example, 96 dpi at 200 % gives 192, so A4's 8.27
    // in width is drawn about 1588 pixels wide.
    const double dpi = box->logicalDpiX() * zoomSpin->value() / 100.0;
    const QSizeF paper = paperPixels(*printer_, dpi);
    // A 10-pixel border around the sheet, with the scroll offset moving the whole sheet up.
    painter.translate(10, 10 - scroll_);
    painter.fillRect(QRectF(QPointF(0, 0), paper), Qt::white);
    painter.setPen(Qt::darkGray);
    painter.drawRect(QRectF(QPointF(0, 0), paper));
    // Without a stencil, only the empty sheet is shown.
    if (!cache_)
        return;
    // Clipping to the sheet stops text that runs past the paper from spilling into the grey
    // surroundings.
    painter.setClipRect(QRectF(QPointF(0, 0), paper));
    painter.setRenderHint(QPainter::Antialiasing, true);
    // This is the same pageFrame call as in printStencil, only at the preview's dpi, so the
    // preview is a scaled copy of the print.
    stencil::paintStencil(painter, *cache_, settings_, lines_, stencil::pageFrame(printSettings(), dpi, paper.width()));
}

void StencilPrintDialog::setupPrinter()
{
    QPrintDialog dialog(printer_.get(), this);
    // The dialog's result is ignored, but the paper size may have changed, so the preview is
    // redrawn in either case.
    dialog.exec();
    preview->update();
}

void StencilPrintDialog::printPage()
{
    if (!cache_)
        return;
    // Without a printer the page becomes a PDF file.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        // The previous output file name is offered as the suggested name.
        const QString file = QFileDialog::getSaveFileName(this, QString(), printer_->outputFileName(),
                                                          context_.texts.Translate(u"PDF-Dateien (*.pdf)"));
        // Cancelling the file dialog cancels the print.
        if (file.isEmpty())
            return;
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(file);
    }
    // The current control values are read at the moment of printing, not when the preview was last
    // drawn.
    if (!printStencil(*printer_, *cache_, settings_, lines_, printSettings(), MainMessage(context_.texts, 32)))
        context_.ask().error(this, QString(), context_.texts.Translate(u"Der Drucker konnte nicht gestartet werden."));
}
