/*
 * Shows each subprogram that a running program opens in a new TextEditor on the window's
 * QStackedWidget, and removes that editor again when the subprogram closes. shown_ keeps these
 * editors in opening order, so closing one returns the view to the enclosing text. Sources this
 * host did not create are passed to InterpreterHost's own handling. The host owns its editors and
 * deletes any that are still open when it is destroyed.
 */
#include "ui/cnc/EditorHost.h"

#include "ui/editor/TextEditor.h"
#include "ui/macro/VariablesWindow.h"

#include <QStackedWidget>

#include <algorithm>

EditorHost::EditorHost(QStackedWidget& editors) : editors_(editors) {}

EditorHost::~EditorHost()
{
    for (TextEditor* editor : shown_)
        delete editor;
}

LineSource* EditorHost::openSubprogram(const QString& path)
{
    // With no showSubprograms callback, or when it returns false, the base class opens the file
    // and no editor is shown.
    if (!showSubprograms || !showSubprograms())
        return InterpreterHost::openSubprogram(path);
    auto* editor = new TextEditor;
    editor->setDoNotSetCaption(true);
    editor->setDoCNCHilight(true);
    // A file that fails to open yields null, and the stack is left unchanged.
    if (!editor->OpenFileWithName(path)) {
        delete editor;
        return nullptr;
    }
    editors_.addWidget(editor);
    editors_.setCurrentWidget(editor);
    shown_.push_back(editor);
    return editor;
}

void EditorHost::closeSubprogram(LineSource* source)
{
    const auto it = std::find_if(shown_.begin(), shown_.end(),
                                 [source](TextEditor* e) { return static_cast<LineSource*>(e) == source; });
    if (it == shown_.end()) {
        InterpreterHost::closeSubprogram(source);
        return;
    }
    TextEditor* editor = *it;
    shown_.erase(it);
    editors_.removeWidget(editor);
    delete editor;
    // Back to the caller's text: the editor of the enclosing subprogram or
    // the program itself.
    editors_.setCurrentIndex(shown_.empty() ? 0 : editors_.indexOf(shown_.back()));
}

void EditorHost::variableAssigned(int number, double value)
{
    // Assignments are forwarded only while the variables window is visible and an animation is
    // running.
    if (variables && variables->isVisible() && animating && animating())
        variables->appendAssignment(number, value);
}
