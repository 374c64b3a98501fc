#pragma once

#include <QWidget>

class QListWidget;
class MacroVariables;
struct AppContext;

// "Variablen anzeigen": the variables #1 … #999 that are not 0, as they were
// before the last block's assignments. A tool window that stays on top; while
// an animation runs the editor window appends every assignment.
class VariablesWindow : public QWidget {
    Q_OBJECT
public:
    explicit VariablesWindow(AppContext& context, QWidget* parent = nullptr);

    // Fills the list from the variables of the last run (their ova values).
    void setVariables(const MacroVariables& variables);
    // One assignment during an animation: "n: value".
    void appendAssignment(int number, double value);

    QListWidget* list() const { return list_; }

private:
    AppContext& context_;
    QListWidget* list_;
};
