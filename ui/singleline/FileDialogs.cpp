/*
 * Shows modal Qt file dialogs to open an existing file or to name a file to save. Each returns the
 * first chosen path, or an empty string when the dialog is cancelled or no file is chosen.
 */
#include "ui/singleline/FileDialogs.h"

#include <QFileDialog>

QString FileDialogs::openFileName(QWidget* parent, const QString& folder, const QString& filter)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Only a file that already exists can be accepted.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDirectory(folder);
    dialog.setNameFilter(filter);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

QString FileDialogs::saveFileName(QWidget* parent, const QString& folder, const QString& filter,
                                  const QString& defaultSuffix)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDirectory(folder);
    dialog.setNameFilter(filter);
    // Turns a name without a suffix, such as "abc", into "abc.mlf"; a name that has a suffix keeps
    // it.
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}
