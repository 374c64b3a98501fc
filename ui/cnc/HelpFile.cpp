/*
 * Finds the shipped HTML help for a given name and opens it in the desktop's viewer. findHelpFile
 * keeps only the base name and tries the language-specific file before the plain one. On Unix
 * systems other than macOS, openHelpFile runs xdg-open as a child process so a failing exit can be
 * reported through failed; elsewhere it hands the file URL to QDesktopServices.
 */
#include "ui/cnc/HelpFile.h"

#include "common/Folders.h"
#include "texttable/Languages.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace {

// The help exists in German and English; other languages read English.
QString languageSuffix(int language)
{
    return language == 0 ? QStringLiteral(".de") : QString();
}

} // namespace

QString findHelpFile(const AppFolders& folders, const QString& name, int language)
{
    // Example: " pathwright.chm " trims to "pathwright"; with language 0 it tries
    // "pathwright.de.html", then "pathwright.html".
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

bool openHelpFile(const QString& path, QObject* owner, std::function<void()> failed)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // The process belongs to owner; all three streams go to the null device. waitForStarted blocks
    // until the process starts or fails, and a failed one is deleted at once.
    auto* opener = new QProcess(owner);
    opener->setProgram(QStringLiteral("xdg-open"));
    opener->setArguments({path});
    opener->setStandardInputFile(QProcess::nullDevice());
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    opener->start();
    if (!opener->waitForStarted()) {
        delete opener;
        return false;
    }
    QObject::connect(opener, &QProcess::finished, opener,
                     [opener, failed = std::move(failed)](int exitCode, QProcess::ExitStatus status) {
                         // deleteLater, because the process object must not be deleted inside its
                         // own finished handler.
                         opener->deleteLater();
                         if ((status != QProcess::NormalExit || exitCode != 0) && failed)
                             failed();
                     });
    return true;
#else
    Q_UNUSED(owner);
    Q_UNUSED(failed);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
#endif
}
