/*
 * Writes generated program lines to a hand-off file in the writable data folder and passes it to
 * the editor. The first try loads tempout.cnc into the editor's text control; when that fails, the
 * file is saved again under a name and opened through the editor's file-open operation.
 */
#include "frame/HandOff.h"

#include "common/Cp1252.h"
#include "common/Folders.h"
#include "common/SaveFile.h"

#include <QFileInfo>

QByteArray handOffFileContents(const QStringList& lines)
{
    QByteArray out;
    for (const QString& line : lines) {
        out += toCp1252(line);
        // CR LF also follows the last line.
        out += "\r\n";
    }
    return out;
}

QString loadProgramIntoEditor(const AppFolders& folders, const QStringList& lines, const HandOffTarget& target)
{
    const QByteArray contents = handOffFileContents(lines);
    const QString main = folders.writablePath(QString::fromUtf16(kHandOffFileName));
    // Both the save and the load must succeed; a file that saved but did not load stays on disk.
    if (saveFileAtomically(main, contents) && target.loadIntoControl(main))
        return main;

    const auto saveAndOpen = [&](const QString& fileName) {
        const QString path = folders.writablePath(fileName);
        return saveFileAtomically(path, contents) && target.openFile(path) ? path : QString();
    };
    // Each fallback name is saved and opened in turn, and the first that works is returned.
    if (QFileInfo::exists(main)) {
        for (const char* fallback : {"tempout0.cnc", "tempout1.cnc"}) {
            const QString path = saveAndOpen(QString::fromLatin1(fallback));
            if (!path.isEmpty())
                return path;
        }
        return {};
    }
    return saveAndOpen(QString::fromUtf16(kHandOffFileName));
}
