/*
 * Brings the window that find() reports for a class name to the front.
 */
#include "ui/widgets/WindowOpener.h"

bool WindowOpener::open(const QString& className) const
{
    QWidget* window = find(className);
    if (!window)
        return false;
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}
