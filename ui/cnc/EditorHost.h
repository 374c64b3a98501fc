#pragma once

#include "cnc/Interpreter.h"

#include <functional>
#include <vector>

class QStackedWidget;
class VariablesWindow;
class TextEditor;

// What a backplot run needs from the editor window: a subprogram file that
// a program calls is shown in an editor of its own while it runs when the
// window asks for that ("Zeige gelandene Unterprogramme im Editor"), and
// assignments reach the variables window while an animation runs.
class EditorHost : public InterpreterHost {
public:
    explicit EditorHost(QStackedWidget& editors);
    ~EditorHost() override;

    std::function<bool()> showSubprograms;
    std::function<bool()> animating;
    VariablesWindow* variables = nullptr;

    LineSource* openSubprogram(const QString& path) override;
    void closeSubprogram(LineSource* source) override;
    void variableAssigned(int number, double value) override;

    // The editors of subprograms open now, the innermost last.
    const std::vector<TextEditor*>& subprogramEditors() const { return shown_; }

private:
    QStackedWidget& editors_;
    std::vector<TextEditor*> shown_;
};
