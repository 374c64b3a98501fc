/*
 * Presents the TextTable records as a flat grid with one row per record. The row count is cached
 * in rows_ and re-read only in the constructor and in refill, so views see added or removed
 * records only after refill. Edits are written straight into the table through setCell, and then
 * cellEdited is emitted.
 */
#include "ui/texttable/TextTableModel.h"

#include "texttable/Languages.h"
#include "texttable/TextTable.h"

TextTableModel::TextTableModel(TextTable& table, QObject* parent) : QAbstractTableModel(parent), table_(table)
{
    rows_ = int(table_.records().size());
}

void TextTableModel::refill()
{
    beginResetModel();
    rows_ = int(table_.records().size());
    endResetModel();
}

int TextTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int TextTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : TextRecord::kColumns;
}

QVariant TextTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const auto& records = table_.records();
    // Checks against the live record list, because the cached rows_ can be stale until refill.
    if (index.row() >= int(records.size()))
        return {};
    return records[index.row()].columns[index.column()];
}

QVariant TextTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return columnHeader(section);
    // Rows are numbered from 1 in the vertical header.
    return section + 1;
}

bool TextTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.row() >= int(table_.records().size()))
        return false;
    table_.setCell(index.row(), index.column(), value.toString());
    emit dataChanged(index, index);
    // TranslationEditor uses this signal to restart its save timer.
    emit cellEdited();
    return true;
}

Qt::ItemFlags TextTableModel::flags(const QModelIndex& index) const
{
    // Every cell, column 0 included, is editable.
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}
