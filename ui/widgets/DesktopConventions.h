#pragma once

class QObject;
class QWidget;

// What makes the program behave like a desktop program in every window,
// installed once on the application: the application icon as every
// window's icon, Alt mnemonics on every menu (Mnemonics.h), and dialogs
// that open centred on the window they belong to rather than at a stored
// or fixed screen position.
namespace desktopconventions {

// Needs a QApplication; installing twice does nothing more.
void install();

// Only the centring of dialogs; owned by the application, deleting it ends
// it. Installing twice returns the first.
QObject* installDialogPlacer();

// Moves a dialog so it is centred on `over`, kept within the screen.
void centreOn(QWidget* dialog, const QWidget* over);

} // namespace desktopconventions
