#include "dxfgcode/DxfGcodeCommand.h"

#include "cncoptions/CncWindowOptions.h"
#include "cncoptions/StoredDxfOptions.h"
#include "common/Folders.h"
#include "dxf/DxfDrawing.h"
#include "dxf/DxfInfo.h"
#include "dxf/DxfScene.h"
#include "dxfgcode/DxfToGcode.h"
#include "dxfgcode/GcodeLineSink.h"
#include "texttable/TextTable.h"

#include <QSaveFile>

int runDxfGcode(const QStringList& arguments, const SettingsStore& settings, const AppFolders& folders,
                TextTable& texts, QTextStream& err)
{
    const QString command = QStringLiteral("--dxf-gcode");
    if (arguments.size() != 2) {
        err << "lettrax " << command << ": expected DRAWING.dxf OUT.nc\n";
        return 2;
    }
    DxfDrawing drawing;
    if (!loadDxfForCommand(arguments[0], command, drawing, err))
        return 1;
    // One walk in order: only the blocks are kept between their uses.
    const DxfScene scene(drawing, DxfScene::Keep::Blocks);
    const DxfConversionOptions options =
        storedDxfConversionOptions(settings, folders.findReadable(QString::fromUtf16(kCncOptionsFileName)));
    // The program goes to the file as it is made, and the file takes its
    // place only when the whole program was written.
    QSaveFile file(arguments[1]);
    if (!file.open(QIODevice::WriteOnly)) {
        err << "lettrax " << command << ": cannot write " << arguments[1] << ": " << file.errorString() << "\n";
        return 1;
    }
    GcodeFileWriter writer(file);
    const QString error = dxfToGcode(scene, 0, options, writer);
    if (!error.isEmpty()) {
        file.cancelWriting();
        err << "lettrax " << command << ": " << arguments[0] << ": " << texts.Translate(error) << "\n";
        return 1;
    }
    if (!writer.flush() || !file.commit()) {
        err << "lettrax " << command << ": cannot write " << arguments[1] << ": " << file.errorString() << "\n";
        return 1;
    }
    return 0;
}
