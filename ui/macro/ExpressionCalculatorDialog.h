#pragma once

#include <QDialog>

#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;
class MacroVariables;
struct AppContext;

// "Ausdruck berechnen": a calculator for macro expressions that works with
// the variables of the last interpreter run.
class ExpressionCalculatorDialog : public QDialog {
    Q_OBJECT
public:
    explicit ExpressionCalculatorDialog(AppContext& context, QWidget* parent = nullptr);

    // The variables of the last run and its bracket option.
    void setVariables(const MacroVariables& variables, bool squareBracketComments = false);

    QLineEdit* expressionEdit() const { return edit_; }
    QListWidget* resultList() const { return results_; }
    QPushButton* button(const QString& caption) const;

    // "Berechnen": adds "expression =" and the result text to the list.
    void calculate();

private:
    void insertText(const QString& text);

    AppContext& context_;
    QLineEdit* edit_;
    QListWidget* results_;
    std::vector<QPushButton*> buttons_;
    std::vector<double> values_;
    bool squareComments_ = false;
};
