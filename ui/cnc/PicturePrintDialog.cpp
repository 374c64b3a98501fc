/*
 * Lets the user choose how a picture fills a printed page, and prints it. Either the whole page is
 * used or custom width and height percentages apply, which are only enabled while the custom
 * button is checked. options() and setOptions() convert between the controls and
 * PicturePrintOptions. printPicture asks picturePrintRect for the target rectangle within the
 * page's printable area and draws the image there.
 */
#include "ui/cnc/PicturePrintDialog.h"

#include "ui/widgets/DialogControls.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QPainter>
#include <QPrinter>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

// The AppContext parameter is not used.
PicturePrintDialog::PicturePrintDialog(AppContext&, QWidget* parent)
    : QDialog(parent), full_(new QRadioButton(QStringLiteral("Seite voll nutzen"), this)),
      custom_(new QRadioButton(QStringLiteral("Benutzerdefiniert"), this)), width_(new QSpinBox(this)),
      height_(new QSpinBox(this)), aspect_(new QCheckBox(QStringLiteral("Seitenverhältnis beibehalten"), this)),
      centred_(new QCheckBox(QStringLiteral("Zentrierte Ausgabe"), this))
{
    setObjectName(QStringLiteral("TPrintForm"));
    setWindowTitle(QStringLiteral("Bild drucken..."));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(full_);
    layout->addWidget(custom_);
    auto* sizes = new QFormLayout;
    // Both sizes run from 1 to 100 percent and start at 50 before setOptions overwrites them.
    for (QSpinBox* box : {width_, height_}) {
        box->setRange(1, 100);
        box->setValue(50);
    }
    sizes->addRow(QStringLiteral("Breite in %:"), width_);
    sizes->addRow(QStringLiteral("Höhe in %:"), height_);
    layout->addLayout(sizes);
    layout->addWidget(aspect_);
    layout->addWidget(centred_);
    layout->addWidget(dialogcontrols::okCancelButtons(this));
    // Only full_ is connected: both buttons share this parent and are auto-exclusive, so full_
    // toggles whenever custom_ changes as well.
    connect(full_, &QRadioButton::toggled, this, &PicturePrintDialog::enableSizes);
    // Applies the default options, which also sets the enabled state of the size boxes.
    setOptions(PicturePrintOptions{});
}

void PicturePrintDialog::enableSizes()
{
    width_->setEnabled(custom_->isChecked());
    height_->setEnabled(custom_->isChecked());
}

PicturePrintOptions PicturePrintDialog::options() const
{
    PicturePrintOptions o;
    o.fullPage = full_->isChecked();
    o.widthPercent = width_->value();
    o.heightPercent = height_->value();
    o.keepAspect = aspect_->isChecked();
    o.centred = centred_->isChecked();
    return o;
}

void PicturePrintDialog::setOptions(const PicturePrintOptions& o)
{
    full_->setChecked(o.fullPage);
    custom_->setChecked(!o.fullPage);
    width_->setValue(o.widthPercent);
    height_->setValue(o.heightPercent);
    aspect_->setChecked(o.keepAspect);
    centred_->setChecked(o.centred);
    enableSizes();
}

bool printPicture(const QImage& picture, QPrinter& printer, const PicturePrintOptions& options,
                  const QString& title)
{
    printer.setDocName(title);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The paint rectangle is in printer device pixels and excludes the margins. An empty target
    // skips drawing but the job is still ended, and the result is that of painter.end().
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRect target = picturePrintRect(picture.size(), page.size(), options);
    if (!target.isEmpty())
        painter.drawImage(target, picture);
    return painter.end();
}
