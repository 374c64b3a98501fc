/*
 * Builds the language popup from kLanguages: one checkable action per language, with its id stored
 * as data and all of them in one action group, then a separator and "Übersetzen...". The triggered
 * handler and languageAction index languages_ by id, so the ids in kLanguages must equal their
 * position counted from 0. dontchlang_ is raised while showChecked sets the marks, and the handler
 * emits nothing while it is set.
 */
#include "ui/app/LanguageMenu.h"

#include "texttable/Languages.h"
#include "ui/widgets/TranslateAll.h"

#include <QActionGroup>

LanguageMenu::LanguageMenu(QWidget* parent) : QMenu(parent), group_(new QActionGroup(this))
{
    setObjectName(QStringLiteral("LanguageMenu"));
    // ExclusiveOptional lets showChecked leave every item unchecked, but it also lets a click
    // uncheck the checked item, which is why the handler checks it again.
    group_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const Language& language : kLanguages) {
        QAction* action = addAction(QString::fromUtf16(language.menuCaption));
        action->setCheckable(true);
        action->setData(language.id);
        // Each language is named in its own tongue, whatever the current one.
        keepUntranslated(action);
        group_->addAction(action);
        languages_.push_back(action);
        connect(action, &QAction::triggered, this, [this, id = language.id] {
            if (dontchlang_)
                return;
            // Choosing the checked language again still counts as a choice.
            languages_[id]->setChecked(true);
            emit languageChosen(id);
        });
    }
    addSeparator();
    translate_ = addAction(QStringLiteral("Übersetzen..."));
    connect(translate_, &QAction::triggered, this, &LanguageMenu::translateEditorRequested);
}

void LanguageMenu::showChecked(int language)
{
    dontchlang_ = true;
    for (QAction* action : languages_)
        action->setChecked(action->data().toInt() == language);
    dontchlang_ = false;
}

int LanguageMenu::checkedLanguage() const
{
    QAction* checked = group_->checkedAction();
    return checked ? checked->data().toInt() : -1;
}

QAction* LanguageMenu::languageAction(int language) const
{
    // Any id out of range, including the −1 of checkedLanguage, gives null.
    return language >= 0 && language < int(languages_.size()) ? languages_[language] : nullptr;
}
