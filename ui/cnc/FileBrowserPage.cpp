/*
 * A file browser page with a list of favourite folders above a folder tree and a file list placed
 * side by side, each view backed by its own QFileSystemModel. Choosing a folder in the tree or
 * among the favourites shows its contents in the file list. Opening a file adds its folder to the
 * favourites, saves the list and emits fileChosen and folderChosen. The folder model is rooted
 * lazily, on the first show or the first selectFolder, through ensurePopulated. Favourites are
 * held in folders_, loaded from listFile in the constructor and written back after each change.
 */
#include "ui/cnc/FileBrowserPage.h"

#include <QAction>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Each entry may hold several patterns separated by semicolons: {"*.nc;*.cnc", "*.txt"} becomes
// *.nc, *.cnc and *.txt. Empty pieces are dropped and spaces are trimmed.
QStringList splitPatterns(const QStringList& patterns)
{
    QStringList filters;
    for (const QString& group : patterns)
        for (const QString& pattern : group.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            filters << pattern.trimmed();
    return filters;
}

bool isEnterKey(QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Both Return and the keypad's Enter count.
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The style's folder and file icons: a desktop without an icon theme would
// otherwise show the lists without any.
QFileIconProvider& styleIcons()
{
    // One static provider serves both models of every page and outlives all of them.
    static QFileIconProvider provider;
    return provider;
}

} // namespace

FileBrowserPage::FileBrowserPage(AppContext& /*context*/, const QStringList& patterns,
                                 const QString& listFile, QWidget* parent)
    : QWidget(parent),
      listFile_(listFile),
      list_(new QListWidget(this)),
      tree_(new QTreeView(this)),
      files_(new QListView(this)),
      folderModel_(new QFileSystemModel(this)),
      fileModel_(new QFileSystemModel(this)),
      deleteEntry_(new QAction(QStringLiteral("Eintrag löschen"), this)),
      clearList_(new QAction(QStringLiteral("Liste leeren"), this))
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Lieblingsordner:"), this));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The favourites list is capped at 120 pixels high, leaving the remaining height to the
    // browser.
    list_->setMaximumHeight(120);
    layout->addWidget(list_);

    folderModel_->setIconProvider(&styleIcons());
    fileModel_->setIconProvider(&styleIcons());
    // The tree lists only folders and drives, without the . and .. entries.
    folderModel_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    tree_->setModel(folderModel_);
    tree_->setHeaderHidden(true);
    // Only the name column stays visible; the model's other columns are hidden.
    for (int column = 1; column < folderModel_->columnCount(); ++column)
        tree_->hideColumn(column);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);

    // AllDirs keeps folders exempt from the name filters, so they can always be entered; disabling
    // setNameFilterDisables hides non-matching files instead of greying them out.
    fileModel_->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
    fileModel_->setNameFilters(splitPatterns(patterns));
    fileModel_->setNameFilterDisables(false);
    files_->setModel(fileModel_);
    files_->setSelectionMode(QAbstractItemView::SingleSelection);
    // No edit triggers, so a double click opens an entry instead of starting a rename.
    files_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    files_->setResizeMode(QListView::Adjust);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(tree_);
    splitter->addWidget(files_);
    splitter->setStretchFactor(1, 2);
    layout->addWidget(splitter, 1);

    // Following the tree's current index covers keyboard navigation as well as clicks.
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { showFolder(current); });
    connect(files_, &QAbstractItemView::doubleClicked, this, &FileBrowserPage::openEntry);
    connect(list_, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { openPreferred(index.row()); });
    // The filters turn Enter into opening an entry; eventFilter handles it.
    files_->installEventFilter(this);
    list_->installEventFilter(this);

    connect(deleteEntry_, &QAction::triggered, this, &FileBrowserPage::deleteSelectedEntry);
    connect(clearList_, &QAction::triggered, this, &FileBrowserPage::clearEntries);
    connect(list_, &QListWidget::itemSelectionChanged, this, &FileBrowserPage::updateMenuActions);
    // The actions are refreshed before the menu appears, so they match the current selection.
    connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        updateMenuActions();
        QMenu menu(this);
        menu.addAction(deleteEntry_);
        menu.addAction(clearList_);
        menu.exec(list_->viewport()->mapToGlobal(pos));
    });

    // The favourites load at construction, but no folder is shown until ensurePopulated runs.
    folders_.load(listFile_);
    fillList();
}

void FileBrowserPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    ensurePopulated();
}

