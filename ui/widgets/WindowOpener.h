#pragma once

#include <QString>
#include <QWidget>

// The program's other windows as a page or window reaches them: by class name
// ("TGCodeForm"), without including the code that composes them. The
// application's top implements it and hands it down.
class WindowOpener {
public:
    virtual ~WindowOpener() = default;

    // The window of that class, or nullptr.
    virtual QWidget* find(const QString& className) const = 0;

    template <class T> T* get(const QString& className) const { return qobject_cast<T*>(find(className)); }

    // Shows the window of that class in front of the others; false when
    // there is none.
    bool open(const QString& className) const;
};
