/*
 * Each default forwards to the matching static QMessageBox function, which blocks until the user
 * closes the box; tests override these virtuals to answer without one.
 */
#include "ui/widgets/UserPrompts.h"

void UserPrompts::information(QWidget* parent, const QString& caption, const QString& text)
{
    QMessageBox::information(parent, caption, text);
}

void UserPrompts::error(QWidget* parent, const QString& caption, const QString& text)
{
    QMessageBox::critical(parent, caption, text);
}

QMessageBox::StandardButton UserPrompts::question(QWidget* parent, const QString& caption, const QString& text,
                                                  QMessageBox::StandardButtons buttons)
{
    return QMessageBox::question(parent, caption, text, buttons);
}
