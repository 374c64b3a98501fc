#pragma once

class QWidget;

// Shows a window of the window set modally, above every other window, and
// gives it back its ordinary modality once it is closed, so a later show
// from elsewhere is not modal. Returns at once.
void showModally(QWidget& window);
