#pragma once

#include "ui/widgets/WindowOpener.h"

#include <QString>
#include <memory>
#include <vector>

class DrawingConfirmation;
class MainWindow;
class ProgramHandOff;
class QWidget;
struct AppContext;
struct WriterLinks;

// Every window of the program, created once in a fixed order and kept until
// the program ends; windows find each other here by class name.
class WindowSet : public WindowOpener {
public:
    explicit WindowSet(AppContext& context);
    ~WindowSet() override;
    WindowSet(const WindowSet&) = delete;
    WindowSet& operator=(const WindowSet&) = delete;

    MainWindow& mainWindow() const;

    // The window of that class ("TCNCForm"), or nullptr.
    QWidget* find(const QString& className) const override;

    // In creation order, the main window first.
    const std::vector<QWidget*>& all() const { return order_; }

    // Hands generated programs to the CNC editor of this set.
    ProgramHandOff& handOff() const;
    // What a text page's writers take from the windows: the G-code and ESSI
    // dialogs, the hand-off and the main window's polyline option.
    WriterLinks writerLinks() const;

private:
    std::unique_ptr<ProgramHandOff> handOff_;
    std::unique_ptr<DrawingConfirmation> drawings_;
    std::vector<std::unique_ptr<QWidget>> owned_;
    std::vector<QWidget*> order_;
};
