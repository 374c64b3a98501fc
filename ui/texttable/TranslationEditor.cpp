/*
 * Shows the text table in a FrozenColumnView over a TextTableModel, with a search field, row
 * deletion and a checkbox that fixes the first column. Each edit starts or restarts a single-shot
 * timer. saveNow writes the table when that timer fires, when the dialog closes with a save
 * pending, and after every delete attempt. showEvent refills the model so rows added while the
 * dialog was hidden appear. Prompts are numbered MainMessage texts shown through the context's ask
 * helper.
 */
#include "ui/texttable/TranslationEditor.h"

#include "texttable/MessageLists.h"
#include "texttable/TextTable.h"
#include "ui/texttable/FrozenColumnView.h"
#include "ui/texttable/TextTableModel.h"
#include "ui/widgets/AppContext.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

TranslationEditor::TranslationEditor(AppContext& context, QWidget* parent)
    : QDialog(parent), context_(context), model_(new TextTableModel(context.texts, this)),
      grid_(new FrozenColumnView(this)), searchText_(new QLineEdit(this)),
      fixFirstColumn_(new QCheckBox(QStringLiteral("Erste Spalte fixieren"), this)), saveTimer_(new QTimer(this))
{
    setObjectName(QStringLiteral("TTranslateForm"));
    setWindowTitle(QStringLiteral("Übersetzen"));
    resize(1000, 600);

    auto* back = new QPushButton(QStringLiteral("Zurück..."), this);
    auto* find = new QPushButton(QStringLiteral("Suchen"), this);
    auto* remove = new QPushButton(QStringLiteral("Zeile löschen"), this);
    // With autoDefault off, pressing Enter in the grid or the search field does not click one of
    // these buttons.
    back->setAutoDefault(false);
    find->setAutoDefault(false);
    remove->setAutoDefault(false);
    searchText_->setObjectName(QStringLiteral("SearchEdit"));

    auto* bar = new QHBoxLayout;
    bar->addWidget(back);
    bar->addWidget(searchText_, 1);
    bar->addWidget(find);
    bar->addWidget(remove);
    bar->addWidget(fixFirstColumn_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(grid_, 1);

    grid_->setModel(model_);
    grid_->horizontalHeader()->setDefaultSectionSize(250);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);

    saveTimer_->setSingleShot(true);
    saveTimer_->setInterval(kSaveDelayMs);
    connect(saveTimer_, &QTimer::timeout, this, &TranslationEditor::saveNow);
    // start() on an active timer restarts it, so the save runs kSaveDelayMs after the last edit.
    // Example: edits at 0 ms and 600 ms save at 1600 ms.
    connect(model_, &TextTableModel::cellEdited, saveTimer_, qOverload<>(&QTimer::start));
    connect(back, &QPushButton::clicked, this, &QDialog::close);
    connect(find, &QPushButton::clicked, this, &TranslationEditor::search);
    // currentIndex().row() is -1 when no cell is current, and deleteRow skips the question in that
    // case.
    connect(remove, &QPushButton::clicked, this, [this] { deleteRow(grid_->currentIndex().row()); });
    connect(fixFirstColumn_, &QCheckBox::toggled, grid_, &FrozenColumnView::setFirstColumnFixed);
}

bool TranslationEditor::savePending() const { return saveTimer_->isActive(); }

void TranslationEditor::saveNow()
{
    saveTimer_->stop();
    context_.texts.SaveTable();
}

void TranslationEditor::showEvent(QShowEvent* event)
{
    // Rows learned since the grid was last filled show up now.
    model_->refill();
    QDialog::showEvent(event);
}

void TranslationEditor::closeEvent(QCloseEvent* event)
{
    // Pending edits are written before the closing message appears.
    if (saveTimer_->isActive())
        saveNow();
    context_.ask().information(this, MainMessage(context_.texts, 2), MainMessage(context_.texts, 1));
    QDialog::closeEvent(event);
}

void TranslationEditor::keyPressEvent(QKeyEvent* event)
{
    // While a cell is being edited, Delete goes to the editor and deletes characters instead of
    // the row.
    if (event->key() == Qt::Key_Delete && !grid_->editing()) {
        deleteRow(grid_->currentIndex().row());
        return;
    }
    QDialog::keyPressEvent(event);
}

void TranslationEditor::deleteRow(int row)
{
    TextTable& table = context_.texts;
    if (row >= 0 && row < int(table.records().size())) {
        // Column 0's text is shown in the question so the user sees which record is meant.
        const QString german = table.records()[row].columns[0];
        const auto answer = context_.ask().question(this, MainMessage(table, 36), german,
                                                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // No and Cancel both keep the record.
        if (answer == QMessageBox::Yes)
            table.removeRecord(row);
    }
    saveNow();
    model_->refill();
    // The cursor stays on the same row number, which is now the next record. If the last row was
    // deleted, that number is out of range and no cursor is set.
    if (row >= 0 && row < model_->rowCount())
        grid_->setCurrentIndex(model_->index(row, 0));
}

void TranslationEditor::search()
{
    // Upper-casing both sides makes the match case-insensitive. An empty search text matches every
    // cell, because contains("") is true.
    const QString wanted = searchText_->text().toUpper();
    const int rows = model_->rowCount();
    const int columns = model_->columnCount();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const QModelIndex cell = model_->index(r, c);
            if (!model_->data(cell, Qt::DisplayRole).toString().toUpper().contains(wanted))
                continue;
            grid_->setCurrentIndex(cell);
            grid_->scrollTo(cell, QAbstractItemView::PositionAtTop);
            // columnViewportPosition is relative to the viewport, so adding the current scroll
            // value gives the absolute offset and brings the found column to the left edge.
            // Example: value 500 plus position 250 gives 750.
            grid_->horizontalScrollBar()->setValue(grid_->columnViewportPosition(c)
                                                   + grid_->horizontalScrollBar()->value());
            const auto answer = context_.ask().question(this, MainMessage(context_.texts, 37),
                                                        MainMessage(context_.texts, 38),
                                                        QMessageBox::Yes | QMessageBox::No);
            // Yes continues with the next match in row-major order, and any other answer stops.
            // After the last match the loop ends without a message.
            if (answer != QMessageBox::Yes)
                return;
        }
    }
}
