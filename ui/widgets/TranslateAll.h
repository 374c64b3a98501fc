#pragma once

class QObject;
class QWidget;
class TextTable;

// Translates the captions and texts of a window and everything it owns,
// breadth-first, each owner's children from the last to the first. What is
// translated depends on the kind of control (caption, hint, list items,
// header captions, text lines).
//
// Controls whose content is data rather than UI text (font lists, a text the
// user typed, numbers) are left alone when marked with keepUntranslated();
// so is a whole window so marked, which translates its own texts.
void TranslateAll(TextTable& table, QWidget* root);

void keepUntranslated(QObject* object);
