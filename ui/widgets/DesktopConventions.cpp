/*
 * Sets up the desktop behaviour shared by all windows: the window icon, the desktop file name, the
 * mnemonic keeper and an application-wide event filter that places dialogs. The filter records the
 * ordinary window the user last activated or showed. When a dialog is shown, it picks the dialog's
 * owner: its parent's window, else the active window, else that recorded window. A parentless
 * dialog gets the owner as its transient parent, and centreOn moves it over the owner.
 */
#include "ui/widgets/DesktopConventions.h"

#include "ui/widgets/AppEventFilter.h"
#include "ui/widgets/Mnemonics.h"
#include "ui/widgets/ThemeIcons.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QWindow>

namespace desktopconventions {

namespace {

// Centres each dialog as it is shown. The program's dialogs are windows of
// their own, without a parent widget, so the window to centre on is the
// one the user worked in last.
class DialogPlacer : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (!widget->isWindow())
            return false;
        // Dialog activations are not recorded, so the owner stays the ordinary window behind the
        // dialogs. Only the Show sent by the program's own show() is handled; spontaneous ones
        // come from the window system.
        if (event->type() == QEvent::WindowActivate && !qobject_cast<QDialog*>(widget))
            lastWorkedIn_ = widget;
        else if (event->type() == QEvent::Show && !event->spontaneous())
            shown(widget);
        return false;
    }

private:
    void shown(QWidget* widget)
    {
        auto* dialog = qobject_cast<QDialog*>(widget);
        if (!dialog) {
            // Popups and tooltips are never windows the user works in.
            if (widget->windowType() != Qt::Popup && widget->windowType() != Qt::ToolTip)
                lastWorkedIn_ = widget;
            return;
        }
        const QWidget* over = owner(dialog);
        if (!over)
            return;
        if (!dialog->parentWidget() && dialog->windowHandle() && over->windowHandle())
            dialog->windowHandle()->setTransientParent(over->windowHandle());
        centreOn(dialog, over);
    }

    const QWidget* owner(const QWidget* dialog) const
    {
        if (const QWidget* parent = dialog->parentWidget())
            return parent->window();
        const QWidget* active = QApplication::activeWindow();
        // The dialog may already be the active window, and a hidden window gives no place to
        // centre on.
        if (active && active != dialog && active->isVisible())
            return active;
        if (lastWorkedIn_ && lastWorkedIn_ != dialog && lastWorkedIn_->isVisible())
            return lastWorkedIn_;
        // No owner leaves the dialog where Qt puts it.
        return nullptr;
    }

    // A QPointer, so a deleted window reads as null instead of dangling.
    QPointer<QWidget> lastWorkedIn_;
};

} // namespace

void centreOn(QWidget* dialog, const QWidget* over)
{
    const QRect area = over->frameGeometry();
    // Example: an owner frame of 800x600 at (100,100) has its centre at (499,399), so a 300x200
    // dialog gets (349,299).
    QPoint topLeft = area.center() - QPoint(dialog->width() / 2, dialog->height() / 2);
    if (const QScreen* screen = over->screen()) {
        const QRect free = screen->availableGeometry();
        // qMax keeps the upper bound at or above the lower one, so a dialog wider than the free
        // area lands at its left edge.
        topLeft.setX(qBound(free.left(), topLeft.x(), qMax(free.left(), free.right() - dialog->width())));
        topLeft.setY(qBound(free.top(), topLeft.y(), qMax(free.top(), free.bottom() - dialog->height())));
    }
    dialog->move(topLeft);
}

QObject* installDialogPlacer() { return installAppEventFilter<DialogPlacer>(); }

void install()
{
    // Without an application object nothing is installed.
    if (!qApp)
        return;
    QApplication::setWindowIcon(themeicons::applicationIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("lettrax"));
    installDialogPlacer();
    mnemonics::installKeeper();
}

} // namespace desktopconventions
