#pragma once

#include <QDialog>

class FrozenColumnView;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTimer;
class TextTableModel;
struct AppContext;

// "Übersetzen": the translators' window. Every row of the text table in a
// grid of 30 columns; edits are saved a second after the last keystroke.
class TranslationEditor : public QDialog {
    Q_OBJECT
public:
    static constexpr int kSaveDelayMs = 1000;

    explicit TranslationEditor(AppContext& context, QWidget* parent = nullptr);

    // Deletes grid row `row` (one per record) after asking; the table is saved
    // and the grid refilled either way.
    void deleteRow(int row);
    // Searches the grid for the text of the search field.
    void search();

    FrozenColumnView* grid() const { return grid_; }
    bool savePending() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void saveNow();

    AppContext& context_;
    TextTableModel* model_;
    FrozenColumnView* grid_;
    QLineEdit* searchText_;
    QCheckBox* fixFirstColumn_;
    QTimer* saveTimer_;
};
