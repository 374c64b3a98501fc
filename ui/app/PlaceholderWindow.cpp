/*
 * Builds an empty 400 by 300 dialog with the given object name and caption.
 */
#include "ui/app/PlaceholderWindow.h"

PlaceholderWindow::PlaceholderWindow(const QString& className, const QString& caption, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(className);
    setWindowTitle(caption);
    resize(400, 300);
}
