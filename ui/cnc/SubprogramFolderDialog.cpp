/*
 * Edits one folder path in a line edit that has a browse button. Accepting writes the text to the
 * settings store under a fixed section and key. Rejecting reloads the stored text into the edit,
 * which discards anything typed.
 */
#include "ui/cnc/SubprogramFolderDialog.h"

#include "frame/SettingsStore.h"
#include "ui/widgets/AppContext.h"
#include "ui/widgets/DialogControls.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString kSection = QStringLiteral("TOrdnerForm");
const QString kKey = QStringLiteral("DirectoryEdit1.Text");
} // namespace

SubprogramFolderDialog::SubprogramFolderDialog(AppContext& context, QWidget* parent)
    : QDialog(parent), context_(context), edit_(new QLineEdit(this))
{
    setObjectName(kSection);
    setWindowTitle(QStringLiteral("Ordner für Unterprogramme"));
    edit_->setObjectName(QStringLiteral("DirectoryEdit1"));
    edit_->setMinimumWidth(360);
    auto* browse = new QToolButton(this);
    browse->setText(QStringLiteral("..."));
    browse->setToolTip(QStringLiteral("Ordner auswählen..."));
    // The default chooser opens the platform folder dialog at the current text. Because
    // chooseFolder is a public member, the browse handler calls whatever has been assigned to it.
    chooseFolder = [this](const QString& current) {
        return QFileDialog::getExistingDirectory(this, windowTitle(), current);
    };
    connect(browse, &QToolButton::clicked, this, [this] {
        // If no chooser is set or it returns an empty result, the edit is left unchanged.
        const QString chosen = chooseFolder ? chooseFolder(edit_->text()) : QString();
        if (!chosen.isEmpty())
            edit_->setText(chosen);
    });
    auto* row = new QHBoxLayout;
    row->addWidget(edit_, 1);
    row->addWidget(browse);

    // Cancel forgets what was typed.
    connect(this, &QDialog::accepted, this, &SubprogramFolderDialog::save);
    connect(this, &QDialog::rejected, this, &SubprogramFolderDialog::restore);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(dialogcontrols::okCancelButtons(this));
}

// Surrounding spaces are dropped here, but save stores the untrimmed text.
QString SubprogramFolderDialog::folder() const { return edit_->text().trimmed(); }

void SubprogramFolderDialog::setFolder(const QString& folder) { edit_->setText(folder); }

void SubprogramFolderDialog::restore()
{
    // A missing key yields an empty string, which clears the edit.
    edit_->setText(context_.settings.value(kSection, kKey, QString()).toString());
}

void SubprogramFolderDialog::save()
{
    context_.settings.setValue(kSection, kKey, edit_->text());
}
