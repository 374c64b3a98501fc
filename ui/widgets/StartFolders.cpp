/*
 * Chooses and records the folder each kind of file dialog opens in. folder() reads the path stored
 * under the FileDialogs section with the key of the kind, and falls back to firstTime() when that
 * path is empty or no longer a directory. remember() writes under the same key, so key() must map
 * each kind the same way for both.
 */
#include "ui/widgets/StartFolders.h"

#include "frame/SettingsStore.h"
#include "ui/widgets/AppContext.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace startfolders {

namespace {

const QString kSection = QStringLiteral("FileDialogs");

QString key(Kind kind)
{
    switch (kind) {
    case Kind::FontsToLoad: return QStringLiteral("FontsToLoad");
    case Kind::FontsToSave: return QStringLiteral("FontsToSave");
    case Kind::Output: break;
    }
    return QStringLiteral("Output");
}

QString firstTime(AppContext& context, Kind kind)
{
    switch (kind) {
    case Kind::FontsToLoad:
        // The folder of the shipped Arial.mlf; failing that, the first shipped folder, or an empty
        // string when there is none, since value(0) of an empty list gives an empty QString.
        if (const QString shipped = context.folders.findShipped(QStringLiteral("Arial.mlf")); !shipped.isEmpty())
            return QFileInfo(shipped).absolutePath();
        return context.folders.shippedFolders().value(0);
    case Kind::FontsToSave:
        return context.folders.dataFolder(true);
    case Kind::Output:
        break;
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

} // namespace

QString folder(AppContext& context, Kind kind)
{
    const QString last = context.settings.value(kSection, key(kind)).toString();
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    return firstTime(context, kind);
}

void remember(AppContext& context, Kind kind, const QString& chosenFile)
{
    if (chosenFile.isEmpty())
        return;
    context.settings.setValue(kSection, key(kind), QFileInfo(chosenFile).absolutePath());
}

} // namespace startfolders
