/*
 * Disables the editor and every menu bar and tool bar found in its window, and release turns back
 * on only the widgets it disabled.
 */
#include "ui/cnc/ProgramLock.h"

#include <QMenuBar>
#include <QToolBar>

ProgramLock::ProgramLock(QWidget* editor)
{
    std::vector<QWidget*> widgets{editor};
    QWidget* window = editor->window();
    for (QMenuBar* bar : window->findChildren<QMenuBar*>())
        widgets.push_back(bar);
    for (QToolBar* bar : window->findChildren<QToolBar*>())
        widgets.push_back(bar);
    for (QWidget* w : widgets) {
        // Widgets that are already disabled are left out, so release does not enable them.
        if (w->isEnabled()) {
            w->setEnabled(false);
            disabled_.emplace_back(w);
        }
    }
}

void ProgramLock::release()
{
    for (const QPointer<QWidget>& w : disabled_)
        if (w)
            w->setEnabled(true);
    disabled_.clear();
}
