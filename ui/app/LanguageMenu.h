#pragma once

#include <QMenu>
#include <vector>

class QAction;
class QActionGroup;

// The "Sprache" popup: one radio item per language, then "Übersetzen...".
class LanguageMenu : public QMenu {
    Q_OBJECT
public:
    explicit LanguageMenu(QWidget* parent = nullptr);

    // Checks the item of `language` without reporting a choice; an id outside
    // 0…10 leaves every item unchecked.
    void showChecked(int language);
    int checkedLanguage() const; // -1 when none is checked
    QAction* languageAction(int language) const;
    QAction* translateAction() const { return translate_; }

signals:
    void languageChosen(int language);
    void translateEditorRequested();

private:
    QActionGroup* group_;
    std::vector<QAction*> languages_;
    QAction* translate_;
    bool dontchlang_ = false;
};
