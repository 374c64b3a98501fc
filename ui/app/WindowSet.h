#pragma once

#include <QString>
#include <memory>
#include <vector>

class MainWindow;
class QWidget;
struct AppContext;

// Every window of the program, created once in a fixed order and kept until
// the program ends; windows find each other here by class name.
class WindowSet {
public:
    explicit WindowSet(AppContext& context);
    ~WindowSet();
    WindowSet(const WindowSet&) = delete;
    WindowSet& operator=(const WindowSet&) = delete;

    MainWindow& mainWindow() const;

    // The window of that class ("TCNCForm"), or nullptr.
    QWidget* find(const QString& className) const;

    template <class T> T* get(const QString& className) const { return qobject_cast<T*>(find(className)); }

    // In creation order, the main window first.
    const std::vector<QWidget*>& all() const { return order_; }

private:
    std::vector<std::unique_ptr<QWidget>> owned_;
    std::vector<QWidget*> order_;
};
