/*
 * Lays a second table view over the main view's left edge and shows only column 0 in it. The two
 * views share the model, the selection model and the delegate. Header resize signals keep the
 * overlay's column width and row heights matched, and the two vertical scroll bars drive each
 * other. The overlay stays hidden until setFirstColumnFixed(true). Its geometry is recomputed on
 * resize, on a column-0 resize and on toggling. moveCursor and scrollTo keep keyboard navigation
 * from leaving the current cell under the overlay.
 */
#include "ui/texttable/FrozenColumnView.h"

#include <QHeaderView>
#include <QScrollBar>

FrozenColumnView::FrozenColumnView(QWidget* parent) : QTableView(parent), frozen_(new QTableView(this))
{
    frozen_->setFocusPolicy(Qt::NoFocus);
    frozen_->verticalHeader()->hide();
    frozen_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setStyleSheet(QStringLiteral("QTableView { border: none; }"));
    frozen_->hide();
    // The main viewport goes under the overlay so the overlay draws on top.
    viewport()->stackUnder(frozen_);

    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (section == 0) {
            frozen_->setColumnWidth(0, size);
            placeFrozenView();
        }
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int size) { frozen_->setRowHeight(section, size); });
    // The scroll bars drive each other, but setValue with an unchanged value emits no
    // valueChanged, so the pair settles after one round.
    connect(frozen_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, frozen_->verticalScrollBar(),
            &QAbstractSlider::setValue);
}

void FrozenColumnView::setModel(QAbstractItemModel* model)
{
    QTableView::setModel(model);
    frozen_->setModel(model);
    // With a shared selection model, a selected column-0 cell shows as selected in both views.
    frozen_->setSelectionModel(selectionModel());
    frozen_->setItemDelegate(itemDelegate());
    auto hideOthers = [this] {
        for (int c = 1; c < frozen_->model()->columnCount(); ++c)
            frozen_->setColumnHidden(c, true);
        frozen_->setColumnWidth(0, columnWidth(0));
    };
    hideOthers();
    // Rerun after each model reset so the overlay again shows only column 0 at the main view's
    // width.
    connect(model, &QAbstractItemModel::modelReset, this, hideOthers);
}

void FrozenColumnView::setFirstColumnFixed(bool fixed)
{
    frozen_->setVisible(fixed);
    placeFrozenView();
}

bool FrozenColumnView::firstColumnFixed() const { return frozen_->isVisible(); }

void FrozenColumnView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    placeFrozenView();
}

void FrozenColumnView::placeFrozenView()
{
    // The overlay starts past the vertical header and the frame. Its height covers the header row
    // plus the viewport, so its own header lines up with the main one.
    frozen_->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), columnWidth(0),
                         viewport()->height() + horizontalHeader()->height());
}

QModelIndex FrozenColumnView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = QTableView::moveCursor(action, modifiers);
    // Keep a cell moved to by keyboard from hiding under the fixed column.
    if (firstColumnFixed() && action == MoveLeft && current.column() > 0
        && visualRect(current).topLeft().x() < frozen_->columnWidth(0)) {
        // Shifts the view so the cell starts right at the overlay's edge. Example: scroll value
        // 300, cell x 40, frozen width 120 gives 300 + 40 - 120 = 220.
        const int newValue =
            horizontalScrollBar()->value() + visualRect(current).topLeft().x() - frozen_->columnWidth(0);
        horizontalScrollBar()->setValue(newValue);
    }
    return current;
}

void FrozenColumnView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // While the column is fixed, a column-0 index does no scrolling at all, neither sideways nor
    // up and down.
    if (!firstColumnFixed() || index.column() > 0)
        QTableView::scrollTo(index, hint);
}
