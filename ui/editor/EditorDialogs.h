/*
 * Declares the editor's two dialogs. The search dialog serves plain search or search-and-replace
 * depending on a constructor flag, and exposes its widgets so the editor can read or preset them.
 * The go-to dialog has one position field and a hex box. Texts are set through a Translator, a
 * function mapping a German text to the owner's language.
 */
#pragma once

#include "ui/editor/TextEditor.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;

using Translator = std::function<QString(const QString&)>;

// "Suchen" and "Suchen und Ersetzen": one form with the replace fields
// shown or not.
class EditorSearchDialog : public QDialog {
    Q_OBJECT
public:
    EditorSearchDialog(bool replace, QWidget* parent);

    // Puts the texts into the owner's language (from the German ones).
    void retranslate(const Translator& translate);
    EditorSearchSettings settings() const;
    void setFromStart(bool on);

    QLineEdit* textEdit() const { return text_; }
    // Null unless the dialog was built for replace.
    QLineEdit* replacementEdit() const { return replacement_; }
    QCheckBox* hexBox() const { return hex_; }
    QCheckBox* caseBox() const { return case_; }
    QCheckBox* fromStartBox() const { return fromStart_; }
    // Null in the replace form.
    QCheckBox* backwardBox() const { return backward_; }
    // Null in the search-only form.
    QCheckBox* replaceAllBox() const { return replaceAll_; }

private:
    // Fixed at construction; decides which optional widgets were created.
    bool replace_;
    QLabel* textLabel_;
    QLabel* replacementLabel_ = nullptr;
    QLineEdit* text_;
    QLineEdit* replacement_ = nullptr;
    QCheckBox* hex_;
    QCheckBox* case_;
    QCheckBox* fromStart_;
    QCheckBox* backward_ = nullptr;
    QCheckBox* replaceAll_ = nullptr;
};

// "An Position springen".
class EditorGotoDialog : public QDialog {
    Q_OBJECT
public:
    explicit EditorGotoDialog(QWidget* parent);

    void retranslate(const Translator& translate);
    QLineEdit* positionEdit() const { return position_; }
    QCheckBox* hexBox() const { return hex_; }

private:
    QLabel* label_;
    QLineEdit* position_;
    QCheckBox* hex_;
};
