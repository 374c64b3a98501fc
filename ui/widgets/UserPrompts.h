#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

// Message boxes go through this so tests can answer them instead of a
// person. The default shows real message boxes.
class UserPrompts {
public:
    virtual ~UserPrompts() = default;

    virtual void information(QWidget* parent, const QString& caption, const QString& text);
    virtual void error(QWidget* parent, const QString& caption, const QString& text);
    // Returns the button pressed, one of `buttons`.
    virtual QMessageBox::StandardButton question(QWidget* parent, const QString& caption, const QString& text,
                                                 QMessageBox::StandardButtons buttons);
};
