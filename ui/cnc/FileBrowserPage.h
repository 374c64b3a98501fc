#pragma once

#include "cncfiles/PreferredFolders.h"

#include <QModelIndex>
#include <QStringList>
#include <QWidget>

struct AppContext;
class QAction;
class QFileSystemModel;
class QListView;
class QListWidget;
class QTreeView;

// A file page of the CNC editor: the list "Lieblingsordner:" of preferred
// folders above a folder tree and the filtered file list of the folder
// selected in the tree. Choosing a file records its folder at the top of the
// preferred list (and rewrites the list file) and hands the file on.
class FileBrowserPage : public QWidget {
    Q_OBJECT
public:
    // patterns: the file list's name filters ("*.dxf"); listFile: the file
    // that keeps the preferred folders (read now, rewritten on every change).
    FileBrowserPage(AppContext& context, const QStringList& patterns, const QString& listFile,
                    QWidget* parent = nullptr);

    QListWidget* preferredList() const { return list_; }
    QTreeView* folderTree() const { return tree_; }
    QListView* fileList() const { return files_; }
    QFileSystemModel* folderModel() const { return folderModel_; }
    QFileSystemModel* fileModel() const { return fileModel_; }
    const PreferredFolders& preferredFolders() const { return folders_; }
    // "Eintrag löschen" and "Liste leeren" of the list's context menu.
    QAction* deleteEntryAction() const { return deleteEntry_; }
    QAction* clearListAction() const { return clearList_; }

    // The folder selected in the tree, without a trailing "/"; empty when
    // none is.
    QString currentFolder() const;
    // Selects folder in the tree, which the file list then shows. False (and
    // nothing changes) when it is not an existing folder.
    bool selectFolder(const QString& folder);

    // What a double click or Enter does on an entry of the file list: a
    // folder opens, a file is chosen.
    void openEntry(const QModelIndex& index);
    // Chooses a file: its folder goes to the top of the preferred list, then
    // fileChosen and folderChosen are sent.
    void activateFile(const QString& path);
    // What a double click or Enter does on a preferred folder.
    void openPreferred(int row);
    // Enables the context menu's items for the current selection.
    void updateMenuActions();

signals:
    void fileChosen(const QString& path);
    // The folder of the chosen file, without a trailing "/".
    void folderChosen(const QString& folder);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The folder models read the disk only once the page is needed, not at
    // program start when every window is built.
    void ensurePopulated();
    void showFolder(const QModelIndex& treeIndex);
    void deleteSelectedEntry();
    void clearEntries();
    void storeList();
    void fillList();
    int selectedRow() const;

    QString listFile_;
    PreferredFolders folders_;
    QListWidget* list_;
    QTreeView* tree_;
    QListView* files_;
    QFileSystemModel* folderModel_;
    QFileSystemModel* fileModel_;
    QAction* deleteEntry_;
    QAction* clearList_;
    bool populated_ = false;
};
