/*
 * Shows a window application-modal and attaches a one-shot event filter that makes the window
 * non-modal again the next time it hides, then deletes itself.
 */
#include "ui/app/ModalShow.h"

#include <QEvent>
#include <QWidget>

namespace {

class ModalUntilHidden : public QObject {
public:
    explicit ModalUntilHidden(QWidget* window) : QObject(window), window_(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Hide) {
            window_->setWindowModality(Qt::NonModal);
            deleteLater();
        }
        return false;
    }

private:
    QWidget* window_;
};

} // namespace

void showModally(QWidget& window)
{
    // Qt applies a modality change only when the window is shown again, so a visible window is
    // hidden first.
    if (window.isVisible())
        window.hide();
    window.setWindowModality(Qt::ApplicationModal);
    window.installEventFilter(new ModalUntilHidden(&window));
    window.show();
    window.raise();
    window.activateWindow();
}
