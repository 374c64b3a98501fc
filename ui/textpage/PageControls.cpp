/*
 * Factory functions that build the text pages' shared controls, each with its object name, range
 * and default already set. ControlGrid then places them in a three-column grid, one row at a time,
 * with captions in column 0 and controls in columns 1–2. A single counter, row_, moves down on
 * each add, so rows appear in the order they were added. finish() must come after the last row.
 */
#include "ui/textpage/PageControls.h"

#include "platform/font/FontResolver.h"
#include "ui/widgets/TranslateAll.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <limits>

using outline::Alignment;

namespace textpage {

namespace {

// Powers of two from 1 to 512. The default index 3 selects "8".
constexpr const char* kSubdivisionItems[] = {"1", "2", "4", "8", "16", "32", "64", "128", "256", "512"};
constexpr int kDefaultSubdivision = 3;

// Four text lines, aligned as the button aligns the text.
QIcon alignmentIcon(Alignment alignment)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(Qt::black, 1));
    // The four lines sit at y = 3, 6, 9 and 12. The full 12-pixel lines make left, right and
    // centre alignment look the same, so the short lines show the difference.
    const int widths[] = {12, 8, 12, 6};
    for (int i = 0; i < 4; ++i) {
        const int w = widths[i];
        // Left starts at x 2. Right ends at x 13 (14 − w). Centre is around x 8: for example, w =
        // 6 gives x 5 and draws pixels 5 to 10.
        const int x = alignment == Alignment::Left ? 2 : alignment == Alignment::Right ? 14 - w : 8 - w / 2;
        painter.drawLine(x, 3 + i * 3, x + w - 1, 3 + i * 3);
    }
    return QIcon(pixmap);
}

QLabel* label(QWidget* parent, const char* caption) { return new QLabel(QString::fromUtf8(caption), parent); }

} // namespace

QToolButton* alignmentButton(QWidget* parent, const char* name, const char* hint, Alignment alignment)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(QString::fromUtf8(hint));
    button->setIcon(alignmentIcon(alignment));
    // Each button can be checked, and any one-of-three grouping is left to the caller.
    button->setCheckable(true);
    button->setAutoRaise(true);
    return button;
}

QPushButton* pushButton(QWidget* parent, const char* name, const char* caption)
{
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QSpinBox* spinEdit(QWidget* parent, const char* name, int minimum, int maximum, int step, int value)
{
    auto* edit = new QSpinBox(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setRange(minimum, maximum);
    edit->setSingleStep(step);
    edit->setValue(value);
    return edit;
}

QSpinBox* spacingEdit(QWidget* parent, const char* name, int step, int value)
{
    // The range is symmetric: −INT_MAX to INT_MAX, not INT_MIN, so either limit can be negated
    // without overflow.
    constexpr int kUnbounded = std::numeric_limits<int>::max();
    return spinEdit(parent, name, -kUnbounded, kUnbounded, step, value);
}

QCheckBox* checkBox(QWidget* parent, const char* name, const char* caption, bool checked)
{
    auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(checked);
    return box;
}

QPlainTextEdit* textEdit(QWidget* parent, const char* name)
{
    auto* edit = new QPlainTextEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // Lines break only where the user breaks them.
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->setMinimumHeight(90);
    keepUntranslated(edit);
    return edit;
}

QComboBox* subdivisionChoice(QWidget* parent, const char* name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    for (const char* item : kSubdivisionItems)
        combo->addItem(QString::fromLatin1(item));
    combo->setCurrentIndex(kDefaultSubdivision);
    keepUntranslated(combo);
    return combo;
}

QComboBox* fontChoice(QWidget* parent, const char* name)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    // The box is editable so any family name can be typed in. NoInsert keeps typed names out of
    // the list.
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(platform::scalableFontFamilies());
    keepUntranslated(box);
    // If no installed family is called Arial, the name is still shown as typed text.
    const int arial = box->findText(QStringLiteral("Arial"));
    if (arial >= 0)
        box->setCurrentIndex(arial);
    else
        box->setEditText(QStringLiteral("Arial"));
    return box;
}

QDoubleSpinBox* fontHeightEdit(QWidget* parent, const char* name)
{
    auto* edit = new QDoubleSpinBox(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // Three decimals are set before the range, so the minimum of 0.001 survives rounding.
    edit->setDecimals(3);
    edit->setRange(0.001, 32000);
    edit->setValue(2);
    edit->setLocale(QLocale::c());
    return edit;
}

ControlGrid::ControlGrid(QWidget* panel) : panel_(panel), grid_(new QGridLayout(panel))
{
    grid_->setContentsMargins(0, 0, 0, 0);
}

void ControlGrid::addCaption(const char* caption) { addWide(label(panel_, caption)); }

// A wide row spans all three columns and takes a row of its own.
void ControlGrid::addWide(QWidget* control) { grid_->addWidget(control, row_++, 0, 1, 3); }

void ControlGrid::addWide(QLayout* controls) { grid_->addLayout(controls, row_++, 0, 1, 3); }

void ControlGrid::addCaptioned(const char* caption, QWidget* control)
{
    // The caption shares the row with its control, and addUncaptioned advances the row.
    grid_->addWidget(label(panel_, caption), row_, 0);
    addUncaptioned(control);
}

void ControlGrid::addUncaptioned(QWidget* control) { grid_->addWidget(control, row_++, 1, 1, 2); }

void ControlGrid::addSubdivision(QComboBox* combo, const char* unit)
{
    grid_->addWidget(label(panel_, "Spline Kurven teilen in"), row_, 0);
    grid_->addWidget(combo, row_, 1);
    // Caption, box and unit fill the three columns, and the row advances once.
    grid_->addWidget(label(panel_, unit), row_++, 2);
}

void ControlGrid::finish()
{
    // The stretch goes in the first empty row, so the filled rows stay at the top. Rows added
    // after this would land in the stretching row.
    grid_->setRowStretch(row_, 1);
    panel_->setMaximumWidth(420);
}

} // namespace textpage
