#pragma once

#include <QAbstractTableModel>

class TextTable;

// The text table as the translation editor's grid: one row per record, one
// column per text column, headers from the language table.
class TextTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TextTableModel(TextTable& table, QObject* parent = nullptr);

    // Re-reads the records (after rows were learned or deleted).
    void refill();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    void cellEdited();

private:
    TextTable& table_;
    int rows_ = 0;
};
