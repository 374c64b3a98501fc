#pragma once

#include <QTableView>

// A table view whose first column can be kept in place while the others
// scroll sideways: a second view showing only column 0 lies over the left
// edge and scrolls up and down with the main one.
class FrozenColumnView : public QTableView {
    Q_OBJECT
public:
    explicit FrozenColumnView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    void setFirstColumnFixed(bool fixed);
    bool firstColumnFixed() const;
    bool editing() const { return state() == EditingState; }
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    void placeFrozenView();

    QTableView* frozen_;
};
