#include "dxfgcode/DxfGcodeCommand.h"

#include "cncoptions/CncWindowOptions.h"
#include "cncoptions/StoredDxfOptions.h"
#include "common/Folders.h"
#include "common/SaveFile.h"
#include "dxf/DxfDrawing.h"
#include "dxf/DxfInfo.h"
#include "dxf/DxfScene.h"
#include "dxfgcode/DxfToGcode.h"
#include "frame/HandOff.h"
#include "texttable/TextTable.h"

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
    const DxfScene scene(drawing);
    const DxfConversionOptions options =
        storedDxfConversionOptions(settings, folders.findReadable(QString::fromUtf16(kCncOptionsFileName)));
    const DxfGcodeResult result = dxfToGcode(scene, 0, options);
    if (!result.ok()) {
        err << "lettrax " << command << ": " << arguments[0] << ": " << texts.Translate(result.error) << "\n";
        return 1;
    }
    QString error;
    if (!saveFileAtomically(arguments[1], handOffFileContents(result.lines), &error)) {
        err << "lettrax " << command << ": cannot write " << arguments[1] << ": " << error << "\n";
        return 1;
    }
    return 0;
}
