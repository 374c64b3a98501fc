/*
 * Edits six backplot colours, a font size and a rapid rate. The colours live in colors_ and are
 * reached by a 1-based shape number through shape(), which the buttons, restore and save all use.
 * Every colour change redraws the swatch on that button. restore reads a stored value over the
 * current one only when it parses and lies in range; save writes every value back under the same
 * keys.
 */
#include "ui/cnc/ViewSettingsDialog.h"

#include "cnc/BackplotDxf.h"
#include "frame/SettingsStore.h"
#include "ui/widgets/AppContext.h"

#include "ui/widgets/DialogControls.h"

#include <QColorDialog>
#include <QDoubleSpinBox>
#include <QPainter>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const QString kSection = QStringLiteral("TOptionenForm");

// The colour a button sets, shown on the button itself.
void showSwatch(QPushButton* button, quint32 rgb)
{
    // The pixmap is twice the icon size, for example 64x32 for the 32x16 icon size that the
    // constructor sets.
    QPixmap swatch(button->iconSize() * 2);
    // Stored colours carry no alpha, so full opacity is added before filling.
    swatch.fill(QColor(QRgb(0xFF000000u | rgb)));
    QPainter painter(&swatch);
    painter.setPen(button->palette().color(QPalette::WindowText));
    // The outline is pulled in by one pixel on the right and bottom so that it falls inside the
    // pixmap.
    painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    painter.end();
    button->setIcon(QIcon(swatch));
}

} // namespace

ViewSettingsDialog::ViewSettingsDialog(AppContext& context, QWidget* parent) : QDialog(parent), context_(context)
{
    setObjectName(kSection);
    setWindowTitle(QStringLiteral("Optionen"));
    auto* layout = new QVBoxLayout(this);
    static const char16_t* const captions[6] = {u"Hintergrundfarbe...",  u"Farbe für G1 Linien",
                                                u"Farbe für G0 Linien",  u"Farbe für G2 Linien",
                                                u"Farbe für G3 Linien",  u"Farbe für Achsen"};
    for (int i = 0; i < 6; ++i) {
        buttons_[i] = new QPushButton(QString::fromUtf16(captions[i]), this);
        // Button index i edits shape i + 1, because shape numbers start at 1.
        connect(buttons_[i], &QPushButton::clicked, this, [this, i] { pick(i + 1); });
        buttons_[i]->setIconSize(QSize(32, 16));
        showSwatch(buttons_[i], shape(i + 1));
        layout->addWidget(buttons_[i]);
    }
    auto* font = new QFormLayout;
    fontSize_ = new QSpinBox(this);
    fontSize_->setRange(1, 100);
    fontSize_->setValue(11);
    font->addRow(QStringLiteral("Schriftgröße:"), fontSize_);
    rapidRate_ = new QDoubleSpinBox(this);
    rapidRate_->setObjectName(QStringLiteral("RapidRate"));
    rapidRate_->setRange(1, 1000000);
    rapidRate_->setDecimals(0);
    rapidRate_->setSingleStep(500);
    rapidRate_->setValue(kDefaultRapidMmPerMinute);
    font->addRow(QStringLiteral("Eilgang für die Bearbeitungszeit (mm/min):"), rapidRate_);
    layout->addLayout(font);
    layout->addWidget(dialogcontrols::okCancelButtons(this));
    chooseColor = [this](const QColor& current) {
        return QColorDialog::getColor(current, this, QString(), QColorDialog::ColorDialogOptions());
    };
}

// Numbers 1 to 5 pick a named colour. 6 and any other value fall through to the axes colour, so an
// out-of-range number never fails here.
quint32& ViewSettingsDialog::shape(int n)
{
    switch (n) {
    case 1: return colors_.background;
    case 2: return colors_.g1;
    case 3: return colors_.g0;
    case 4: return colors_.g2;
    case 5: return colors_.g3;
    default: break;
    }
    return colors_.axes;
}

void ViewSettingsDialog::pick(int n)
{
    if (!chooseColor)
        return;
    // The current colour is offered with full opacity. A cancelled chooser returns an invalid
    // colour, and then nothing changes.
    const QColor chosen = chooseColor(QColor(QRgb(0xFF000000u | shape(n))));
    if (chosen.isValid()) {
        // Alpha is masked off so the stored value stays within 0xFFFFFF, the range that restore
        // accepts.
        shape(n) = chosen.rgb() & 0xFFFFFFu;
        showSwatch(buttons_[n - 1], shape(n));
    }
}

void ViewSettingsDialog::setColors(const BackplotColors& colors)
{
    colors_ = colors;
    for (int n = 1; n <= 6; ++n)
        showSwatch(buttons_[n - 1], shape(n));
}
int ViewSettingsDialog::fontSize() const { return fontSize_->value(); }
void ViewSettingsDialog::setFontSize(int size) { fontSize_->setValue(size); }
double ViewSettingsDialog::rapidRate() const { return rapidRate_->value(); }

void ViewSettingsDialog::restore()
{
    SettingsStore& s = context_.settings;
    for (int n = 1; n <= 6; ++n) {
        const QString key = QStringLiteral("Shape%1.Brush.Color").arg(n);
        bool ok = false;
        const uint value = s.value(kSection, key).toUInt(&ok);
        // A missing, non-numeric or wider-than-24-bit value keeps the current colour, but the
        // swatch is redrawn in every case.
        if (ok && value <= 0xFFFFFFu)
            shape(n) = value;
        showSwatch(buttons_[n - 1], shape(n));
    }
    bool ok = false;
    const int size = s.value(kSection, QStringLiteral("SpinEdit1.Value")).toInt(&ok);
    // The bounds 1 to 100 match the spin box range set in the constructor.
    if (ok && size >= 1 && size <= 100)
        fontSize_->setValue(size);
    const double rate = s.value(kSection, QStringLiteral("RapidRate.Value")).toDouble(&ok);
    if (ok && rate >= rapidRate_->minimum() && rate <= rapidRate_->maximum())
        rapidRate_->setValue(rate);
}

void ViewSettingsDialog::save()
{
    SettingsStore& s = context_.settings;
    for (int n = 1; n <= 6; ++n)
        s.setValue(kSection, QStringLiteral("Shape%1.Brush.Color").arg(n), uint(shape(n)));
    s.setValue(kSection, QStringLiteral("SpinEdit1.Value"), fontSize_->value());
    s.setValue(kSection, QStringLiteral("RapidRate.Value"), rapidRate_->value());
}
