#pragma once

#include <QDialog>

#include <functional>

struct AppContext;
class QLineEdit;

// "Ordner für Unterprogramme": the folder searched for subprogram files
// that a program calls by number. Kept in the settings store under the
// dialog's own name.
class SubprogramFolderDialog : public QDialog {
    Q_OBJECT
public:
    explicit SubprogramFolderDialog(AppContext& context, QWidget* parent = nullptr);

    QString folder() const;
    void setFolder(const QString& folder);
    QLineEdit* directoryEdit() const { return edit_; }

    void restore();
    void save();

    // The folder chooser of the "..." button; tests replace it. Empty means
    // cancelled.
    std::function<QString(const QString& current)> chooseFolder;

private:
    AppContext& context_;
    QLineEdit* edit_;
};
