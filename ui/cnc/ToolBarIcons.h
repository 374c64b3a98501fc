#pragma once

class QToolBar;

// Gives the buttons of the CNC editor's tool bars their icons: each action
// is found by its German caption (its data) and shown as an icon, its
// caption becoming the tooltip in the chosen language.
namespace toolbaricons {

void decorate(QToolBar* bar);

} // namespace toolbaricons
