#pragma once

#include <QList>
#include <QStringList>

class QAction;
class QMenu;
class QMenuBar;
class QObject;
class QWidget;

// Alt mnemonics for menus, chosen after the texts are translated, so the
// German keys of the text table never carry an '&' and every language gets
// letters of its own words.
//
// Within one menu (or menu bar) every item gets one mnemonic that no other
// item of that menu has: a mnemonic already in the text is kept when it is
// still free; otherwise the first letter of the text is preferred, then the
// first letter of a later word, then any other letter or digit. A text with
// no free letter is left without one.
namespace mnemonics {

// The texts with '&' markers, in the same order. Empty texts stay empty;
// "&&" stays a literal ampersand.
QStringList assign(const QStringList& texts);

// The character a text's mnemonic marks, or a null QChar.
QChar of(const QString& text);

// The text without its mnemonic marker ("&&" kept).
QString stripped(const QString& text);

// Gives the items of a menu or of a menu bar their mnemonics (separators
// and items without text are skipped).
void assign(QMenu* menu);
void assign(QMenuBar* bar);
void assign(const QList<QAction*>& actions);

// Keeps every menu and menu bar of the application supplied: whenever an
// item is added or its text changes, the menu is given its mnemonics again
// once control returns to the event loop, and a popup right before it
// shows. Menus built later, by any window, are covered without a call.
// Owned by the application; deleting it ends the watch. Installing twice
// returns the first.
QObject* installKeeper();

} // namespace mnemonics
