#pragma once

#include "stencil/StencilText.h"

#include <QDialog>
#include <QStringList>
#include <memory>

class FormSettings;
class QDoubleSpinBox;
class QPrinter;
class QPushButton;
class QSpinBox;
struct AppContext;

// Prints stencil text on one page of the printer at the chosen letter
// height: margins from the paper's edges, the first baseline one letter
// height below the top margin. Returns false when the printer cannot be
// started.
bool printStencil(QPrinter& printer, stencil::StencilGlyphCache& cache, const stencil::StencilSettings& settings,
                  const QStringList& lines, const stencil::StencilPrintSettings& print, const QString& title);

// TSchabloneDruckenForm, "Schablone Drucken": the page as it will be
// printed, zoomed, with the printer's set-up and the print itself. With no
// printer installed the page goes to a PDF file the user names.
class StencilPrintDialog : public QDialog {
    Q_OBJECT
public:
    explicit StencilPrintDialog(AppContext& context, QWidget* parent = nullptr);
    ~StencilPrintDialog() override;

    // What to print; the cache must outlive the dialog's use.
    void setStencil(stencil::StencilGlyphCache* cache, const stencil::StencilSettings& settings,
                    const QStringList& lines);
    stencil::StencilPrintSettings printSettings() const;
    QPrinter& printer() { return *printer_; }

    QSpinBox* zoomSpin = nullptr;
    QDoubleSpinBox* penWidthSpin = nullptr;
    QDoubleSpinBox* offsetx = nullptr;
    QDoubleSpinBox* OffsetY = nullptr;
    QDoubleSpinBox* letterHeightSpin = nullptr;
    QPushButton* backButton = nullptr;
    QPushButton* setupButton = nullptr;
    QPushButton* printButton = nullptr;
    QWidget* preview = nullptr;

    void setupPrinter();
    void printPage();

private:
    void paintPreview(QWidget* box);

    AppContext& context_;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<FormSettings> stored_;
    stencil::StencilGlyphCache* cache_ = nullptr;
    stencil::StencilSettings settings_;
    QStringList lines_;
    int scroll_ = 0;
};
