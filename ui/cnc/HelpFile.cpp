#include "ui/cnc/HelpFile.h"

#include "common/Folders.h"
#include "texttable/Languages.h"

#include <QFileInfo>

namespace {

// The help exists in German and English; other languages read English.
QString languageSuffix(int language)
{
    return language == 0 ? QStringLiteral(".de") : QString();
}

} // namespace

QString findHelpFile(const AppFolders& folders, const QString& name, int language)
{
    const QString base = QFileInfo(name.trimmed()).completeBaseName();
    if (base.isEmpty())
        return {};
    for (const QString& suffix : {languageSuffix(language), QString()}) {
        const QString found = folders.findShipped(base + suffix + QStringLiteral(".html"));
        if (!found.isEmpty())
            return found;
    }
    return {};
}