void FileBrowserPage::ensurePopulated()
{
    if (populated_)
        return;
    // Set before any work is done, so the selectFolder calls below, which call ensurePopulated
    // again, return at once instead of recursing.
    populated_ = true;
    // Setting the root path starts the model reading the file system; doing it only here keeps a
    // page that is never shown from scanning.
    folderModel_->setRootPath(QDir::rootPath());
    // Shows the first favourite if it is still a folder; otherwise, or when there are no
    // favourites, shows the home folder.
    if (folders_.count() == 0 || !selectFolder(folders_.at(0)))
        selectFolder(QDir::homePath());
}

QString FileBrowserPage::currentFolder() const
{
    const QModelIndex index = tree_->currentIndex();
    return index.isValid() ? folderModel_->filePath(index) : QString();
}

bool FileBrowserPage::selectFolder(const QString& folder)
{
    ensurePopulated();
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir())
        return false;
    // The cleaned absolute path matches the model's form, so a path like /a/b/../c finds the entry
    // /a/c.
    const QModelIndex index = folderModel_->index(QDir::cleanPath(info.absoluteFilePath()));
    if (!index.isValid())
        return false;
    // Every ancestor is expanded so the selected folder is visible in the tree.
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        tree_->expand(parent);
    tree_->setCurrentIndex(index);
    tree_->scrollTo(index);
    // The tree reports no change when the folder was already current.
    showFolder(index);
    return true;
}

void FileBrowserPage::showFolder(const QModelIndex& treeIndex)
{
    if (!treeIndex.isValid())
        return;
    const QString path = folderModel_->filePath(treeIndex);
    // Skips the reset when the file list already shows this folder. A matching root path without a
    // valid root index is still set.
    if (fileModel_->rootPath() == path && files_->rootIndex().isValid())
        return;
    // setRootPath returns the folder's index in the file model, and that index becomes the list's
    // root.
    files_->setRootIndex(fileModel_->setRootPath(path));
}

void FileBrowserPage::openEntry(const QModelIndex& index)
{
    // Ignores indexes from any other model, such as the tree's.
    if (!index.isValid() || index.model() != fileModel_)
        return;
    const QString path = fileModel_->filePath(index);
    // Folders are opened in the tree; files are reported as chosen.
    if (fileModel_->isDir(index))
        selectFolder(path);
    else
        activateFile(path);
}

void FileBrowserPage::activateFile(const QString& path)
{
    const QFileInfo info(path);
    const QString folder = QDir::cleanPath(info.absolutePath());
    // The list is saved and refilled only when add reports a change.
    if (folders_.add(folder)) {
        storeList();
        fillList();
    }
    // Both signals carry absolute paths; the folder is cleaned in the same way as it is stored.
    emit fileChosen(info.absoluteFilePath());
    emit folderChosen(folder);
}

void FileBrowserPage::openPreferred(int row)
{
    // Rows out of range, such as -1 when there is no current row, are ignored.
    if (row >= 0 && row < folders_.count())
        selectFolder(folders_.at(row));
}

bool FileBrowserPage::eventFilter(QObject* watched, QEvent* event)
{
    if (isEnterKey(event)) {
        if (watched == files_) {
            openEntry(files_->currentIndex());
            // Returning true consumes the key, so the view does not handle it further.
            return true;
        }
        if (watched == list_) {
            openPreferred(list_->currentRow());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

int FileBrowserPage::selectedRow() const
{
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    // -1 when nothing is selected.
    return selected.isEmpty() ? -1 : list_->row(selected.first());
}

void FileBrowserPage::updateMenuActions()
{
    const bool selected = selectedRow() >= 0;
    deleteEntry_->setEnabled(selected);
    // Clearing the list is also offered only while an entry is selected.
    clearList_->setEnabled(selected);
}

void FileBrowserPage::deleteSelectedEntry()
{
    // Nothing is saved when remove reports failure, as it may for row -1.
    if (!folders_.remove(selectedRow()))
        return;
    storeList();
    fillList();
}

void FileBrowserPage::clearEntries()
{
    folders_.clear();
    storeList();
    fillList();
}

void FileBrowserPage::storeList()
{
    // The list stays usable in memory when its file cannot be written.
    if (!listFile_.isEmpty())
        folders_.save(listFile_);
}

void FileBrowserPage::fillList()
{
    // Every entry gets the same folder icon, taken from a default provider rather than from
    // styleIcons.
    const QIcon folderIcon = QFileIconProvider().icon(QFileIconProvider::Folder);
    list_->clear();
    for (const QString& folder : folders_.folders())
        list_->addItem(new QListWidgetItem(folderIcon, folder));
    // Refilling removes the old items and their selection, so the actions are disabled again.
    updateMenuActions();
}
